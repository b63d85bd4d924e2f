// Vapour pressure of a pure component from DIPPR 101. Outside the correlation's range (below the
// triple point, above the critical point) ln P is continued linearly in 1/T from the nearer end,
// with the correlation's own slope d ln P / d(1/T) there: value and slope are continuous and
// ln P keeps rising with T, approaching a finite limit as T grows without bound.
#pragma once
#include "PureComponent.h"

namespace thermo {

double logVaporPressure(const PureComponent& component, double temperature);  // ln(P/Pa), T in K
double vaporPressure(const PureComponent& component, double temperature);     // Pa

// The limit [Pa] the vapour pressure approaches as T grows without bound.
double vaporPressureLimit(const PureComponent& component);

// The temperature [K] at which the vapour pressure equals `pressure` [Pa]. Throws
// ThermoError(NoSolution) when the pressure is at or above vaporPressureLimit.
double saturationTemperature(const PureComponent& component, double pressure);

}  // namespace thermo
