/*
 * Answers a host's two questions, which packages there are and give me this one, from the shared
 * package table. A host normally takes a name from GetPropertyPackageList and passes it to
 * GetPropertyPackage, which finds the row and has a new 1.1 package made from it. The manager
 * keeps no record of the packages it makes.
 */
#include "PropertyPackageManager11.h"

#include "AutomationValues.h"
#include "OfferedPackages.h"
#include "ProductFacts.h"

CPropertyPackageManager11::CPropertyPackageManager11()
    : Cape11Object({"Reference property package manager",
                    "CAPE-OPEN 1.1 property package manager offering the ideal and cubic "
                    "property packages"})
{
}

const char* CPropertyPackageManager11::errorSource() noexcept
{
    return product::kPackageManagerProgId;
}

HRESULT STDMETHODCALLTYPE CPropertyPackageManager11::GetPropertyPackageList(VARIANT* packageNames)
{
    return guarded<ICapeThermoPropertyPackageManager>(
        "ICapeThermoPropertyPackageManager", "GetPropertyPackageList", [&]() -> HRESULT {
            requireOut(packageNames, "the package list");
            putStrings(packageNames, offeredPackageNames());
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CPropertyPackageManager11::GetPropertyPackage(BSTR packageName,
                                                                        IDispatch** package)
{
    return guarded<ICapeThermoPropertyPackageManager>(
        "ICapeThermoPropertyPackageManager", "GetPropertyPackage", [&]() -> HRESULT {
            requireOut(package, "the package");
            *package = nullptr;
            // IID_IDispatch has to agree with the IDispatch** behind the cast: the compiler cannot
            // check it, and another interface's pointer would be used through the wrong type.
            return createPackage11(findOfferedPackage(utf8Of(packageName)), IID_IDispatch,
                                   reinterpret_cast<void**>(package));
        });
}
