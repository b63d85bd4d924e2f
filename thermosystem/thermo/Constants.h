// Physical constants (exact SI values) and the reference state of enthalpy and entropy.
#pragma once

namespace thermo {

inline constexpr double kGasConstant = 8.31446261815324;    // J/(mol K)
inline constexpr double kAvogadroConstant = 6.02214076e23;  // 1/mol
inline constexpr double kBoltzmannConstant = 1.380649e-23;  // J/K

// The ideal gas at this temperature and pressure has enthalpy 0 and entropy 0.
inline constexpr double kReferenceTemperature = 298.15;  // K
inline constexpr double kReferencePressure = 101325.0;   // Pa

}  // namespace thermo
