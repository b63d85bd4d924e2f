// The CAPE-OPEN property servers installed on this machine, found as hosts find them: by the
// component categories their classes implement. Each is created once to list its packages.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

enum class ServerKind {
    ThermoSystem,            // a CAPE-OPEN 0.9.3 thermo system (ICapeThermoSystem)
    PropertyPackageManager,  // a CAPE-OPEN 1.1 property package manager
    // Packages registered as classes of their own, for the broker's stand-alone mode (they are
    // not created to be listed: each is its own one package).
    StandAlonePackage,    // CAPE-OPEN 0.9.3
    StandAlonePackage11,  // CAPE-OPEN 1.1
};

struct InstalledServer {
    ServerKind kind;
    CLSID clsid;
    std::wstring clsidText;
    std::wstring progId;       // empty when the class names none
    std::wstring name;         // its CapeDescription "Name", else empty
    std::wstring capeVersion;  // its CapeDescription "CapeVersion", else empty
    std::vector<std::wstring> packages;
    // Why its packages could not be listed (it cannot be created, or its list call failed);
    // empty when they were.
    std::wstring problem;
};

// The classes registered in the 0.9.3 thermo-system category, the 1.1 manager category, then the
// 0.9.3 and 1.1 property-package categories, in that order, each group ordered by ProgID (then
// CLSID). A class in several categories is listed in each.
std::vector<InstalledServer> installedServers();

// The words for a kind in listings: "CAPE-OPEN 0.9.3 thermo system" and so on.
const wchar_t* serverKindText(ServerKind kind) noexcept;

// "thermo system" or "CAPE-OPEN 1.1 property package manager" for a property server given by
// ProgID or CLSID text, told apart as the broker tells them: by what the created server answers.
// "property server" when it cannot be created or answers neither.
std::wstring propertyServerWord(const std::wstring& server);
