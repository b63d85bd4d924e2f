/*
 * Describes an ideal-gas vapour in equilibrium with an ideal liquid that obeys Raoult's law.
 * Liquid properties start from the ideal gas and subtract the vaporization terms, so both phases
 * share one reference state. Mixture values are mole-fraction sums of the pure ones, with a mixing
 * term added for entropy.
 */
#include "PhaseModel.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "IdealGas.h"
#include "ThermoError.h"
#include "VaporPressure.h"
#include "Vaporization.h"

namespace thermo {

double pureEnthalpy(const PureComponent& component, Phase phase, double t)
{
    const double gas = idealGasEnthalpy(component, t);
    return phase == Phase::Vapor ? gas : gas - heatOfVaporization(component, t);
}

double pureEntropy(const PureComponent& component, Phase phase, double t, double p)
{
    // The liquid path starts from the gas at the reference pressure, goes to Psat and condenses
    // there, so p has no effect on a liquid.
    if (phase == Phase::Vapor) return idealGasEntropy(component, t, p);
    // Written with ln Psat rather than Psat, which underflows far below the triple point.
    return idealGasEntropy(component, t, kReferencePressure) -
           kGasConstant * (logVaporPressure(component, t) - std::log(kReferencePressure)) -
           heatOfVaporization(component, t) / t;
}

double pureHeatCapacity(const PureComponent& component, Phase phase, double t)
{
    // The temperature derivative of pureEnthalpy(), term by term; the two must change together.
    const double gas = idealGasHeatCapacity(component, t);
    return phase == Phase::Vapor ? gas : gas - heatOfVaporizationSlope(component, t);
}

double logFugacityCoefficient(const PureComponent& component, Phase phase, double t, double p)
{
    // For the liquid phi = Psat / P, so the difference between the phases is the ln K of
    // kValues().
    return phase == Phase::Vapor ? 0.0 : logVaporPressure(component, t) - std::log(p);
}

// Keeps bare pointers, so the components must outlive the mixture.
IdealMixture::IdealMixture(std::vector<const PureComponent*> components)
    : m_components(std::move(components))
{
}

IdealMixture IdealMixture::fromIds(const std::vector<std::string>& ids)
{
    std::vector<const PureComponent*> components;
    components.reserve(ids.size());
    for (const std::string& id : ids) {
        const PureComponent* component = findComponent(id);
        if (!component) throw ThermoError(Failure::InvalidInput, "unknown component '" + id + "'");
        components.push_back(component);
    }
    return IdealMixture(std::move(components));
}

std::vector<double> IdealMixture::kValues(double t, double p) const
{
    const double logP = std::log(p);
    std::vector<double> k(size());
    // The clamp keeps K finite and above zero, between about 1e-304 and 1e304.
    for (std::size_t i = 0; i < size(); ++i)
        k[i] = std::exp(std::clamp(logVaporPressure(component(i), t) - logP, -700.0, 700.0));
    return k;
}

double IdealMixture::enthalpy(Phase phase, double t, const std::vector<double>& x) const
{
    return weightedSum(x, [&](const PureComponent& c) { return pureEnthalpy(c, phase, t); });
}

double IdealMixture::entropy(Phase phase, double t, double p, const std::vector<double>& x) const
{
    // x ln x tends to 0 with x, but computing it at 0 would give NaN, so absent components are
    // skipped. An equal binary gives R ln 2, about 5.76 J/(mol K).
    double mixing = 0;
    for (double xi : x)
        if (xi > 0) mixing -= kGasConstant * xi * std::log(xi);
    return mixing +
           weightedSum(x, [&](const PureComponent& c) { return pureEntropy(c, phase, t, p); });
}

double IdealMixture::heatCapacity(Phase phase, double t, const std::vector<double>& x) const
{
    return weightedSum(x, [&](const PureComponent& c) { return pureHeatCapacity(c, phase, t); });
}

double IdealMixture::molecularWeight(const std::vector<double>& x) const
{
    return weightedSum(x, [](const PureComponent& c) { return c.molecularWeight; });
}

}  // namespace thermo
