// The readers take an array's elements as BSTRs, VARIANTs or doubles; an array of any other
// element type would be read as the wrong type, so they check this first.
#pragma once
#include <windows.h>
#include <oleauto.h>

// Whether SafeArrayGetElement hands out each element of psa as exactly one vt value
// (VT_BSTR, VT_VARIANT or VT_R8).
bool storesElementsAs(SAFEARRAY* psa, VARTYPE vt) noexcept;
