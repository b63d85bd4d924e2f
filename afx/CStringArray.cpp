/*
 * Puts int indexes over a vector of CString. Access by index passes isValidIndex before the cast
 * to std::size_t, since a negative index would otherwise become a huge one.
 */
#include "CStringArray.h"

#include <algorithm>

void CStringArray::SetSize(int nNewSize)
{
    m_arrStrings.resize(static_cast<std::size_t>(std::max(nNewSize, 0)));
}

const CString& CStringArray::operator[](int nIndex) const noexcept
{
    // Static, so that the reference returned for a bad index outlives the call.
    static const CString s_strEmpty;
    return isValidIndex(nIndex) ? m_arrStrings[static_cast<std::size_t>(nIndex)] : s_strEmpty;
}

CString CStringArray::GetAt(int nIndex) const
{
    return isValidIndex(nIndex) ? m_arrStrings[static_cast<std::size_t>(nIndex)] : CString();
}

void CStringArray::SetAt(int nIndex, const char* pszElement)
{
    if (isValidIndex(nIndex)) m_arrStrings[static_cast<std::size_t>(nIndex)] = pszElement;
}

CString& CStringArray::ElementAt(int nIndex)
{
    if (isValidIndex(nIndex)) return m_arrStrings[static_cast<std::size_t>(nIndex)];
    // Clears what a caller may have written through an earlier bad index.
    m_strOutOfRange.Empty();
    return m_strOutOfRange;
}

int CStringArray::Add(const char* pszElement)
{
    m_arrStrings.emplace_back(pszElement);
    return GetSize() - 1;
}

void CStringArray::RemoveAll() noexcept
{
    m_arrStrings.clear();
}

void CStringArray::RemoveAt(int nIndex)
{
    if (isValidIndex(nIndex)) m_arrStrings.erase(m_arrStrings.begin() + nIndex);
}

void CStringArray::Copy(const CStringArray& source)
{
    if (this != &source) m_arrStrings = source.m_arrStrings;
}
