// Real roots of z^3 + c2 z^2 + c1 z + c0 above a bound, by safeguarded Newton steps on the
// monotonic pieces between the stationary points. Only arithmetic and sqrt, so the roots are the
// same bits on every IEEE platform (no trigonometric Cardano formula).
#pragma once
#include <array>
#include <cstddef>

namespace thermo {

struct CubicRootsAbove {
    std::array<double, 3> values;  // the first `count`, ascending
    std::size_t count;
};

// Every root z > lower, ascending; a double root once.
CubicRootsAbove cubicRootsAbove(double c2, double c1, double c0, double lower);

}  // namespace thermo
