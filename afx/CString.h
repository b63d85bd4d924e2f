#pragma once

#include "AfxTypes.h"

#include <memory>

#if defined(__clang__)
#define AFX_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#elif defined(__GNUC__)
#define AFX_PRINTF_FORMAT(fmtIndex, firstArg)                                                      \
    __attribute__((format(gnu_printf, fmtIndex, firstArg)))
#else
#define AFX_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

// Narrow (ANSI code page) string. Text of up to kInlineCapacity bytes lives inside the object, so
// the short property names and phase labels of the property store are copied and lower-cased
// without touching the heap. Allocation failure throws std::bad_alloc, which the COM boundary
// maps to E_OUTOFMEMORY; so does a length that would not fit in an int.
//
// Indexes and counts are clamped: no member reads or writes outside the text.
// Comparisons are byte-wise over the whole text; case operations touch ASCII letters only.
class CString {
public:
    static constexpr int kInlineCapacity = 39;

    CString() noexcept;
    CString(const char* psz);               // NULL gives an empty string
    CString(const char* pch, int nLength);  // at most nLength bytes, stopping at a NUL
    CString(const CString& other);
    CString(CString&& other) noexcept;  // leaves other empty
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* psz);

    int GetLength() const noexcept { return m_nLength; }
    BOOL IsEmpty() const noexcept { return m_nLength == 0; }
    void Empty() noexcept;  // also gives back a heap buffer

    operator const char*() const noexcept { return text(); }  // never NULL, NUL-terminated

    char GetAt(int nIndex) const noexcept;  // '\0' outside 0..GetLength()-1
    char operator[](int nIndex) const noexcept { return GetAt(nIndex); }

    // Writable buffer of at least nMinBufLength bytes plus a terminator, holding the current text.
    // Valid until the next non-const call; finish with ReleaseBuffer.
    char* GetBuffer(int nMinBufLength);
    // The text is the first nNewLength bytes of the buffer (clamped to its size); a negative
    // length means up to the first NUL within the buffer.
    void ReleaseBuffer(int nNewLength = -1) noexcept;

    void MakeLower() noexcept;  // A-Z only
    void MakeUpper() noexcept;  // a-z only

    int Compare(const char* psz) const noexcept;        // <0, 0, >0 as strcmp; NULL counts as ""
    int CompareNoCase(const char* psz) const noexcept;  // ASCII letters folded to lower case

    CString& operator+=(const CString& other);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);

    void TrimRight() noexcept;  // space, \t, \n, \v, \f, \r
    void TrimLeft() noexcept;

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

    int Find(char ch) const noexcept;             // index of the first match, or -1
    int Find(const char* pszSub) const noexcept;  // "" is found at 0, NULL nowhere

    // printf-style; the result may be of any length. A NULL format or an encoding error leaves the
    // string empty.
    void Format(const char* pszFormat, ...) AFX_PRINTF_FORMAT(2, 3);

private:
    const char* text() const noexcept { return m_pHeap ? m_pHeap.get() : m_achInline; }
    char* text() noexcept { return m_pHeap ? m_pHeap.get() : m_achInline; }
    void assign(const char* pch, int nLength);
    void append(const char* pch, int nLength);
    // Makes room for nCapacity bytes of text, keeping the first nKeep bytes of the current text.
    void reserve(int nCapacity, int nKeep);
    void setLength(int nLength) noexcept;

    std::unique_ptr<char[]> m_pHeap;  // NULL while the text fits inline
    int m_nLength = 0;
    int m_nCapacity = kInlineCapacity;  // bytes of text the buffer holds, without terminator
    char m_achInline[kInlineCapacity + 1] = {};
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, const char* right);
CString operator+(const char* left, const CString& right);
CString operator+(const CString& left, char right);
CString operator+(char left, const CString& right);

bool operator==(const CString& left, const CString& right) noexcept;
bool operator==(const CString& left, const char* right) noexcept;
bool operator==(const char* left, const CString& right) noexcept;
bool operator!=(const CString& left, const CString& right) noexcept;
bool operator!=(const CString& left, const char* right) noexcept;
bool operator!=(const char* left, const CString& right) noexcept;
