// The names the material object and the exported helpers understand, in one table with a row per
// name that holds every fact of that name: property names and their synonyms, what GetProp,
// SetProp and the store do with each, the classification the helpers export, the phase labels,
// the calculation types and the independent variables. Names compare whole, ASCII letters without
// case, never trimmed; a name the table does not hold has no facts.
#pragma once

#include "CString.h"

#include <optional>

// The five tables of a phase record, in the order in which the record keeps them and every walk
// over all phases takes them.
enum class PhaseTable { Vapor, Liquid, VaporLiquid, Overall, Liquid2 };
constexpr int kPhaseTableCount = 5;

// Which output of the package's GetComponentList holds a component constant.
enum class ComponentListOutput { None, Ids, Formulae, Names, CasNumbers };

// What a name is; a row may hold several.
enum NameFact : unsigned {
    // Property names as the material object treats them.
    kSynonym = 1u << 0,           // stands for the property row.standsFor
    kMixtureOnly = 1u << 1,       // one value of the mixture whatever calculation type is asked
    kPerComponent = 1u << 2,      // CAPE-OPEN defines it per component in every calculation
    kDerivativeSuffix = 1u << 3,  // a kPerComponent name followed by it is per component too
    kOverallMixed = 1u << 4,      // phase Overall: mixed from liquid and vapour when absent
    kTotalFlow = 1u << 5,         // when absent, the sum of the component flows
    // Where the store keeps a property, whatever phase label the caller gives.
    kStoredInOverall = 1u << 6,
    kStoredAs = 1u << 7,  // kept as row.standsFor in row.table
    // The classification CHelperFns::PropertyHasVectorValue exports (its answers never change).
    kComposition = 1u << 8,  // per component in every calculation
    kCoefficient = 1u << 9,  // per component, on no basis, a mixture vector unless pure
    kBasisFree = 1u << 10,   // on no basis
    // Names of other kinds.
    kPhaseLabel = 1u << 11,            // selects the store's row.table
    kPureCalculation = 1u << 12,       // the calculation type of pure components
    kIndependentVariable = 1u << 13,   // Set/GetIndependentVar: row.standsFor (NULL: the name
                                       // itself) in row.table
    kPerComponentVariable = 1u << 14,  // an independent variable with one value per component
};

struct VocabularyRow {
    const char* name;
    unsigned facts;                   // NameFact bits
    const char* standsFor;            // kSynonym, kStoredAs, kIndependentVariable
    std::optional<PhaseTable> table;  // kPhaseLabel, kStoredAs, kIndependentVariable
    ComponentListOutput constant;     // a component constant the package's lists hold
};

// The row of a name; NULL for a name the vocabulary does not hold.
const VocabularyRow* vocabularyRow(const CString& name) noexcept;
// The NameFact bits of a name; 0 for a name the vocabulary does not hold.
unsigned nameFacts(const CString& name) noexcept;
inline bool nameHas(const CString& name, NameFact fact) noexcept
{
    return (nameFacts(name) & fact) != 0;
}

// CHelperFns::PropertyHasVectorValue on facts already looked up: those of the property and
// whether the calculation type is the pure one.
inline bool factsHaveVectorValue(unsigned facts, bool pure, bool* pbMixture,
                                 bool* pbBasisDependent) noexcept
{
    // Every property of a pure-component calculation has one value per component.
    const bool coefficient = (facts & kCoefficient) != 0;
    if (pbMixture) *pbMixture = coefficient && !pure;
    if (pbBasisDependent) *pbBasisDependent = !coefficient && !(facts & kBasisFree);
    return pure || coefficient || (facts & kComposition) != 0;
}

// The table a phase label selects ("V"/"Vapor", "L"/"Liquid", "VL"/"VaporLiquid", "Overall",
// "L2"/"Liquid2"); none for any other text.
std::optional<PhaseTable> phaseTableFromLabel(const CString& label) noexcept;

// One label of each table, in table order: the labels every walk over all phases passes.
extern const char* const kPhaseWalk[kPhaseTableCount];
inline const char* phaseLabel(PhaseTable table) noexcept
{
    return kPhaseWalk[static_cast<int>(table)];
}

// Names the material object writes as well as reads.
// The calculation type that means a mixture calculation; every type but "Pure" means one too.
constexpr char kMixtureCalculation[] = "Mixture";
// Where the vapour phase fraction lives; the independent variable of that name.
constexpr char kPhaseFraction[] = "PhaseFraction";
// The component flows that "TotalFlow" sums.
constexpr char kComponentFlow[] = "flow";
