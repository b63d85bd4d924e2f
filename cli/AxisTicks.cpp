#include "AxisTicks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

AxisTicks niceTicks(double minimum, double maximum, int wanted)
{
    if (!(maximum > minimum)) {
        const double pad = std::fabs(minimum) > 0 ? std::fabs(minimum) * 0.01 : 1.0;
        minimum -= pad;
        maximum += pad;
    }
    const double rough = (maximum - minimum) / (wanted > 1 ? wanted - 1 : 1);
    // The power of ten is built by exact multiplications, or one correctly rounded division,
    // rather than taken from pow(): the C runtime's pow(10, -1) need not be the double nearest
    // 0.1, and a rough step of exactly 0.1 then compared greater than 1 x 0.1. The comparison
    // allows for the rounding of `rough` itself for the same reason: a step that is a round
    // number in decimal is seldom one in binary, so "rough <= factor * power" must not hinge
    // on the last bit (nor on whether the compiler kept an intermediate in a wider register).
    const int exponent = static_cast<int>(std::floor(std::log10(rough)));
    double power = 1.0;
    for (int i = 0; i < std::abs(exponent); ++i) power *= 10.0;
    if (exponent < 0) power = 1.0 / power;
    constexpr double kSlack = 1e-9;
    double step = power * 10;
    for (double factor : {1.0, 2.0, 5.0})
        if (rough <= factor * power * (1 + kSlack)) {
            step = factor * power;
            break;
        }
    AxisTicks ticks;
    ticks.low = std::floor(minimum / step) * step;
    ticks.high = std::ceil(maximum / step) * step;
    const int count = static_cast<int>(std::lround((ticks.high - ticks.low) / step));
    for (int i = 0; i <= count; ++i) {
        const double value = ticks.low + i * step;
        // Snap away the rounding residue of low + i*step (0.30000000000000004 -> 0.3).
        ticks.values.push_back(std::round(value / step) * step);
    }
    return ticks;
}

std::string tickLabel(const AxisTicks& ticks, double value)
{
    const double step = ticks.values.size() > 1 ? ticks.values[1] - ticks.values[0] : 1.0;
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    char text[64];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
