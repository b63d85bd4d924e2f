/*
 * Solves f(x) = 0 in two stages. findRootOfRising moves outwards from a starting point until the
 * function values at two points enclose zero, then passes the points and their values to
 * findBracketedRoot, so that f is not evaluated there again. findBracketedRoot shrinks the
 * bracket, one evaluation of f per pass, until it is as narrow as the tolerance asks. No state is
 * kept between calls, and failures leave as exceptions.
 */
#include "BracketedRoot.h"

#include <cmath>
#include <limits>
#include <algorithm>
#include <utility>

#include "ThermoError.h"

namespace thermo {
namespace {

constexpr int kMaxIterations = 200;

// Zero counts as negative here, so exact zeros at the ends are returned before the first use.
bool sameSign(double u, double v)
{
    return (u > 0) == (v > 0);
}

}  // namespace

double findBracketedRoot(const std::function<double(double)>& f, double a, double b, double fa,
                         double fb, double tolerance, const std::string& what)
{
    if (std::isnan(fa) || std::isnan(fb))
        throw ThermoError(Failure::NotFinite, what + ": the equation gave no number");
    if (fa == 0) return a;
    if (fb == 0) return b;
    if (sameSign(fa, fb))
        throw ThermoError(Failure::NoSolution, what + ": no solution between " + formatNumber(a) +
                                                   " and " + formatNumber(b));

    // b is the best estimate, a the previous one, c the point that keeps the root bracketed
    // with b; d is the last step and e the one before.
    double c = a, fc = fa;
    double d = b - a, e = d;
    const double eps = std::numeric_limits<double>::epsilon();
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        // The last step did not cross the root, or this is the first pass with c at a: the
        // previous point a lies on the other side, so it becomes the new c.
        if (sameSign(fb, fc)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // Keeps the smaller residual at b. Afterwards a equals c, which selects the secant formula
        // below. For x^2 - 2 on [1, 2], b becomes 1 and the secant step leads to 1.333.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        // The root lies between b and c, so stopping at a half-width of tol bounds the error by
        // twice that: the tolerance plus 4 eps |b|.
        const double tol = 2 * eps * std::fabs(b) + 0.5 * tolerance;
        const double half = 0.5 * (c - b);
        if (std::fabs(half) <= tol || fb == 0) return b;

        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {  // secant
                p = 2 * half * s;
                q = 1 - s;
            } else {  // inverse quadratic interpolation
                const double qa = fa / fc, r = fb / fc;
                p = s * (2 * half * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            // Interpolate only while it lands well inside the bracket and shrinks fast enough.
            if (2 * p < std::fmin(3 * half * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = e = half;
            }
        } else {
            d = e = half;
        }
        a = b;
        fa = fb;
        // Moves by at least tol towards c, so a tiny interpolated step cannot stall the search.
        b += std::fabs(d) > tol ? d : (half > 0 ? tol : -tol);
        fb = f(b);
        if (std::isnan(fb))
            throw ThermoError(Failure::NotFinite,
                              what + ": the equation gave no number at " + formatNumber(b));
    }
    throw ThermoError(Failure::NoSolution, what + ": no convergence in " +
                                               std::to_string(kMaxIterations) + " iterations");
}

double
findRootOfRising(const std::function<double(double)>& f, double start, double lowest,
                 double highest, double tolerance, const std::string& what,
                 const std::function<ThermoError(const char* side, double bound)>& outOfRange)
{
    double lo = start, hi = start;
    double fLo = f(lo), fHi = fLo;
    // At most one of the two loops does any work. The bound itself is evaluated before giving up,
    // so a root exactly there is found. From 300 with a lowest of 100 the points are 300, 150 and
    // 100. Halving and doubling presume a positive start. A NaN ends both loops and is reported by
    // findBracketedRoot.
    while (fLo > 0) {
        if (lo == lowest) throw outOfRange("below", lowest);
        hi = lo;
        fHi = fLo;
        lo = std::max(lo / 2, lowest);
        fLo = f(lo);
    }
    while (fHi < 0) {
        if (hi == highest) throw outOfRange("above", highest);
        lo = hi;
        fLo = fHi;
        hi = std::min(hi * 2, highest);
        fHi = f(hi);
    }
    return findBracketedRoot(f, lo, hi, fLo, fHi, tolerance, what);
}

}  // namespace thermo
