/*
 * Evaluates ln P from the correlation between tMin and tMax and from a tangent line in 1/T beyond
 * either end, and inverts the same three pieces to get a temperature from a pressure.
 * logVaporPressure picks the piece by temperature, and vaporPressure is its exponential.
 * saturationTemperature picks the inverse by comparing ln P with the correlation's values at the
 * two ends.
 */
#include "VaporPressure.h"

#include <cmath>
#include <limits>

#include "BracketedRoot.h"
#include "ThermoError.h"

namespace thermo {
namespace {

double dippr101(const Dippr101& c, double t)
{
    return c.c1 + c.c2 / t + c.c3 * std::log(t) + c.c4 * std::pow(t, c.c5);
}

// d ln P / d(1/T) = -T^2 d ln P / dT.
double dippr101Slope(const Dippr101& c, double t)
{
    // Term by term, with d/d(1/T) = -T^2 d/dT: c2 / T gives c2, c3 ln T gives -c3 T, and c4 T^c5
    // gives -c4 c5 T^(c5 + 1).
    return c.c2 - c.c3 * t - c.c4 * c.c5 * std::pow(t, c.c5 + 1);
}

// ln P continued from the end point `end` of the range to temperature t.
double continued(const Dippr101& c, double end, double t)
{
    return dippr101(c, end) + dippr101Slope(c, end) * (1 / t - 1 / end);
}

}  // namespace

double logVaporPressure(const PureComponent& component, double temperature)
{
    const Dippr101& c = component.vaporPressure;
    if (temperature < c.tMin) return continued(c, c.tMin, temperature);
    if (temperature > c.tMax) return continued(c, c.tMax, temperature);
    return dippr101(c, temperature);
}

double vaporPressure(const PureComponent& component, double temperature)
{
    return std::exp(logVaporPressure(component, temperature));
}

double vaporPressureLimit(const PureComponent& component)
{
    const Dippr101& c = component.vaporPressure;
    // 1 / infinity is 0, so this is the upper tangent's intercept at 1/T = 0.
    return std::exp(continued(c, c.tMax, std::numeric_limits<double>::infinity()));
}

double saturationTemperature(const PureComponent& component, double pressure)
{
    const Dippr101& c = component.vaporPressure;
    // Past this test the upper inversion below cannot reach 1/T <= 0, which would be an infinite
    // or negative temperature.
    if (pressure >= vaporPressureLimit(component))
        throw ThermoError(Failure::NoSolution, std::string("the vapour pressure of ") +
                                                   component.id + " never reaches " +
                                                   formatNumber(pressure) + " Pa");
    const double target = std::log(pressure);
    const double atMin = dippr101(c, c.tMin), atMax = dippr101(c, c.tMax);
    // On the continuations ln P is linear in 1/T: invert it directly.
    if (target < atMin) return 1 / (1 / c.tMin + (target - atMin) / dippr101Slope(c, c.tMin));
    if (target > atMax) return 1 / (1 / c.tMax + (target - atMax) / dippr101Slope(c, c.tMax));
    // Here atMin <= target <= atMax, so the end residuals differ in sign or one is zero: the root
    // is bracketed.
    return findBracketedRoot([&](double t) { return dippr101(c, t) - target; }, c.tMin, c.tMax,
                             atMin - target, atMax - target, 1e-10,
                             std::string("saturation temperature of ") + component.id);
}

}  // namespace thermo
