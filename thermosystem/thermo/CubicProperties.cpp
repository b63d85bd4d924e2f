/*
 * Calculates the named properties of a cubic mixture and judges how far a value can be trusted.
 * calculateProperty checks the request, normalizes the composition if the property needs one,
 * picks the volume root and lets compute produce the values, which are checked last. compute
 * evaluates either the whole mixture or each compound as a pure fluid, and scalarOf or componentOf
 * then picks the requested number out of an evaluated phase. reliability stands apart from this
 * path and uses only critical data, heat-capacity ranges and the given state.
 */
#include "CubicProperties.h"

#include <cmath>
#include <string>

#include "EosFlash.h"
#include "StateChecks.h"
#include "ThermoError.h"

namespace thermo {
namespace {

// The per-component flag decides which reader compute calls. A row with true needs a case in
// componentOf and one with false a case in scalarOf, or the calculation ends in the Unsupported
// error; vaporPressure and molecularWeight are exempt because compute answers them itself.
const PropertyDefinition kProperties[] = {
    // id, name, basis, per component, phase independent, reads composition, uses correlations
    {PropertyId::Enthalpy, "enthalpy", "mole", false, false, true, true},
    {PropertyId::Entropy, "entropy", "mole", false, false, true, true},
    {PropertyId::HeatCapacity, "heatCapacity", "mole", false, false, true, true},
    {PropertyId::HeatCapacityCv, "heatCapacityCv", "mole", false, false, true, true},
    {PropertyId::FugacityCoefficient, "fugacityCoefficient", nullptr, true, false, true, false},
    {PropertyId::LogFugacityCoefficient, "logFugacityCoefficient", nullptr, true, false, true,
     false},
    {PropertyId::FugacityCoefficientDT, "fugacityCoefficient.Dtemperature", nullptr, true, false,
     true, false},
    {PropertyId::FugacityCoefficientDP, "fugacityCoefficient.Dpressure", nullptr, true, false, true,
     false},
    {PropertyId::LogFugacityCoefficientDT, "logFugacityCoefficient.Dtemperature", nullptr, true,
     false, true, false},
    {PropertyId::LogFugacityCoefficientDP, "logFugacityCoefficient.Dpressure", nullptr, true, false,
     true, false},
    {PropertyId::VaporPressure, "vaporPressure", nullptr, true, true, false, false},
    {PropertyId::MolecularWeight, "molecularWeight", nullptr, false, false, true, false},
    {PropertyId::Volume, "volume", "mole", false, false, true, false},
    {PropertyId::Density, "density", "mole", false, false, true, false},
    {PropertyId::CompressibilityFactor, "compressibilityFactor", nullptr, false, false, true,
     false},
};

// These are the same four properties whose last flag in kProperties is true; reliability demands
// an ideal-gas heat capacity for them alone.
bool isHeatProperty(PropertyId id) noexcept
{
    return id == PropertyId::Enthalpy || id == PropertyId::Entropy ||
           id == PropertyId::HeatCapacity || id == PropertyId::HeatCapacityCv;
}

// The scalar value of a phase for a property that has one.
double scalarOf(const EosPhaseProperties& phase, PropertyId id)
{
    switch (id) {
    case PropertyId::Enthalpy: return phase.enthalpy;
    case PropertyId::Entropy: return phase.entropy;
    case PropertyId::HeatCapacity: return phase.heatCapacityP;
    case PropertyId::HeatCapacityCv: return phase.heatCapacityV;
    case PropertyId::Volume: return phase.volume;
    case PropertyId::Density: return phase.density;
    case PropertyId::CompressibilityFactor: return phase.residual.compressibility;
    default: break;
    }
    throw ThermoError(Failure::Unsupported, "the cubic models do not calculate this property");
}

// Compound i's value of a per-compound property of a phase.
double componentOf(const EosPhaseProperties& phase, PropertyId id, std::size_t i)
{
    const ResidualPhase& r = phase.residual;
    switch (id) {
    case PropertyId::FugacityCoefficient: return std::exp(r.lnPhi.at(i));
    case PropertyId::LogFugacityCoefficient: return r.lnPhi.at(i);
    // Chain rule: the derivative of phi is phi times the derivative of ln phi. With phi = 0.9 and
    // d(ln phi)/dT = 0.002 per K the result is 0.0018 per K.
    case PropertyId::FugacityCoefficientDT: return std::exp(r.lnPhi.at(i)) * r.lnPhiT.at(i);
    case PropertyId::FugacityCoefficientDP: return std::exp(r.lnPhi.at(i)) * r.lnPhiP.at(i);
    case PropertyId::LogFugacityCoefficientDT: return r.lnPhiT.at(i);
    case PropertyId::LogFugacityCoefficientDP: return r.lnPhiP.at(i);
    default: break;
    }
    throw ThermoError(Failure::Unsupported, "the cubic models do not calculate this property");
}

// The composition of pure compound i inside an n-compound mixture: n = 3 and i = 1 give {0, 1, 0}.
// The index must be below n, as it is not checked.
std::vector<double> unitVector(std::size_t n, std::size_t i)
{
    std::vector<double> e(n, 0.0);
    e[i] = 1;
    return e;
}

std::vector<double> compute(const EosMixture& mixture, const PropertyDefinition& property,
                            RootChoice root, CalculationType type, double t, double p,
                            const std::vector<double>& x)
{
    const std::size_t n = mixture.size();
    // Answered before any phase is evaluated, because only t matters here: p, root, type and x go
    // unread.
    if (property.id == PropertyId::VaporPressure) {
        std::vector<double> values(n);
        for (std::size_t i = 0; i < n; ++i)
            values[i] = bubblePointPressure(mixture, unitVector(n, i), t);
        return values;
    }
    if (property.id == PropertyId::MolecularWeight) {
        if (type == CalculationType::Mixture) return {mixture.molecularWeight(x)};
        std::vector<double> values(n);
        for (std::size_t i = 0; i < n; ++i) values[i] = mixture.component(i).molecularWeight;
        return values;
    }
    // One phase evaluation serves all compounds. A scalar property gives a single value here, but
    // one value per compound in the pure-compound loop below.
    if (type == CalculationType::Mixture) {
        const EosPhaseProperties phase = mixture.phase(t, p, x, root);
        if (!property.perComponent) return {scalarOf(phase, property.id)};
        std::vector<double> values(n);
        for (std::size_t i = 0; i < n; ++i) values[i] = componentOf(phase, property.id, i);
        return values;
    }
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each compound is evaluated alone at the same t, p and root. x is not read, so it may be
        // empty for calculation types other than Mixture.
        const EosPhaseProperties pure = mixture.phase(t, p, unitVector(n, i), root);
        values[i] =
            property.perComponent ? componentOf(pure, property.id, i) : scalarOf(pure, property.id);
    }
    return values;
}

}  // namespace

PropertyRange cubicProperties() noexcept
{
    return {kProperties, sizeof kProperties / sizeof kProperties[0]};
}

std::vector<double> calculateProperty(const EosMixture& mixture, const PropertyDefinition& property,
                                      PhaseLabel label, CalculationType type, double t, double p,
                                      const std::vector<double>& x)
{
    // Runs before the composition is looked at, so an unsuitable property, phase or state is
    // reported ahead of a bad composition.
    requireCalculable(property, label, t, p);
    const std::string labelName = phaseLabelName(label);
    const std::vector<double> composition =
        needsComposition(property, type)
            ? normalizedComposition(x, mixture.size(), labelName + " composition")
            : std::vector<double>();
    // Every label other than Liquid takes the vapor root.
    const RootChoice root = label == PhaseLabel::Liquid ? RootChoice::Liquid : RootChoice::Vapor;
    std::vector<double> values = compute(mixture, property, root, type, t, p, composition);
    requireFiniteValues(values, property, label, t, p);
    return values;
}

Reliability reliability(const EosMixture& mixture, const PropertyDefinition* property,
                        const ValidityState& state)
{
    if (!property) return Reliability::Unavailable;
    const std::size_t n = mixture.size();
    // A composition whose length differs from the mixture's is treated like an empty one: every
    // compound counts, each with weight 1.
    const auto present = [&](std::size_t i) {
        return state.composition.size() != n || state.composition[i] > 0;
    };
    bool extrapolated = false;
    double tc = 0, pc = 0, amount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!present(i)) continue;
        const EosComponent& c = mixture.component(i);
        const double z = state.composition.size() == n ? state.composition[i] : 1.0;
        tc += z * c.criticalTemperature;
        pc += z * c.criticalPressure;
        amount += z;
        // Placed after the sums, so that every present compound enters the pseudo-critical point
        // whatever the property.
        if (!isHeatProperty(property->id)) continue;
        // Returns at once, so a missing heat capacity outranks any extrapolation found so far.
        if (!c.heatCapacity) return Reliability::Unavailable;
        extrapolated = extrapolated || state.temperature < c.heatCapacity->tMin ||
                       state.temperature > c.heatCapacity->tMax;
    }
    // Dividing by the summed weights makes unnormalized compositions work: two compounds of weight
    // 1 with critical temperatures 300 and 500 K give 800 / 2 = 400 K. Both distances must be
    // small. With 400 K and 4 MPa, a state at 405 K and 4.2 MPa (1.25 % and 5 %) is near, while
    // 405 K and 4.6 MPa (15 %) is not.
    if (amount > 0 && state.pressure > 0) {
        tc /= amount;
        pc /= amount;
        extrapolated =
            extrapolated || (std::abs(state.temperature / tc - 1) <= kNearCriticalTemperature &&
                             std::abs(state.pressure / pc - 1) <= kNearCriticalPressure);
    }
    return extrapolated ? Reliability::Extrapolated : Reliability::Valid;
}

}  // namespace thermo
