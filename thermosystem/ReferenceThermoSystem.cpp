/*
 * Lists property packages and creates one by name, both from the table kPackages, so a row added
 * there is at once listed, resolvable and named in the error text. Method bodies run inside
 * guarded, and a failed lookup leaves by throwing a CapeError.
 */
#include "ReferenceThermoSystem.h"

#include <string>
#include <vector>

#include "AutomationValues.h"
#include "IdealPropertyPackage.h"
#include "ProductFacts.h"
#include "TextCompare.h"

namespace {

// The packages this thermo system offers, by name (matched case-insensitively).
struct OfferedPackage {
    const char* name;
    // Must write an interface pointer of the requested iid; being noexcept, it reports failure
    // through its HRESULT.
    HRESULT (*create)(REFIID iid, void** ppv) noexcept;
};
const OfferedPackage kPackages[] = {
    {kIdealPackageName, &CIdealPropertyPackage::create},
};

std::vector<std::string> offeredNames()
{
    std::vector<std::string> names;
    for (const OfferedPackage& package : kPackages) names.push_back(package.name);
    return names;
}

}  // namespace

CReferenceThermoSystem::CReferenceThermoSystem()
    : CapeObject({"Reference thermo system",
                  "CAPE-OPEN 0.9.3 thermo system offering the ideal property package"})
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
        putStrings(propPackageList, offeredNames());
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CReferenceThermoSystem::ResolvePropertyPackage(BSTR propertyPackage,
                                                                         IDispatch** propPackObject)
{
    return guarded([&]() -> HRESULT {
        // Tested before the next line clears the pointer, which leaves the caller a null when no
        // name matches.
        requireOut(propPackObject, "the package");
        *propPackObject = nullptr;
        const std::string name = utf8Of(propertyPackage);
        // The first match wins, and the result of its create, success or failure, is returned as
        // it is.
        for (const OfferedPackage& package : kPackages)
            if (thermo::equalsIgnoringCase(name, package.name))
                return package.create(IID_IDispatch, reinterpret_cast<void**>(propPackObject));
        std::string offered;
        // The separator goes before each name but the first: A and B give "A, B".
        for (const std::string& known : offeredNames())
            offered += (offered.empty() ? "" : ", ") + known;
        throw CapeError(ECapeInvalidArgumentHR, "there is no property package named '" + name +
                                                    "'; this thermo system offers: " + offered);
    });
}
