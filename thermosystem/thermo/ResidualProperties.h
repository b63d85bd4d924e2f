// What every residual model gives a phase at T, P and composition, derived from F once
// (Michelsen and Mollerup, Thermodynamic Models, ch. 2). Molar: the composition is normalised
// to one mole. Residual means "minus the ideal gas at the same T, P and composition".
//
// Volume root: of several roots above the covolume the one with the lowest Gibbs energy, unless a
// phase is asked for (the smallest root for a liquid, the largest for a vapour). The phase of a
// root is named: with several roots, the smallest is liquid and the largest vapour; a single root
// by the phase identification parameter of Venkatarathnam and Oellrich (Fluid Phase Equilib. 301
// (2011) 225), Pi = v (d2P/dTdv / (dP/dT)_v - d2P/dv2 / (dP/dv)_T): liquid where Pi > 1.
#pragma once
#include <vector>

#include "PhaseModel.h"
#include "ResidualModel.h"

namespace thermo {

enum class RootChoice { Liquid, Vapor, LowestGibbs };

struct ResidualPhase {
    Phase phase;    // the named phase of the chosen root
    bool onlyRoot;  // the only volume root at this T and P
    double volume;  // m3/mol
    double compressibility;
    std::vector<double> lnPhi;                // ln fugacity coefficients
    std::vector<double> lnPhiT, lnPhiP;       // d/dT at P, n [1/K]; d/dP at T, n [1/Pa]
    std::vector<std::vector<double>> lnPhiN;  // d ln phi_i / d n_j at T, P for one mole [1/mol]
    double enthalpy, entropy, gibbs;          // J/mol, J/(mol K), J/mol
    double heatCapacityP, heatCapacityV;      // J/(mol K)
    double dPdT, dPdV;                        // (dP/dT)_v [Pa/K], (dP/dv)_T [Pa mol/m3]
};

// x: mole fractions summing to 1. Throws ThermoError(NotFinite) when the model gives no volume.
ResidualPhase residualPhase(const ResidualModel& model, double t, double p,
                            const std::vector<double>& x, RootChoice choice);
// The same into `out`, with the model's derivatives in `scratch`: both reuse their storage, so
// once sized nothing is allocated.
void residualPhaseInto(const ResidualModel& model, double t, double p, const std::vector<double>& x,
                       RootChoice choice, ResidualDerivatives& scratch, ResidualPhase& out);

}  // namespace thermo
