// The traced phase envelope against the independent bubble and dew point solver, the critical
// point of a nearly pure fluid, the extremes, and the errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EosFlash.h"
#include "PhaseEnvelope.h"
#include "Saturation.h"
#include "ThermoTestSupport.h"

namespace thermo {
namespace {

using testing::expectFailure;

struct EnvelopeCase {
    const char* label;
    CubicFamily family;
    std::vector<std::string> ids;
    std::vector<double> z;
};

const EnvelopeCase kMixtures[] = {
    {"methane_ethane_PR", CubicFamily::PengRobinson1976, {"methane", "ethane"}, {0.5, 0.5}},
    {"methane_n_butane_SRK", CubicFamily::SoaveRedlichKwong, {"methane", "n-butane"}, {0.7, 0.3}},
    {"natural_gas_PR",
     CubicFamily::PengRobinson1976,
     {"nitrogen", "carbon dioxide", "methane", "ethane", "propane", "isobutane", "n-butane",
      "n-pentane", "n-hexane"},
     {0.02, 0.01, 0.85, 0.06, 0.03, 0.01, 0.01, 0.005, 0.005}},
    {"propane_n_pentane_PR78", CubicFamily::PengRobinson1978, {"propane", "n-pentane"}, {0.5, 0.5}},
};

class EnvelopeOf : public ::testing::TestWithParam<EnvelopeCase> {
protected:
    const EosMixture m{bundledDatabank(), GetParam().family, GetParam().ids};
    const PhaseEnvelope envelope = tracePhaseEnvelope(m, GetParam().z);
};

// About twenty points, each solved again by the saturation solver at the variable that changes
// less there (the other one's equation is well conditioned), from 0.1 % off in the other with
// the point's K. Within 2 % of the critical point such a start may lead Newton to the trivial
// solution, so those points are left out.
TEST_P(EnvelopeOf, AgreesWithTheBubbleAndDewPointSolver)
{
    const std::vector<double>& z = GetParam().z;
    const std::vector<EnvelopePoint>& points = envelope.points;
    ASSERT_GT(points.size(), 20u);
    int compared = 0;
    for (std::size_t i = 1; i + 1 < points.size(); i += points.size() / 20) {
        const EnvelopePoint& p = points[i];
        if (std::fabs(std::log(p.temperature / envelope.critical.temperature)) < 0.02 &&
            std::fabs(std::log(p.pressure / envelope.critical.pressure)) < 0.02)
            continue;
        SCOPED_TRACE("point " + std::to_string(i) + " at " + std::to_string(p.temperature) +
                     " K, " + std::to_string(p.pressure) + " Pa");
        const bool bubble = p.vaporFraction == 0;
        // K = y / x; the feed is x on the bubble branch and y on the dew branch.
        std::vector<double> logK(z.size());
        for (std::size_t j = 0; j < z.size(); ++j)
            logK[j] = (bubble ? 1 : -1) * std::log(p.incipient[j] / z[j]);
        const bool byT = std::fabs(p.slope) > 1;
        const double known = byT ? p.pressure : p.temperature;
        const double wanted = byT ? p.temperature : p.pressure;
        const SaturationResult s =
            saturationPoint(m, z, p.vaporFraction,
                            byT ? SaturationUnknown::Temperature : SaturationUnknown::Pressure,
                            known, SaturationStart{1.001 * wanted, logK});
        EXPECT_NEAR(wanted, byT ? s.temperature : s.pressure, 1e-8 * wanted);
        const std::vector<double>& incipient = bubble ? s.vapor : s.liquid;
        for (std::size_t j = 0; j < z.size(); ++j) EXPECT_NEAR(p.incipient[j], incipient[j], 1e-8);
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

// From the bubble point at 1 bar through the critical point to the dew point at 1 bar, with
// the incipient phase's composition; the extremes lie on the envelope, bound every point, and
// the two-phase region ends there.
TEST_P(EnvelopeOf, RunsFromBubbleToDewThroughTheCriticalPoint)
{
    const std::vector<double>& z = GetParam().z;
    const std::vector<EnvelopePoint>& points = envelope.points;
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(0, points.front().vaporFraction);
    EXPECT_EQ(1, points.back().vaporFraction);
    EXPECT_NEAR(1e5, points.front().pressure, 1e-6);
    EXPECT_NEAR(1e5, points.back().pressure, 1e-6);
    EXPECT_NEAR(bubblePointTemperature(m, z, 1e5), points.front().temperature, 1e-6);
    EXPECT_NEAR(dewPointTemperature(m, z, 1e5), points.back().temperature, 1e-6);
    // One switch from bubble to dew.
    const auto firstDew = std::find_if(points.begin(), points.end(),
                                       [](const EnvelopePoint& p) { return p.vaporFraction == 1; });
    EXPECT_TRUE(std::all_of(firstDew, points.end(),
                            [](const EnvelopePoint& p) { return p.vaporFraction == 1; }));
    const EnvelopeState& c = envelope.critical;
    EXPECT_GT(c.temperature, std::prev(firstDew)->temperature - 5);
    EXPECT_LT(c.temperature, firstDew->temperature + 5);

    const EnvelopeState& bar = envelope.cricondenbar;
    const EnvelopeState& therm = envelope.cricondentherm;
    for (const EnvelopePoint& p : points) {
        EXPECT_LE(p.pressure, bar.pressure * (1 + 1e-12));
        EXPECT_LE(p.temperature, therm.temperature * (1 + 1e-12));
        double sum = 0;
        for (double w : p.incipient) sum += w;
        EXPECT_NEAR(1, sum, 1e-12);
    }
    EXPECT_LE(c.pressure, bar.pressure);
    EXPECT_LE(c.temperature, therm.temperature);
    const auto phases = [&](double t, double p) {
        const FlashResult r = flashTP(m, z, t, p);
        return int(r.liquidPresent) + int(r.vaporPresent);
    };
    EXPECT_EQ(2, phases(therm.temperature * (1 - 1e-4), therm.pressure));
    EXPECT_EQ(1, phases(therm.temperature * (1 + 1e-4), therm.pressure));
    EXPECT_EQ(2, phases(bar.temperature, bar.pressure * (1 - 1e-4)));
    EXPECT_EQ(1, phases(bar.temperature, bar.pressure * (1 + 1e-4)));
}

INSTANTIATE_TEST_SUITE_P(Cubic, EnvelopeOf, ::testing::ValuesIn(kMixtures),
                         [](const auto& info) { return std::string(info.param.label); });

// With a trace of a second component the critical point is the major component's own (a pure
// cubic fluid's critical point is its Tc and Pc exactly), shifted by about the trace.
struct NearlyPureCase {
    const char* label;
    std::vector<std::string> ids;  // the major component first
};

const NearlyPureCase kNearlyPure[] = {
    {"methane_with_ethane", {"methane", "ethane"}},
    {"n_butane_with_propane", {"n-butane", "propane"}},
    {"CO2_with_nitrogen", {"carbon dioxide", "nitrogen"}},
};

class NearlyPureEnvelope : public ::testing::TestWithParam<NearlyPureCase> {};

TEST_P(NearlyPureEnvelope, HasTheMajorComponentsCriticalPoint)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, GetParam().ids);
    const EosComponent& major = m.component(0);
    const PhaseEnvelope e = tracePhaseEnvelope(m, {0.9995, 0.0005});
    EXPECT_NEAR(major.criticalTemperature, e.critical.temperature,
                1e-3 * major.criticalTemperature);
    EXPECT_NEAR(major.criticalPressure, e.critical.pressure, 2e-3 * major.criticalPressure);
}

INSTANTIATE_TEST_SUITE_P(Cubic, NearlyPureEnvelope, ::testing::ValuesIn(kNearlyPure),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PhaseEnvelopeErrors, NameTheProblem)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, {"methane", "ethane"});
    expectFailure([&] { tracePhaseEnvelope(m, {1, 0}); }, Failure::InvalidInput, "one substance");
    expectFailure(
        [&] {
            tracePhaseEnvelope(m, {0.5, 0.6});
        },
        Failure::InvalidInput, "overall composition");
    expectFailure(
        [&] {
            tracePhaseEnvelope(m, {0.5, 0.5}, -1);
        },
        Failure::InvalidInput, "start pressure");
    // Above both critical pressures there is no bubble point to start from.
    expectFailure(
        [&] {
            tracePhaseEnvelope(m, {0.5, 0.5}, 2e7);
        },
        Failure::NoSolution, "phase envelope start");
}

}  // namespace
}  // namespace thermo
