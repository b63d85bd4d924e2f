// Ideal-gas heat capacity, enthalpy and entropy of a pure component from its Cp polynomial.
// Outside the fitted range Cp is held at its value at the nearer end of the range, and enthalpy
// and entropy integrate that extended Cp, so they stay smooth and never use the polynomial where
// it was not fitted. Reference: the ideal gas at 298.15 K and 101325 Pa has H = 0 and S = 0.
#pragma once
#include "PureComponent.h"

namespace thermo {

// The same of a Cp polynomial alone (the equation-of-state records carry their own).
double idealGasHeatCapacity(const HeatCapacityPolynomial& cp, double temperature);  // J/(mol K)
double idealGasEnthalpy(const HeatCapacityPolynomial& cp, double temperature);      // J/mol
double idealGasEntropy(const HeatCapacityPolynomial& cp, double temperature,
                       double pressure);  // J/(mol K)

double idealGasHeatCapacity(const PureComponent& component, double temperature);  // J/(mol K)
double idealGasEnthalpy(const PureComponent& component, double temperature);      // J/mol
// At the given pressure [Pa].
double idealGasEntropy(const PureComponent& component, double temperature,
                       double pressure);  // J/(mol K)

}  // namespace thermo
