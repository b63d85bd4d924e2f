// Where the flashes at given pressure (PH, PS) of every model look for the temperature: a
// bracket grown from the start by halving and doubling within the range, then solved to the
// tolerance.
#pragma once

namespace thermo {

inline constexpr double kSearchStartTemperature = 300;    // K
inline constexpr double kLowestSearchTemperature = 1;     // K
inline constexpr double kHighestSearchTemperature = 1e5;  // K
inline constexpr double kTemperatureTolerance = 1e-9;     // K

}  // namespace thermo
