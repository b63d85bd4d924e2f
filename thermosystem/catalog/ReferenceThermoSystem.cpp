/*
 * Serves the package table to 0.9.3 hosts: one method lists the names, the other resolves a name
 * to a newly made 0.9.3 package. Both run inside guarded, which turns what the lookup or the model
 * throws into an HRESULT.
 */
#include "ReferenceThermoSystem.h"

#include "AutomationValues.h"
#include "OfferedPackages.h"
#include "ProductFacts.h"

CReferenceThermoSystem::CReferenceThermoSystem()
    : CapeObject({"Reference thermo system",
                  "CAPE-OPEN 0.9.3 thermo system offering the ideal and cubic property packages"})
{
}

const char* CReferenceThermoSystem::errorSource() noexcept
{
    return product::kThermoSystemProgId;
}

HRESULT STDMETHODCALLTYPE CReferenceThermoSystem::GetPropertyPackages(VARIANT* propPackageList)
{
    return guarded([&]() -> HRESULT {
        requireOut(propPackageList, "the package list");
        putStrings(propPackageList, offeredPackageNames());
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CReferenceThermoSystem::ResolvePropertyPackage(BSTR propertyPackage,
                                                                         IDispatch** propPackObject)
{
    return guarded([&]() -> HRESULT {
        requireOut(propPackObject, "the package");
        *propPackObject = nullptr;
        // Each call makes a new object with its own model request, so resolving the same name
        // twice gives two separate packages.
        return createPackage093(findOfferedPackage(utf8Of(propertyPackage)), IID_IDispatch,
                                reinterpret_cast<void**>(propPackObject));
    });
}
