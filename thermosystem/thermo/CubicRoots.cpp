/*
 * Finds the roots by cutting the axis above the bound into pieces on which the cubic is monotonic.
 * cubicRootsAbove collects the cut points and hands each piece with a sign change to rootBetween,
 * which narrows a bracket around its Newton steps.
 */
#include "CubicRoots.h"

#include <cmath>
#include <limits>

namespace thermo {
namespace {

constexpr int kMaxIterations = 200;

struct Cubic {
    double c2, c1, c0;
    double value(double z) const { return ((z + c2) * z + c1) * z + c0; }
    double slope(double z) const { return (3 * z + 2 * c2) * z + c1; }
};

// The root in [lo, hi], where the cubic is monotonic and changes sign.
double rootBetween(const Cubic& cubic, double lo, double hi)
{
    const bool rising = cubic.value(lo) < 0;
    double z = 0.5 * (lo + hi);
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const double f = cubic.value(z);
        if (f == 0) return z;
        if ((f < 0) == rising)
            lo = z;
        else
            hi = z;
        const double slope = cubic.slope(z);
        // A zero slope yields lo, which fails the strict test below and so leads to bisection, as
        // does any Newton step leaving the bracket.
        double next = slope != 0 ? z - f / slope : lo;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const double step = std::fabs(next - z);
        z = next;
        if (step <= 4 * std::numeric_limits<double>::epsilon() * std::fabs(z) ||
            hi - lo <= 4 * std::numeric_limits<double>::epsilon() * std::fabs(z))
            return z;
    }
    return z;
}

}  // namespace

CubicRootsAbove cubicRootsAbove(double c2, double c1, double c0, double lower)
{
    const Cubic cubic{c2, c1, c0};
    // The bound, the stationary points above it and a value above every root.
    std::array<double, 4> points{lower};
    std::size_t count = 1;
    const double disc = c2 * c2 - 3 * c1;
    if (disc > 0) {
        const double root = std::sqrt(disc);
        for (double s : {(-c2 - root) / 3, (-c2 + root) / 3})
            if (s > points[count - 1]) points[count++] = s;
    }
    double upper = 2 * std::fmax(1.0, std::fabs(points[count - 1]));
    for (int doubling = 0; cubic.value(upper) <= 0 && doubling < 2000; ++doubling) upper *= 2;
    points[count++] = upper;

    CubicRootsAbove roots{{}, 0};
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const double fLo = cubic.value(points[k]), fHi = cubic.value(points[k + 1]);
        // A stationary point that is itself a root is recorded as the right end of its piece; the
        // next piece starts at zero and fails both sign tests. For (z - 1)^2 (z - 3) above 0, 1 is
        // stored once here, then 3 by rootBetween.
        if (fHi == 0 && k + 2 < count)
            roots.values[roots.count++] = points[k + 1];
        else if ((fLo < 0 && fHi > 0) || (fLo > 0 && fHi < 0))
            roots.values[roots.count++] = rootBetween(cubic, points[k], points[k + 1]);
    }
    return roots;
}

}  // namespace thermo
