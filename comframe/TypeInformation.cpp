/*
 * Finds a registered type library and takes one interface's description from it.
 */
#include "TypeInformation.h"

#include <oleauto.h>

namespace {

constexpr LCID kTypeLibraryLcid = 9;

}  // namespace

HRESULT loadRegisteredTypeLib(REFGUID libid, WORD major, WORD minor,
                              ComPtr<ITypeLib>& library) noexcept
{
    return LoadRegTypeLib(libid, major, minor, kTypeLibraryLcid, library.put());
}

HRESULT loadRegisteredTypeInfo(REFGUID libid, WORD major, WORD minor, REFIID iid,
                               ComPtr<ITypeInfo>& typeInfo) noexcept
{
    ComPtr<ITypeLib> library;
    HRESULT hr = loadRegisteredTypeLib(libid, major, minor, library);
    // A library that loads but does not describe the interface ends in GetTypeInfoOfGuid's own
    // error code.
    if (SUCCEEDED(hr)) hr = library->GetTypeInfoOfGuid(iid, typeInfo.put());
    return hr;
}
