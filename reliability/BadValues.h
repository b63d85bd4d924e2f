// The bad arguments of the malformed-input battery, built once per program and never freed: texts
// for BSTR parameters and VARIANTs for VARIANT parameters, each with the label printed when its
// case fails. Every VARIANT comes directly, and again by reference in both forms (a reference to
// the VARIANT, and a reference of its own type to its value).
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

#include "CountingDispatch.h"

namespace badvalues {

struct BadText {
    std::string label;
    BSTR text;
};

struct BadValue {
    std::string label;
    VARIANT value;  // passed as it is, never cleared
};

// NULL, empty, 1 MB and texts that do not convert cleanly.
const std::vector<BadText>& texts();

// Scalars of every kind, objects, arrays of every element type, two-dimensional, starting at 1,
// empty and 100000-element arrays of doubles, arrays whose declared type is not their own, and
// all of these by reference.
const std::vector<BadValue>& values();

// 100000-element arrays of strings and of VARIANTs, direct and by reference. Apart from the rest:
// whatever copies them makes 100000 BSTRs at once.
const std::vector<BadValue>& largeStringArrays();

// The object held by the VT_DISPATCH and VT_UNKNOWN values and arrays. After every call its
// references must be as the table left them.
CountingDispatch& heldObject();

}  // namespace badvalues
