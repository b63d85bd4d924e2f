/*
 * Converts between UTF-16 and UTF-8 through the Windows conversion calls and writes UTF-8 bytes to
 * the standard streams. Each conversion calls twice: without a buffer for the size, then into a
 * string of that size.
 */
#include "Utf8.h"

#include <windows.h>

#include <cstdio>

std::string utf8(const std::wstring& text)
{
    // The conversion call rejects a length of zero as an error.
    if (text.empty()) return {};
    // Passing the length instead of -1 keeps embedded NULs and counts no terminator.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            size, nullptr, nullptr);
    return result;
}

std::wstring fromUtf8(const std::string& text)
{
    if (text.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(size > 0 ? static_cast<size_t>(size) : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            size);
    return result;
}

void printOut(const std::wstring& text)
{
    const std::string bytes = utf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

void printError(const std::wstring& text)
{
    const std::string bytes = utf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}
