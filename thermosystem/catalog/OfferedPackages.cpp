/*
 * Keeps one constant table of packages and turns a row of it into a package object. A name goes
 * through findOfferedPackage to its row; createPackage093 or createPackage11 then gets the row's
 * model from modelOf and passes it, with the row's identity, to the object's class. A class
 * factory comes in through createStandAlone instead, where the row is fixed at compile time and no
 * name is looked up. The lookup and the two createPackage functions report failures by throwing,
 * so their callers need an error boundary around them.
 */
#include "OfferedPackages.h"

#include <array>
#include <iterator>
#include <utility>

#include "CapeBoundary.h"
#include "CapeErrors.h"
#include "CubicPackageModel.h"
#include "IdealPackageModel.h"
#include "ProductClasses.h"
#include "ProductFacts.h"
#include "ProductVersion.h"
#include "PropertyPackage.h"
#include "PropertyPackage11.h"
#include "TextCompare.h"
#include "UserDatabank.h"

namespace {

// Declared ahead of the table because the rows take its address, while its body reads the table
// and so has to follow it.
template <std::size_t Row>
HRESULT createStandAlone(REFIID iid, void** ppv) noexcept;

// We have no web site for hosts to link to: the URLs are empty.
const OfferedPackage kPackages[] = {
    {{product::kIdealPackage,
      "Ideal vapour and liquid (Raoult's law) with DIPPR vapour pressures",
      product::kPackageProgId, product::kPackage11Source},
     &thermo::idealPackageModel,
     &CLSID_IdealPropertyPackage,
     product::kPackageIndependentProgId,
     "Ideal CAPE-OPEN property package",
     {"Ideal", "Ideal vapour and liquid (Raoult's law) with DIPPR vapour pressures", "1.0",
      kProductVersionA, "", "", "Ideal property package of the reference thermo system"},
     &createStandAlone<0>},
    {{product::kPengRobinsonPackage,
      "Peng-Robinson (1976) equation of state with van der Waals mixing over the databank",
      product::kPengRobinsonPackageProgId, product::kPengRobinsonPackage11Source},
     &thermo::pengRobinson1976Model,
     &CLSID_PengRobinsonPropertyPackage,
     product::kPengRobinsonPackageIndependentProgId,
     "Peng-Robinson CAPE-OPEN property package",
     {"PengRobinson", "Peng-Robinson (1976) equation of state with van der Waals mixing", "1.0",
      kProductVersionA, "", "", "Peng-Robinson property package of the reference thermo system"},
     &createStandAlone<1>},
    {{product::kPengRobinson1978Package,
      "Peng-Robinson (1978) equation of state with van der Waals mixing over the databank",
      product::kPengRobinson1978PackageProgId, product::kPengRobinson1978Package11Source},
     &thermo::pengRobinson1978Model,
     &CLSID_PengRobinson1978PropertyPackage,
     product::kPengRobinson1978PackageIndependentProgId,
     "Peng-Robinson (1978) CAPE-OPEN property package",
     {"PengRobinson1978", "Peng-Robinson (1978) equation of state with van der Waals mixing",
      "1.0", kProductVersionA, "", "",
      "Peng-Robinson (1978) property package of the reference thermo system"},
     &createStandAlone<2>},
    {{product::kSrkPackage,
      "Soave-Redlich-Kwong equation of state with van der Waals mixing over the databank",
      product::kSrkPackageProgId, product::kSrkPackage11Source},
     &thermo::soaveRedlichKwongModel,
     &CLSID_SrkPropertyPackage,
     product::kSrkPackageIndependentProgId,
     "Soave-Redlich-Kwong CAPE-OPEN property package",
     {"SRK", "Soave-Redlich-Kwong equation of state with van der Waals mixing", "1.0",
      kProductVersionA, "", "", "Soave-Redlich-Kwong property package of the reference thermo system"},
     &createStandAlone<3>},
};

// The databank folder is looked up on each call, so a package made later sees a changed
// installation directory without the DLL being reloaded.
std::shared_ptr<const thermo::PackageModel> modelOf(const OfferedPackage& package)
{
    // Only ThermoError is translated, with the package's name put before its cause. Anything else,
    // such as running out of memory, passes through unchanged to the caller's boundary.
    try {
        return package.makeModel(package.identity.name, userDatabankDirectory());
    } catch (const thermo::ThermoError& error) {
        throw CapeError(ECapeFailedInitialisationHR, std::string("the ") + package.identity.name +
                                                         " package cannot be made: " +
                                                         error.what());
    }
}

// The class factory's creation, which has no error boundary of its own for a package that cannot
// be made: the cause is left as error information all the same.
template <std::size_t Row>
HRESULT createStandAlone(REFIID iid, void** ppv) noexcept
{
    // This catches an index past the end of the table, not a wrong one: the row at position k must
    // itself name createStandAlone<k>. A row inserted before the last one, for example, moves that
    // one from 3 to 4, and if it kept createStandAlone<3> its CLSID would create the inserted
    // package.
    static_assert(Row < std::size(kPackages), "a stand-alone creator without its row");
    // Checked before the boundary, since the next line already writes through ppv. The caller then
    // finds NULL there whenever creation fails.
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // The error is reported under the row's own ProgID, so a host can tell which stand-alone
    // package failed.
    return capeBoundary(kPackages[Row].identity.source093, IID_ICapeThermoPropertyPackage,
                        [&]() -> HRESULT { return createPackage093(kPackages[Row], iid, ppv); });
}

}  // namespace

OfferedPackageRange offeredPackages() noexcept
{
    // The range points into the constant table itself, so its rows, and pointers to their members,
    // stay valid as long as the DLL is loaded.
    return {kPackages, std::size(kPackages)};
}

std::vector<std::string> offeredPackageNames()
{
    std::vector<std::string> names;
    for (const OfferedPackage& package : kPackages) names.push_back(package.identity.name);
    return names;
}

const OfferedPackage& findOfferedPackage(const std::string& name)
{
    // The first match wins, so two rows whose names differ only in case would leave the later one
    // out of reach by name.
    for (const OfferedPackage& package : kPackages)
        if (thermo::equalsIgnoringCase(name, package.identity.name)) return package;
    // The separator is empty before the first name, so names A and B give "A, B" with no leading
    // comma.
    std::string offered;
    for (const std::string& known : offeredPackageNames())
        offered += (offered.empty() ? "" : ", ") + known;
    throw CapeError(ECapeInvalidArgumentHR, "there is no property package named '" + name +
                                                "'; this DLL offers: " + offered);
}

HRESULT createPackage093(const OfferedPackage& package, REFIID iid, void** ppv)
{
    // modelOf runs while the arguments are evaluated, before create is entered, so a model that
    // cannot be made leaves as a CapeError and no package object has been started.
    return CPropertyPackage::create(iid, ppv, package.identity, modelOf(package));
}

HRESULT createPackage11(const OfferedPackage& package, REFIID iid, void** ppv)
{
    return CPropertyPackage11::create(iid, ppv, package.identity, modelOf(package));
}
