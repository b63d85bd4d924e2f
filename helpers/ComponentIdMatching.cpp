/*
 * Trims and compares component ids; the comparison that ignores padding measures and folds both
 * ids where they lie, without a copy.
 */
#include "ComponentIdMatching.h"

#include "AsciiText.h"

namespace {

int unpaddedLength(const CString& id) noexcept
{
    int length = id.GetLength();
    while (length > 0 && isAsciiSpace(id[length - 1])) --length;
    return length;
}

}  // namespace

void trimIdPadding(CString& id) noexcept
{
    id.TrimRight();
}

bool idsMatchIgnoringCase(const CString& left, const CString& right) noexcept
{
    return left.CompareNoCase(right) == 0;
}

// Compared in place: GetComponentConstant matches every requested id against every broker id.
bool idsMatchIgnoringCaseAndTrailingSpaces(const CString& left, const CString& right) noexcept
{
    const int length = unpaddedLength(left);
    // "CO2 " and "co2" both measure 3 and go on to the bytes; ids of white space only measure 0
    // and match each other.
    if (unpaddedLength(right) != length) return false;
    const char* l = left;
    const char* r = right;
    for (int i = 0; i < length; ++i)
        if (foldAsciiCase(l[i]) != foldAsciiCase(r[i])) return false;
    return true;
}
