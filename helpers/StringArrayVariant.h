// A text list handed to a caller as VT_ARRAY|VT_BSTR: the one way the DLL answers a list of
// names or ids, beside CHelperFns::DoubleArray2Variant for numbers.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "CStringArray.h"

// Sets *result to a new VT_ARRAY|VT_BSTR holding copies of strings. E_INVALIDARG for a NULL
// result. The previous content of *result is not released: pass an empty or cleared VARIANT. On
// any failure *result is not written and no partly filled array is left behind.
HRESULT stringArrayToVariant(CStringArray& strings, VARIANT* result) noexcept;
