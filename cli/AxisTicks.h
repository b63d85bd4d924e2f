// Tick marks for a plot axis: round steps (1, 2 or 5 times a power of ten) covering a range.
#pragma once
#include <string>
#include <vector>

struct AxisTicks {
    double low;   // first tick, at or below the data's minimum
    double high;  // last tick, at or above the data's maximum
    std::vector<double> values;
};

// About `wanted` ticks (at least 2) spanning [minimum, maximum]; an empty range is widened.
AxisTicks niceTicks(double minimum, double maximum, int wanted);

// A tick's value as its label, with as many decimals as the step between ticks needs.
std::string tickLabel(const AxisTicks& ticks, double value);
