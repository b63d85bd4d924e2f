// Arrays as callers hand them to the conversions, and their contents read back. Every function
// that returns a SAFEARRAY* hands a new array to the caller (wrap it in a SafeArrayHolder).
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

// One element of a VARIANT array; variantArray stores a copy and frees this one's content.
struct VariantElement {
    static VariantElement number(double value);
    static VariantElement integer(LONG value);
    static VariantElement text(const wchar_t* value);
    static VariantElement null();  // VT_NULL: no text or number form
    VARIANT v;
};

// One dimension holding the elements in order from lowerBound on.
SAFEARRAY* bstrArray(std::initializer_list<const wchar_t*> texts, LONG lowerBound = 0);
SAFEARRAY* doubleArray(std::initializer_list<double> values, LONG lowerBound = 0);
SAFEARRAY* variantArray(std::initializer_list<VariantElement> elements);
// count zero-filled elements of type vt (numbers 0, NULL strings and interfaces).
SAFEARRAY* zeroArray(VARTYPE vt, ULONG count);
// A 2 x 2 array of type vt.
SAFEARRAY* twoDimensionalArray(VARTYPE vt);

// Contents of one-dimensional arrays made by the conversions; a NULL BSTR reads as "".
std::vector<std::wstring> textsOf(SAFEARRAY* psa);
std::vector<double> numbersOf(SAFEARRAY* psa);

// Bounds and element type of a one-dimensional array as the callers see them.
struct ArrayShape {
    UINT dimensions;
    LONG lowerBound;
    LONG upperBound;
    VARTYPE elementType;
    bool operator==(const ArrayShape& other) const
    {
        return dimensions == other.dimensions && lowerBound == other.lowerBound &&
               upperBound == other.upperBound && elementType == other.elementType;
    }
};
std::ostream& operator<<(std::ostream& out, const ArrayShape& shape);
ArrayShape shapeOf(SAFEARRAY* psa);
// A one-dimensional, zero-based array of count elements of type vt.
ArrayShape vectorShape(VARTYPE vt, LONG count);
