#pragma once

#include "CString.h"

#include <vector>

// Growable array of CString, indexed from 0.
//
// Out-of-range indexes never touch memory outside the array:
// - GetAt and the const operator[] return an empty string;
// - SetAt and RemoveAt do nothing;
// - ElementAt and the non-const operator[] return a scratch string that is emptied on every such
//   call and belongs to no element, so a write through it is lost.
// A negative size given to SetSize counts as 0.
class CStringArray {
public:
    int GetSize() const noexcept { return static_cast<int>(m_arrStrings.size()); }
    int GetCount() const noexcept { return GetSize(); }
    void SetSize(int nNewSize);  // drops elements past nNewSize; new ones are empty

    CString GetAt(int nIndex) const;
    void SetAt(int nIndex, const char* pszElement);
    CString& ElementAt(int nIndex);
    // A reference to the element, or to an empty string outside the array: no copy on the read
    // paths that walk long lists.
    const CString& operator[](int nIndex) const noexcept;
    CString& operator[](int nIndex) { return ElementAt(nIndex); }

    int Add(const char* pszElement);  // returns the new element's index
    void RemoveAll() noexcept;
    void RemoveAt(int nIndex);
    void Copy(const CStringArray& source);

private:
    bool isValidIndex(int nIndex) const noexcept { return nIndex >= 0 && nIndex < GetSize(); }

    std::vector<CString> m_arrStrings;
    CString m_strOutOfRange;
};
