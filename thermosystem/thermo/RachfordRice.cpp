/*
 * Evaluates the Rachford-Rice function, brackets its root between the two poles next to the
 * interval 0 to 1, and turns a vapour fraction into liquid and vapour compositions.
 */
#include "RachfordRice.h"

#include <algorithm>
#include <limits>

#include "BracketedRoot.h"

namespace thermo {

double rachfordRice(const std::vector<double>& k, const std::vector<double>& z, double beta)
{
    double sum = 0;
    for (std::size_t i = 0; i < z.size(); ++i)
        sum += z[i] * (k.at(i) - 1) / (1 + beta * (k.at(i) - 1));
    return sum;
}

std::optional<double> rachfordRiceRoot(const std::vector<double>& k, const std::vector<double>& z)
{
    double kMin = std::numeric_limits<double>::infinity(), kMax = 0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0) {
            kMin = std::min(kMin, k.at(i));
            kMax = std::max(kMax, k.at(i));
        }
    // For K = {2, 0.5} and z = {0.5, 0.5} the poles are -1 and 2, and the root is 0.5. An empty
    // feed also ends here, since kMax stays 0.
    if (!(kMax > 1 && kMin < 1)) return std::nullopt;
    const double poleLow = 1 / (1 - kMax), poleHigh = 1 / (1 - kMin);
    // Just inside the poles, where the function is +infinity and -infinity.
    const double inset = 1e-12 * (poleHigh - poleLow);
    const double lo = poleLow + inset, hi = poleHigh - inset;
    const double fLo = rachfordRice(k, z, lo), fHi = rachfordRice(k, z, hi);
    // A trace component's pole can be so narrow that the sign has already changed at the inset
    // point; the root then lies between pole and inset, and the end itself is close enough.
    if (!(fLo > 0)) return lo;
    if (!(fHi < 0)) return hi;
    return findBracketedRoot([&](double beta) { return rachfordRice(k, z, beta); }, lo, hi, fLo,
                             fHi, 1e-15, "vapour fraction");
}

PhaseSplit splitPhases(const std::vector<double>& k, const std::vector<double>& z, double beta)
{
    PhaseSplit split{std::vector<double>(z.size()), std::vector<double>(z.size())};
    for (std::size_t i = 0; i < z.size(); ++i) {
        split.liquid[i] = z[i] / (1 + beta * (k.at(i) - 1));
        split.vapor[i] = k.at(i) * split.liquid[i];
    }
    return split;
}

}  // namespace thermo
