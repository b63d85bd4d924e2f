/*
 * Builds the list of COM classes this DLL serves and answers lookups in it. The rows for the
 * thermo system and the manager are written here, while those for the stand-alone packages are
 * derived from the package table, so a package added there appears here by itself. Both public
 * functions read the same list, made on first use and unchanged afterwards.
 */
#include "ClassTable.h"

#include <vector>

#include "CapeCategories.h"
#include "OfferedPackages.h"
#include "ProductClasses.h"
#include "ProductFacts.h"
#include "ProductVersion.h"
#include "PropertyPackageManager11.h"
#include "ReferenceThermoSystem.h"

namespace {

// What hosts discover the classes by.
const GUID* const kThermoSystemCategories[] = {&CATID_CapeThermoSystem, &CATID_CapeOpenComponent,
                                               nullptr};
// A class row receives just the pointer to such an array, without a count, so the closing nullptr
// is what marks its end.
const GUID* const kPackageCategories[] = {&CATID_CapePropertyPackage, &CATID_CapeOpenComponent,
                                          nullptr};
const GUID* const kManagerCategories[] = {&CATID_CapeThermoPropertyPackageManager11,
                                          &CATID_CapeOpenComponent, nullptr};

// We have no web site for hosts to link to: the URLs are empty.
const CapeDescription kThermoSystemDescription = {
    "Reference thermo system",
    "CAPE-OPEN thermo system offering the ideal and cubic property packages",
    "1.0",
    kProductVersionA,
    "",
    "",
    "Reference thermo system: ideal vapour and liquid, Peng-Robinson and Soave-Redlich-Kwong"};
const CapeDescription kManagerDescription = {
    "Reference property package manager",
    "CAPE-OPEN 1.1 property package manager offering the ideal and cubic property packages",
    "1.1",
    kProductVersionA,
    "",
    "",
    "Reference property package manager: ideal vapour and liquid, Peng-Robinson and "
    "Soave-Redlich-Kwong"};

// The thermo system, each offered package stand-alone, the 1.1 manager; made once.
std::vector<ServerClass> makeClasses()
{
    std::vector<ServerClass> classes = {
        {&CLSID_DefaultThermoSystem, product::kThermoSystemProgId,
         product::kThermoSystemIndependentProgId, "Reference CAPE-OPEN thermo system", true,
         &CReferenceThermoSystem::create, kThermoSystemCategories, &kThermoSystemDescription},
    };
    // The loop variable must stay a reference: the row keeps the address of capeDescription, which
    // has to lie in the static package table. With a copy it would dangle after each pass.
    for (const OfferedPackage& package : offeredPackages())
        classes.push_back({package.clsid, package.identity.source093, package.independentProgId,
                           package.classDescription, true, package.createStandAlone,
                           kPackageCategories, &package.capeDescription});
    classes.push_back({&CLSID_PropertyPackageManager11, product::kPackageManagerProgId,
                       product::kPackageManagerIndependentProgId,
                       "Reference CAPE-OPEN 1.1 property package manager", true,
                       &CPropertyPackageManager11::create, kManagerCategories,
                       &kManagerDescription});
    return classes;
}

const std::vector<ServerClass>& classes()
{
    // A local static is initialised once even when several threads arrive together. As the vector
    // never grows after that, pointers to its elements remain valid for callers to keep.
    static const std::vector<ServerClass> all = makeClasses();
    return all;
}

}  // namespace

ServerClassRange serverClasses() noexcept
{
    return {classes().data(), classes().size()};
}

const ServerClass* findServerClass(REFCLSID clsid) noexcept
{
    // CLSIDs are compared by value, not by address, because the caller's copy is a different
    // object from the one the row points to. An unknown CLSID is an ordinary outcome and gives
    // nullptr.
    for (const ServerClass& c : classes())
        if (IsEqualCLSID(clsid, *c.clsid)) return &c;
    return nullptr;
}
