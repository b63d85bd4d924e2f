// The property packages this DLL offers: one table, whose rows the 0.9.3 thermo system resolves
// to 0.9.3 packages, the 1.1 manager to 1.1 packages of the same model, and the class table
// registers as stand-alone classes. Adding a package is a model in thermo/ and a row here.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "PackageIdentity.h"
#include "PackageModel.h"
#include "ServerClass.h"

struct OfferedPackage {
    PackageIdentity identity;
    // The model, with the user's databank folder (empty: none) for a model that reads one.
    std::shared_ptr<const thermo::PackageModel> (*makeModel)(const std::string& packageName,
                                                             const std::string& userDatabank);
    // The stand-alone class: its CLSID, version-independent ProgID (the versioned one is the
    // identity's source093), the description of its keys and what hosts list it by.
    const CLSID* clsid;
    const char* independentProgId;
    const char* classDescription;
    CapeDescription capeDescription;
    // Makes a stand-alone 0.9.3 package of this row, for its class factory.
    HRESULT (*createStandAlone)(REFIID iid, void** ppv) noexcept;
};

struct OfferedPackageRange {
    const OfferedPackage* first;
    std::size_t count;
    const OfferedPackage* begin() const noexcept { return first; }
    const OfferedPackage* end() const noexcept { return first + count; }
};
OfferedPackageRange offeredPackages() noexcept;

std::vector<std::string> offeredPackageNames();
// Matched case-insensitively; throws CapeError(invalid argument) listing the names offered.
const OfferedPackage& findOfferedPackage(const std::string& name);

// A new package of the row (one reference, through QueryInterface), its model made now: the
// user's databank is read at this moment and the package keeps what it read. A model that cannot
// be made throws CapeError(ECapeFailedInitialisationHR) with the cause (file, line, field).
HRESULT createPackage093(const OfferedPackage& package, REFIID iid, void** ppv);
HRESULT createPackage11(const OfferedPackage& package, REFIID iid, void** ppv);
