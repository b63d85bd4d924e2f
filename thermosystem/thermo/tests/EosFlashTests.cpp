// The flashes on the cubic equations of state against the laws a result must satisfy: equal
// fugacities, material balance, stable products, a Gibbs energy below the feed's, no trivial
// two-phase result, agreement between flash types and continuity of h across phase boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EosFlash.h"
#include "Stability.h"
#include "ThermoTestSupport.h"

namespace thermo {
namespace {

using testing::expectFailure;

struct FlashCase {
    const char* label;
    CubicFamily family;
    std::vector<std::string> ids;
    std::vector<double> z;
    double t, p;
};

// Each splits into two phases (non-zero bundled kij in the mixtures with CO2, N2, H2S).
const FlashCase kTwoPhaseCases[] = {
    {"methane/n-decane PR",
     CubicFamily::PengRobinson1976,
     {"methane", "n-decane"},
     {0.6, 0.4},
     400,
     1e7},
    {"natural gas with CO2 and N2 PR",
     CubicFamily::PengRobinson1976,
     {"nitrogen", "carbon dioxide", "methane", "ethane", "propane", "n-butane", "n-hexane",
      "n-decane"},
     {0.02, 0.05, 0.6, 0.1, 0.08, 0.05, 0.05, 0.05},
     280,
     5e6},
    {"CO2/H2S/propane SRK",
     CubicFamily::SoaveRedlichKwong,
     {"carbon dioxide", "hydrogen sulfide", "propane"},
     {0.4, 0.3, 0.3},
     260,
     1e6},
    {"water/methane heavy liquid PR78",
     CubicFamily::PengRobinson1978,
     {"methane", "water"},
     {0.5, 0.5},
     350,
     5e6},
    {"absent component",
     CubicFamily::PengRobinson1976,
     {"ethane", "water", "n-heptane"},
     {0.5, 0.0, 0.5},
     350,
     2e6},
};

EosMixture mixtureOf(const FlashCase& c)
{
    return EosMixture(bundledDatabank(), c.family, c.ids);
}

class EosTwoPhaseFlash : public ::testing::TestWithParam<FlashCase> {};

TEST_P(EosTwoPhaseFlash, SatisfiesEquilibriumBalanceAndStability)
{
    const FlashCase& c = GetParam();
    const EosMixture m = mixtureOf(c);
    const FlashResult r = flashTP(m, c.z, c.t, c.p);
    ASSERT_TRUE(r.liquidPresent && r.vaporPresent);
    ASSERT_GT(r.vaporFraction, 0);
    ASSERT_LT(r.vaporFraction, 1);
    const auto liquid = m.phase(c.t, c.p, r.liquid, RootChoice::LowestGibbs);
    const auto vapor = m.phase(c.t, c.p, r.vapor, RootChoice::LowestGibbs);
    EXPECT_GT(vapor.volume, liquid.volume);
    double gibbsSplit = 0;
    for (std::size_t i = 0; i < c.z.size(); ++i) {
        EXPECT_NEAR(c.z[i], r.vaporFraction * r.vapor[i] + (1 - r.vaporFraction) * r.liquid[i],
                    1e-12);
        if (c.z[i] == 0) continue;
        EXPECT_NEAR(std::log(r.liquid[i]) + liquid.residual.lnPhi[i],
                    std::log(r.vapor[i]) + vapor.residual.lnPhi[i], 1e-8)
            << "component " << c.ids[i];
    }
    gibbsSplit = r.vaporFraction * vapor.gibbs + (1 - r.vaporFraction) * liquid.gibbs;
    EXPECT_LT(gibbsSplit, m.phase(c.t, c.p, c.z, RootChoice::LowestGibbs).gibbs);
    EXPECT_TRUE(testStability(m, r.liquid, c.t, c.p).stable);
    EXPECT_TRUE(testStability(m, r.vapor, c.t, c.p).stable);
}

TEST_P(EosTwoPhaseFlash, PressureEnthalpyAndEntropyFlashesReturnTheTemperature)
{
    const FlashCase& c = GetParam();
    const EosMixture m = mixtureOf(c);
    const FlashResult tp = flashTP(m, c.z, c.t, c.p);
    const FlashResult ph = flashPH(m, c.z, c.p, overallEnthalpy(m, tp));
    EXPECT_NEAR(c.t, ph.temperature, 1e-6);
    EXPECT_NEAR(tp.vaporFraction, ph.vaporFraction, 1e-7);
    const FlashResult ps = flashPS(m, c.z, c.p, overallEntropy(m, tp));
    EXPECT_NEAR(c.t, ps.temperature, 1e-6);
}

TEST_P(EosTwoPhaseFlash, VapourFractionFlashesAgreeWithTheTPFlash)
{
    const FlashCase& c = GetParam();
    const EosMixture m = mixtureOf(c);
    const FlashResult tp = flashTP(m, c.z, c.t, c.p);
    const FlashResult pvf = flashPVF(m, c.z, c.p, tp.vaporFraction);
    EXPECT_NEAR(c.t, pvf.temperature, 1e-6);
    const FlashResult tvf = flashTVF(m, c.z, c.t, tp.vaporFraction);
    EXPECT_NEAR(c.p, tvf.pressure, 1e-6 * c.p);
}

INSTANTIATE_TEST_SUITE_P(Cubic, EosTwoPhaseFlash, ::testing::ValuesIn(kTwoPhaseCases),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A little water in a gas condenses as a nearly pure liquid; the trial phase rich in water
// finds it where Wilson's K alone might not.
TEST(EosStability, FindsANearlyPureWaterPhase)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, {"methane", "water"});
    const std::vector<double> z = {0.98, 0.02};
    const StabilityResult stability = testStability(m, z, 300, 5e6);
    ASSERT_FALSE(stability.stable);
    EXPECT_LT(stability.tangentPlaneDistance, 0);
    const FlashResult r = flashTP(m, z, 300, 5e6);
    ASSERT_TRUE(r.liquidPresent && r.vaporPresent);
    EXPECT_GT(r.liquid[1], 0.99);
    EXPECT_GT(r.vaporFraction, 0.98);
    // The same gas at 400 K holds its water: one vapour phase.
    const FlashResult hot = flashTP(m, z, 400, 5e6);
    EXPECT_TRUE(hot.vaporPresent && !hot.liquidPresent);
}

// Across the bubble and dew points the overall enthalpy moves by cp dT only: no jump.
TEST(EosFlashContinuity, EnthalpyIsContinuousThroughBubbleAndDewPoints)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976,
                       {"propane", "n-butane", "n-pentane"});
    const std::vector<double> z = {0.3, 0.4, 0.3};
    const double p = 1e6;
    for (double boundary : {bubblePointTemperature(m, z, p), dewPointTemperature(m, z, p)}) {
        SCOPED_TRACE(boundary);
        const double dt = 1e-6;
        const FlashResult below = flashTP(m, z, boundary - dt, p);
        const FlashResult above = flashTP(m, z, boundary + dt, p);
        EXPECT_NE(below.vaporFraction, above.vaporFraction);
        EXPECT_NEAR(overallEnthalpy(m, below), overallEnthalpy(m, above), 1e-2);
    }
    EXPECT_LT(bubblePointTemperature(m, z, p), dewPointTemperature(m, z, p));
}

// A pure fluid boils at one temperature: PH inside the jump returns the saturation point with
// the vapour fraction from the enthalpy balance, and the jump equals h_V - h_L there.
TEST(EosFlashPure, EnthalpyInsideTheJumpGivesTheBoilingPoint)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, {"propane"});
    const double p = 1e6;
    const double tSat = bubblePointTemperature(m, {1}, p);
    EXPECT_NEAR(tSat, dewPointTemperature(m, {1}, p), 1e-9);
    const double hL = m.phase(tSat, p, {1}, RootChoice::Liquid).enthalpy;
    const double hV = m.phase(tSat, p, {1}, RootChoice::Vapor).enthalpy;
    EXPECT_NEAR(m.phase(tSat, p, {1}, RootChoice::Liquid).residual.lnPhi[0],
                m.phase(tSat, p, {1}, RootChoice::Vapor).residual.lnPhi[0], 1e-10);
    const FlashResult r = flashPH(m, {1}, p, 0.25 * hV + 0.75 * hL);
    EXPECT_NEAR(tSat, r.temperature, 1e-9);
    EXPECT_NEAR(0.25, r.vaporFraction, 1e-9);
    EXPECT_NEAR(tSat, bubblePointTemperature(m, {1}, bubblePointPressure(m, {1}, tSat)), 1e-6);
}

// Around a mixture's critical point the result is either one phase or a real split; the
// stability test decides, and a split is never the trivial x = y.
TEST(EosFlashNearCritical, NeverReportsATrivialSplit)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, {"methane", "propane"});
    const std::vector<double> z = {0.7, 0.3};
    for (double p = 8.0e6; p <= 1.05e7; p += 1e5)
        for (double t : {230.0, 240.0, 250.0}) {
            SCOPED_TRACE(std::to_string(t) + " K, " + std::to_string(p) + " Pa");
            FlashResult r;
            try {
                r = flashTP(m, z, t, p);
            } catch (const ThermoError& error) {
                ADD_FAILURE() << error.what();
                continue;
            }
            if (!(r.liquidPresent && r.vaporPresent)) {
                EXPECT_TRUE(testStability(m, z, t, p).stable);
                continue;
            }
            double largest = 0;
            for (std::size_t i = 0; i < z.size(); ++i)
                largest = std::fmax(largest, std::fabs(std::log(r.vapor[i] / r.liquid[i])));
            EXPECT_GT(largest, 1e-4);
        }
}

// Up to the critical point a pure fluid has a saturation pressure below Pc with two distinct
// phases; above Tc the saturation Newton says it found none.
TEST(EosFlashPure, SaturationApproachesTheCriticalPoint)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, {"carbon dioxide"});
    const EosComponent& c = m.component(0);
    double last = 0;
    for (double reduced : {0.9, 0.99, 0.999, 0.9999}) {
        SCOPED_TRACE(reduced);
        const double t = reduced * c.criticalTemperature;
        const FlashResult r = flashTVF(m, {1}, t, 0.5);
        EXPECT_GT(r.pressure, last);
        EXPECT_LT(r.pressure, c.criticalPressure);
        const auto liquid = m.phase(t, r.pressure, {1}, RootChoice::Liquid);
        const auto vapor = m.phase(t, r.pressure, {1}, RootChoice::Vapor);
        EXPECT_GT(vapor.volume, liquid.volume * (1 + 1e-3));
        EXPECT_NEAR(liquid.residual.lnPhi[0], vapor.residual.lnPhi[0], 1e-10);
        last = r.pressure;
    }
    EXPECT_GT(last, 0.999 * c.criticalPressure);
    expectFailure([&] { flashTVF(m, {1}, 1.001 * c.criticalTemperature, 0); }, Failure::NoSolution,
                  "saturation point");
}

// Bubble and dew points of methane/ethane up to its critical region (about 260-269 K and
// 6.5-6.8 MPa with PR): each is a true boundary of the two-phase region that the TP flash finds,
// not a spurious solution of the saturation equations nor the trivial one.
TEST(EosFlashNearCritical, BubbleAndDewPointsBoundTheTwoPhaseRegion)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, {"methane", "ethane"});
    const std::vector<double> z = {0.5, 0.5};
    const auto phasesAt = [&](double t, double p) {
        const FlashResult r = flashTP(m, z, t, p);
        return int(r.liquidPresent) + int(r.vaporPresent);
    };
    for (double t : {250.0, 260.0, 265.0}) {
        SCOPED_TRACE(t);
        const double bubble = bubblePointPressure(m, z, t);
        EXPECT_EQ(2, phasesAt(t, bubble * (1 - 1e-3)));
        EXPECT_EQ(1, phasesAt(t, bubble * (1 + 1e-3)));
    }
    for (double p : {5.5e6, 6.0e6, 6.5e6}) {
        SCOPED_TRACE(p);
        const double dew = dewPointTemperature(m, z, p);
        EXPECT_EQ(2, phasesAt(dew - 0.05, p));
        EXPECT_EQ(1, phasesAt(dew + 0.05, p));
    }
    // Above the cricondentherm there is no dew point.
    expectFailure([&] { dewPointPressure(m, z, 275); }, Failure::NoSolution, "saturation point");
}

TEST(EosFlashErrors, NameTheStageAndTheState)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, {"methane", "ethane"});
    // Above the cricondentherm and the cricondenbar: no dew or bubble point exists.
    expectFailure(
        [&] {
            flashTVF(m, {0.5, 0.5}, 400, 1);
        },
        Failure::NoSolution, "saturation point");
    expectFailure([&] { flashPVF(m, {0.5, 0.5}, 5e7, 0); }, Failure::NoSolution, "P 50000000 Pa");
    expectFailure([&] { flashTP(m, {0.5, 0.6}, 300, 1e5); }, Failure::InvalidInput, "sum");
    expectFailure([&] { flashTP(m, {0.5, 0.5}, -1, 1e5); }, Failure::InvalidInput, "temperature");
}

}  // namespace
}  // namespace thermo
