/*
 * Presents a cubic equation of state over a databank snapshot through the PackageModel interface.
 * CubicModel copies the compound records and constant names once, at construction, while vapor
 * pressures and mixtures are built on demand as EosMixture objects over the shared databank. A
 * mixture is handed out wrapped in CubicMixtureModel, which adds the reliability verdict and the
 * fugacity coefficients with derivatives scaled to the caller's amounts. The family factories at
 * the end differ only in the family they pass, and they choose the databank from the directory
 * string.
 */
#include "CubicPackageModel.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "CubicProperties.h"
#include "EosFlash.h"
#include "ForwardingMixtureModel.h"
#include "ThermoError.h"

namespace thermo {
namespace {

// NaN stands for a missing heat-capacity polynomial, so a temperature limit can be listed like the
// plain numbers; the member pointer selects which limit is read.
double orNaN(const std::optional<HeatCapacityPolynomial>& cp, double HeatCapacityPolynomial::*end)
{
    return cp ? (*cp).*end : std::numeric_limits<double>::quiet_NaN();
}

struct NumericConstant {
    const char* name;
    double (*value)(const EosComponent& c);
};
// The position of a row is the constant's index: constantNames() is filled from this table in
// sequence and constant() indexes it directly, so inserting or moving a row renumbers the
// constants. The lambdas capture nothing, which lets them convert to plain function pointers.
const NumericConstant kConstants[] = {
    {"molecularWeight", [](const EosComponent& c) { return c.molecularWeight; }},
    {"criticalTemperature", [](const EosComponent& c) { return c.criticalTemperature; }},
    {"criticalPressure", [](const EosComponent& c) { return c.criticalPressure; }},
    {"acentricFactor", [](const EosComponent& c) { return c.acentricFactor; }},
    {"normalBoilingPoint", [](const EosComponent& c) { return c.normalBoilingPoint; }},
    {"idealGasHeatCapacityTmin",
     [](const EosComponent& c) { return orNaN(c.heatCapacity, &HeatCapacityPolynomial::tMin); }},
    {"idealGasHeatCapacityTmax",
     [](const EosComponent& c) { return orNaN(c.heatCapacity, &HeatCapacityPolynomial::tMax); }},
};

// Every phase other than Liquid takes the vapor root.
RootChoice rootOf(Phase phase) noexcept
{
    return phase == Phase::Liquid ? RootChoice::Liquid : RootChoice::Vapor;
}

class CubicMixtureModel final : public ForwardingMixtureModel<EosMixture> {
public:
    using ForwardingMixtureModel::ForwardingMixtureModel;

    Reliability reliability(const PropertyDefinition* property,
                            const ValidityState& state) const override
    {
        // The namespace is needed: an unqualified call would find this member function first and
        // not the free one.
        return thermo::reliability(m_mixture, property, state);
    }

    // The derivatives by amounts are those of one mole divided by the total amount.
    LogFugacity logFugacity(Phase phase, double t, double p,
                            const std::vector<double>& moles) const override
    {
        const std::size_t n = size();
        double total = 0;
        for (double amount : moles) total += amount;
        std::vector<double> x(n);
        // The equation of state works on one mole, so amounts become fractions first. An amount
        // vector shorter than the mixture makes at() throw.
        for (std::size_t i = 0; i < n; ++i) x[i] = moles.at(i) / total;
        const ResidualPhase r = m_mixture.phase(t, p, x, rootOf(phase)).residual;
        LogFugacity result{r.lnPhi, r.lnPhiT, r.lnPhiP, std::vector<double>(n * n)};
        // Row i, column j holds the derivative of ln phi_i by amount j. Fractions do not change
        // when all amounts grow together, so these derivatives shrink with the total: 0.2 for one
        // mole becomes 0.05 for 4 mol. The T and P derivatives need no such scaling.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) result.dn[i * n + j] = r.lnPhiN[i][j] / total;
        return result;
    }
};

class CubicModel final : public PackageModel {
public:
    CubicModel(CubicFamily family, std::shared_ptr<const Databank> databank,
               const std::string& packageName)
        : m_family(family), m_databank(std::move(databank)),
          m_name("the " + packageName + " package")
    {
        // This reads m_databank because the parameter has already been moved from. Compounds keep
        // the databank's order, so one index serves both m_compounds and components(), as
        // constant() relies on.
        for (const EosComponent& c : m_databank->components())
            m_compounds.push_back(
                {c.id, c.formula, c.cas, c.normalBoilingPoint, c.molecularWeight});
        for (const NumericConstant& c : kConstants) m_constantNames.emplace_back(c.name);
    }

    const std::string& messageName() const noexcept override { return m_name; }
    const std::vector<CompoundRecord>& compounds() const noexcept override { return m_compounds; }
    const std::vector<std::string>& constantNames() const noexcept override
    {
        return m_constantNames;
    }
    double constant(std::size_t constantIndex, std::size_t compound) const override
    {
        if (constantIndex >= std::size(kConstants))
            throw ThermoError(Failure::InvalidInput,
                              "no constant " + std::to_string(constantIndex));
        // A compound index out of range throws std::out_of_range from at(), unlike a bad constant
        // index, which gives a ThermoError.
        return kConstants[constantIndex].value(m_databank->components().at(compound));
    }
    // For a single compound the bubble-point pressure is its vapor pressure, so a one-compound
    // mixture with composition {1.0} is built for each call.
    double vaporPressure(std::size_t compound, double t) const override
    {
        const EosMixture pure(m_databank, m_family, {m_compounds.at(compound).id});
        return bubblePointPressure(pure, {1.0}, t);
    }
    PropertyRange properties() const noexcept override { return cubicProperties(); }
    bool validityReadsState() const noexcept override { return true; }
    std::unique_ptr<MixtureModel> mixture(const std::vector<std::string>& ids) const override
    {
        return std::make_unique<CubicMixtureModel>(EosMixture(m_databank, m_family, ids));
    }

private:
    CubicFamily m_family;
    std::shared_ptr<const Databank> m_databank;
    std::string m_name;
    std::vector<CompoundRecord> m_compounds;
    std::vector<std::string> m_constantNames;
};

// User files are read here, before a model exists, so their errors come out of the factory call.
std::shared_ptr<const Databank> databankOf(const std::string& userDatabankDirectory)
{
    return userDatabankDirectory.empty() ? bundledDatabank()
                                         : databankWithUserDirectory(userDatabankDirectory);
}

}  // namespace

// The databank must not be null, since the constructor walks its components at once.
std::shared_ptr<const PackageModel> cubicPackageModel(CubicFamily family,
                                                      std::shared_ptr<const Databank> databank,
                                                      const std::string& packageName)
{
    return std::make_shared<CubicModel>(family, std::move(databank), packageName);
}

std::shared_ptr<const PackageModel> pengRobinson1976Model(const std::string& packageName,
                                                          const std::string& userDatabankDirectory)
{
    return cubicPackageModel(CubicFamily::PengRobinson1976, databankOf(userDatabankDirectory),
                             packageName);
}

std::shared_ptr<const PackageModel> pengRobinson1978Model(const std::string& packageName,
                                                          const std::string& userDatabankDirectory)
{
    return cubicPackageModel(CubicFamily::PengRobinson1978, databankOf(userDatabankDirectory),
                             packageName);
}

std::shared_ptr<const PackageModel> soaveRedlichKwongModel(const std::string& packageName,
                                                           const std::string& userDatabankDirectory)
{
    return cubicPackageModel(CubicFamily::SoaveRedlichKwong, databankOf(userDatabankDirectory),
                             packageName);
}

}  // namespace thermo
