// The properties the cubic packages calculate for a phase, by name, and how far a value can be
// trusted. A "Vapor" phase is evaluated at the largest volume root of the cubic, a "Liquid" one at
// the smallest (ResidualProperties.h); with one root both are that root. Units as in
// PhaseProperties.h; compressibilityFactor is dimensionless, heatCapacityCv J/(mol K), the
// .Dtemperature and .Dpressure derivatives are per K and per Pa at constant amounts.
#pragma once
#include <vector>

#include "EosPhaseModel.h"
#include "PackageModel.h"
#include "PhaseProperties.h"

namespace thermo {

// The ideal package's names but kvalues (a cubic K value needs both phases' compositions: the
// 1.1 two-phase properties give it), and compressibilityFactor, heatCapacityCv and the T and P
// derivatives of the (log) fugacity coefficients.
PropertyRange cubicProperties() noexcept;

// As calculateProperty of the ideal model (PhaseProperties.h), on the cubic mixture.
std::vector<double> calculateProperty(const EosMixture& mixture,
                                      const PropertyDefinition& property, PhaseLabel phase,
                                      CalculationType type, double t, double p,
                                      const std::vector<double>& x);

// A state counts as near the critical point when T is within 2 % and P within 10 % of Kay's
// pseudo-critical point of the overall composition (sum z_i Tc_i, sum z_i Pc_i), which for one
// compound is its critical point: there the phases' volumes and the heat capacities change
// steeply and a cubic is least accurate.
inline constexpr double kNearCriticalTemperature = 0.02;
inline constexpr double kNearCriticalPressure = 0.10;

// Unavailable for no property or (for enthalpy, entropy and heat capacities) a compound without
// an ideal-gas heat capacity; Extrapolated near the critical point (every property) or, for
// those four, outside a compound's heat-capacity range; otherwise Valid. Compounds absent from
// the composition do not count; an empty composition counts every compound.
Reliability reliability(const EosMixture& mixture, const PropertyDefinition* property,
                        const ValidityState& state);

}  // namespace thermo
