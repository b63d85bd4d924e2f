#include "ClassTable.h"

#include "IdealPropertyPackage.h"
#include "ProductClasses.h"
#include "ProductFacts.h"
#include "ProductVersion.h"
#include "PropertyPackageManager11.h"
#include "ReferenceThermoSystem.h"

namespace {

// What hosts discover the classes by (component categories).
const GUID kCapeOpenObject = {
    0x678c09a1, 0x7d66, 0x11d2, {0xa6, 0x7d, 0x00, 0x10, 0x5a, 0x42, 0x88, 0x7f}};
const GUID kThermoSystem = {
    0x678c09a3, 0x7d66, 0x11d2, {0xa6, 0x7d, 0x00, 0x10, 0x5a, 0x42, 0x88, 0x7f}};
const GUID kPropertyPackage = {
    0x678c09a4, 0x7d66, 0x11d2, {0xa6, 0x7d, 0x00, 0x10, 0x5a, 0x42, 0x88, 0x7f}};
const GUID kPropertyPackageManager11 = {
    0xcf51e383, 0x0110, 0x4ed8, {0xac, 0xb7, 0xb5, 0x0c, 0xfd, 0xe6, 0x90, 0x8e}};

const GUID* const kThermoSystemCategories[] = {&kThermoSystem, &kCapeOpenObject, nullptr};
const GUID* const kPackageCategories[] = {&kPropertyPackage, &kCapeOpenObject, nullptr};
const GUID* const kManagerCategories[] = {&kPropertyPackageManager11, &kCapeOpenObject, nullptr};

// We have no web site for hosts to link to: the URLs are empty.
const CapeDescription kThermoSystemDescription = {
    "Reference thermo system", "CAPE-OPEN thermo system offering the ideal property package",
    "1.0", kProductVersionA, "", "",
    "Reference thermo system: ideal vapour and liquid (Raoult's law)"};
const CapeDescription kPackageDescription = {
    "Ideal", "Ideal vapour and liquid (Raoult's law) with DIPPR vapour pressures", "1.0",
    kProductVersionA, "", "", "Ideal property package of the reference thermo system"};
const CapeDescription kManagerDescription = {
    "Reference property package manager",
    "CAPE-OPEN 1.1 property package manager offering the ideal property package", "1.1",
    kProductVersionA, "", "", "Reference property package manager: ideal vapour and liquid"};

const ServerClass kClasses[] = {
    {&CLSID_DefaultThermoSystem, product::kThermoSystemProgId,
     product::kThermoSystemIndependentProgId, "Reference CAPE-OPEN thermo system", true,
     &CReferenceThermoSystem::create, kThermoSystemCategories, &kThermoSystemDescription},
    {&CLSID_IdealPropertyPackage, product::kPackageProgId, product::kPackageIndependentProgId,
     "Ideal CAPE-OPEN property package", true, &CIdealPropertyPackage::create,
     kPackageCategories, &kPackageDescription},
    {&CLSID_PropertyPackageManager11, product::kPackageManagerProgId,
     product::kPackageManagerIndependentProgId, "Reference CAPE-OPEN 1.1 property package manager",
     true, &CPropertyPackageManager11::create, kManagerCategories, &kManagerDescription},
};

}  // namespace

ServerClassRange serverClasses() noexcept
{
    return {kClasses, sizeof kClasses / sizeof kClasses[0]};
}

const ServerClass* findServerClass(REFCLSID clsid) noexcept
{
    for (const ServerClass& c : kClasses)
        if (IsEqualCLSID(clsid, *c.clsid)) return &c;
    return nullptr;
}
