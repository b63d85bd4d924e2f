/*
 * Pins down how CPhasePropSet picks a table for a phase label, which names override that label,
 * and in what order a table is walked. The tests write with SetValue, then look at the outcome in
 * two ways: through GetValue, and through the raw table contents that entriesOf returns.
 * nonEmptyTables adds the check that nothing landed in another table. Outputs are primed with a
 * marker, which tells a value of 0.0 that was written from an output that was not touched.
 */
#include "PhasePropSet.h"
#include "StoreEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One label per table. A table missing from this list would escape the checks that nothing was
// stored elsewhere.
const char* const kTableLabels[] = {"V", "L", "VL", "Overall", "L2"};
const char* const kUnknownPhase = "NoSuchPhase";
constexpr double kMarker = -12345.0;  // primes outputs, so that "not written" shows

// The table labels whose tables hold anything.
std::vector<std::string> nonEmptyTables(const CPhasePropSet& set)
{
    std::vector<std::string> labels;
    for (const char* pszLabel : kTableLabels) {
        if (!entriesOf(set, pszLabel).empty()) labels.emplace_back(pszLabel);
    }
    return labels;
}

using Labels = std::vector<std::string>;

}  // namespace

TEST(PhasePropSetTest, LabelsSelectTablesWholeAndCaseInsensitively)
{
    // Both the short and the long form of a label select a table, in any letter case. A prefix, a
    // stray blank or an extra letter makes the label unrecognised, so "Liquid2" is L2 while
    // "Liquid 2" is nothing.
    const struct {
        const char* label;
        const char* table;  // NULL: unrecognised
    } cases[] = {
        {"V", "V"},
        {"v", "V"},
        {"Vapor", "V"},
        {"vapor", "V"},
        {"VAPOR", "V"},
        {"L", "L"},
        {"l", "L"},
        {"Liquid", "L"},
        {"LIQUID", "L"},
        {"VL", "VL"},
        {"vl", "VL"},
        {"VaporLiquid", "VL"},
        {"vaporliquid", "VL"},
        {"Overall", "Overall"},
        {"OVERALL", "Overall"},
        {"L2", "L2"},
        {"l2", "L2"},
        {"Liquid2", "L2"},
        {"LIQUID2", "L2"},
        {"Vap", nullptr},
        {"Vapor ", nullptr},
        {" Vapor", nullptr},
        {"", nullptr},
        {"O", nullptr},
        {"Overal", nullptr},
        {"Liquid 2", nullptr},
        {"L3", nullptr},
        {"LV", nullptr},
        {"Vapour", nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string("label \"") + row.label + "\"");
        CPhasePropSet set;
        // SetValue and GetValue return a BOOL, so the result is compared with FALSE before it is
        // matched against a bool.
        EXPECT_EQ(row.table != nullptr, set.SetValue("Enthalpy", row.label, 2.5) != FALSE);
        EXPECT_EQ(row.table ? Labels{row.table} : Labels{}, nonEmptyTables(set));

        double dValue = kMarker;
        EXPECT_EQ(row.table != nullptr, set.GetValue("enthalpy", row.label, &dValue) != FALSE);
        // For an unrecognised label the output must still hold the marker, as GetValue may not
        // write even 0.0 there.
        EXPECT_EQ(row.table ? 2.5 : kMarker, dValue);
        EXPECT_EQ(row.table != nullptr, set.GetStartPosition(row.label) != nullptr);
    }
}

TEST(PhasePropSetTest, VaporFractionIsThePhaseFractionOfVapor)
{
    // The label given with VaporFraction has no effect, even an unknown one: the value goes to
    // table V under the name "phasefraction".
    for (const char* pszStoredUnder : {"Overall", "Liquid", kUnknownPhase}) {
        SCOPED_TRACE(std::string("stored under ") + pszStoredUnder);
        CPhasePropSet set;
        EXPECT_TRUE(set.SetValue("VaporFraction", pszStoredUnder, 0.4));
        EXPECT_EQ((Entries{{"phasefraction", 0.4}}), entriesOf(set, "V"));
        EXPECT_EQ((Labels{"V"}), nonEmptyTables(set));

        // Reading works both ways, as PhaseFraction of vapor or as VaporFraction of any phase
        // named here. PhaseFraction of Overall misses, and because Overall is a known label the
        // miss writes 0.0.
        const struct {
            const char* label;
            const char* name;
            const char* phase;
            BOOL bFound;
            double expected;
        } reads[] = {
            {"phase fraction of V", "PhaseFraction", "V", TRUE, 0.4},
            {"phase fraction of vapor", "phasefraction", "Vapor", TRUE, 0.4},
            {"vapor fraction of liquid", "VaporFraction", "Liquid", TRUE, 0.4},
            {"vapor fraction of an unknown phase", "VAPORFRACTION", kUnknownPhase, TRUE, 0.4},
            {"phase fraction of overall", "PhaseFraction", "Overall", FALSE, 0.0},
        };
        for (const auto& read : reads) {
            SCOPED_TRACE(read.label);
            double dValue = kMarker;
            EXPECT_EQ(read.bFound, set.GetValue(read.name, read.phase, &dValue));
            EXPECT_EQ(read.expected, dValue);
        }
    }
}

TEST(PhasePropSetTest, TemperatureAndPressureIgnoreTheLabel)
{
    // Both names live in the Overall table whatever label they are stored or read under, so a
    // value stored for liquid is found when vapor is asked for.
    const struct {
        const char* label;
        const char* storedName;
        const char* storedPhase;
        const char* readName;
        const char* readPhase;
        const char* key;
    } cases[] = {
        {"stored for liquid, read for vapor", "Temperature", "Liquid", "temperature", "Vapor",
         "temperature"},
        {"read for an unknown phase", "Temperature", "Liquid", "TEMPERATURE", kUnknownPhase,
         "temperature"},
        {"stored for an unknown phase", "pressure", kUnknownPhase, "Pressure", "L2", "pressure"},
        {"stored for the empty label", "PRESSURE", "", "pressure", "Overall", "pressure"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        CPhasePropSet set;
        EXPECT_TRUE(set.SetValue(row.storedName, row.storedPhase, 350.0));
        double dValue = kMarker;
        EXPECT_TRUE(set.GetValue(row.readName, row.readPhase, &dValue));
        EXPECT_EQ(350.0, dValue);
        EXPECT_EQ((Entries{{row.key, 350.0}}), entriesOf(set, "Overall"));
        EXPECT_EQ((Labels{"Overall"}), nonEmptyTables(set));
    }
}

TEST(PhasePropSetTest, UnknownLabelStoresNothingElse)
{
    // Unlike temperature, pressure and the vapor fraction, an ordinary name depends on its label,
    // so an unknown one makes SetValue fail.
    CPhasePropSet set;
    EXPECT_FALSE(set.SetValue("enthalpy", kUnknownPhase, 1.0));
    EXPECT_EQ(Labels{}, nonEmptyTables(set));
}

TEST(PhasePropSetTest, GetValueMisses)
{
    CPhasePropSet set;
    set.SetValue("Enthalpy", "Liquid", 7.0);
    // A miss under a known label writes 0.0, and a miss caused by the label itself writes nothing.
    // Both return FALSE, so a caller that needs the difference has to prime the output.
    const struct {
        const char* label;
        const char* name;
        const char* phase;
        double expected;
    } cases[] = {
        {"absent name writes 0.0", "entropy", "Vapor", 0.0},
        {"name stored for another phase writes 0.0", "enthalpy", "Vapor", 0.0},
        {"unknown label writes nothing", "enthalpy", kUnknownPhase, kMarker},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        double dValue = kMarker;
        EXPECT_FALSE(set.GetValue(row.name, row.phase, &dValue));
        EXPECT_EQ(row.expected, dValue);
    }
    // A null output pointer is allowed and turns GetValue into a mere test of whether the name is
    // there.
    EXPECT_TRUE(set.GetValue("enthalpy", "L", nullptr));
    EXPECT_FALSE(set.GetValue("entropy", "L", nullptr));
}

TEST(PhasePropSetTest, NamesAreStoredLowerCase)
{
    CPhasePropSet set;
    set.SetValue("Enthalpy", "Liquid", 1.0);
    // Name and label both resolve to the entry written just before, so this overwrites 1.0 and
    // leaves one entry.
    set.SetValue("ENTHALPY", "L", 2.0);
    EXPECT_EQ((Entries{{"enthalpy", 2.0}}), entriesOf(set, "Liquid"));
}

TEST(PhasePropSetTest, IterationOrderDoesNotDependOnInsertionOrder)
{
    // Buckets: "temperature" 4, "totalflow" 5, "pressure" 15.
    std::vector<std::string> names = {"Pressure", "Temperature", "TotalFlow"};
    // next_permutation stops after the last ordering, so the names must start sorted for all six
    // orders to be tried.
    std::sort(names.begin(), names.end());
    do {
        SCOPED_TRACE(names[0] + ", " + names[1] + ", " + names[2]);
        CPhasePropSet set;
        for (const std::string& name : names)
            set.SetValue(name.c_str(), "Overall", static_cast<double>(name.size()));
        // The stored values are the lengths of the names, 11, 9 and 8, which ties each value to
        // its name as the entries come out by ascending bucket.
        EXPECT_EQ((Entries{{"temperature", 11.0}, {"totalflow", 9.0}, {"pressure", 8.0}}),
                  entriesOf(set, "Overall"));
    } while (std::next_permutation(names.begin(), names.end()));
}

TEST(PhasePropSetTest, OverwriteKeepsTheEntrysPlace)
{
    // "a", "r" and "am" share bucket 12, newest first.
    CPhasePropSet set;
    for (const char* pszName : {"a", "r", "am"}) set.SetValue(pszName, "VL", 1.0);
    // "R" finds the existing "r" in the middle of the chain. Removing and adding it again would
    // put it at the front, before "am".
    set.SetValue("R", "VL", 2.0);
    EXPECT_EQ((Entries{{"am", 1.0}, {"r", 2.0}, {"a", 1.0}}), entriesOf(set, "VL"));
}

TEST(PhasePropSetTest, StartPositionIsNullWhenNothingIsToIterate)
{
    // Temperature is stored under Liquid but kept under Overall, so the Liquid table has nothing
    // to iterate although a value was given for it.
    CPhasePropSet set;
    set.SetValue("Temperature", "Liquid", 300.0);
    const struct {
        const char* label;
        const char* phase;
        bool bNull;
    } cases[] = {
        {"empty table", "Vapor", true},
        {"table that temperature bypassed", "Liquid", true},
        {"unknown label", kUnknownPhase, true},
        {"table holding a value", "Overall", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.bNull, set.GetStartPosition(row.phase) == nullptr);
    }
}

TEST(PhasePropSetTest, NextValueWithUnknownLabelChangesNothing)
{
    CPhasePropSet set;
    set.SetValue("Temperature", "Overall", 300.0);
    // A valid position is taken first, so that the unknown label alone can be the reason why
    // position, name and value stay as they were.
    POSITION pos = set.GetStartPosition("Overall");
    const POSITION start = pos;
    CString strName("untouched");
    double dValue = kMarker;
    set.GetNextValue(kUnknownPhase, pos, strName, dValue);
    EXPECT_EQ(start, pos);
    EXPECT_STREQ("untouched", strName);
    EXPECT_EQ(kMarker, dValue);
}
