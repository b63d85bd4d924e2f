// The vapour-liquid split at given T and P from an initial estimate of ln K: successive
// substitution (K = phi_L / phi_V, each phase at its lowest-Gibbs root, Rachford-Rice between its
// poles), every fifth step extrapolated by Michelsen's dominant-eigenvalue method and kept only
// if the Gibbs energy falls; near convergence, or when it is slow, Newton's method on the
// Gibbs energy in the vapour amounts (Michelsen and Mollerup, ch. 10).
#pragma once
#include <vector>

#include "EosPhaseModel.h"
#include "FlashWork.h"

namespace thermo {

struct SplitResult {
    bool converged;
    bool twoPhases;  // false: the iteration left the two-phase region or reached x = y
    double vaporFraction;
    std::vector<double> liquid, vapor;  // mole fractions
    int iterations;
    double residual;  // max |ln f_i^V - ln f_i^L| at the end
};

SplitResult splitTwoPhases(const EosMixture& mixture, const std::vector<double>& z, double t,
                           double p, std::vector<double> logK);
// The same, counted in work.stats; its iterations allocate nothing.
SplitResult splitTwoPhases(FlashWork& work, const std::vector<double>& z, double t, double p,
                           std::vector<double> logK);

}  // namespace thermo
