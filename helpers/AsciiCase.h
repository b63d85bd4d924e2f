// Letter case as CString::CompareNoCase and MakeLower see it: ASCII letters only, whatever the
// ANSI code page, so that the same names and ids match on every machine.
#pragma once

constexpr char foldAsciiCase(char ch) noexcept
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}
