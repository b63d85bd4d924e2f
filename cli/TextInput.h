// The values a user types on the command line, checked before any COM call is made. Each
// function throws HostFailure (Usage) naming the option and what is wrong.
#pragma once
#include <string>
#include <vector>

// The text without leading and trailing spaces and tabs.
std::wstring trimmed(const std::wstring& text);

// A finite decimal number, the whole text.
double parseNumber(const std::wstring& text, const wchar_t* option);

// "a,b,c": trimmed entries, none empty.
std::vector<std::wstring> parseList(const std::wstring& text, const wchar_t* option);

// Overall mole fractions in `components` order, from either "id=value,id=value" (ids matched
// case-insensitively, missing ones 0) or "value,value" in component order. Each fraction lies in
// [0, 1] and together they sum to 1 within 1e-6; with `normalize`, any amounts >= 0 with a
// positive sum are scaled to sum to 1.
std::vector<double> parseComposition(const std::wstring& text,
                                     const std::vector<std::wstring>& components, bool normalize);

// "1 component", "2 components".
std::wstring countOf(size_t count, const wchar_t* noun);

// The text with control characters shown as escapes (\r, \t, \x07), so that a message about
// a name shows what was really typed; line breaks stay when `keepLineBreaks`.
std::wstring visibleText(const std::wstring& text, bool keepLineBreaks);

// An argument as typed, without the trailing line ends and spaces that a pasted or piped name
// brings along ("Default\r" from a CR LF line).
std::wstring withoutTrailingSpace(const std::wstring& text);

// A package name is a plain file title: it becomes "<name>.mm" below the installation directory,
// so nothing in it may leave that directory or be changed by the broker's trimming.
void checkPackageName(const std::wstring& name);
