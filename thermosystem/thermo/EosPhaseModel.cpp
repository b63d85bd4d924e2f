/*
 * Builds an equation-of-state mixture from component ids and evaluates one phase of it.
 * Construction looks up the records, then derives the critical constants and the k_ij matrix for
 * the cubic model from them, all in the order of the ids. Every composition vector passed in later
 * must follow that order. Phase properties are the ideal-gas mixture's value plus the residual
 * from the cubic model.
 */
#include "EosPhaseModel.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "Constants.h"
#include "IdealGas.h"
#include "StateChecks.h"
#include "TextCompare.h"
#include "ThermoError.h"

namespace thermo {
namespace {

// The pointers refer to records inside the databank, so they are valid only while it lives. A
// repeated id gives a repeated entry.
std::vector<const EosComponent*> recordsOf(const Databank& databank,
                                           const std::vector<std::string>& ids)
{
    std::vector<const EosComponent*> records;
    for (const std::string& id : ids) {
        const EosComponent* record = databank.findComponent(id);
        if (!record) throw ThermoError(Failure::InvalidInput, "unknown component '" + id + "'");
        records.push_back(record);
    }
    return records;
}

std::vector<CriticalConstants> constantsOf(const std::vector<const EosComponent*>& records)
{
    std::vector<CriticalConstants> constants;
    for (const EosComponent* c : records)
        constants.push_back({c->criticalTemperature, c->criticalPressure, c->acentricFactor});
    return constants;
}

// Symmetric with a zero diagonal; each pair is looked up once, and one without a stored value
// keeps 0.
std::vector<std::vector<double>> kijOf(const Databank& databank, CubicFamily family,
                                       const std::vector<const EosComponent*>& records)
{
    const std::size_t size = records.size();
    std::vector<std::vector<double>> kij(size, std::vector<double>(size, 0.0));
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (const auto stored = databank.interaction(family, records[i]->id, records[j]->id))
                kij[i][j] = kij[j][i] = stored->kij;
    return kij;
}

}  // namespace

// The argument is empty after the move, so the later initialisers read m_databank, which must be
// initialised first.
EosMixture::EosMixture(std::shared_ptr<const Databank> databank, CubicFamily family,
                       const std::vector<std::string>& ids)
    : m_databank(std::move(databank)), m_components(recordsOf(*m_databank, ids)),
      m_model(family, constantsOf(m_components), kijOf(*m_databank, family, m_components))
{
}

EosPhaseProperties EosMixture::phase(double t, double p, const std::vector<double>& x,
                                     RootChoice choice) const
{
    requirePositive("temperature", t, "K");
    requirePositive("pressure", p, "Pa");
    if (x.size() != size())
        throw ThermoError(Failure::InvalidInput, std::to_string(x.size()) + " mole fractions for " +
                                                     std::to_string(size()) + " components");
    EosPhaseProperties phase;
    phase.temperature = t;
    phase.pressure = p;
    phase.residual = residualPhase(m_model, t, p, x, choice);
    double h = 0, s = 0, cp = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        // An absent component must be skipped: 0 * log(0) is NaN, and its missing heat capacity
        // should not matter.
        if (x.at(i) == 0) continue;
        if (!component(i).heatCapacity) {
            // NaN carries into enthalpy, entropy, Gibbs energy and heat capacities; volume and
            // density stay usable.
            h = s = cp = std::numeric_limits<double>::quiet_NaN();
            break;
        }
        const HeatCapacityPolynomial& gas = *component(i).heatCapacity;
        h += x[i] * idealGasEnthalpy(gas, t);
        // The -R ln x term is the ideal entropy of mixing.
        s += x[i] * (idealGasEntropy(gas, t, p) - kGasConstant * std::log(x[i]));
        cp += x[i] * idealGasHeatCapacity(gas, t);
    }
    const ResidualPhase& r = phase.residual;
    phase.volume = r.volume;
    phase.density = 1 / r.volume;
    phase.enthalpy = h + r.enthalpy;
    phase.entropy = s + r.entropy;
    phase.gibbs = phase.enthalpy - t * phase.entropy;
    phase.heatCapacityP = cp + r.heatCapacityP;
    // For an ideal gas Cv = Cp - R.
    phase.heatCapacityV = cp - kGasConstant + r.heatCapacityV;
    // (dh/dP)_T = v - T (dv/dT)_P, with (dv/dT)_P = -(dP/dT)_v / (dP/dv)_T.
    phase.enthalpyP = r.volume + t * r.dPdT / r.dPdV;
    return phase;
}

std::vector<double> EosMixture::wilsonLogK(double t, double p) const
{
    std::vector<double> logK(size());
    for (std::size_t i = 0; i < size(); ++i) {
        const EosComponent& c = component(i);
        // With Pc = 4 MPa, P = 1 MPa and T = Tc the second term vanishes, so ln K = ln 4 = 1.386.
        logK[i] = std::log(c.criticalPressure / p) +
                  5.373 * (1 + c.acentricFactor) * (1 - c.criticalTemperature / t);
    }
    return logK;
}

double EosMixture::molecularWeight(const std::vector<double>& x) const
{
    double mw = 0;
    for (std::size_t i = 0; i < size(); ++i) mw += x.at(i) * component(i).molecularWeight;
    return mw;
}

// Compares ids, not positions: a substance listed twice, even in different case, still counts as
// one. A composition of only zeros gives true.
bool EosMixture::isOneSubstance(const std::vector<double>& z) const
{
    const EosComponent* substance = nullptr;
    for (std::size_t i = 0; i < size(); ++i) {
        if (z.at(i) == 0) continue;
        if (substance && !equalsIgnoringCase(substance->id, component(i).id)) return false;
        substance = &component(i);
    }
    return true;
}

}  // namespace thermo
