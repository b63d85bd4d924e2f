/*
 * Solves a small dense system by forward elimination and back substitution in the caller's
 * storage. The copying entry point takes its arguments by value and works on those copies through
 * the in-place one.
 */
#include "LinearSolve.h"

#include <cmath>
#include <utility>

namespace thermo {

bool solveLinear(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x)
{
    if (!solveLinearInPlace(a, b)) return false;
    x = std::move(b);
    return true;
}

bool solveLinearInPlace(std::vector<std::vector<double>>& a, std::vector<double>& b)
{
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
        // The negated comparison is also true for a NaN pivot. A tiny pivot passes; if it makes
        // the solution overflow, back substitution notices.
        if (!(std::fabs(a[pivot][k]) > 0) || !std::isfinite(a[pivot][k])) return false;
        std::swap(a[k], a[pivot]);
        std::swap(b[k], b[pivot]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const double factor = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j) a[i][j] -= factor * a[k][j];
            b[i] -= factor * b[k];
        }
    }
    // Last row first: row k needs b[j] for j > k to hold the solution already.
    for (std::size_t k = n; k-- > 0;) {
        double sum = b[k];
        for (std::size_t j = k + 1; j < n; ++j) sum -= a[k][j] * b[j];
        b[k] = sum / a[k][k];
        if (!std::isfinite(b[k])) return false;
    }
    return true;
}

}  // namespace thermo
