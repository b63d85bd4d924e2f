// Letter case and white space as CString sees them: ASCII only, whatever the ANSI code page, so
// that the same names and ids match on every machine.
#pragma once

constexpr char foldAsciiCase(char ch) noexcept
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// isspace in the C locale, without the locale and without its undefined behaviour for negative chars.
constexpr bool isAsciiSpace(char ch) noexcept
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}
