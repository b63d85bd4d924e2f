// Directory search by wildcard pattern, in the order the file system returns the entries.
#pragma once
#include <windows.h>

#include "CString.h"

class CFileFind {
public:
    CFileFind() noexcept = default;
    ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search; FALSE when nothing matches (a missing directory included).
    BOOL FindFile(const char* pattern) noexcept;
    // Moves to the next match; FALSE when the match it moved to is the last one (so the loop
    // `while (more) { more = FindNextFile(); use GetFileTitle(); }` visits every match).
    BOOL FindNextFile() noexcept;
    // The current match's name, and that name without its last extension.
    CString GetFileName() const;
    CString GetFileTitle() const;
    void Close() noexcept;

private:
    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_current = {};
    WIN32_FIND_DATAA m_next = {};
    BOOL m_bHasNext = FALSE;
};
