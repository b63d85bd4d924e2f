// The objects under test, made as a host makes them and each only when first asked for: a broker
// using the reference thermo system's "Ideal" package for methane, ethane and propane; a material
// object from its template holding a feed at 250 K and 10 bar split into vapour and liquid; the
// ideal package and the reference thermo system, each created by its ProgID; the reference DLL's
// CAPE-OPEN 1.1 manager, created by its ProgID, and its "Ideal" 1.1 package as a second broker
// hands it out behind the bridge. All are released with the holder.
#pragma once
#include <windows.h>

#include <string>

#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "ThermoBroker_h.h"

enum class Subject { Broker, Material, Package, ThermoSystem, BridgedPackage, PackageManager11 };

const char* subjectName(Subject subject);

// What the broker of the subjects holds, for any broker (the package "Default" is saved with it).
HRESULT configureBroker(IThermoBroker& broker);

class ComSubjects {
public:
    ComSubjects() = default;
    ComSubjects(const ComSubjects&) = delete;
    ComSubjects& operator=(const ComSubjects&) = delete;

    // The subject's IDispatch (no new reference); NULL, with the test failed, when it cannot be
    // made.
    IDispatch* get(Subject subject);

    // What the subjects made so far hold, as text: a call that fails must not change it. The
    // broker's package name and description are left out: a failing save or load may have
    // replaced them, as documented.
    std::string state();

private:
    ComPtr<IThermoBroker> m_broker;
    ComPtr<ICapeThermoMaterialObject> m_material;
    ComPtr<ICapeThermoPropertyPackage> m_package;
    ComPtr<ICapeThermoSystem> m_thermoSystem;
    ComPtr<IThermoBroker> m_bridgeBroker;
    ComPtr<ICapeThermoPropertyPackage> m_bridgedPackage;
    ComPtr<ICapeThermoPropertyPackageManager> m_manager11;
};
