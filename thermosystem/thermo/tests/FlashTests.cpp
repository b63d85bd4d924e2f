// The flashes against the laws they must satisfy: material balance, normalised phases, Raoult's
// law, the definitions of bubble and dew points, and agreement between the flash types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "Flash.h"
#include "ThermoTestSupport.h"
#include "VaporPressure.h"

namespace thermo {
namespace {

using testing::component;
using testing::expectFailure;
using testing::mixtureOf;

// One standard atmosphere in pascals; pressures here are in Pa and temperatures in K.
constexpr double kAtmosphere = 101325;

// The two vectors run in parallel: z[i] is the overall mole fraction of ids[i]. The checks below
// index both with the same i, so they must have equal lengths.
struct Feed {
    const char* label;
    std::vector<std::string> ids;
    std::vector<double> z;
};

// Mixtures that split into two phases at the given temperature and pressure.
struct TwoPhaseCase {
    // The temperature has to lie strictly between the bubble and dew temperatures at p. The bubble
    // and dew point test asserts exactly that, so a new row outside the range fails there as well
    // as in the TP test.
    Feed feed;
    double t, p;
};
// The rows go from a nearly ideal pair to feeds with very volatile components. The last one keeps
// water in the list at z = 0: it must come out with zero in both phases and must not disturb the
// sums over the other two.
const TwoPhaseCase kTwoPhaseCases[] = {
    {{"benzene/toluene", {"benzene", "toluene"}, {0.5, 0.5}}, 368, kAtmosphere},
    {{"C3-C6 alkanes", {"propane", "n-butane", "n-pentane", "n-hexane"}, {0.1, 0.3, 0.3, 0.3}},
     350,
     5e5},
    {{"alcohols, acetone, water",
      {"methanol", "ethanol", "acetone", "water"},
      {0.2, 0.2, 0.1, 0.5}},
     355,
     kAtmosphere},
    {{"nitrogen and methane over octane", {"nitrogen", "methane", "n-octane"}, {0.2, 0.3, 0.5}},
     300,
     2e6},
    {{"with an absent component", {"benzene", "water", "toluene"}, {0.6, 0.0, 0.4}},
     366,
     kAtmosphere},
};

// The start value 0.0 makes std::accumulate add in double. With a plain 0 it would add in int and
// truncate each partial sum, so {0.5, 0.5} would give 0.
double sum(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0);
}

// Raoult's K value, Psat / P, taken directly from the vapour pressure function and not from the
// flash result, so that a split can be checked against it.
double kValue(const std::string& id, double t, double p)
{
    return vaporPressure(component(id.c_str()), t) / p;
}

// Balance, normalisation and Raoult's law for a two-phase state.
void expectConsistentSplit(const Feed& feed, const FlashResult& r)
{
    // The ASSERT lines guard the indexing in the loop: an absent phase may have an empty
    // composition. They leave only this helper, not the test that called it, so the caller goes on
    // with its next check or case.
    ASSERT_TRUE(r.liquidPresent && r.vaporPresent);
    ASSERT_EQ(feed.z.size(), r.liquid.size());
    ASSERT_EQ(feed.z.size(), r.vapor.size());
    // The bounds are inclusive because bubble and dew points, with fractions of exactly 0 and 1,
    // are checked here too. Tests that need a true split add their own strict bounds.
    EXPECT_GE(r.vaporFraction, 0);
    EXPECT_LE(r.vaporFraction, 1);
    EXPECT_NEAR(1, sum(r.liquid), 1e-9);
    EXPECT_NEAR(1, sum(r.vapor), 1e-9);
    for (std::size_t i = 0; i < feed.z.size(); ++i) {
        SCOPED_TRACE(feed.ids[i]);
        // What is fed must be found again in the two phases. For example, with a vapour fraction
        // of 0.25, x = 0.4 and y = 0.8 give 0.75 * 0.4 + 0.25 * 0.8 = 0.5, which must be z.
        EXPECT_NEAR(feed.z[i], (1 - r.vaporFraction) * r.liquid[i] + r.vaporFraction * r.vapor[i],
                    1e-12);
        const double k = kValue(feed.ids[i], r.temperature, r.pressure);
        // Written as K x = y and not as y / x = K, so a component that is absent gives 0 = 0
        // instead of a division by zero. The tolerance grows with K above 1, since an error in x
        // is multiplied by K: K = 50 allows 5e-8, while K = 0.1 still allows 1e-9.
        EXPECT_NEAR(k * r.liquid[i], r.vapor[i], 1e-9 * std::max(1.0, k));
    }
}

TEST(FlashTP, TwoPhaseSplitsCloseTheBalanceAndFollowRaoult)
{
    for (const TwoPhaseCase& c : kTwoPhaseCases) {
        SCOPED_TRACE(c.feed.label);
        const FlashResult r = flashTP(mixtureOf(c.feed.ids), c.feed.z, c.t, c.p);
        // Exact comparison: temperature and pressure are specifications here, and the result must
        // hand them back unchanged.
        EXPECT_EQ(c.t, r.temperature);
        EXPECT_EQ(c.p, r.pressure);
        // Strict bounds, so an answer that has slipped to the edge of the two-phase region does
        // not pass for a split.
        EXPECT_GT(r.vaporFraction, 0);
        EXPECT_LT(r.vaporFraction, 1);
        expectConsistentSplit(c.feed, r);
    }
}

TEST(FlashTP, SinglePhaseBelowTheBubbleAndAboveTheDewPoint)
{
    // At 1 atm this feed boils between about 365 K and 372 K, so 330 K and 400 K are well clear of
    // the two-phase region on either side.
    const Feed feed = {"benzene/toluene", {"benzene", "toluene"}, {0.5, 0.5}};
    const struct {
        const char* label;
        double t;
        bool vapor;
    } rows[] = {{"subcooled liquid", 330, false}, {"superheated vapour", 400, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const FlashResult r = flashTP(mixtureOf(feed.ids), feed.z, row.t, kAtmosphere);
        // Outside the two-phase region the fraction is exactly 0 or 1, not merely close to it, so
        // callers may compare it directly.
        EXPECT_EQ(row.vapor ? 1.0 : 0.0, r.vaporFraction);
        EXPECT_EQ(!row.vapor, r.liquidPresent);
        EXPECT_EQ(row.vapor, r.vaporPresent);
        // The phase that exists has the feed's composition, element for element. The fractions 0.5
        // and 0.5 already sum to exactly 1, so scaling the feed cannot change them.
        EXPECT_EQ(feed.z, row.vapor ? r.vapor : r.liquid);
        // The missing phase has an empty composition, not a vector of zeros; code that reads a
        // composition must look at the presence flag first.
        EXPECT_TRUE((row.vapor ? r.liquid : r.vapor).empty());
    }
}

// Raoult's law defines the bubble point by sum z Psat = P and the dew point by
// sum z / Psat = 1/P. PVF at 0 and 1 must land there, and TP there must give 0 and 1.
TEST(FlashPVF, BubbleAndDewPointsAreWhereRaoultSaysAndTPAgrees)
{
    for (const TwoPhaseCase& c : kTwoPhaseCases) {
        SCOPED_TRACE(c.feed.label);
        const IdealMixture mixture = mixtureOf(c.feed.ids);
        const FlashResult bubble = flashPVF(mixture, c.feed.z, c.p, 0);
        const FlashResult dew = flashPVF(mixture, c.feed.z, c.p, 1);
        // Both conditions are divided through by P, so each sum must reach 1. With z = {0.5, 0.5},
        // K values of 1.4 and 0.6 mark a bubble point (0.7 + 0.3), and K values of 2 and 2/3 a dew
        // point (0.25 + 0.75).
        double bubbleSum = 0, dewSum = 0;
        for (std::size_t i = 0; i < c.feed.z.size(); ++i) {
            bubbleSum += c.feed.z[i] * kValue(c.feed.ids[i], bubble.temperature, c.p);
            dewSum += c.feed.z[i] / kValue(c.feed.ids[i], dew.temperature, c.p);
        }
        EXPECT_NEAR(1, bubbleSum, 1e-9);
        EXPECT_NEAR(1, dewSum, 1e-9);
        // Vapour pressures rise with temperature, so at fixed pressure boiling starts below the
        // temperature of a two-phase case and ends above it.
        EXPECT_LT(bubble.temperature, c.t);
        EXPECT_GT(dew.temperature, c.t);
        expectConsistentSplit(c.feed, bubble);
        expectConsistentSplit(c.feed, dew);

        // Only the fraction is compared, with a tolerance. The temperature found is right up to
        // rounding, so the TP flash may land just inside or just outside the boundary, and its
        // phase flags could go either way.
        EXPECT_NEAR(0, flashTP(mixture, c.feed.z, bubble.temperature, c.p).vaporFraction, 1e-7);
        EXPECT_NEAR(1, flashTP(mixture, c.feed.z, dew.temperature, c.p).vaporFraction, 1e-7);
    }
}

TEST(FlashPVF, IntermediateVaporFractionIsTheTPFlashAtTheFoundTemperature)
{
    for (const TwoPhaseCase& c : kTwoPhaseCases) {
        SCOPED_TRACE(c.feed.label);
        const IdealMixture mixture = mixtureOf(c.feed.ids);
        // A fraction between the ends has no simple sum to test against, so the result is checked
        // by its own consistency and by a TP flash at the temperature it found.
        const FlashResult r = flashPVF(mixture, c.feed.z, c.p, 0.4);
        // The requested fraction is returned exactly; only the temperature is solved for.
        EXPECT_EQ(0.4, r.vaporFraction);
        expectConsistentSplit(c.feed, r);
        EXPECT_NEAR(0.4, flashTP(mixture, c.feed.z, r.temperature, c.p).vaporFraction, 1e-8);
    }
}

TEST(FlashTVF, BubbleAndDewPressuresAndTheTPFlashBetween)
{
    for (const TwoPhaseCase& c : kTwoPhaseCases) {
        SCOPED_TRACE(c.feed.label);
        const IdealMixture mixture = mixtureOf(c.feed.ids);
        // At fixed temperature both pressures have a closed form. For z = {0.5, 0.5} and vapour
        // pressures of 2e5 and 1e5 Pa, the bubble pressure is 1.5e5 Pa and the dew pressure 1 /
        // 7.5e-6, about 1.33e5 Pa.
        double bubblePressure = 0, inverseDewPressure = 0;
        for (std::size_t i = 0; i < c.feed.z.size(); ++i) {
            const double psat = vaporPressure(component(c.feed.ids[i].c_str()), c.t);
            bubblePressure += c.feed.z[i] * psat;
            inverseDewPressure += c.feed.z[i] / psat;
        }
        const FlashResult bubble = flashTVF(mixture, c.feed.z, c.t, 0);
        const FlashResult dew = flashTVF(mixture, c.feed.z, c.t, 1);
        EXPECT_NEAR(bubblePressure, bubble.pressure, 1e-9 * bubblePressure);
        // The tolerance is 1e-9 of the dew pressure, which is itself 1 / inverseDewPressure.
        EXPECT_NEAR(1 / inverseDewPressure, dew.pressure, 1e-9 / inverseDewPressure);
        expectConsistentSplit(c.feed, bubble);
        expectConsistentSplit(c.feed, dew);

        // Between the two limits the pressure is checked by a round trip: a TP flash at the
        // pressure found must return the fraction asked for.
        const FlashResult between = flashTVF(mixture, c.feed.z, c.t, 0.7);
        expectConsistentSplit(c.feed, between);
        EXPECT_NEAR(0.7, flashTP(mixture, c.feed.z, c.t, between.pressure).vaporFraction, 1e-8);
    }
}

// Given the enthalpy (entropy) of a TP flash, PH (PS) finds that flash's temperature, in each
// phase region.
TEST(FlashPH, RecoversTheTemperatureOfTheTPFlashWhoseEnthalpyItIsGiven)
{
    // Each row pairs a flash with the function that computes the quantity it takes as its last
    // argument. Keep the pairs matched: both functions return a plain double, so the compiler
    // would not notice an entropy passed to the PH flash.
    const struct {
        const char* flash;
        FlashResult (*run)(const IdealMixture&, const std::vector<double>&, double, double);
        double (*overall)(const IdealMixture&, const FlashResult&);
    } flashes[] = {{"PH", &flashPH, &overallEnthalpy}, {"PS", &flashPS, &overallEntropy}};
    for (const auto& flash : flashes)
        for (const TwoPhaseCase& c : kTwoPhaseCases) {
            const IdealMixture mixture = mixtureOf(c.feed.ids);
            // The phase boundaries are computed for each mixture, so that the rows below hit all
            // the regions and both boundaries whatever the feed.
            const double bubble = flashPVF(mixture, c.feed.z, c.p, 0).temperature;
            const double dew = flashPVF(mixture, c.feed.z, c.p, 1).temperature;
            const struct {
                const char* region;
                double t;
            } rows[] = {
                {"liquid", bubble - 20}, {"at the bubble point", bubble},
                {"two-phase", c.t},      {"at the dew point", dew},
                {"vapour", dew + 30},
            };
            for (const auto& row : rows) {
                SCOPED_TRACE(std::string(flash.flash) + ": " + c.feed.label + ", " + row.region);
                // The round trip: the TP flash fixes a state, its overall enthalpy or entropy is
                // handed to the flash under test, and that flash must come back to the same
                // temperature and vapour fraction.
                const FlashResult tp = flashTP(mixture, c.feed.z, row.t, c.p);
                const FlashResult found =
                    flash.run(mixture, c.feed.z, c.p, flash.overall(mixture, tp));
                EXPECT_NEAR(row.t, found.temperature, 1e-6);
                // Also a tolerance on the boundaries: there rounding may leave a sliver of the
                // other phase, so the fraction need not be exactly 0 or 1.
                EXPECT_NEAR(tp.vaporFraction, found.vaporFraction, 1e-6);
                EXPECT_EQ(c.p, found.pressure);
            }
        }
}

// A single substance boils at one temperature; enthalpies between its saturated liquid and
// vapour give that temperature and the lever-rule vapour fraction.
TEST(FlashPH, SingleSubstanceInsideItsBoilingJump)
{
    const IdealMixture water = mixtureOf({"water"});
    // At this temperature and pressure any vapour fraction is possible, so a TP flash could not
    // tell the states apart; the enthalpy can.
    const double tb = saturationTemperature(component("water"), kAtmosphere);
    const double hLiquid = water.enthalpy(Phase::Liquid, tb, {1});
    const double hVapor = water.enthalpy(Phase::Vapor, tb, {1});
    // The lever rule: h = (1 - V) hLiquid + V hVapor. The weights 0.75 and 0.25 therefore stand
    // for V = 0.25.
    const FlashResult r = flashPH(water, {1}, kAtmosphere, 0.75 * hLiquid + 0.25 * hVapor);
    EXPECT_NEAR(tb, r.temperature, 1e-9);
    EXPECT_NEAR(0.25, r.vaporFraction, 1e-12);
    EXPECT_TRUE(r.liquidPresent && r.vaporPresent);

    // The same substance listed twice is still one substance.
    const IdealMixture twice = mixtureOf({"water", "WATER"});
    EXPECT_NEAR(
        0.25, flashPH(twice, {0.5, 0.5}, kAtmosphere, 0.75 * hLiquid + 0.25 * hVapor).vaporFraction,
        1e-12);
    // Outside the jump the enthalpy is continuous: an ordinary single-phase answer.
    const FlashResult steam = flashPH(water, {1}, kAtmosphere, hVapor + 1000);
    // The 1000 J/mol above saturated vapour can only go into heating the steam, so the temperature
    // must rise and no liquid remains.
    EXPECT_GT(steam.temperature, tb);
    EXPECT_EQ(1, steam.vaporFraction);
}

// Entropies between the saturated liquid and vapour of a single substance: its boiling point and
// the lever-rule vapour fraction, as for enthalpy.
TEST(FlashPS, SingleSubstanceInsideItsBoilingJump)
{
    const IdealMixture water = mixtureOf({"water"});
    const double tb = saturationTemperature(component("water"), kAtmosphere);
    // Entropy takes the pressure, unlike enthalpy, because an ideal gas's entropy depends on it.
    const double sLiquid = water.entropy(Phase::Liquid, tb, kAtmosphere, {1});
    const double sVapor = water.entropy(Phase::Vapor, tb, kAtmosphere, {1});
    // If the two were equal or reversed, the blend below would not mark a state inside the jump,
    // and the later checks would mean nothing.
    ASSERT_GT(sVapor, sLiquid);
    // Weights of 0.4 and 0.6 put the state at a vapour fraction of 0.6.
    const FlashResult r = flashPS(water, {1}, kAtmosphere, 0.4 * sLiquid + 0.6 * sVapor);
    EXPECT_NEAR(tb, r.temperature, 1e-9);
    EXPECT_NEAR(0.6, r.vaporFraction, 1e-12);
    EXPECT_TRUE(r.liquidPresent && r.vaporPresent);
}

// Equimolar benzene/toluene at 1 atm, a classic nearly ideal system: it starts to boil near
// 92 °C and is fully vaporised near 99 °C.
TEST(FlashPVF, EquimolarBenzeneTolueneBoilingRange)
{
    const IdealMixture mixture = mixtureOf({"benzene", "toluene"});
    // Expected temperatures given as numbers. The Raoult checks use the same vapour pressure
    // function on both sides, so an error in it would cancel there but shows up here. Half a
    // kelvin allows for the rounded values.
    EXPECT_NEAR(365.3, flashPVF(mixture, {0.5, 0.5}, kAtmosphere, 0).temperature, 0.5);
    EXPECT_NEAR(371.9, flashPVF(mixture, {0.5, 0.5}, kAtmosphere, 1).temperature, 0.5);
}

// Each row holds a call that must fail, the kind of failure and the text expected in its message.
// InvalidInput is for requests that make no sense in themselves, NoSolution for well-formed ones
// that no state satisfies.
TEST(Flash, RefusedRequestsNameTheCause)
{
    const IdealMixture binary = mixtureOf({"benzene", "toluene"});
    const std::vector<double> z = {0.5, 0.5};
    // Comparisons with NaN are false, so a check written as "t <= 0 is refused" would let it
    // through. The NaN rows hold the checks to the opposite form.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* label;
        std::function<void()> call;
        Failure failure;
        const char* message;
    } rows[] = {
        {"zero temperature", [&] { flashTP(binary, z, 0, kAtmosphere); }, Failure::InvalidInput,
         "temperature must be positive, not 0 K"},
        {"negative temperature", [&] { flashTP(binary, z, -5, kAtmosphere); },
         Failure::InvalidInput, "temperature must be positive, not -5 K"},
        {"NaN temperature", [&] { flashTVF(binary, z, nan, 0.5); }, Failure::InvalidInput,
         "temperature must be positive"},
        {"zero pressure", [&] { flashPVF(binary, z, 0, 0.5); }, Failure::InvalidInput,
         "pressure must be positive, not 0 Pa"},
        {"infinite pressure", [&] { flashPH(binary, z, INFINITY, 0); }, Failure::InvalidInput,
         "pressure must be positive"},
        {"fractions sum to 0.9",
         [&] {
             // An inline feed, since z itself is valid: 0.5 + 0.4 = 0.9.
             flashTP(binary, {0.5, 0.4}, 360, kAtmosphere);
         },
         Failure::InvalidInput, "overall composition: mole fractions sum to 0.9, not 1"},
        {"fractions off by 2e-6",
         [&] {
             // With the test of the nearly normalised feed this brackets the tolerance: 2e-6 off
             // is refused, 5e-7 off is accepted. The message must also print enough digits to show
             // the difference from 1.
             flashTP(binary, {0.5, 0.500002}, 360, kAtmosphere);
         },
         Failure::InvalidInput, "sum to 1.000002, not 1"},
        {"negative fraction",
         [&] {
             // These fractions do sum to 1, so the check of the sum cannot catch them; the sign
             // has to be checked for each fraction.
             flashTP(binary, {1.1, -0.1}, 360, kAtmosphere);
         },
         Failure::InvalidInput, "mole fraction -0.1 is not allowed"},
        {"one fraction for two components", [&] { flashTP(binary, {1}, 360, kAtmosphere); },
         Failure::InvalidInput, "1 mole fractions for 2 components"},
        {"no components", [&] { flashTP(mixtureOf({}), {}, 360, kAtmosphere); },
         Failure::InvalidInput, "there are no components"},
        {"vapour fraction above 1", [&] { flashPVF(binary, z, kAtmosphere, 1.5); },
         Failure::InvalidInput, "vapour fraction must lie between 0 and 1, not 1.5"},
        {"NaN vapour fraction", [&] { flashTVF(binary, z, 360, nan); }, Failure::InvalidInput,
         "vapour fraction must lie between 0 and 1"},
        {"NaN enthalpy", [&] { flashPH(binary, z, kAtmosphere, nan); }, Failure::InvalidInput,
         "enthalpy must be a number"},
        {"pressure no vapour pressure reaches", [&] { flashPVF(binary, z, 1e12, 0.5); },
         Failure::NoSolution, "the vapour pressure of benzene never reaches 1e+12 Pa"},
        {"enthalpy above any temperature", [&] { flashPH(binary, z, kAtmosphere, 1e12); },
         Failure::NoSolution, "the enthalpy 1e+12 J/mol lies above that of the feed at 100000 K"},
        {"enthalpy below any temperature", [&] { flashPH(binary, z, kAtmosphere, -1e12); },
         Failure::NoSolution, "the enthalpy -1e+12 J/mol lies below that of the feed at 1 K"},
        {"infinite entropy", [&] { flashPS(binary, z, kAtmosphere, INFINITY); },
         Failure::InvalidInput, "entropy must be a number"},
        {"entropy above any temperature", [&] { flashPS(binary, z, kAtmosphere, 1e9); },
         Failure::NoSolution,
         "the entropy 1e+09 J/(mol K) lies above that of the feed at 100000 K"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The lambdas capture the locals above by reference, which is sound because they are run
        // here, before the test returns.
        expectFailure(row.call, row.failure, row.message);
    }
}

// Within the tolerance the feed is accepted and used as normalised.
TEST(Flash, NearlyNormalisedFeedIsScaledToOne)
{
    const IdealMixture binary = mixtureOf({"benzene", "toluene"});
    // The feed sums to 1.0000005. Carried into the phases unscaled, an excess of 5e-7 would be far
    // outside the 1e-12 allowed below.
    const FlashResult r = flashTP(binary, {0.5, 0.5000005}, 368, kAtmosphere);
    EXPECT_NEAR(1, sum(r.liquid), 1e-12);
    EXPECT_NEAR(1, sum(r.vapor), 1e-12);
}

}  // namespace
}  // namespace thermo
