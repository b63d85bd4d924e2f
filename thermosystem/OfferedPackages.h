// The property packages this DLL offers, by name: the 0.9.3 thermo system resolves them to 0.9.3
// packages, the 1.1 manager to 1.1 packages of the same thermodynamics.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct OfferedPackage {
    const char* name;
    HRESULT (*create093)(REFIID iid, void** ppv) noexcept;
    HRESULT (*create11)(REFIID iid, void** ppv) noexcept;
};

std::vector<std::string> offeredPackageNames();
// Matched case-insensitively; throws CapeError(invalid argument) listing the names offered.
const OfferedPackage& findOfferedPackage(const std::string& name);
