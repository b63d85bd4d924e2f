#include "TypeInformation.h"

#include <oleauto.h>

namespace {

constexpr LCID kTypeLibraryLcid = 9;

}  // namespace

HRESULT loadRegisteredTypeInfo(REFGUID libid, WORD major, WORD minor, REFIID iid,
                               ComPtr<ITypeInfo>& typeInfo) noexcept
{
    ComPtr<ITypeLib> library;
    HRESULT hr = LoadRegTypeLib(libid, major, minor, kTypeLibraryLcid, library.put());
    if (SUCCEEDED(hr)) hr = library->GetTypeInfoOfGuid(iid, typeInfo.put());
    return hr;
}
