// One root solver for every equation of the package: Brent's method (inverse quadratic and
// secant steps, falling back to bisection), which always converges once the root is bracketed.
#pragma once
#include <functional>
#include <string>

#include "ThermoError.h"

namespace thermo {

// Returns x in [a, b] with f(x) = 0 to within `tolerance` in x (plus a few ulps of x). fa and fb
// are f(a) and f(b) and must not have the same sign. `what` names the unknown in messages.
// Throws ThermoError: NoSolution when the root is not bracketed or the iteration limit is
// reached, NotFinite when f returns a NaN.
double findBracketedRoot(const std::function<double(double)>& f, double a, double b, double fa,
                         double fb, double tolerance, const std::string& what);

// The root of a function that rises with x, on a bracket found by halving and doubling x from
// `start` within [lowest, highest]; then findBracketedRoot. When f stays positive down to
// `lowest` (negative up to `highest`) it throws outOfRange("below", lowest) (or "above").
double
findRootOfRising(const std::function<double(double)>& f, double start, double lowest,
                 double highest, double tolerance, const std::string& what,
                 const std::function<ThermoError(const char* side, double bound)>& outOfRange);

}  // namespace thermo
