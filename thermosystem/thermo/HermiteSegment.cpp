/*
 * Reduces the segment to one cubic polynomial in u for the component asked for, then evaluates it,
 * searches it for a maximum or bisects it for a zero. The coefficients are rebuilt on each call
 * from the referenced vectors, which must outlive the segment.
 */
#include "HermiteSegment.h"

#include <array>
#include <cmath>

namespace thermo {
namespace {

// Coefficients a, b, c, d of a u^3 + b u^2 + c u + d for one component.
std::array<double, 4> cubicOf(const HermiteSegment& s, std::size_t i)
{
    double chord = 0;
    for (std::size_t k = 0; k < s.start.size(); ++k)
        chord += (s.end[k] - s.start[k]) * (s.end[k] - s.start[k]);
    chord = std::sqrt(chord);
    const double p0 = s.start[i], p1 = s.end[i];
    // A unit tangent is a slope per unit of length; multiplied by the chord it becomes the slope
    // per unit of u, which the Hermite form needs.
    const double m0 = chord * s.startTangent[i], m1 = chord * s.endTangent[i];
    return {2 * p0 + m0 - 2 * p1 + m1, -3 * p0 - 2 * m0 + 3 * p1 - m1, m0, p0};
}

double evaluate(const std::array<double, 4>& c, double u)
{
    return ((c[0] * u + c[1]) * u + c[2]) * u + c[3];
}

}  // namespace

double HermiteSegment::value(std::size_t component, double u) const
{
    return evaluate(cubicOf(*this, component), u);
}

HermiteSegment::Extremum HermiteSegment::maximum(std::size_t component) const
{
    const std::array<double, 4> c = cubicOf(*this, component);
    // At u = 0 the cubic equals its last coefficient. Later candidates must be strictly larger, so
    // a constant component reports u = 0.
    Extremum best{0, c[3]};
    const auto consider = [&](double u) {
        // Negated so that NaN is rejected too: a constant component gives 0/0 in the quadratic
        // formula below.
        if (!(u >= 0 && u <= 1)) return;
        const double v = evaluate(c, u);
        if (v > best.value) best = {u, v};
    };
    consider(1);
    // Stationary points: 3a u^2 + 2b u + c = 0.
    const double qa = 3 * c[0], qb = 2 * c[1], qc = c[2];
    // Without a cubic term the formula below would divide by almost zero, so the linear equation
    // is solved. Ends at 0 with scaled slopes 1 and -1 give a = 0, b = -1, c = 1: the maximum is
    // 0.25 at u = 0.5.
    if (std::fabs(qa) < 1e-14 * (std::fabs(qb) + std::fabs(qc))) {
        if (qb != 0) consider(-qc / qb);
        return best;
    }
    const double discriminant = qb * qb - 4 * qa * qc;
    if (discriminant < 0) return best;
    const double root = std::sqrt(discriminant);
    consider((-qb + root) / (2 * qa));
    consider((-qb - root) / (2 * qa));
    return best;
}

double HermiteSegment::zeroOf(std::size_t component) const
{
    const std::array<double, 4> c = cubicOf(*this, component);
    double lo = 0, hi = 1;
    // The half whose lower end still has the sign found at u = 0 is discarded, so rising and
    // falling components share one loop. Sixty halvings shrink the bracket to the limit of double
    // precision.
    const bool risingAtZero = evaluate(c, lo) < 0;
    for (int step = 0; step < 60; ++step) {
        const double middle = 0.5 * (lo + hi);
        ((evaluate(c, middle) < 0) == risingAtZero ? lo : hi) = middle;
    }
    return 0.5 * (lo + hi);
}

}  // namespace thermo
