// The 0.9.3 flash types and the two conditions of the 1.1 flash that does the same: property names
// of the two 1.1 flash conditions, the first and second always on "Overall" except a vapour phase
// fraction. Read both ways: a 0.9.3 flash for a 1.1 package, a 1.1 flash on a 0.9.3 material.
#pragma once
#include "CString.h"

namespace bridge {

struct FlashMapping {
    const char* flashType;
    const char* first;   // fixed on "Overall"
    const char* second;  // "Overall" too, or the vapour's phase fraction
    bool vapourFraction;
};

// The flash of that 0.9.3 type (without letter case); NULL for a type no 1.1 flash does.
const FlashMapping* flashOfType(const CString& flashType) noexcept;
// The flash whose conditions are these two properties, in either order; NULL for none.
const FlashMapping* flashOfConditions(const CString& first, const CString& second) noexcept;

}  // namespace bridge
