/*
 * Finds what a property, phase or calculation name means by looking up its row in one constant
 * table. The table's order and references are checked during compilation, and the row lengths and
 * the first-letter index are worked out then too, so a lookup needs no set-up call and changes no
 * state. vocabularyRow narrows the search by folded first letter, then by length, then compares
 * the bytes; nameFacts and phaseTableFromLabel read their answers from the row it returns. The
 * labels for walks over the phases come from the same rows.
 */
#include "PropertyVocabulary.h"

#include "AsciiText.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace {

using Out = ComponentListOutput;
using Table = PhaseTable;
// Empty rather than a PhaseTable value: the enumeration's zero is Vapor, so a zero could not say
// that a row has no table.
constexpr std::optional<PhaseTable> kNoTable;
// Shared by the row of this name and the rows that stand for it, so that their spellings cannot
// drift apart.
constexpr char kFraction[] = "fraction";

// Sorted by name without ASCII letter case (checked below): a name appears once, and the rows
// that begin with one letter are adjacent, which the lookup relies on. Rows marked kPerComponent
// are the per-component properties beyond the helpers' coefficients: packages write them per
// component with calculation type "Mixture" or none.
// clang-format off
constexpr VocabularyRow kVocabulary[] = {
    // name                         facts                                standsFor       table                constant
    {".Dpressure",                  kDerivativeSuffix,                   nullptr,        kNoTable,            Out::None},
    {".Dtemperature",               kDerivativeSuffix,                   nullptr,        kNoTable,            Out::None},
    {"activity",                    kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"activityCoefficient",         kPerComponent | kCoefficient,        nullptr,        kNoTable,            Out::None},
    {"casno",                       kBasisFree,                          nullptr,        kNoTable,            Out::CasNumbers},
    {"chemicalPotential",           kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"compids",                     0,                                   nullptr,        kNoTable,            Out::Ids},
    {"diffusionCoefficient",        kPerComponent | kCoefficient,        nullptr,        kNoTable,            Out::None},
    {"enthalpy",                    kOverallMixed,                       nullptr,        kNoTable,            Out::None},
    {"enthalpy.Dtemperature",       kSynonym,                            "heatCapacity", kNoTable,            Out::None},
    {kComponentFlow,                kComposition | kOverallMixed,        nullptr,        kNoTable,            Out::None},
    {"formula",                     0,                                   nullptr,        kNoTable,            Out::Formulae},
    {kFraction,                     kComposition | kOverallMixed,        nullptr,        kNoTable,            Out::None},
    {"fugacity",                    kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"fugacityCoefficient",         kPerComponent | kCoefficient,        nullptr,        kNoTable,            Out::None},
    {"fugacityCoefficient.Dtemperature", kCoefficient,                   nullptr,        kNoTable,            Out::None},
    {"kvalue",                      kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"kvalues",                     kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"L",                           kPhaseLabel,                         nullptr,        Table::Liquid,       Out::None},
    {"L2",                          kPhaseLabel,                         nullptr,        Table::Liquid2,      Out::None},
    {"Liquid",                      kPhaseLabel,                         nullptr,        Table::Liquid,       Out::None},
    {"Liquid2",                     kPhaseLabel,                         nullptr,        Table::Liquid2,      Out::None},
    {"Liquidcomposition",           kIndependentVariable | kPerComponentVariable, kFraction, Table::Liquid, Out::None},
    {"logFugacity",                 kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"logFugacityCoefficient",      kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"logKvalue",                   kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"molFlow",                     kSynonym,                            kComponentFlow, kNoTable,            Out::None},
    {"molFraction",                 kSynonym,                            kFraction,      kNoTable,            Out::None},
    {"name",                        0,                                   nullptr,        kNoTable,            Out::Names},
    {"normalBoilingPoint",          kBasisFree,                          nullptr,        kNoTable,            Out::None},
    {"Overall",                     kPhaseLabel,                         nullptr,        Table::Overall,      Out::None},
    {"partialMolarEnthalpy",        kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"partialMolarEntropy",         kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {"partialMolarVolume",          kPerComponent,                       nullptr,        kNoTable,            Out::None},
    {kPhaseFraction,                kIndependentVariable,                nullptr,        Table::Vapor,        Out::None},
    {"Pressure",                    kMixtureOnly | kStoredInOverall | kIndependentVariable, nullptr, Table::Overall, Out::None},
    {"Pure",                        kPureCalculation,                    nullptr,        kNoTable,            Out::None},
    {"surfaceTension",              kBasisFree,                          nullptr,        kNoTable,            Out::None},
    {"Temperature",                 kMixtureOnly | kStoredInOverall | kIndependentVariable, nullptr, Table::Overall, Out::None},
    {"thermalConductivity",         kBasisFree,                          nullptr,        kNoTable,            Out::None},
    {"TotalFlow",                   kMixtureOnly | kTotalFlow,           nullptr,        kNoTable,            Out::None},
    {"V",                           kPhaseLabel,                         nullptr,        Table::Vapor,        Out::None},
    {"Vapor",                       kPhaseLabel,                         nullptr,        Table::Vapor,        Out::None},
    {"Vaporcomposition",            kIndependentVariable | kPerComponentVariable, kFraction, Table::Vapor, Out::None},
    // The vapour fraction is the Vapor phase's fraction, whichever phase the caller names.
    {"VaporFraction",               kStoredAs,                           kPhaseFraction, Table::Vapor,        Out::None},
    {"VaporLiquid",                 kPhaseLabel,                         nullptr,        Table::VaporLiquid,  Out::None},
    {"vaporPressure",               kPerComponent | kBasisFree,          nullptr,        kNoTable,            Out::None},
    {"viscosity",                   kBasisFree,                          nullptr,        kNoTable,            Out::None},
    {"VL",                          kPhaseLabel,                         nullptr,        Table::VaporLiquid,  Out::None},
};
// clang-format on

// CString::CompareNoCase's order: ASCII letters folded to lower case, bytes unsigned, a prefix
// first.
constexpr int compareNames(const char* left, const char* right)
{
    // Different names part at the shorter one's terminator at the latest, so neither is read past
    // its end. "enthalpy" against "enthalpy.Dtemperature" agrees for eight letters, then the
    // terminator is less than '.' and the result is -1.
    for (;; ++left, ++right) {
        const unsigned char l = static_cast<unsigned char>(foldAsciiCase(*left));
        const unsigned char r = static_cast<unsigned char>(foldAsciiCase(*right));
        if (l != r) return l < r ? -1 : 1;
        if (l == '\0') return 0;
    }
}

constexpr bool sortedAndUnique()
{
    // Comparing neighbours is enough, as the order is transitive. Equality fails as well, so "L"
    // and "l" could not both have a row.
    for (size_t i = 1; i < std::size(kVocabulary); ++i)
        if (compareNames(kVocabulary[i - 1].name, kVocabulary[i].name) >= 0) return false;
    return true;
}
static_assert(sortedAndUnique(), "the vocabulary must be sorted by name without letter case");

// A row that names another name or a table holds the fact that says what the reference means.
constexpr bool referencesExplained()
{
    for (const VocabularyRow& row : kVocabulary) {
        const unsigned naming = row.facts & (kSynonym | kStoredAs | kIndependentVariable);
        // Clearing the lowest set bit leaves something only when two or more are set: kSynonym
        // with kStoredAs is 129, and 129 & 128 is 128, which is refused.
        if (naming & (naming - 1)) return false;  // one meaning of standsFor at most
        // kIndependentVariable is left out because its standsFor may be NULL, as in the
        // Temperature row, where the name stands for itself.
        if ((row.facts & (kSynonym | kStoredAs)) && !row.standsFor) return false;
        // Only the presence of a fact is checked, not that the name referred to has a row:
        // "heatCapacity" has none.
        if (row.standsFor && !naming) return false;
        const bool needsTable = (row.facts & (kPhaseLabel | kStoredAs | kIndependentVariable)) != 0;
        // Checked both ways: these facts require a table, and a row without them may not have one.
        // Code that has seen one of the facts can therefore use row.table without testing it.
        if (needsTable != row.table.has_value()) return false;
    }
    return true;
}
static_assert(referencesExplained(), "standsFor and table need the fact that gives them meaning");

// The first label of the table in the vocabulary's order.
constexpr const char* labelOf(PhaseTable table)
{
    // The kPhaseLabel test is needed because other rows have tables too: without it PhaseFraction,
    // which sorts before "V", would become the label of Vapor. The present order gives "V", "L",
    // "VaporLiquid", "Overall" and "L2"; a new label that sorts ahead of one of these would
    // replace it in every walk.
    for (const VocabularyRow& row : kVocabulary)
        if ((row.facts & kPhaseLabel) && row.table == table) return row.name;
    return nullptr;
}

// Every call of GetProp and SetProp looks up its names several times: a lookup compares only the
// rows that begin with the name's first letter and have its length.
constexpr size_t kRowCount = std::size(kVocabulary);

constexpr int nameLength(const char* name)
{
    // Counted in a loop because std::strlen is not constexpr in standard C++.
    int length = 0;
    while (name[length]) ++length;
    return length;
}

constexpr std::array<int, kRowCount> rowLengths()
{
    std::array<int, kRowCount> lengths{};
    for (size_t i = 0; i < kRowCount; ++i) lengths[i] = nameLength(kVocabulary[i].name);
    return lengths;
}
// Indexed like kVocabulary, so one row number serves both arrays.
constexpr std::array<int, kRowCount> kRowLengths = rowLengths();

constexpr unsigned firstByte(const char* name)
{
    // Folded and made unsigned exactly as vocabularyRow does with the first byte of its text; if
    // the two differed, the lookup would search the wrong rows.
    return static_cast<unsigned char>(foldAsciiCase(name[0]));
}

// kFirstRow[c]: the first row whose name begins with byte c or a later one (folded), so that the
// rows beginning with c are kFirstRow[c] up to kFirstRow[c + 1]. The order makes them adjacent.
constexpr std::array<size_t, 257> firstRows()
{
    // One entry more than there are byte values, so that the end of the range for byte 255 can be
    // read as well.
    std::array<size_t, 257> first{};
    size_t row = 0;
    // row only moves forward, which the sorting allows. 'b' and 'c' both get 4 and 'd' gets 7: no
    // name begins with b, and rows 4 to 6 begin with c. Bytes after the last name's letter get
    // kRowCount, which makes their ranges empty.
    for (unsigned byte = 0; byte < first.size(); ++byte) {
        while (row < kRowCount && firstByte(kVocabulary[row].name) < byte) ++row;
        first[byte] = row;
    }
    return first;
}
constexpr std::array<size_t, 257> kFirstRow = firstRows();

// Reads length bytes of both without looking for a terminator, so the caller must have found the
// lengths equal first.
bool sameNameIgnoringCase(const char* text, const char* name, int length) noexcept
{
    for (int i = 0; i < length; ++i)
        if (foldAsciiCase(text[i]) != foldAsciiCase(name[i])) return false;
    return true;
}

}  // namespace

// phaseLabel indexes this array by the enumeration's value, so the entries must stay in the order
// of PhaseTable.
const char* const kPhaseWalk[kPhaseTableCount] = {
    labelOf(PhaseTable::Vapor),   labelOf(PhaseTable::Liquid),  labelOf(PhaseTable::VaporLiquid),
    labelOf(PhaseTable::Overall), labelOf(PhaseTable::Liquid2),
};
// labelOf gives NULL for a table without a label row, and that would otherwise reach the walks
// unnoticed. A table added to PhaseTable has to be named here too.
static_assert(labelOf(PhaseTable::Vapor) && labelOf(PhaseTable::Liquid) &&
                  labelOf(PhaseTable::VaporLiquid) && labelOf(PhaseTable::Overall) &&
                  labelOf(PhaseTable::Liquid2),
              "every table needs a label");

// The row returned is part of the constant table: it stays valid for as long as the module is
// loaded and is not the caller's to release.
const VocabularyRow* vocabularyRow(const CString& name) noexcept
{
    const int length = name.GetLength();
    if (length == 0) return nullptr;
    const char* const text = name;
    const auto first = static_cast<unsigned char>(foldAsciiCase(text[0]));
    // "CASNO" folds to 'c' and gets rows 4 to 6, of which only "casno" has length 5, so the
    // letters of a single name are compared. "Vapor " with its space has length 6, which no row
    // under v has, and is not found.
    for (size_t i = kFirstRow[first]; i < kFirstRow[first + 1u]; ++i)
        if (kRowLengths[i] == length && sameNameIgnoringCase(text, kVocabulary[i].name, length))
            return &kVocabulary[i];
    return nullptr;
}

unsigned nameFacts(const CString& name) noexcept
{
    const VocabularyRow* row = vocabularyRow(name);
    // A result of 0 does not prove the name unknown, because rows such as "compids" hold no facts
    // either; vocabularyRow tells the two apart.
    return row ? row->facts : 0;
}

std::optional<PhaseTable> phaseTableFromLabel(const CString& label) noexcept
{
    const VocabularyRow* row = vocabularyRow(label);
    // Having a table does not make a name a label: "Temperature" has Overall, yet must not be
    // accepted as a phase.
    if (row && (row->facts & kPhaseLabel)) return row->table;
    return std::nullopt;
}
