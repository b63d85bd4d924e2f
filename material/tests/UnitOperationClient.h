// A unit operation written the way those of other authors use a material object: it takes the
// phases of PhaseIds as the phases there may be, reads each one's phase fraction, asks the
// package for the enthalpy of each phase present, then heats a copy of its feed with a PH flash
// and checks the result with a TP flash. Any failed call stops it, as it stops them.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "CapeOpen_h.h"

namespace unitop {

struct PhaseState {
    std::string phase;
    double fraction = 0;  // phase fraction, mol/mol
    double enthalpy = 0;  // J/mol of the phase; 0 when the phase is absent
};

struct Outcome {
    // The call that failed and its code; empty when the unit operation ran to its end.
    std::string failedCall;
    HRESULT hr = S_OK;
    std::vector<PhaseState> inlet, outlet;
    double inletEnthalpy = 0;      // J/mol, the sum of fraction x enthalpy over the phases
    double outletTemperature = 0;  // K, from the PH flash
    double outletEnthalpy = 0;     // J/mol, after the TP flash at that temperature
};

// Runs the unit operation on a feed, adding `duty` J/mol to it.
Outcome run(ICapeThermoMaterialObject& feed, double duty);

}  // namespace unitop
