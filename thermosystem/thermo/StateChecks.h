// Checks of the state a caller hands to the thermodynamics, each throwing
// ThermoError(InvalidInput) with a message that names the quantity and the value.
#pragma once
#include <string>
#include <vector>

namespace thermo {

// Mole fractions are accepted when they sum to 1 within this relative tolerance.
inline constexpr double kCompositionTolerance = 1e-6;

// A finite value > 0, e.g. ("temperature", t, "K").
void requirePositive(const char* quantity, double value, const char* unit);
// A finite value, e.g. ("enthalpy", h).
void requireFinite(const char* quantity, double value);
// A finite value in [0, 1].
void requireFraction(const char* quantity, double value);
// `count` finite, non-negative mole fractions summing to 1 within the tolerance; returns them
// scaled to sum to exactly 1. `what` names the composition in messages.
std::vector<double> normalizedComposition(const std::vector<double>& fractions, std::size_t count,
                                          const std::string& what);

}  // namespace thermo
