#include "NamedConstants.h"

#include "Constants.h"
#include "TextCompare.h"

namespace thermo {
namespace {

const UniversalConstant kUniversalConstants[] = {
    {"molarGasConstant", kGasConstant},
    {"avogadroConstant", kAvogadroConstant},
    {"boltzmannConstant", kBoltzmannConstant},
};

const ComponentConstant kComponentConstants[] = {
    {"molecularWeight", &PureComponent::molecularWeight},
    {"criticalTemperature", &PureComponent::criticalTemperature},
    {"criticalPressure", &PureComponent::criticalPressure},
    {"acentricFactor", &PureComponent::acentricFactor},
    {"normalBoilingPoint", &PureComponent::normalBoilingPoint},
};

}  // namespace

const UniversalConstant* findUniversalConstant(std::string_view name) noexcept
{
    return findByName(kUniversalConstants, name);
}

const ComponentConstant* findComponentConstant(std::string_view name) noexcept
{
    return findByName(kComponentConstants, name);
}

}  // namespace thermo
