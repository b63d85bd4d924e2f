// The package's identity. Its ICapeThermoPropertyPackage methods live in the Package*.cpp files
// named after what they do.
#include "IdealPropertyPackage.h"

#include "ProductFacts.h"

CIdealPropertyPackage::CIdealPropertyPackage()
    : CapeObject(
          {kIdealPackageName, "Ideal vapour and liquid (Raoult's law) with DIPPR vapour pressures"})
{
}

const char* CIdealPropertyPackage::errorSource() noexcept
{
    return product::kPackageProgId;
}
