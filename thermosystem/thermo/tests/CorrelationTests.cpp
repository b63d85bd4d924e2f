// The pure-component correlations against measured and tabulated values, and the behaviour of
// their continuation outside the fitted ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "IdealGas.h"
#include "ThermoTestSupport.h"
#include "VaporPressure.h"
#include "Vaporization.h"

namespace thermo {
namespace {

using testing::component;
using testing::expectFailure;

constexpr double kAtmosphere = 101325;

TEST(VaporPressure, WaterBoilsAtOneAtmosphereAt373K)
{
    // The tolerance of 0.3 % is about 304 Pa.
    EXPECT_NEAR(kAtmosphere, vaporPressure(component("water"), 373.15), 0.003 * kAtmosphere);
}

// The data's normal boiling points, reproduced within 0.1 K. Ethanol's tb_K is the outlier the
// data notes (351.80 K where other sources give 351.44 K); carbon dioxide has none.
TEST(VaporPressure, BoilingPointsMatchTheData)
{
    for (const PureComponent& c : allComponents()) {
        SCOPED_TRACE(c.id);
        // A NaN expectation would fail at any tolerance, so a component without a boiling point is
        // passed over.
        if (std::isnan(c.normalBoilingPoint)) continue;
        const double tolerance = std::string(c.id) == "ethanol" ? 0.4 : 0.1;
        EXPECT_NEAR(c.normalBoilingPoint, saturationTemperature(c, kAtmosphere), tolerance);
    }
    // Literal temperatures, so these two checks do not depend on the boiling points stored in the
    // table.
    EXPECT_NEAR(353.24, saturationTemperature(component("benzene"), kAtmosphere), 0.1);
    EXPECT_NEAR(383.79, saturationTemperature(component("toluene"), kAtmosphere), 0.1);
}

// ln P against 1/T has no step and no kink where the correlation ends, and rises with T over
// the whole range a flash may visit.
TEST(VaporPressure, ContinuationIsSmoothAndRising)
{
    // A step h in 1/T is about T^2 h in temperature: near 300 K, 0.09 K.
    const double h = 1e-6;  // in 1/T
    const auto lnP = [](const PureComponent& c, double inverseT) {
        return logVaporPressure(c, 1 / inverseT);
    };
    for (const PureComponent& c : allComponents()) {
        SCOPED_TRACE(c.id);
        for (const double end : {c.vaporPressure.tMin, c.vaporPressure.tMax}) {
            const double u = 1 / end;
            // A smaller 1/T is a higher temperature, so `below` is the hotter side. At tMax it
            // lies on the continuation and `above` on the correlation; at tMin it is the other way
            // round.
            const double below = lnP(c, u - h), at = lnP(c, u), above = lnP(c, u + h);
            // The one-sided slopes may differ by 0.1 %. A kink shows as a difference between them,
            // and a step of size s in ln P at the end would add s / h, a million times s, to one
            // of them.
            EXPECT_NEAR((at - below) / h, (above - at) / h, 1e-3 * std::fabs((at - below) / h));
        }
        // Minus infinity lets the first finite value pass the comparison.
        double previous = -INFINITY;
        // Growing by 5 % a time gives 117 temperatures from 10 K to just under 3000 K, spaced
        // evenly in ln T, so the cold end is sampled as densely as the hot one.
        for (double t = 10; t < 3000; t *= 1.05) {
            const double value = logVaporPressure(c, t);
            EXPECT_GT(value, previous) << "at " << t << " K";
            previous = value;
        }
    }
}

TEST(VaporPressure, SaturationTemperatureInvertsTheCurveInEveryRegion)
{
    for (const PureComponent& c : allComponents()) {
        const Dippr101& range = c.vaporPressure;
        // The three temperatures take the three ways through saturationTemperature: the lower
        // tangent, the root search and the upper tangent. Since ln P rises with T, the pressure
        // computed from each leads back to the same piece.
        const struct {
            const char* region;
            double t;
        } rows[] = {
            {"below the triple point", 0.6 * range.tMin},
            {"inside the range", 0.5 * (range.tMin + range.tMax)},
            {"above the critical point", 1.7 * range.tMax},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(c.id) + ", " + row.region);
            EXPECT_NEAR(row.t, saturationTemperature(c, vaporPressure(c, row.t)), 1e-8 * row.t);
        }
    }
}

TEST(VaporPressure, NoSaturationTemperatureAboveTheCurvesLimit)
{
    const PureComponent& methane = component("methane");
    const double limit = vaporPressureLimit(methane);
    // At 1e6 K, 1/T is still 1e-6 and not 0, so the pressure has to stay strictly below the limit.
    EXPECT_GT(limit, vaporPressure(methane, 1e6));
    // The limit itself must be refused, not just pressures above it, because the curve approaches
    // it without reaching it at a finite temperature.
    expectFailure([&] { saturationTemperature(methane, limit); }, Failure::NoSolution,
                  "the vapour pressure of methane never reaches");
}

// JANAF / NIST ideal-gas values: Cp at 298.15 K, H(1000 K) - H(298.15 K), S(1000 K) - S(298.15 K).
TEST(IdealGas, MatchesTabulatedThermochemistry)
{
    // Units are J/(mol K), J/mol and J/(mol K). The tabulated differences from 298.15 K can be
    // compared directly with the functions' values at 1000 K because enthalpy and entropy are zero
    // at the reference state, which the next test checks.
    const struct {
        const char* id;
        double cp298, h1000, s1000;
    } rows[] = {
        {"nitrogen", 29.124, 21463, 36.562},
        {"water", 33.590, 26000, 43.904},
        {"carbon dioxide", 37.129, 33397, 55.504},
        {"methane", 35.639, 38179, 61.298},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const PureComponent& c = component(row.id);
        EXPECT_NEAR(row.cp298, idealGasHeatCapacity(c, 298.15), 0.01 * row.cp298);
        EXPECT_NEAR(row.h1000, idealGasEnthalpy(c, 1000), 0.01 * row.h1000);
        EXPECT_NEAR(row.s1000, idealGasEntropy(c, 1000, kAtmosphere), 0.01 * row.s1000);
    }
}

TEST(IdealGas, ReferenceStateIsZero)
{
    for (const PureComponent& c : allComponents()) {
        SCOPED_TRACE(c.id);
        EXPECT_NEAR(0, idealGasEnthalpy(c, 298.15), 1e-9);
        EXPECT_NEAR(0, idealGasEntropy(c, 298.15, kAtmosphere), 1e-12);
        // At the reference temperature only the pressure term -R ln(P / P0) is left; doubling the
        // pressure gives -R ln 2, about -5.763 J/(mol K).
        EXPECT_NEAR(-8.31446261815324 * std::log(2), idealGasEntropy(c, 298.15, 2 * kAtmosphere),
                    1e-12);
    }
}

// dH/dT = Cp and dS/dT = Cp/T, inside the Cp range and on both continuations.
TEST(IdealGas, EnthalpyAndEntropyIntegrateTheHeatCapacity)
{
    for (const PureComponent& c : allComponents()) {
        for (const double t : {20.0, 120.0, 300.0, 700.0, 2500.0}) {
            SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(t) + " K");
            // Half the width of the central difference, in K. Its error falls with h^2, while
            // rounding in the difference of two nearly equal enthalpies grows as h shrinks.
            const double h = 1e-3;
            const double cp = idealGasHeatCapacity(c, t);
            EXPECT_GT(cp, 0);
            EXPECT_NEAR(cp, (idealGasEnthalpy(c, t + h) - idealGasEnthalpy(c, t - h)) / (2 * h),
                        1e-5 * cp);
            // Both entropies are taken at the same pressure, so the pressure term cancels and only
            // the Cp/T integral remains.
            EXPECT_NEAR(
                cp / t,
                (idealGasEntropy(c, t + h, kAtmosphere) - idealGasEntropy(c, t - h, kAtmosphere)) /
                    (2 * h),
                1e-5 * cp / t);
        }
    }
}

// CRC heats of vaporisation at the normal boiling point.
TEST(HeatOfVaporization, MatchesMeasuredValues)
{
    const struct {
        const char* id;
        double t, hvap;
    } rows[] = {
        {"benzene", 353.24, 30720},
        {"toluene", 383.78, 33180},
        {"water", 373.12, 40650},
        {"n-hexane", 341.88, 28850},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_NEAR(row.hvap, heatOfVaporization(component(row.id), row.t), 0.01 * row.hvap);
    }
}

TEST(HeatOfVaporization, VanishesAtTheCriticalPointAndSlopeIsItsDerivative)
{
    for (const PureComponent& c : allComponents()) {
        SCOPED_TRACE(c.id);
        const double tc = c.heatOfVaporization.tc;
        // Exact zeros can be expected: tc / tc is exactly 1, and from there on the functions
        // return 0 without evaluating the power.
        EXPECT_EQ(0, heatOfVaporization(c, tc));
        EXPECT_EQ(0, heatOfVaporization(c, 1.5 * tc));
        EXPECT_EQ(0, heatOfVaporizationSlope(c, 1.5 * tc));
        EXPECT_GT(heatOfVaporization(c, 0.99 * tc), 0);
        // The highest Tr is 0.95, so t + h stays below tc and both points of the difference lie on
        // the power law, not on the zero branch.
        for (const double tr : {0.2, 0.5, 0.8, 0.95}) {
            const double t = tr * tc, h = 1e-4;
            const double slope = heatOfVaporizationSlope(c, t);
            EXPECT_LT(slope, 0) << "Tr " << tr;
            EXPECT_NEAR((heatOfVaporization(c, t + h) - heatOfVaporization(c, t - h)) / (2 * h),
                        slope, 1e-5 * std::fabs(slope))
                << "Tr " << tr;
        }
    }
}

}  // namespace
}  // namespace thermo
