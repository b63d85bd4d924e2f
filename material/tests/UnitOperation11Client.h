// A mixer written the way CAPE-OPEN 1.1 unit operations of other authors use their material
// objects, through ICapeThermoMaterial and the routines only: it reads each feed's flow,
// composition and pressure, asks for the enthalpy of each phase present, makes its product with
// CreateMaterial + CopyFromMaterial, sets the mixed composition, flow, lowest pressure and total
// enthalpy, allows every phase of GetPhaseList and flashes PH. Any failed call stops it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "CapeOpen11_h.h"
#include "ComPtr.h"

namespace unitop11 {

struct Outcome {
    // The call that failed and its code; empty when the mixer ran to its end.
    std::string failedCall;
    HRESULT hr = S_OK;
    double inletEnthalpyFlow = 0;           // J/s, the sum over the feeds of flow x molar enthalpy
    double outletEnthalpyFlow = 0;          // J/s, the product's, from the enthalpies of its phases
    double outletTemperature = 0;           // K
    double outletFlow = 0;                  // mol/s
    std::vector<std::string> outletPhases;  // present after the flash
    ComPtr<ICapeThermoMaterial> product;
};

// Mixes the feeds (at least one) into a new material made from the first.
Outcome mix(const std::vector<ICapeThermoMaterial*>& feeds);

// The overall molar enthalpy of a material at equilibrium: each present phase's enthalpy,
// calculated now, weighted by its phase fraction. NaN when a call fails (`failedCall` says which).
double molarEnthalpy(ICapeThermoMaterial& material, std::string& failedCall);

}  // namespace unitop11
