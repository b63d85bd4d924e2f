// Hands a broker id list to a caller as VT_ARRAY|VT_BSTR.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "CStringArray.h"

// E_INVALIDARG for a NULL out argument; on any failure the out argument is not written and no
// partly filled array is left behind.
HRESULT copyListOut(CStringArray& list, VARIANT* out) noexcept;
