#include "HelperFns.h"

#include "ArrayLimits.h"
#include "SafeArrayData.h"

long CHelperFns::CreateOneDimSafeArray(unsigned short vt, long count, SAFEARRAY** ppsa) noexcept
{
    if (!ppsa) return E_INVALIDARG;
    *ppsa = nullptr;
    if (count < 0) return E_INVALIDARG;
    SAFEARRAYBOUND bound = {static_cast<ULONG>(count), 0};
    SafeArrayHolder created(SafeArrayCreate(vt, 1, &bound));
    if (!created.get()) return E_OUTOFMEMORY;
    // The element size is known only once the array exists.
    if (!arrayDataFits(count, created.get()->cbElements)) {
        // Its data may be far smaller than its bounds: destroying it must not visit the elements.
        created.get()->rgsabound[0].cElements = 0;
        return E_OUTOFMEMORY;
    }
    *ppsa = created.detach();
    return S_OK;
}
