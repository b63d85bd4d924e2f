// Michelsen's tangent-plane stability test (Fluid Phase Equilib. 9 (1982) 1): a phase of
// composition z at T, P is unstable when some trial composition W has a negative tangent-plane
// distance tm(W) = 1 + sum W_i (ln W_i + ln phi_i(W) - ln z_i - ln phi_i(z) - 1). Trial phases:
// Wilson's K in both directions (vapour-like z K, liquid-like z / K) and, for a mixture, one rich
// in each component, so that a near-pure water or heavy phase is not missed. Each is improved by
// successive substitution, ln W_i = ln z_i + ln phi_i(z) - ln phi_i(W), and after three steps by
// Newton's method on tm in 2 sqrt(W_i).
#pragma once
#include <vector>

#include "EosPhaseModel.h"
#include "FlashWork.h"

namespace thermo {

struct StabilityResult {
    bool stable;
    double tangentPlaneDistance;  // the lowest tm found (0 for a trial that reached z)
    std::vector<double> trial;    // that trial's mole fractions; empty when stable
    bool trialIsLighter;          // the trial's molar volume exceeds the feed's
    int iterations;               // over all trials
};

// z: mole fractions summing to 1.
StabilityResult testStability(const EosMixture& mixture, const std::vector<double>& z, double t,
                              double p);
// The same, counted in work.stats; its iterations allocate nothing.
StabilityResult testStability(FlashWork& work, const std::vector<double>& z, double t, double p);

}  // namespace thermo
