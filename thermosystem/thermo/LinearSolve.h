// Dense linear systems of the Newton steps (a few unknowns per component): Gaussian elimination
// with partial pivoting.
#pragma once
#include <vector>

namespace thermo {

// Solves a x = b; false when a is singular to working precision (then x is unspecified).
bool solveLinear(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x);
// The same in place, without allocating: a is overwritten and b becomes x.
bool solveLinearInPlace(std::vector<std::vector<double>>& a, std::vector<double>& b);

}  // namespace thermo
