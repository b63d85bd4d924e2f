/*
 * Evaluates the heat of vaporisation as c1 (1 - Tr)^e(Tr), with e quadratic in Tr, and
 * differentiates that same form analytically for the slope.
 */
#include "Vaporization.h"

#include <cmath>

namespace thermo {

double heatOfVaporization(const PureComponent& component, double temperature)
{
    const Dippr106& c = component.heatOfVaporization;
    const double tr = temperature / c.tc;
    if (tr >= 1) return 0;
    return c.c1 * std::pow(1 - tr, c.c2 + tr * (c.c3 + tr * c.c4));
}

double heatOfVaporizationSlope(const PureComponent& component, double temperature)
{
    const Dippr106& c = component.heatOfVaporization;
    const double tr = temperature / c.tc;
    // Leaving here keeps tau > 0 below, where ln tau and 1 / tau are taken.
    if (tr >= 1) return 0;
    // H = c1 tau^e(Tr), tau = 1 - Tr: dH/dTr = H (e'(Tr) ln tau - e(Tr) / tau).
    const double exponent = c.c2 + tr * (c.c3 + tr * c.c4);
    const double exponentSlope = c.c3 + 2 * c.c4 * tr;
    const double tau = 1 - tr;
    return heatOfVaporization(component, temperature) *
           (exponentSlope * std::log(tau) - exponent / tau) / c.tc;
}

}  // namespace thermo
