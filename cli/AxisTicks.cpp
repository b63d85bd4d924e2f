#include "AxisTicks.h"

#include <cmath>

AxisTicks niceTicks(double minimum, double maximum, int wanted)
{
    if (!(maximum > minimum)) {
        const double pad = std::fabs(minimum) > 0 ? std::fabs(minimum) * 0.01 : 1.0;
        minimum -= pad;
        maximum += pad;
    }
    const double rough = (maximum - minimum) / (wanted > 1 ? wanted - 1 : 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (double factor : {1.0, 2.0, 5.0})
        if (rough <= factor * power) {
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
