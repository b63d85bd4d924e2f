// The ideal phase model: its liquid is consistent with Raoult's law and its own heat capacity,
// and mixtures follow the ideal-solution laws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Constants.h"
#include "ThermoTestSupport.h"
#include "VaporPressure.h"

namespace thermo {
namespace {

using testing::component;
using testing::expectFailure;
using testing::mixtureOf;

// At its saturation temperature a pure substance has the same Gibbs energy h - T s in both
// phases: the model's entropy and enthalpy agree with its vapour pressure.
TEST(PhaseModel, PhasesOfAPureSubstanceAreInEquilibriumAtSaturation)
{
    // The loop takes the whole databank, so a component added to it is tested without any change
    // here.
    for (const PureComponent& c : allComponents()) {
        for (const double p : {2e3, 101325.0, 1e6}) {
            SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(p) + " Pa");
            // Solving for the temperature at a given pressure puts each substance on its own
            // saturation curve, whatever its volatility.
            const double t = saturationTemperature(c, p);
            const double gVapor =
                pureEnthalpy(c, Phase::Vapor, t) - t * pureEntropy(c, Phase::Vapor, t, p);
            const double gLiquid =
                pureEnthalpy(c, Phase::Liquid, t) - t * pureEntropy(c, Phase::Liquid, t, p);
            // The absolute 1e-6 keeps the tolerance meaningful when the Gibbs energy happens to be
            // near zero, where a purely relative one would shrink to nothing.
            EXPECT_NEAR(gVapor, gLiquid, 1e-9 * std::fabs(gVapor) + 1e-6);
            // Fugacity is phi times p. At saturation the vapour pressure equals p, so ln phi must
            // be 0 and the product p itself.
            EXPECT_NEAR(p, p * std::exp(logFugacityCoefficient(c, Phase::Liquid, t, p)), 1e-6 * p)
                << "the liquid's fugacity is its vapour pressure";
        }
    }
}

TEST(PhaseModel, HeatCapacityIsTheSlopeOfEnthalpyInBothPhases)
{
    for (const PureComponent& c : allComponents()) {
        for (const Phase phase : {Phase::Vapor, Phase::Liquid}) {
            // Reduced temperatures stay below 1, because a liquid and its heat of vaporisation
            // exist only below the critical temperature.
            for (const double tr : {0.4, 0.7, 0.9}) {
                // Here h is the step of the difference quotient in kelvin, not an enthalpy.
                const double t = tr * c.heatOfVaporization.tc, h = 1e-3;
                SCOPED_TRACE(std::string(c.id) + (phase == Phase::Vapor ? " vapour" : " liquid") +
                             " at Tr " + std::to_string(tr));
                const double cp = pureHeatCapacity(c, phase, t);
                // A central difference, whose error falls with the square of the step. A much
                // smaller step would not help: the two enthalpies would agree in so many digits
                // that rounding dominates their difference.
                EXPECT_NEAR((pureEnthalpy(c, phase, t + h) - pureEnthalpy(c, phase, t - h)) /
                                (2 * h),
                            cp, 1e-5 * cp);
            }
        }
    }
}

TEST(PhaseModel, IdealSolutionsMixWithoutHeatAndWithTheIdealEntropy)
{
    const IdealMixture mixture = mixtureOf({"benzene", "toluene"});
    const std::vector<double> x = {0.5, 0.5};
    const double t = 350, p = 1e5;
    for (const Phase phase : {Phase::Vapor, Phase::Liquid}) {
        SCOPED_TRACE(phase == Phase::Vapor ? "vapour" : "liquid");
        // The pure values are taken at the mixture's own temperature and pressure, so what remains
        // after subtracting them is the mixing term alone.
        const double pureMean = 0.5 * (pureEntropy(component("benzene"), phase, t, p) +
                                       pureEntropy(component("toluene"), phase, t, p));
        // Ideal mixing adds -R sum x ln x; for two halves that is R ln 2, about 5.76 J/(mol K), in
        // either phase.
        EXPECT_NEAR(kGasConstant * std::log(2), mixture.entropy(phase, t, p, x) - pureMean, 1e-9);
        const double enthalpyMean = 0.5 * (pureEnthalpy(component("benzene"), phase, t) +
                                           pureEnthalpy(component("toluene"), phase, t));
        // No heat of mixing: the enthalpy is just the mole-fraction average of the pure ones.
        EXPECT_NEAR(enthalpyMean, mixture.enthalpy(phase, t, x), 1e-9);
    }
    // The average of the two molar masses, 85.1275.
    EXPECT_NEAR(0.5 * (78.114 + 92.141), mixture.molecularWeight(x), 1e-12);
}

TEST(PhaseModel, KValuesAreVaporPressureOverPressureAndStayFinite)
{
    const IdealMixture mixture = mixtureOf({"water", "methane"});
    // The K values come in the order in which the components were listed: water first, then
    // methane.
    const std::vector<double> k = mixture.kValues(350, 2e5);
    EXPECT_NEAR(vaporPressure(component("water"), 350) / 2e5, k[0], 1e-12 * k[0]);
    EXPECT_NEAR(vaporPressure(component("methane"), 350) / 2e5, k[1], 1e-12 * k[1]);
    // Far below any triple point the vapour pressure underflows; K stays a positive number.
    for (const double kValue : mixture.kValues(0.5, 1e9)) {
        // A K of zero would make z / K infinite or undefined in a dew point sum, so positive
        // matters as much as finite.
        EXPECT_GT(kValue, 0);
        EXPECT_TRUE(std::isfinite(kValue));
    }
}

TEST(PhaseModel, UnknownComponentIsNamed)
{
    expectFailure(
        [] {
            // The refusal comes when the mixture is built, before any property is asked for, and
            // the valid id in front does not hide the unknown one.
            mixtureOf({"benzene", "unobtainium"});
        },
        Failure::InvalidInput, "unknown component 'unobtainium'");
}

}  // namespace
}  // namespace thermo
