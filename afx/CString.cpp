/*
 * Keeps a counted, NUL-terminated byte string in an inline array until the text outgrows it, then
 * in a heap buffer. Assignment goes through assign and concatenation through append; both end in
 * setLength, which writes the terminator. Capacity grows in reserve and append, and goes back to
 * the inline size in Empty and in moves. New buffers are allocated before any member changes, so a
 * std::bad_alloc leaves the old text in place.
 */
#include "CString.h"

#include "AsciiText.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace {

constexpr int kMaxLength = INT_MAX - 1;  // room for the terminator in an int-sized buffer

int safeLength(const char* psz)
{
    if (!psz) return 0;
    const std::size_t n = std::strlen(psz);
    // Checked before the cast, which could otherwise turn a huge length into a negative int.
    if (n > static_cast<std::size_t>(kMaxLength)) throw std::bad_alloc();
    return static_cast<int>(n);
}

char toUpperAscii(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Orders by the first differing byte, taken as unsigned like strcmp, so bytes from 0x80 up sort
// after ASCII. With no difference the shorter text comes first: "ab" before "abc".
int compareBytes(const char* pchLeft, int nLeft, const char* pchRight, int nRight, bool bFoldCase)
{
    const int nCommon = std::min(nLeft, nRight);
    for (int i = 0; i < nCommon; ++i) {
        const char chLeft = bFoldCase ? foldAsciiCase(pchLeft[i]) : pchLeft[i];
        const char chRight = bFoldCase ? foldAsciiCase(pchRight[i]) : pchRight[i];
        if (chLeft != chRight)
            return static_cast<unsigned char>(chLeft) < static_cast<unsigned char>(chRight) ? -1
                                                                                            : 1;
    }
    return nLeft == nRight ? 0 : (nLeft < nRight ? -1 : 1);
}

// Compares the first nLength bytes at pch with the C string psz (NULL counts as ""), reading psz
// no further than one byte past the shorter of the two.
int compareWithCString(const char* pch, int nLength, const char* psz, bool bFoldCase)
{
    if (!psz) return compareBytes(pch, nLength, "", 0, bFoldCase);
    // One byte more than nLength is enough to rank the two. For "ab" against "abcdef" the scan
    // covers "abc", finds no NUL and sets nOther to 3, which already makes psz the longer one. The
    // sum fits an int because lengths stop at INT_MAX - 1.
    const void* pNul = std::memchr(psz, '\0', static_cast<std::size_t>(nLength) + 1);
    const int nOther = pNul ? static_cast<int>(static_cast<const char*>(pNul) - psz) : nLength + 1;
    return compareBytes(pch, nLength, psz, nOther, bFoldCase);
}

bool equalBytes(const char* pchLeft, int nLeft, const char* pchRight, int nRight)
{
    return nLeft == nRight && std::memcmp(pchLeft, pchRight, static_cast<std::size_t>(nLeft)) == 0;
}

// A zeroed buffer for nCapacity bytes of text and its terminator.
std::unique_ptr<char[]> allocateBuffer(int nCapacity)
{
    return std::make_unique<char[]>(static_cast<std::size_t>(nCapacity) + 1);
}

}  // namespace

CString::CString() noexcept = default;

CString::CString(const char* psz)
{
    assign(psz, safeLength(psz));
}

CString::CString(const char* pch, int nLength)
{
    if (!pch || nLength <= 0) return;
    const void* pNul = std::memchr(pch, '\0', static_cast<std::size_t>(nLength));
    assign(pch, pNul ? static_cast<int>(static_cast<const char*>(pNul) - pch) : nLength);
}

CString::CString(const CString& other)
{
    assign(other.text(), other.m_nLength);
}

// The member initialisers have already made this an empty inline string, a valid target for the
// move assignment.
CString::CString(CString&& other) noexcept
{
    *this = std::move(other);
}

CString::~CString() = default;

CString& CString::operator=(const CString& other)
{
    if (this != &other) assign(other.text(), other.m_nLength);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    if (this == &other) return *this;
    // A heap buffer changes hands by pointer. Inline text has to be copied, but it is at most
    // kInlineCapacity bytes and needs no allocation, so the move cannot throw.
    if (other.m_pHeap) {
        m_pHeap = std::move(other.m_pHeap);
        m_nCapacity = other.m_nCapacity;
    } else {
        m_pHeap.reset();
        m_nCapacity = kInlineCapacity;
        std::memcpy(m_achInline, other.m_achInline, static_cast<std::size_t>(other.m_nLength));
    }
    // Has to come before other.Empty(), which zeroes the length read here.
    setLength(other.m_nLength);
    other.Empty();
    return *this;
}

CString& CString::operator=(const char* psz)
{
    assign(psz, safeLength(psz));
    return *this;
}

void CString::Empty() noexcept
{
    // The heap buffer goes first, so that text() already means the inline array when setLength
    // writes the terminator.
    m_pHeap.reset();
    m_nCapacity = kInlineCapacity;
    setLength(0);
}

char CString::GetAt(int nIndex) const noexcept
{
    return (nIndex >= 0 && nIndex < m_nLength) ? text()[nIndex] : '\0';
}

char* CString::GetBuffer(int nMinBufLength)
{
    // A request below the current length, negative ones included, is raised to it, so the existing
    // text is never cut.
    reserve(std::max(nMinBufLength, m_nLength), m_nLength);
    return text();
}

void CString::ReleaseBuffer(int nNewLength) noexcept
{
    if (nNewLength < 0) {
        // Scans the whole capacity rather than m_nLength, because the caller has written to the
        // buffer without the object knowing. If no NUL turns up, the text fills the capacity and
        // setLength puts the terminator in the spare byte behind it.
        const void* pNul = std::memchr(text(), '\0', static_cast<std::size_t>(m_nCapacity));
        nNewLength = pNul ? static_cast<int>(static_cast<const char*>(pNul) - text()) : m_nCapacity;
    }
    setLength(std::min(nNewLength, m_nCapacity));
}

void CString::MakeLower() noexcept
{
    char* pch = text();
    std::transform(pch, pch + m_nLength, pch, foldAsciiCase);
}

void CString::MakeUpper() noexcept
{
    char* pch = text();
    std::transform(pch, pch + m_nLength, pch, toUpperAscii);
}

int CString::Compare(const char* psz) const noexcept
{
    return compareWithCString(text(), m_nLength, psz, false);
}

int CString::CompareNoCase(const char* psz) const noexcept
{
    return compareWithCString(text(), m_nLength, psz, true);
}

CString& CString::operator+=(const CString& other)
{
    append(other.text(), other.m_nLength);
    return *this;
}

CString& CString::operator+=(const char* psz)
{
    append(psz, safeLength(psz));
    return *this;
}

CString& CString::operator+=(char ch)
{
    append(&ch, 1);
    return *this;
}

void CString::TrimRight() noexcept
{
    int nLength = m_nLength;
    while (nLength > 0 && isAsciiSpace(text()[nLength - 1])) --nLength;
    setLength(nLength);
}

void CString::TrimLeft() noexcept
{
    char* pch = text();
    const int nSkip = static_cast<int>(std::find_if_not(pch, pch + m_nLength, isAsciiSpace) - pch);
    // The ranges can overlap: " abc" moves three bytes down by one.
    std::memmove(pch, pch + nSkip, static_cast<std::size_t>(m_nLength - nSkip));
    setLength(m_nLength - nSkip);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, m_nLength);
}

CString CString::Mid(int nFirst, int nCount) const
{
    // nFirst is clamped first so that the upper bound for nCount cannot be negative. On "hello",
    // Mid(3, 10) becomes nCount 2 and gives "lo", while Mid(9, 1) becomes nFirst 5, nCount 0 and
    // gives an empty string. A negative nFirst counts as 0 and does not shorten nCount.
    nFirst = std::clamp(nFirst, 0, m_nLength);
    nCount = std::clamp(nCount, 0, m_nLength - nFirst);
    CString result;
    result.assign(text() + nFirst, nCount);
    return result;
}

CString CString::Right(int nCount) const
{
    nCount = std::clamp(nCount, 0, m_nLength);
    return Mid(m_nLength - nCount, nCount);
}

int CString::Find(char ch) const noexcept
{
    // The view ends before the terminator, so searching for '\0' does not report the end of the
    // string as a match.
    const std::size_t nAt = std::string_view(text(), static_cast<std::size_t>(m_nLength)).find(ch);
    return nAt == std::string_view::npos ? -1 : static_cast<int>(nAt);
}

int CString::Find(const char* pszSub) const noexcept
{
    if (!pszSub) return -1;
    const std::size_t nAt =
        std::string_view(text(), static_cast<std::size_t>(m_nLength)).find(pszSub);
    return nAt == std::string_view::npos ? -1 : static_cast<int>(nAt);
}

void CString::Format(const char* pszFormat, ...)
{
    if (!pszFormat) {
        Empty();
        return;
    }
    // The arguments are walked twice, measuring and then writing, and the buffer is allocated
    // between the two walks, so that no va_list is open if the allocation throws.
    va_list args;
    va_start(args, pszFormat);
    // With no buffer and size 0, vsnprintf only returns the length it would write, or a negative
    // value on an encoding error. Zero and negative both skip the writing pass and leave result
    // empty.
    const int nLength = std::vsnprintf(nullptr, 0, pszFormat, args);
    va_end(args);
    // Written to a separate string because an argument may point into this one, as when a string
    // is formatted into itself. It also keeps the old text if the allocation throws.
    CString result;
    if (nLength > 0) {
        char* pBuffer = result.GetBuffer(nLength);
        va_start(args, pszFormat);
        std::vsnprintf(pBuffer, static_cast<std::size_t>(nLength) + 1, pszFormat, args);
        va_end(args);
        // GetBuffer left the length at 0. Setting the measured length, instead of scanning for a
        // NUL, keeps a zero byte produced by %c inside the text.
        result.setLength(nLength);
    }
    *this = std::move(result);
}

void CString::assign(const char* pch, int nLength)
{
    // Growing frees the old buffer before the copy below. A source inside this string is not
    // affected, since such a part fits the present capacity and never takes this branch.
    if (nLength > m_nCapacity) reserve(nLength, 0);
    // memmove: the source may be part of this string.
    if (nLength > 0) std::memmove(text(), pch, static_cast<std::size_t>(nLength));
    setLength(nLength);
}

void CString::append(const char* pch, int nLength)
{
    if (nLength <= 0) return;
    // Written as a subtraction because the sum itself could overflow an int.
    if (nLength > kMaxLength - m_nLength) throw std::bad_alloc();
    const int nNewLength = m_nLength + nLength;
    // For example, 35 bytes plus 10 make 45, over the inline 39, so the capacity becomes max(45,
    // 78) = 78. Past half of kMaxLength doubling would overflow, so the capacity jumps to the
    // limit, which the check above keeps at or over nNewLength.
    if (nNewLength > m_nCapacity) {
        // Grow geometrically so that appending in a loop stays linear. The old buffer stays alive
        // until both parts are copied, since pch may point into it.
        const int nCapacity =
            m_nCapacity > kMaxLength / 2 ? kMaxLength : std::max(nNewLength, 2 * m_nCapacity);
        std::unique_ptr<char[]> pBuffer = allocateBuffer(nCapacity);
        std::memcpy(pBuffer.get(), text(), static_cast<std::size_t>(m_nLength));
        std::memcpy(pBuffer.get() + m_nLength, pch, static_cast<std::size_t>(nLength));
        m_pHeap = std::move(pBuffer);
        m_nCapacity = nCapacity;
    } else {
        std::memmove(text() + m_nLength, pch, static_cast<std::size_t>(nLength));
    }
    setLength(nNewLength);
}

// When the capacity already suffices nothing changes, not even the length, whatever nKeep says;
// callers that want another length set it afterwards. Otherwise the old buffer is freed and
// pointers into it become invalid.
void CString::reserve(int nCapacity, int nKeep)
{
    if (nCapacity <= m_nCapacity) return;
    if (nCapacity > kMaxLength) throw std::bad_alloc();
    std::unique_ptr<char[]> pBuffer = allocateBuffer(nCapacity);
    std::memcpy(pBuffer.get(), text(), static_cast<std::size_t>(nKeep));
    m_pHeap = std::move(pBuffer);
    m_nCapacity = nCapacity;
    setLength(nKeep);
}

// nLength must lie in 0..m_nCapacity and is not checked here. Index m_nCapacity is valid too, as
// each buffer has one byte more than its capacity.
void CString::setLength(int nLength) noexcept
{
    m_nLength = nLength;
    text()[nLength] = '\0';
}

CString operator+(const CString& left, const CString& right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, const char* right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(const char* left, const CString& right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, char right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(char left, const CString& right)
{
    CString result;
    result += left;
    result += right;
    return result;
}

// Compares the full counted length, zero bytes included, whereas the overloads taking a C string
// see the other side only up to its first NUL.
bool operator==(const CString& left, const CString& right) noexcept
{
    return equalBytes(left, left.GetLength(), right, right.GetLength());
}

bool operator==(const CString& left, const char* right) noexcept
{
    return left.Compare(right) == 0;
}

bool operator==(const char* left, const CString& right) noexcept
{
    return right.Compare(left) == 0;
}

bool operator!=(const CString& left, const CString& right) noexcept
{
    return !(left == right);
}

bool operator!=(const CString& left, const char* right) noexcept
{
    return !(left == right);
}

bool operator!=(const char* left, const CString& right) noexcept
{
    return !(left == right);
}
