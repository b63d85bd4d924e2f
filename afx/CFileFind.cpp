/*
 * Runs a Win32 directory search one entry ahead of the caller: a fetched entry waits in m_next
 * until FindNextFile moves it to m_current, so names are read after FindNextFile, not straight
 * after FindFile.
 */
#include "CFileFind.h"

BOOL CFileFind::FindFile(const char* pattern) noexcept
{
    Close();
    if (!pattern) return FALSE;
    m_hFind = FindFirstFileA(pattern, &m_next);
    m_bHasNext = m_hFind != INVALID_HANDLE_VALUE;
    return m_bHasNext;
}

BOOL CFileFind::FindNextFile() noexcept
{
    if (!m_bHasNext) return FALSE;
    m_current = m_next;
    m_bHasNext = FindNextFileA(m_hFind, &m_next);
    return m_bHasNext;
}

CString CFileFind::GetFileName() const
{
    return CString(m_current.cFileName);
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = -1;
    // The last dot wins: "a.b.txt" gives "a.b".
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] == '.') dot = i;
    return dot < 0 ? name : name.Left(dot);
}

void CFileFind::Close() noexcept
{
    if (m_hFind != INVALID_HANDLE_VALUE) FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHasNext = FALSE;
}
