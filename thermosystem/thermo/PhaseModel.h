// The ideal model of the two fluid phases. Vapour: ideal gas. Liquid: the ideal gas condensed at
// its vapour pressure, so that Raoult's law is exactly the equality of chemical potentials:
//   h_L = h_ig(T) - Hvap(T)
//   s_L = s_ig(T, Psat) - Hvap(T)/T           (independent of P, like h_L)
//   phi_V = 1, phi_L = Psat/P
// Mixtures are ideal solutions in both phases: no heat of mixing, entropy of mixing -R sum x ln x.
#pragma once
#include <string>
#include <vector>

#include "PureComponent.h"

namespace thermo {

enum class Phase { Vapor, Liquid };

// Molar properties of a pure component in one phase; T in K, P in Pa.
double pureEnthalpy(const PureComponent& component, Phase phase, double t);           // J/mol
double pureEntropy(const PureComponent& component, Phase phase, double t, double p);  // J/(mol K)
double pureHeatCapacity(const PureComponent& component, Phase phase, double t);       // J/(mol K)
double logFugacityCoefficient(const PureComponent& component, Phase phase, double t, double p);

// An ordered set of components and the mixture properties of the ideal model. Compositions are
// mole fractions in the set's order.
class IdealMixture {
public:
    explicit IdealMixture(std::vector<const PureComponent*> components);
    // Looks every id up with findComponent; throws ThermoError(InvalidInput) naming an unknown one.
    static IdealMixture fromIds(const std::vector<std::string>& ids);

    std::size_t size() const noexcept { return m_components.size(); }
    const PureComponent& component(std::size_t i) const { return *m_components.at(i); }

    // K = Psat/P. ln K is bounded to +-700 so that every K is finite and non-zero; beyond that a
    // component lies entirely in one phase to working precision anyway.
    std::vector<double> kValues(double t, double p) const;

    double enthalpy(Phase phase, double t, const std::vector<double>& x) const;
    double entropy(Phase phase, double t, double p, const std::vector<double>& x) const;
    double heatCapacity(Phase phase, double t, const std::vector<double>& x) const;
    double molecularWeight(const std::vector<double>& x) const;  // g/mol

private:
    // sum over i of x[i] * value(component i)
    template <class PerComponent>
    double weightedSum(const std::vector<double>& x, PerComponent value) const
    {
        double sum = 0;
        for (std::size_t i = 0; i < size(); ++i) sum += x.at(i) * value(component(i));
        return sum;
    }

    std::vector<const PureComponent*> m_components;
};

}  // namespace thermo
