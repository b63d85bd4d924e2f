// The constants the package answers by name (compared case-insensitively): universal constants
// and constant properties of pure components.
#pragma once
#include <string_view>

#include "PureComponent.h"

namespace thermo {

struct UniversalConstant {
    const char* name;
    double value;  // SI
};
// molarGasConstant [J/(mol K)], avogadroConstant [1/mol], boltzmannConstant [J/K].
const UniversalConstant* findUniversalConstant(std::string_view name) noexcept;

struct ComponentConstant {
    const char* name;
    double (*value)(const PureComponent& component);
};
// molecularWeight [g/mol], criticalTemperature [K], criticalPressure [Pa], acentricFactor [-],
// normalBoilingPoint [K] (NaN for a component without one), triplePointTemperature [K] (where the
// vapour-pressure correlation starts), and the range [K] each correlation was fitted for, so that
// a host can say why a result is extrapolated: idealGasHeatCapacityTmin/Tmax,
// vaporPressureTmin/Tmax, heatOfVaporizationTmin/Tmax.
const ComponentConstant* findComponentConstant(std::string_view name) noexcept;

}  // namespace thermo
