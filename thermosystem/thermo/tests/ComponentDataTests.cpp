// The table generated from the CSV files: every component, its identity and constants in the
// right fields, found by id in any letter case.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "PureComponent.h"

namespace thermo {
namespace {

// Order is checked as well as membership: each id must stand at the same position in the table as
// in this list.
TEST(ComponentData, HoldsTheSixteenComponentsOfTheData)
{
    const char* const ids[] = {
        "methane",        "ethane",   "propane", "n-butane", "n-pentane", "n-hexane",
        "n-heptane",      "n-octane", "benzene", "toluene",  "water",     "nitrogen",
        "carbon dioxide", "methanol", "ethanol", "acetone",
    };
    // An ASSERT, not an EXPECT: with more components than ids the loop below would read past the
    // end of the array.
    ASSERT_EQ(std::size(ids), allComponents().count);
    std::size_t i = 0;
    for (const PureComponent& c : allComponents()) EXPECT_STREQ(ids[i++], c.id);
}

// Rows copied from the CSV files by hand: a column read into the wrong field shows here.
TEST(ComponentData, FieldsCarryTheirColumns)
{
    // The heat of vaporisation has its own critical temperature beside the component's. Water
    // (647.096 against 647.14) and acetone (508.2 against 508.1) would show the two being swapped;
    // benzene and nitrogen carry the same number in both and could not.
    const struct {
        const char* id;
        const char* cas;
        const char* formula;
        double mw, tb, tc, pc, omega;
        double cpA0, cpA4, cpTmin;
        double psatC2, psatC5, psatTmin;
        double hvapTc, hvapC1, hvapC4;
    } rows[] = {
        {"benzene", "71-43-2", "C6H6", 78.114, 353.24, 562.05, 4895000, 0.21, 3.551, 8.234e-11, 50,
         -6486.2, 2, 278.68, 562.05, 45346, 0},
        {"water", "7732-18-5", "H2O", 18.015, 373.15, 647.14, 22064000, 0.344, 4.395, 6.32e-12, 50,
         -7258.2, 2, 273.16, 647.096, 52053, 0.25795},
        {"nitrogen", "7727-37-9", "N2", 28.014, 77.35, 126.2, 3398000, 0.037, 3.539, -9.9e-13, 50,
         -1084.1, 1, 63.15, 126.2, 7490.5, 0.27343},
        {"acetone", "67-64-1", "C3H6O", 58.08, 329.22, 508.1, 4700000, 0.307, 5.126, 2.728e-11, 200,
         -5599.6, 2, 178.45, 508.2, 42150, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const PureComponent* c = findComponent(row.id);
        // A failed lookup ends the whole test, later rows included, because the lines below
        // dereference c.
        ASSERT_NE(nullptr, c);
        EXPECT_STREQ(row.cas, c->cas);
        EXPECT_STREQ(row.formula, c->formula);
        // The comparisons are exact, with no tolerance: the literal in the row and the table's
        // constant must be the same double.
        EXPECT_EQ(row.mw, c->molecularWeight);
        EXPECT_EQ(row.tb, c->normalBoilingPoint);
        EXPECT_EQ(row.tc, c->criticalTemperature);
        EXPECT_EQ(row.pc, c->criticalPressure);
        EXPECT_EQ(row.omega, c->acentricFactor);
        // The first and last coefficients checked here would both be wrong if the columns were
        // shifted by one.
        EXPECT_EQ(row.cpA0, c->heatCapacity.a[0]);
        EXPECT_EQ(row.cpA4, c->heatCapacity.a[4]);
        EXPECT_EQ(row.cpTmin, c->heatCapacity.tMin);
        EXPECT_EQ(row.psatC2, c->vaporPressure.c2);
        EXPECT_EQ(row.psatC5, c->vaporPressure.c5);
        EXPECT_EQ(row.psatTmin, c->vaporPressure.tMin);
        EXPECT_EQ(row.hvapTc, c->heatOfVaporization.tc);
        EXPECT_EQ(row.hvapC1, c->heatOfVaporization.c1);
        EXPECT_EQ(row.hvapC4, c->heatOfVaporization.c4);
    }
}

TEST(ComponentData, CarbonDioxideHasNoNormalBoilingPoint)
{
    const PureComponent* co2 = findComponent("carbon dioxide");
    ASSERT_NE(nullptr, co2);
    // The missing value is stored as NaN, which equals nothing, itself included, so it has to be
    // tested with isnan; EXPECT_EQ could not pass.
    EXPECT_TRUE(std::isnan(co2->normalBoilingPoint));
    for (const PureComponent& c : allComponents()) {
        // Compares addresses, so the loop must bind by reference and findComponent must return a
        // pointer into the table itself. With a copy, carbon dioxide would not be skipped and its
        // NaN would fail below.
        if (&c == co2) continue;
        EXPECT_FALSE(std::isnan(c.normalBoilingPoint)) << c.id;
    }
}

// The rows that find nothing show that the whole text has to match: a trailing space, a missing
// last letter and an empty string are each refused with nullptr.
TEST(ComponentData, LookupIgnoresLetterCaseOnly)
{
    const struct {
        const char* text;
        const char* expected;  // nullptr: not found
    } rows[] = {
        {"benzene", "benzene"},
        {"BENZENE", "benzene"},
        {"Carbon Dioxide", "carbon dioxide"},
        {"N-Butane", "n-butane"},
        {"benzene ", nullptr},
        {"benzen", nullptr},
        {"", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("'") + row.text + "'");
        const PureComponent* found = findComponent(row.text);
        if (row.expected) {
            ASSERT_NE(nullptr, found);
            EXPECT_STREQ(row.expected, found->id);
        } else {
            EXPECT_EQ(nullptr, found);
        }
    }
}

}  // namespace
}  // namespace thermo
