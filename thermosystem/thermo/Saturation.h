// Points of given vapour fraction on the phase boundary or inside the two-phase region, with T or
// P unknown: Newton's method on ln K_i and ln T (or ln P) for
//   ln K_i + ln phi_i^V(y) - ln phi_i^L(x) = 0,   sum_i (y_i - x_i) = 0,
// x and y from the Rachford-Rice split at the given vapour fraction, with the analytic Jacobian
// (Michelsen and Mollerup, ch. 12). The start is Wilson's K with the T or P that satisfies the
// material balance for them, improved by successive substitution until ln K settles; Newton
// steps are scaled to bounded changes. A bubble point is a vapour fraction of 0, a dew point of 1.
#pragma once
#include <optional>
#include <vector>

#include "EosPhaseModel.h"

namespace thermo {

enum class SaturationUnknown { Temperature, Pressure };

struct SaturationResult {
    double temperature, pressure;
    std::vector<double> liquid, vapor;  // mole fractions
};

// A start other than Wilson's, to pick one of two solutions (a mixture in its retrograde range has
// two dew pressures at one temperature): the unknown, and ln K there (from a TP flash) or nothing
// for Wilson's K at that value.
struct SaturationStart {
    double value;
    std::vector<double> logK;
};

// Wilson's estimate of the unknown: the T or P where the split of Wilson's K at the vapour
// fraction closes.
double wilsonEstimate(const EosMixture& mixture, const std::vector<double>& z, double vaporFraction,
                      SaturationUnknown unknown, double known);

// `known` is the given T [K] or P [Pa]. Throws ThermoError(NoSolution) naming the stage, the
// iterations, the residual, T and P when Newton does not converge or reaches the trivial
// solution x = y (above the mixture's critical point, for example).
SaturationResult saturationPoint(const EosMixture& mixture, const std::vector<double>& z,
                                 double vaporFraction, SaturationUnknown unknown, double known,
                                 const std::optional<SaturationStart>& start = std::nullopt);

}  // namespace thermo
