/*
 * Guards that either return quietly or throw InvalidInput, with the offending value printed
 * through formatNumber. The range conditions are written as the negation of what is accepted, so a
 * NaN, for which every ordered comparison is false, is rejected too. The composition check also
 * returns a rescaled copy and leaves the caller's vector untouched.
 */
#include "StateChecks.h"

#include <cmath>

#include "ThermoError.h"

namespace thermo {

void requirePositive(const char* quantity, double value, const char* unit)
{
    if (!(std::isfinite(value) && value > 0))
        throw ThermoError(Failure::InvalidInput, std::string(quantity) + " must be positive, not " +
                                                     formatNumber(value) + " " + unit);
}

void requireFinite(const char* quantity, double value)
{
    if (!std::isfinite(value))
        throw ThermoError(Failure::InvalidInput,
                          std::string(quantity) + " must be a number, not " + formatNumber(value));
}

void requireFraction(const char* quantity, double value)
{
    // An infinity fails one of the two bounds, so no separate isfinite test is needed.
    if (!(value >= 0 && value <= 1))
        throw ThermoError(Failure::InvalidInput, std::string(quantity) +
                                                     " must lie between 0 and 1, not " +
                                                     formatNumber(value));
}

std::vector<double> normalizedComposition(const std::vector<double>& fractions, std::size_t count,
                                          const std::string& what)
{
    if (fractions.size() != count)
        throw ThermoError(Failure::InvalidInput, what + ": " + std::to_string(fractions.size()) +
                                                     " mole fractions for " +
                                                     std::to_string(count) + " components");
    double sum = 0;
    for (double x : fractions) {
        // Each entry is tested on its own because 1.2 and -0.2 would pass the sum check below.
        if (!(std::isfinite(x) && x >= 0))
            throw ThermoError(Failure::InvalidInput,
                              what + ": mole fraction " + formatNumber(x) + " is not allowed");
        sum += x;
    }
    // Also stops a sum of 0, as from an empty vector with count 0, before the division below.
    if (!(std::fabs(sum - 1) <= kCompositionTolerance))
        throw ThermoError(Failure::InvalidInput,
                          what + ": mole fractions sum to " + formatNumber(sum) + ", not 1");
    std::vector<double> normalized(fractions);
    for (double& x : normalized) x /= sum;
    return normalized;
}

}  // namespace thermo
