/*
 * Turns paths into absolute ones for messages and writes whole files, reporting any failure as a
 * HostFailure.
 */
#include "OutputFiles.h"

#include <windows.h>

#include <cstdio>

#include "HostFailure.h"

std::wstring fullPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH * 2];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, buffer, nullptr);
    // The call returns 0 on failure and the needed size when the buffer is too small, so both
    // cases fall back to the path as given.
    return length && length < MAX_PATH * 2 ? std::wstring(buffer, length) : path;
}

void writeFile(const std::wstring& path, const std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show only here. It also runs after a
    // short write, which releases the file.
    const bool closed = file && std::fclose(file) == 0;
    if (!written || !closed)
        throw HostFailure{ExitCode::Setup, L"Cannot write " + fullPath(path) + L"."};
}
