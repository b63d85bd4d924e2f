#include "ElementStorage.h"

bool storesElementsAs(SAFEARRAY* psa, VARTYPE vt) noexcept
{
    // SafeArrayGetElement copies by these flags, so they decide how an element comes out. Arrays
    // made from a bare descriptor carry the flags but no recorded type.
    switch (vt) {
    case VT_BSTR: return (psa->fFeatures & FADF_BSTR) && psa->cbElements == sizeof(BSTR);
    case VT_VARIANT: return (psa->fFeatures & FADF_VARIANT) && psa->cbElements == sizeof(VARIANT);
    case VT_R8: {
        // No flag marks doubles: only the recorded type tells them from dates and currency.
        VARTYPE recorded = VT_EMPTY;
        return SUCCEEDED(SafeArrayGetVartype(psa, &recorded)) && recorded == VT_R8 &&
               psa->cbElements == sizeof(double);
    }
    default: return false;
    }
}
