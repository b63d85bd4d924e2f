// The VARIANT arrays a host passes to and reads from the broker and material objects.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <optional>
#include <string>
#include <vector>

#include "Variant.h"

// Fills `out` with a one-dimensional VT_ARRAY|VT_BSTR or VT_ARRAY|VT_R8 (lower bound 0); throws
// std::bad_alloc when the array cannot be made.
void setStringArray(Variant& out, const std::vector<std::wstring>& values);
void setDoubleArray(Variant& out, const std::vector<double>& values);

// Reads a one-dimensional array, directly or by reference, of strings (BSTR or VARIANTs that
// convert), of doubles or of longs; nullopt when the value holds no such array.
std::optional<std::vector<std::wstring>> readStringArray(const VARIANT& value);
std::optional<std::vector<double>> readDoubleArray(const VARIANT& value);
std::optional<std::vector<long>> readLongArray(const VARIANT& value);
