/*
 * Loads the registered library, then the interface's type information; if the library fails to
 * load, typeInfo is not touched.
 */
#include "CapeTypeInfo.h"

#include <oleauto.h>

#include "CapeOpen_h.h"

HRESULT loadCapeOpenTypeInfo(REFIID iid, ComPtr<ITypeInfo>& typeInfo) noexcept
{
    ComPtr<ITypeLib> library;
    HRESULT hr = LoadRegTypeLib(LIBID_CapeOpen, 0, 93, 9, library.put());
    if (SUCCEEDED(hr)) hr = library->GetTypeInfoOfGuid(iid, typeInfo.put());
    return hr;
}
