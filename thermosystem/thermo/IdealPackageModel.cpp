/*
 * Offers the ideal mixture model through the PackageModel interface. One shared IdealModel answers
 * questions about single compounds, addressed by their position in allComponents(), the table its
 * compound list is filled from. For calculations on several compounds, mixture() builds a separate
 * IdealMixtureModel from their ids; that inherits the flashes and phase properties and adds the
 * reliability check and ln phi with its derivatives.
 */
#include "IdealPackageModel.h"

#include <cmath>
#include <iterator>
#include <string>

#include "ForwardingMixtureModel.h"
#include "NamedConstants.h"
#include "PhaseModel.h"
#include "ThermoError.h"
#include "VaporPressure.h"

namespace thermo {
namespace {

// The constants hosts are told of, in this order (NamedConstants.h has their values).
const char* const kConstantNames[] = {
    "molecularWeight",          "criticalTemperature",      "criticalPressure",
    "acentricFactor",           "normalBoilingPoint",       "triplePointTemperature",
    "idealGasHeatCapacityTmin", "idealGasHeatCapacityTmax", "vaporPressureTmin",
    "vaporPressureTmax",        "heatOfVaporizationTmin",   "heatOfVaporizationTmax",
};

// d ln(phi)/dT of a pure compound in the liquid: d ln Psat / dT (the vapour's phi is 1). The
// vapour-pressure correlation gives no derivative of its own: a central difference, accurate to
// about 1e-8 relative.
double liquidLogPhiDT(const PureComponent& compound, double t)
{
    // The step scales with temperature: at 300 K it is 0.003 K. A much smaller one would lose
    // digits when two nearly equal logarithms are subtracted, a much larger one would let
    // curvature in.
    const double h = t * 1e-5;
    return (logVaporPressure(compound, t + h) - logVaporPressure(compound, t - h)) / (2 * h);
}

const PureComponent& componentAt(std::size_t i)
{
    // The table is indexed through a plain pointer below, which checks nothing, so the bound must
    // be tested first.
    if (i >= allComponents().count)
        throw ThermoError(Failure::InvalidInput, "no compound " + std::to_string(i));
    return allComponents().first[i];
}

class IdealMixtureModel final : public ForwardingMixtureModel<IdealMixture> {
public:
    using ForwardingMixtureModel::ForwardingMixtureModel;

    Reliability reliability(const PropertyDefinition* property,
                            const ValidityState& state) const override
    {
        // The qualification is needed because the member of the same name hides the free function.
        // Of the state, only the temperature counts here.
        return thermo::reliability(m_mixture, property, state.temperature);
    }

    // phi does not depend on composition: the derivatives by amounts are zero.
    LogFugacity logFugacity(Phase phase, double t, double p,
                            const std::vector<double>&) const override
    {
        const std::size_t n = size();
        const bool liquid = phase == Phase::Liquid;
        // In the liquid phi is Psat/P, so ln phi changes with pressure by -1/P: -1e-5 per Pa at
        // 100000 Pa. The vapour's phi is 1, so its derivatives keep the zeros set here.
        LogFugacity result{std::vector<double>(n), std::vector<double>(n, 0.0),
                           std::vector<double>(n, liquid ? -1 / p : 0.0),
                           std::vector<double>(n * n, 0.0)};
        for (std::size_t i = 0; i < n; ++i) {
            result.lnPhi[i] = logFugacityCoefficient(m_mixture.component(i), phase, t, p);
            if (liquid) result.dT[i] = liquidLogPhiDT(m_mixture.component(i), t);
        }
        return result;
    }
};

class IdealModel final : public PackageModel {
public:
    // The names keep the order of kConstantNames, since constant() takes a position in this list.
    IdealModel() : m_constantNames(std::begin(kConstantNames), std::end(kConstantNames))
    {
        for (const PureComponent& c : allComponents())
            m_compounds.push_back(
                {c.id, c.formula, c.cas, c.normalBoilingPoint, c.molecularWeight});
    }

    const std::string& messageName() const noexcept override { return m_name; }
    const std::vector<CompoundRecord>& compounds() const noexcept override { return m_compounds; }
    const std::vector<std::string>& constantNames() const noexcept override
    {
        return m_constantNames;
    }
    double constant(std::size_t constantIndex, std::size_t compound) const override
    {
        // A bad constant index throws std::out_of_range from at(). The lookup result is
        // dereferenced directly, so a name added to kConstantNames must also be one that
        // findComponentConstant knows.
        return findComponentConstant(m_constantNames.at(constantIndex))
            ->value(componentAt(compound));
    }
    double vaporPressure(std::size_t compound, double t) const override
    {
        return thermo::vaporPressure(componentAt(compound), t);
    }
    PropertyRange properties() const noexcept override { return allProperties(); }
    bool validityReadsState() const noexcept override { return false; }
    std::unique_ptr<MixtureModel> mixture(const std::vector<std::string>& ids) const override
    {
        // Each call creates a new model that owns its mixture, so nothing is shared between the
        // callers' mixtures through this object.
        return std::make_unique<IdealMixtureModel>(IdealMixture::fromIds(ids));
    }

private:
    const std::string m_name = "the ideal package";
    std::vector<CompoundRecord> m_compounds;
    std::vector<std::string> m_constantNames;
};

}  // namespace

std::shared_ptr<const PackageModel> idealPackageModel(const std::string&, const std::string&)
{
    // Both arguments are ignored and every call returns the same model. The local static is built
    // on the first call, and the language guarantees that concurrent first calls build it only
    // once.
    static const std::shared_ptr<const PackageModel> model = std::make_shared<IdealModel>();
    return model;
}

}  // namespace thermo
