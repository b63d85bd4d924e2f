/*
 * Holds the constant table of the classes this DLL serves, one row for each, tying a CLSID to its
 * ProgIDs, creation function, categories and descriptive texts. serverClasses gives the whole
 * table for iteration, and findServerClass picks the row that DllGetClassObject builds a factory
 * from. The rows only point to their category lists and descriptions, so these must be constants
 * that live as long as the module.
 */
#include "ClassTable.h"

#include "CapeCategories.h"
#include "IdealPropertyPackage.h"
#include "ProductClasses.h"
#include "ProductFacts.h"
#include "ProductVersion.h"
#include "PropertyPackageManager11.h"
#include "ReferenceThermoSystem.h"

namespace {

// What hosts discover the classes by.
const GUID* const kThermoSystemCategories[] = {&CATID_CapeThermoSystem, &CATID_CapeOpenComponent,
                                               nullptr};
// The closing nullptr marks the end of the list, as the pointer kept in the table carries no
// length.
const GUID* const kPackageCategories[] = {&CATID_CapePropertyPackage, &CATID_CapeOpenComponent,
                                          nullptr};
const GUID* const kManagerCategories[] = {&CATID_CapeThermoPropertyPackageManager11,
                                          &CATID_CapeOpenComponent, nullptr};

// We have no web site for hosts to link to: the URLs are empty.
const CapeDescription kThermoSystemDescription = {
    "Reference thermo system",
    "CAPE-OPEN thermo system offering the ideal property package",
    "1.0",
    kProductVersionA,
    "",
    "",
    "Reference thermo system: ideal vapour and liquid (Raoult's law)"};
// The name and the text after it are also written out in IdealPropertyPackage (kIdealPackageName
// and the constructor), so a change here does not reach the object's own identity.
const CapeDescription kPackageDescription = {
    "Ideal",
    "Ideal vapour and liquid (Raoult's law) with DIPPR vapour pressures",
    "1.0",
    kProductVersionA,
    "",
    "",
    "Ideal property package of the reference thermo system"};
const CapeDescription kManagerDescription = {
    "Reference property package manager",
    "CAPE-OPEN 1.1 property package manager offering the ideal property package",
    "1.1",
    kProductVersionA,
    "",
    "",
    "Reference property package manager: ideal vapour and liquid"};

const ServerClass kClasses[] = {
    {&CLSID_DefaultThermoSystem, product::kThermoSystemProgId,
     product::kThermoSystemIndependentProgId, "Reference CAPE-OPEN thermo system", true,
     &CReferenceThermoSystem::create, kThermoSystemCategories, &kThermoSystemDescription},
    {&CLSID_IdealPropertyPackage, product::kPackageProgId, product::kPackageIndependentProgId,
     "Ideal CAPE-OPEN property package", true, &CIdealPropertyPackage::create, kPackageCategories,
     &kPackageDescription},
    {&CLSID_PropertyPackageManager11, product::kPackageManagerProgId,
     product::kPackageManagerIndependentProgId, "Reference CAPE-OPEN 1.1 property package manager",
     true, &CPropertyPackageManager11::create, kManagerCategories, &kManagerDescription},
};

}  // namespace

// The count comes from the array itself, so a new row is included without further change.
ServerClassRange serverClasses() noexcept
{
    return {kClasses, sizeof kClasses / sizeof kClasses[0]};
}

// Returns a pointer into the static table, not a copy: CClassFactory keeps a reference to the row
// for its whole life.
const ServerClass* findServerClass(REFCLSID clsid) noexcept
{
    for (const ServerClass& c : kClasses)
        if (IsEqualCLSID(clsid, *c.clsid)) return &c;
    return nullptr;
}
