// A mixture described by a cubic equation of state: the components' records from a databank
// snapshot, the model built from their constants and interaction parameters, and the complete
// properties of one phase (ideal gas from the records' Cp plus the residual part). Stateless
// after construction, so one mixture serves concurrent calculations.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "CubicEos.h"
#include "Databank.h"
#include "ResidualProperties.h"

namespace thermo {

struct EosPhaseProperties {
    double temperature, pressure;         // K, Pa
    ResidualPhase residual;               // root, name, Z, ln phi and derivatives, departures
    double volume;                        // m3/mol
    double density;                       // mol/m3
    double enthalpy;                      // J/mol, ideal gas at 298.15 K is 0
    double entropy;                       // J/(mol K), ideal gas at 298.15 K and 101325 Pa is 0
    double gibbs;                         // J/mol
    double heatCapacityP, heatCapacityV;  // J/(mol K)
    double enthalpyP;                     // (dh/dP)_T [J/(mol Pa)]; (dh/dT)_P is heatCapacityP
    Phase phase() const noexcept { return residual.phase; }
};

class EosMixture {
public:
    // Throws ThermoError(InvalidInput) naming an id the databank does not hold.
    EosMixture(std::shared_ptr<const Databank> databank, CubicFamily family,
               const std::vector<std::string>& ids);

    std::size_t size() const noexcept { return m_components.size(); }
    const EosComponent& component(std::size_t i) const { return *m_components.at(i); }
    const CubicEos& model() const noexcept { return m_model; }

    // x: mole fractions in the mixture's order summing to 1 (not checked: the flashes pass
    // normalised ones). Throws ThermoError(InvalidInput) for a wrong count or T, P not positive.
    EosPhaseProperties phase(double t, double p, const std::vector<double>& x,
                             RootChoice choice) const;
    // Wilson's estimate ln K_i = ln(Pc_i/P) + 5.373 (1 + w_i)(1 - Tc_i/T).
    std::vector<double> wilsonLogK(double t, double p) const;
    double molecularWeight(const std::vector<double>& x) const;  // g/mol; NaN if one is unknown
    // Whether the components present in z (z_i > 0) are all one substance (one id).
    bool isOneSubstance(const std::vector<double>& z) const;

private:
    std::shared_ptr<const Databank> m_databank;  // keeps the records alive
    std::vector<const EosComponent*> m_components;
    CubicEos m_model;
};

}  // namespace thermo
