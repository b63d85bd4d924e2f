// The properties CalcProp answers: values that physics fixes, the meaning of Pure and Mixture,
// which phases each property accepts, and how far ValidityCheck trusts them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhaseProperties.h"
#include "ThermoTestSupport.h"
#include "VaporPressure.h"

namespace thermo {
namespace {

using testing::component;
using testing::expectFailure;
using testing::mixtureOf;

// Checks calculated properties against physical identities, between the two calculation types and
// for refused input. Most tests build a mixture with mixtureOf and go through calculate, which
// looks the name up with property and hands the other arguments on unchanged. property throws on
// an unknown name, so a misspelt one ends the test instead of being dereferenced as null. Where a
// missing name is the point, the test calls findProperty or passes a null definition. The tests
// keep no state of their own between them.
const PropertyDefinition& property(const char* name)
{
    const PropertyDefinition* found = findProperty(name);
    if (!found) throw std::runtime_error(std::string("no property ") + name);
    return *found;
}

// The length of the result depends on the property as well as the type: a Mixture volume is one
// value, a Pure one has a value per component, and K-values have one per component under either
// type. x may be empty where no composition enters.
std::vector<double> calculate(const IdealMixture& mixture, const char* name, PhaseLabel phase,
                              CalculationType type, double t, double p,
                              const std::vector<double>& x)
{
    return calculateProperty(mixture, property(name), phase, type, t, p, x);
}

TEST(PhaseProperties, VaporVolumeAndDensityAreThoseOfTheIdealGas)
{
    const IdealMixture air = mixtureOf({"nitrogen", "carbon dioxide"});
    const std::vector<double> x = {0.9, 0.1};
    // 22.414 L/mol at 0 °C and 1 atm.
    const std::vector<double> volume =
        calculate(air, "volume", PhaseLabel::Vapor, CalculationType::Mixture, 273.15, 101325, x);
    ASSERT_EQ(1u, volume.size());
    // RT/p = 8.314462618 × 273.15 / 101325 = 0.0224139695 m3/mol. The tolerance is tight enough
    // that a gas constant rounded to 8.314 fails.
    EXPECT_NEAR(0.022413969545, volume[0], 1e-11);
    const std::vector<double> density =
        calculate(air, "density", PhaseLabel::Vapor, CalculationType::Pure, 273.15, 101325, {});
    ASSERT_EQ(2u, density.size());
    EXPECT_NEAR(1, density[0] * volume[0], 1e-12);
    // Exact equality holds because an ideal gas has the same molar density, p/RT, whatever the
    // component. A mass density would differ between nitrogen and carbon dioxide.
    EXPECT_EQ(density[0], density[1]);
}

TEST(PhaseProperties, FugacityCoefficientsAndKValuesFollowRaoult)
{
    const IdealMixture mixture = mixtureOf({"benzene", "toluene", "methane"});
    const double t = 360, p = 3e5;
    // The composition stays empty for both types: in an ideal mixture these quantities depend on
    // temperature and pressure alone, so Mixture must not ask for mole fractions here.
    for (const CalculationType type : {CalculationType::Mixture, CalculationType::Pure}) {
        SCOPED_TRACE(type == CalculationType::Pure ? "Pure" : "Mixture");
        const auto vapor =
            calculate(mixture, "fugacityCoefficient", PhaseLabel::Vapor, type, t, p, {});
        const auto liquid =
            calculate(mixture, "FUGACITYCOEFFICIENT", PhaseLabel::Liquid, type, t, p, {});
        const auto logLiquid =
            calculate(mixture, "logFugacityCoefficient", PhaseLabel::Liquid, type, t, p, {});
        // K-values relate two phases, so they are requested for Overall and not for Vapor or
        // Liquid.
        const auto k = calculate(mixture, "kvalues", PhaseLabel::Overall, type, t, p, {});
        const auto psat = calculate(mixture, "vaporPressure", PhaseLabel::Vapor, type, t, p, {});
        ASSERT_EQ(3u, k.size());
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(1, vapor[i]);
            // Ties the result to the vapour pressure function itself. The checks below are only
            // ratios and logarithms of these values, so they could not notice an error common to
            // all of them.
            EXPECT_NEAR(vaporPressure(mixture.component(i), t), psat[i], 1e-9 * psat[i]);
            // Raoult's law with an ideal vapour: a component whose vapour pressure is 1.5e5 Pa at
            // p = 3e5 Pa has a liquid coefficient of 0.5, and the same K-value.
            EXPECT_NEAR(psat[i] / p, liquid[i], 1e-12 * liquid[i]);
            EXPECT_NEAR(std::log(liquid[i]), logLiquid[i], 1e-12);
            EXPECT_NEAR(liquid[i] / vapor[i], k[i], 1e-12 * k[i]);
        }
    }
}

// Pure answers each component on its own; Mixture answers the phase, and at a pure composition
// the two agree.
TEST(PhaseProperties, PureAndMixtureCalculationTypes)
{
    const IdealMixture mixture = mixtureOf({"water", "ethanol"});
    const double t = 340, p = 101325;
    for (const char* name : {"enthalpy", "entropy", "heatCapacity", "molecularWeight"}) {
        for (const PhaseLabel phase : {PhaseLabel::Vapor, PhaseLabel::Liquid}) {
            SCOPED_TRACE(std::string(name) + " " + phaseLabelName(phase));
            const auto pure = calculate(mixture, name, phase, CalculationType::Pure, t, p, {});
            ASSERT_EQ(2u, pure.size());
            // A mole fraction of exactly 0 is an edge case for entropy: an x ln x term has to
            // count as 0 there, since 0 * log(0) is NaN and EXPECT_NEAR fails on NaN.
            const auto first =
                calculate(mixture, name, phase, CalculationType::Mixture, t, p, {1, 0});
            const auto second =
                calculate(mixture, name, phase, CalculationType::Mixture, t, p, {0, 1});
            ASSERT_EQ(1u, first.size());
            // The tolerance takes the absolute value because enthalpy and entropy can be negative,
            // depending on their reference state.
            EXPECT_NEAR(pure[0], first[0], 1e-9 * std::fabs(pure[0]));
            EXPECT_NEAR(pure[1], second[0], 1e-9 * std::fabs(pure[1]));
        }
    }
    // The liquid lies below the vapour by the heat of vaporisation.
    const auto hv =
        calculate(mixture, "enthalpy", PhaseLabel::Vapor, CalculationType::Pure, t, p, {});
    const auto hl =
        calculate(mixture, "enthalpy", PhaseLabel::Liquid, CalculationType::Pure, t, p, {});
    // Index 0 is water. A reference constant shared by both phases cancels in the difference, so
    // only the heat of vaporisation is tested, to within 1 %, or about 422 J/mol.
    EXPECT_NEAR(42160, hv[0] - hl[0], 0.01 * 42160) << "steam tables: water at 340 K";
}

TEST(PhaseProperties, RefusedRequestsNameTheCause)
{
    const IdealMixture mixture = mixtureOf({"benzene", "toluene"});
    const std::vector<double> x = {0.5, 0.5};
    const struct {
        const char* label;
        const char* property;
        PhaseLabel phase;
        CalculationType type;
        double t;
        std::vector<double> x;
        // The kinds are kept apart: InvalidInput for a wrong phase, composition or temperature,
        // Unsupported for liquid volume and density, and NotFinite when the input is accepted but
        // the arithmetic overflows, as at 1e308 K.
        Failure failure;
        // A fragment that must occur in the error text, not the whole of it.
        const char* message;
    } rows[] = {
        {"enthalpy of Overall", "enthalpy", PhaseLabel::Overall, CalculationType::Mixture, 350, x,
         Failure::InvalidInput,
         "enthalpy is calculated for the Vapor or the Liquid phase, not Overall"},
        {"liquid volume", "volume", PhaseLabel::Liquid, CalculationType::Mixture, 350, x,
         Failure::Unsupported, "volume of the Liquid phase"},
        {"liquid density", "density", PhaseLabel::Liquid, CalculationType::Pure, 350, x,
         Failure::Unsupported, "density of the Liquid phase"},
        {"composition not summing to 1",
         "entropy",
         PhaseLabel::Liquid,
         CalculationType::Mixture,
         350,
         {0.2, 0.3},
         Failure::InvalidInput,
         "Liquid composition: mole fractions sum to 0.5"},
        {"composition missing",
         "heatCapacity",
         PhaseLabel::Vapor,
         CalculationType::Mixture,
         350,
         {},
         Failure::InvalidInput,
         "Vapor composition: 0 mole fractions for 2 components"},
        {"zero temperature", "kvalues", PhaseLabel::Overall, CalculationType::Mixture, 0, x,
         Failure::InvalidInput, "temperature must be positive"},
        {"overflowing enthalpy", "enthalpy", PhaseLabel::Vapor, CalculationType::Mixture, 1e308, x,
         Failure::NotFinite,
         "enthalpy of the Vapor phase at 1e+308 K and 101325 Pa is not a finite number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The pressure is fixed at 101325 Pa, which the message of the overflow row quotes. Change
        // both together.
        expectFailure(
            [&] { calculate(mixture, row.property, row.phase, row.type, row.t, 101325, row.x); },
            row.failure, row.message);
    }
}

TEST(PhaseProperties, NamesAndPhaseLabelsIgnoreLetterCase)
{
    EXPECT_EQ(PropertyId::HeatCapacity, property("HEATcapacity").id);
    // Calls findProperty directly, because property would throw before the null could be compared.
    EXPECT_EQ(nullptr, findProperty("viscosity"));
    EXPECT_EQ(PhaseLabel::Vapor, findPhaseLabel("vapor"));
    EXPECT_EQ(PhaseLabel::Overall, findPhaseLabel("OVERALL"));
    EXPECT_FALSE(findPhaseLabel("Solid"));
}

TEST(PhaseProperties, ReliabilityFollowsTheCorrelationRanges)
{
    // One component outside its range is enough to lower the whole mixture: at 250 K benzene is
    // below its triple point although toluene is not, and at 300 K methane is supercritical
    // although n-octane is a liquid.
    const struct {
        const char* label;
        std::vector<std::string> ids;
        const char* property;  // nullptr: one the package does not calculate
        double t;
        Reliability expected;
    } rows[] = {
        {"benzene/toluene at 350 K", {"benzene", "toluene"}, "enthalpy", 350, Reliability::Valid},
        {"benzene below its triple point",
         {"benzene", "toluene"},
         "kvalues",
         250,
         Reliability::Extrapolated},
        {"supercritical methane",
         {"methane", "n-octane"},
         "fugacityCoefficient",
         300,
         Reliability::Extrapolated},
        {"above the Cp range", {"water"}, "heatCapacity", 1200, Reliability::Extrapolated},
        {"molecular weight needs no correlation",
         {"methane"},
         "molecularWeight",
         5000,
         Reliability::Valid},
        {"unknown property", {"water"}, nullptr, 300, Reliability::Unavailable},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // property must not be called with a null name, so the null is passed on as the
        // definition. That is how a property the package does not know reaches reliability.
        const PropertyDefinition* p = row.property ? &property(row.property) : nullptr;
        EXPECT_EQ(row.expected, reliability(mixtureOf(row.ids), p, row.t));
    }
}

}  // namespace
}  // namespace thermo
