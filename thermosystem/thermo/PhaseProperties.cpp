/*
 * Resolves property and phase names through two constant tables and calculates the requested
 * values with the ideal mixture model. In calculateProperty the state and label are checked first,
 * the composition is prepared only if it will be read, compute dispatches on the property id, and
 * the results must be finite before they are returned. The flags in kProperties steer these checks
 * and the reliability answer, so a row and its case in compute have to agree.
 */
#include "PhaseProperties.h"

#include <cmath>
#include <string>

#include "Constants.h"
#include "StateChecks.h"
#include "TextCompare.h"
#include "ThermoError.h"
#include "VaporPressure.h"

namespace thermo {
namespace {

struct PhaseLabelName {
    PhaseLabel label;
    const char* name;
};
const PhaseLabelName kPhaseLabels[] = {
    {PhaseLabel::Vapor, "Vapor"},
    {PhaseLabel::Liquid, "Liquid"},
    {PhaseLabel::Overall, "Overall"},
};

// Volume and density do not read the composition because an ideal gas has the same molar volume
// whatever it consists of. Ids without a row here, such as CompressibilityFactor, cannot be found
// by name and end in the throw of compute.
const PropertyDefinition kProperties[] = {
    // id, name, basis, per component, phase independent, reads composition, uses correlations
    {PropertyId::Enthalpy, "enthalpy", "mole", false, false, true, true},
    {PropertyId::Entropy, "entropy", "mole", false, false, true, true},
    {PropertyId::HeatCapacity, "heatCapacity", "mole", false, false, true, true},
    {PropertyId::FugacityCoefficient, "fugacityCoefficient", nullptr, true, false, false, true},
    {PropertyId::LogFugacityCoefficient, "logFugacityCoefficient", nullptr, true, false, false,
     true},
    {PropertyId::KValues, "kvalues", nullptr, true, true, false, true},
    {PropertyId::VaporPressure, "vaporPressure", nullptr, true, true, false, true},
    {PropertyId::MolecularWeight, "molecularWeight", nullptr, false, false, true, false},
    {PropertyId::Volume, "volume", "mole", false, false, false, false},
    {PropertyId::Density, "density", "mole", false, false, false, false},
};

bool insideRanges(const PureComponent& c, double t)
{
    // Both ends of a range count as inside. All three correlations must cover t whichever property
    // is asked for: with heat capacity valid to 1000 K but vapour pressure only to 560 K, 600 K is
    // outside. A NaN temperature fails the comparisons and is outside too.
    return t >= c.heatCapacity.tMin && t <= c.heatCapacity.tMax && t >= c.vaporPressure.tMin &&
           t <= c.vaporPressure.tMax && t >= c.heatOfVaporization.tMin &&
           t <= c.heatOfVaporization.tMax;
}

// One value per component, each from the pure component.
template <class PerComponent>
std::vector<double> eachComponent(const IdealMixture& mixture, PerComponent value)
{
    std::vector<double> values(mixture.size());
    for (std::size_t i = 0; i < mixture.size(); ++i) values[i] = value(mixture.component(i));
    return values;
}

// A mixture scalar, or for Pure the same formula applied to each pure component.
template <class OfComposition>
std::vector<double> scalar(const IdealMixture& mixture, CalculationType type,
                           const std::vector<double>& x, OfComposition value)
{
    if (type == CalculationType::Mixture) return {value(x)};
    // Pure never touches x, which may therefore be empty. Each component gets a unit composition
    // instead: for the second of three it is {0, 1, 0}, so the mixture formula yields that
    // component's own value.
    std::vector<double> values(mixture.size());
    for (std::size_t i = 0; i < mixture.size(); ++i) {
        std::vector<double> pure(mixture.size(), 0.0);
        pure[i] = 1;
        values[i] = value(pure);
    }
    return values;
}

std::vector<double> compute(const IdealMixture& mixture, PropertyId id, Phase phase,
                            CalculationType type, double t, double p, const std::vector<double>& x)
{
    switch (id) {
    case PropertyId::Enthalpy:
        return scalar(mixture, type, x,
                      [&](const auto& c) { return mixture.enthalpy(phase, t, c); });
    case PropertyId::Entropy:
        return scalar(mixture, type, x,
                      [&](const auto& c) { return mixture.entropy(phase, t, p, c); });
    case PropertyId::HeatCapacity:
        return scalar(mixture, type, x,
                      [&](const auto& c) { return mixture.heatCapacity(phase, t, c); });
    // The per-component cases ignore the calculation type, so Mixture and Pure give the same
    // vector. The exponential overflows to infinity for a logarithm above about 709, which
    // requireFiniteValues then turns into an error; the logarithmic property has no such limit.
    case PropertyId::FugacityCoefficient:
        return eachComponent(mixture, [&](const PureComponent& c) {
            return std::exp(logFugacityCoefficient(c, phase, t, p));
        });
    case PropertyId::LogFugacityCoefficient:
        return eachComponent(mixture, [&](const PureComponent& c) {
            return logFugacityCoefficient(c, phase, t, p);
        });
    case PropertyId::KValues: return mixture.kValues(t, p);
    case PropertyId::VaporPressure:
        return eachComponent(mixture, [&](const PureComponent& c) { return vaporPressure(c, t); });
    case PropertyId::MolecularWeight:
        return scalar(mixture, type, x, [&](const auto& c) { return mixture.molecularWeight(c); });
    // The ideal-gas law holds for the vapour only; compute does not check this itself but relies
    // on calculateProperty having refused the liquid. At 300 K and 100000 Pa the volume is about
    // 0.0249 m3/mol and the density about 40.1 mol/m3.
    case PropertyId::Volume:
        return scalar(mixture, type, x, [&](const auto&) { return kGasConstant * t / p; });
    case PropertyId::Density:
        return scalar(mixture, type, x, [&](const auto&) { return p / (kGasConstant * t); });
    default: break;
    }
    // Reached by the ids that belong to the cubic models only.
    throw ThermoError(Failure::Unsupported, "the ideal model does not calculate this property");
}

}  // namespace

std::optional<PhaseLabel> findPhaseLabel(std::string_view name) noexcept
{
    const PhaseLabelName* entry = findByName(kPhaseLabels, name);
    return entry ? std::optional<PhaseLabel>(entry->label) : std::nullopt;
}

const char* phaseLabelName(PhaseLabel label) noexcept
{
    for (const PhaseLabelName& entry : kPhaseLabels)
        if (entry.label == label) return entry.name;
    // An empty string rather than nullptr, because callers build a std::string from the result.
    return "";
}

PropertyRange allProperties() noexcept
{
    // The range points into the static table and owns nothing, so it stays valid for the whole
    // run; the count follows the table when a row is added.
    return {kProperties, sizeof kProperties / sizeof kProperties[0]};
}

const PropertyDefinition* findProperty(std::string_view name) noexcept
{
    return findByName(kProperties, name);
}

bool needsComposition(const PropertyDefinition& property, CalculationType type) noexcept
{
    // Pure replaces the phase composition with unit vectors in scalar, so even a property that
    // reads the composition does not need it there.
    return type == CalculationType::Mixture && property.readsComposition;
}

void requireCalculable(const PropertyDefinition& property, PhaseLabel phase, double t, double p)
{
    requirePositive("temperature", t, "K");
    requirePositive("pressure", p, "Pa");
    // Overall passes only for K values and vapour pressure, whose rows are marked phase
    // independent.
    if (phase == PhaseLabel::Overall && !property.phaseIndependent)
        throw ThermoError(Failure::InvalidInput,
                          std::string(property.name) +
                              " is calculated for the Vapor or the Liquid phase, not Overall");
}

void requireFiniteValues(const std::vector<double>& values, const PropertyDefinition& property,
                         PhaseLabel phase, double t, double p)
{
    for (double value : values)
        if (!std::isfinite(value))
            throw ThermoError(Failure::NotFinite,
                              std::string(property.name) + " of the " + phaseLabelName(phase) +
                                  " phase at " + formatNumber(t) + " K and " + formatNumber(p) +
                                  " Pa is not a finite number");
}

std::vector<double> calculateProperty(const IdealMixture& mixture,
                                      const PropertyDefinition& property, PhaseLabel label,
                                      CalculationType type, double t, double p,
                                      const std::vector<double>& x)
{
    requireCalculable(property, label, t, p);
    const std::string labelName = phaseLabelName(label);
    // Overall becomes Liquid here. That is harmless because requireCalculable has let through only
    // phase-independent properties, and their cases in compute do not use the phase.
    const Phase phase = label == PhaseLabel::Vapor ? Phase::Vapor : Phase::Liquid;
    if (phase == Phase::Liquid &&
        (property.id == PropertyId::Volume || property.id == PropertyId::Density))
        throw ThermoError(Failure::Unsupported, std::string(property.name) + " of the " +
                                                    labelName +
                                                    " phase: the ideal package knows only the "
                                                    "ideal-gas volume of the vapour");
    // Where the composition is not read, x is not even checked, and an empty vector is passed on.
    // Every case that would use it has readsComposition set in its row.
    const std::vector<double> composition =
        needsComposition(property, type)
            ? normalizedComposition(x, mixture.size(), labelName + " composition")
            : std::vector<double>();

    std::vector<double> values = compute(mixture, property.id, phase, type, t, p, composition);
    requireFiniteValues(values, property, label, t, p);
    return values;
}

Reliability reliability(const IdealMixture& mixture, const PropertyDefinition* property, double t)
{
    // The null test must come first, as the flags are read through the pointer. A null property is
    // what findProperty returns for an unknown name.
    if (!property) return Reliability::Unavailable;
    if (!property->usesCorrelations) return Reliability::Valid;
    // One component outside its ranges is enough. Mole fractions are not known here, so a
    // component counts even if the phase contains none of it.
    for (std::size_t i = 0; i < mixture.size(); ++i)
        if (!insideRanges(mixture.component(i), t)) return Reliability::Extrapolated;
    return Reliability::Valid;
}

}  // namespace thermo
