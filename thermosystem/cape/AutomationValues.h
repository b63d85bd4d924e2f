// Conversions between OLE Automation values and the plain C++ values of the package: text
// (BSTR <-> UTF-8), lists taken from [in] VARIANTs, and arrays handed out in [out] VARIANTs.
// Failures throw: std::bad_alloc when memory runs out, CapeError(invalid argument) naming `what`
// when a caller's value has the wrong shape.
//
// Lists are read where they lie (an array's data in place, no copy of the VARIANT or of its
// elements). Only what needs dereferencing, and what is refused, goes through a copy made by
// VariantCopyInd first: that is how such values were always read, and they fail with the same
// words as before.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Bstr.h"
#include "SafeArrayData.h"
#include "ValueName.h"

std::string utf8Of(BSTR text);  // NULL gives ""
Bstr bstrOf(std::string_view utf8);

// A list of texts: a by-reference VARIANT is dereferenced; VT_EMPTY is the empty list, a single
// VT_BSTR a list of one, otherwise a one-dimensional array of BSTR or of VARIANTs holding BSTR.
std::vector<std::string> stringListOf(const VARIANT& list, const ValueName& what);
// A list of numbers, likewise: a single number, or a one-dimensional array of numbers or of
// VARIANTs holding numbers (texts are not read as numbers). Every item is checked, the first
// `capacity` are stored in `out`, and the count of items is returned.
std::size_t readNumbers(const VARIANT& values, const ValueName& what, double* out,
                        std::size_t capacity);

// Fill an [out] VARIANT with a new one-dimensional array (lower bound 0) of the values, as
// VT_ARRAY|VT_BSTR, VT_ARRAY|VT_R8, VT_ARRAY|VT_BOOL and VT_ARRAY|VT_I4. The VARIANT's previous
// content is not read: it must hold nothing that needs freeing. On failure it is left alone.
void putStrings(VARIANT* out, const std::vector<std::string>& values);
void putDoubles(VARIANT* out, const std::vector<double>& values);
void putBooleans(VARIANT* out, const std::vector<bool>& values);
void putLongs(VARIANT* out, const std::vector<LONG>& values);

// One value of a mixed list: nothing (VT_EMPTY), a number (VT_R8) or a text (VT_BSTR).
using MixedValue = std::variant<std::monostate, double, std::string>;
// Likewise, as VT_ARRAY|VT_VARIANT.
void putMixed(VARIANT* out, const std::vector<MixedValue>& values);
