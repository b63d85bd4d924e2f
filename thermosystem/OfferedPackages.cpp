/*
 * Keeps one table of packages behind a lookup by name and a list of names; a failed lookup quotes
 * that list in its error.
 */
#include "OfferedPackages.h"

#include "CapeErrors.h"
#include "IdealPropertyPackage.h"
#include "IdealPropertyPackage11.h"
#include "TextCompare.h"

namespace {

// Each row ties a name to its 0.9.3 and 1.1 factories, so a package added here is both listed and
// found.
const OfferedPackage kPackages[] = {
    {kIdealPackageName, &CIdealPropertyPackage::create, &CIdealPropertyPackage11::create},
};

}  // namespace

std::vector<std::string> offeredPackageNames()
{
    std::vector<std::string> names;
    for (const OfferedPackage& package : kPackages) names.push_back(package.name);
    return names;
}

const OfferedPackage& findOfferedPackage(const std::string& name)
{
    if (const OfferedPackage* package = thermo::findByName(kPackages, name)) return *package;
    std::string offered;
    for (const std::string& known : offeredPackageNames())
        offered += (offered.empty() ? "" : ", ") + known;
    throw CapeError(ECapeInvalidArgumentHR, "there is no property package named '" + name +
                                                "'; this DLL offers: " + offered);
}
