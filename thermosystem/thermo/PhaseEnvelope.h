// The pressure-temperature phase envelope of a mixture of fixed composition z: the curve where z
// is at its bubble or dew point, traced by continuation (Michelsen, Fluid Phase Equilib. 4 (1980)
// 1). The unknowns X = (ln K_i, ln T, ln P) describe the incipient phase w = K z against the feed:
//   ln K_i + ln phi_i(w) - ln phi_i(z) = 0,   sum_i z_i K_i = 1,   X_s = S,
// solved by Newton's method with the analytic Jacobian at every point. The specified variable
// X_s is the one that changes most along the curve, the next point is predicted along the
// tangent dX/dS, and the step grows or shrinks with the Newton steps the last point took.
// Approaching the critical point every ln K shrinks towards 0; the trace steps across it by
// specifying the largest ln K at minus its value, and there the feed changes from the liquid
// (bubble branch) to the vapour (dew branch). The critical point, cricondenbar and
// cricondentherm are read from the cubic Hermite curve through neighbouring points and their
// tangents.
#pragma once
#include <vector>

#include "EosPhaseModel.h"

namespace thermo {

struct EnvelopePoint {
    double temperature, pressure;   // K, Pa
    double vaporFraction;           // 0 on the bubble branch, 1 on the dew branch
    double slope;                   // d ln P / d ln T along the curve (infinite where T turns)
    std::vector<double> incipient;  // mole fractions of the incipient phase
};

struct EnvelopeState {
    double temperature, pressure;  // K, Pa
};

struct PhaseEnvelope {
    // From the bubble point at the start pressure through the critical point to the dew point at
    // the start pressure.
    std::vector<EnvelopePoint> points;
    EnvelopeState critical;
    EnvelopeState cricondenbar;    // highest pressure
    EnvelopeState cricondentherm;  // highest temperature
};

// feed: mole fractions of at least two substances summing to 1; startPressure [Pa], low enough
// that the mixture has a bubble and a dew point there. Throws ThermoError(InvalidInput) for a bad
// feed or pressure and ThermoError(NoSolution) naming the stage, the point and the state when the
// start or a point fails, the trace finds no critical point, or it does not return to the start
// pressure within a bounded number of points.
PhaseEnvelope tracePhaseEnvelope(const EosMixture& mixture, const std::vector<double>& feed,
                                 double startPressure = 1e5);

}  // namespace thermo
