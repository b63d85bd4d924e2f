// The vocabulary's lookups: names in any ASCII letter case, whole and untrimmed, each with the
// facts of its own row and no other's.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PropertyVocabulary.h"

namespace {

constexpr unsigned kNone = 0;

}  // namespace

TEST(PropertyVocabularyTest, NamesCarryTheFactsOfTheirRowOnly)
{
    const struct {
        const char* name;
        bool known;  // vocabularyRow finds it
        unsigned facts;
    } cases[] = {
        // The first and last rows, so that the search reaches both ends.
        {".Dpressure", true, kDerivativeSuffix},
        {".DPRESSURE", true, kDerivativeSuffix},
        {"VL", true, kPhaseLabel},
        {"vl", true, kPhaseLabel},
        {"TotalFlow", true, kMixtureOnly | kTotalFlow},
        {"TOTALFLOW", true, kMixtureOnly | kTotalFlow},
        {"temperature", true, kMixtureOnly | kStoredInOverall | kIndependentVariable},
        {"PRESSURE", true, kMixtureOnly | kStoredInOverall | kIndependentVariable},
        // Names both the material object and the exported helpers classify.
        {"vaporpressure", true, kPerComponent | kBasisFree},
        {"FugacityCoefficient", true, kPerComponent | kCoefficient},
        {"fugacityCoefficient.DTEMPERATURE", true, kCoefficient},
        {"flow", true, kComposition | kOverallMixed},
        {"Fraction", true, kComposition | kOverallMixed},
        {"enthalpy", true, kOverallMixed},
        {"casno", true, kBasisFree},
        {"pure", true, kPureCalculation},
        {"VaporFraction", true, kStoredAs},
        {"phasefraction", true, kIndependentVariable},
        {"vaporcomposition", true, kIndependentVariable | kPerComponentVariable},
        {"COMPIDS", true, kNone},
        // Names the code writes but never looks up.
        {"Mixture", false, kNone},
        {"heatCapacity", false, kNone},
        // Whole names only: no trimming, no prefixes, no derivative of a name it knows.
        {"", false, kNone},
        {"TotalFlow ", false, kNone},
        {" TotalFlow", false, kNone},
        {"TotalFlow\t", false, kNone},
        {"Total Flow", false, kNone},
        {"TotalFlo", false, kNone},
        {"TotalFlows", false, kNone},
        {"kvalue.Dtemperature", false, kNone},
        {".D", false, kNone},
        // Only ASCII letters fold: "Enthalpy" with a Latin-1 capital E acute is another name, and
        // a no-break space is no part of a name.
        {"\xC9nthalpy", false, kNone},
        {"enthalpy\xA0", false, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        EXPECT_EQ(c.facts, nameFacts(c.name));
        const VocabularyRow* row = vocabularyRow(c.name);
        EXPECT_EQ(c.known, row != nullptr);
        if (row) {
            EXPECT_EQ(0, CString(c.name).CompareNoCase(row->name));
        }
    }
}

// A row that has a table without being a label (Temperature's is Overall) selects no table.
TEST(PropertyVocabularyTest, OnlyLabelsSelectATable)
{
    const struct {
        const char* label;
        std::optional<PhaseTable> table;
    } cases[] = {
        {"v", PhaseTable::Vapor},
        {"VAPOR", PhaseTable::Vapor},
        {"l", PhaseTable::Liquid},
        {"liquid", PhaseTable::Liquid},
        {"Vl", PhaseTable::VaporLiquid},
        {"vaporLIQUID", PhaseTable::VaporLiquid},
        {"overall", PhaseTable::Overall},
        {"L2", PhaseTable::Liquid2},
        {"LIQUID2", PhaseTable::Liquid2},
        {"O", std::nullopt},
        {"Temperature", std::nullopt},
        {"VaporFraction", std::nullopt},
        {"Vaporcomposition", std::nullopt},
        {"PhaseFraction", std::nullopt},
        {"Vapour", std::nullopt},
        {"V ", std::nullopt},
        {"\tV", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.label + "\"");
        EXPECT_EQ(c.table, phaseTableFromLabel(c.label));
    }
}

TEST(PropertyVocabularyTest, TheWalkHasOneLabelOfEachTableInTableOrder)
{
    for (int i = 0; i < kPhaseTableCount; ++i) {
        const PhaseTable table = static_cast<PhaseTable>(i);
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, kPhaseWalk[i]);
        EXPECT_EQ(std::optional<PhaseTable>(table), phaseTableFromLabel(kPhaseWalk[i]));
        EXPECT_STREQ(kPhaseWalk[i], phaseLabel(table));
    }
}

TEST(PropertyVocabularyTest, SynonymsAreReplacedAndNothingElse)
{
    const struct {
        const char* given;
        const char* meant;
    } cases[] = {
        {"molFraction", "fraction"},
        {"MOLFRACTION", "fraction"},
        {"molflow", "flow"},
        {"Enthalpy.DTemperature", "heatCapacity"},
        {"heatCapacity", "heatCapacity"},
        {"fraction", "fraction"},
        {"molFraction ", "molFraction "},
        // Stored under another name, but read and written under its own.
        {"VaporFraction", "VaporFraction"},
        {"Liquidcomposition", "Liquidcomposition"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.given + "\"");
        // A synonym's row names what it stands for; every other name stands for itself.
        const VocabularyRow* row = vocabularyRow(c.given);
        EXPECT_STREQ(c.meant, row && (row->facts & kSynonym) ? row->standsFor : c.given);
    }
}

TEST(PropertyVocabularyTest, ComponentConstantsNameTheirListOutput)
{
    const struct {
        const char* name;
        ComponentListOutput output;
    } cases[] = {
        {"casno", ComponentListOutput::CasNumbers},     {"CASNO", ComponentListOutput::CasNumbers},
        {"Formula", ComponentListOutput::Formulae},     {"name", ComponentListOutput::Names},
        {"CompIds", ComponentListOutput::Ids},          {"names", ComponentListOutput::None},
        {"molecularWeight", ComponentListOutput::None}, {"", ComponentListOutput::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VocabularyRow* row = vocabularyRow(c.name);
        EXPECT_EQ(c.output, row ? row->constant : ComponentListOutput::None);
    }
}

// Where each independent variable lives in the store.
TEST(PropertyVocabularyTest, IndependentVariablesNameTheirPlace)
{
    const struct {
        const char* name;
        const char* property;  // NULL: the variable's own name
        PhaseTable table;
        bool perComponent;
    } cases[] = {
        {"TEMPERATURE", nullptr, PhaseTable::Overall, false},
        {"pressure", nullptr, PhaseTable::Overall, false},
        {"phaseFraction", nullptr, PhaseTable::Vapor, false},
        {"LiquidComposition", "fraction", PhaseTable::Liquid, true},
        {"vaporcomposition", "fraction", PhaseTable::Vapor, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VocabularyRow* row = vocabularyRow(c.name);
        ASSERT_NE(nullptr, row);
        ASSERT_TRUE(row->facts & kIndependentVariable);
        if (c.property) {
            EXPECT_STREQ(c.property, row->standsFor);
        } else {
            EXPECT_EQ(nullptr, row->standsFor);
        }
        EXPECT_EQ(std::optional<PhaseTable>(c.table), row->table);
        EXPECT_EQ(c.perComponent, (row->facts & kPerComponentVariable) != 0);
    }
}
