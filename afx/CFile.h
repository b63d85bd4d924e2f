// File operations the broker uses on package files.
#pragma once
#include <windows.h>

class CFile {
public:
    // Deletes a file: ERROR_SUCCESS, or the Win32 error that stopped it (reported, not thrown,
    // so callers decide which failures matter).
    static DWORD Remove(const char* fileName) noexcept
    {
        return DeleteFileA(fileName) ? ERROR_SUCCESS : GetLastError();
    }

    CFile() = delete;
};
