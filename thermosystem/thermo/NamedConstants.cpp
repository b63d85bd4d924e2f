/*
 * Two static tables pair the names a host may ask for with a value or with a function that reads
 * it from a component. The finders search the table of their kind, so supporting another constant
 * takes one more row and no other code.
 */
#include "NamedConstants.h"

#include "Constants.h"
#include "TextCompare.h"

namespace thermo {
namespace {

// The values come from Constants.h, so a host is told the same numbers the calculations use.
const UniversalConstant kUniversalConstants[] = {
    {"molarGasConstant", kGasConstant},
    {"avogadroConstant", kAvogadroConstant},
    {"boltzmannConstant", kBoltzmannConstant},
};

// The lambdas capture nothing, which lets them convert to the plain function pointer of
// ComponentConstant. triplePointTemperature and vaporPressureTmin read the same field and so agree
// for every component.
const ComponentConstant kComponentConstants[] = {
    {"molecularWeight", [](const PureComponent& c) { return c.molecularWeight; }},
    {"criticalTemperature", [](const PureComponent& c) { return c.criticalTemperature; }},
    {"criticalPressure", [](const PureComponent& c) { return c.criticalPressure; }},
    {"acentricFactor", [](const PureComponent& c) { return c.acentricFactor; }},
    {"normalBoilingPoint", [](const PureComponent& c) { return c.normalBoilingPoint; }},
    // The vapour-pressure correlation runs from the triple point to the critical point.
    {"triplePointTemperature", [](const PureComponent& c) { return c.vaporPressure.tMin; }},
    {"idealGasHeatCapacityTmin", [](const PureComponent& c) { return c.heatCapacity.tMin; }},
    {"idealGasHeatCapacityTmax", [](const PureComponent& c) { return c.heatCapacity.tMax; }},
    {"vaporPressureTmin", [](const PureComponent& c) { return c.vaporPressure.tMin; }},
    {"vaporPressureTmax", [](const PureComponent& c) { return c.vaporPressure.tMax; }},
    {"heatOfVaporizationTmin", [](const PureComponent& c) { return c.heatOfVaporization.tMin; }},
    {"heatOfVaporizationTmax", [](const PureComponent& c) { return c.heatOfVaporization.tMax; }},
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
