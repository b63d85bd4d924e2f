#include "ClassTable.h"

#include "IdealPropertyPackage.h"
#include "ProductClasses.h"
#include "ProductFacts.h"
#include "ReferenceThermoSystem.h"

namespace {

const ServerClass kClasses[] = {
    {&CLSID_DefaultThermoSystem, product::kThermoSystemProgId,
     product::kThermoSystemIndependentProgId, "Reference CAPE-OPEN thermo system", true,
     &CReferenceThermoSystem::create},
    {&CLSID_IdealPropertyPackage, product::kPackageProgId, product::kPackageIndependentProgId,
     "Ideal CAPE-OPEN property package", true, &CIdealPropertyPackage::create},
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
