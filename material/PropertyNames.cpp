/*
 * Classifies property names by scanning small constant tables without regard to case. Synonyms are
 * replaced first, since the other tests know just the final names. The shape worked out from name
 * and calculation type then decides whether the store key gets the mixture prefix.
 */
#include "PropertyNames.h"

#include "HelperFns.h"

namespace {

struct Synonym {
    const char* given;
    const char* meant;
};

// No replacement appears among the given names, so a single substitution is final. Keep it so when
// adding rows, because the lookup does not repeat.
const Synonym kSynonyms[] = {
    {"enthalpy.Dtemperature", "heatCapacity"},
    {"molFraction", "fraction"},
    {"molFlow", "flow"},
};

// Per component as CAPE-OPEN defines them, beyond the coefficients every caller of the helpers
// knows (fugacityCoefficient and the like): one value per component, mixture-keyed unless the
// calculation is for pure components. Packages write them per component with calculation type
// "Mixture" or none.
const char* const kPerComponentProperties[] = {
    "kvalue", "kvalues", "logKvalue", "fugacity", "logFugacity", "logFugacityCoefficient",
    "activity", "chemicalPotential", "partialMolarVolume", "partialMolarEnthalpy",
    "partialMolarEntropy", "vaporPressure", "fugacityCoefficient", "diffusionCoefficient",
    "activityCoefficient"};
// Derivatives of a per-component property are per component too.
const char* const kPerComponentDerivatives[] = {".Dtemperature", ".Dpressure"};

const char* const kMixtureOnlyProperties[] = {"TotalFlow", "Temperature", "Pressure"};
const char* const kOverallMixedProperties[] = {"enthalpy", "fraction", "flow"};

struct ComponentConstant {
    const char* name;
    ComponentListOutput output;
};

const ComponentConstant kComponentConstants[] = {
    {"casno", ComponentListOutput::CasNumbers},
    {"formula", ComponentListOutput::Formulae},
    {"name", ComponentListOutput::Names},
    {"compids", ComponentListOutput::Ids},
};

// N is deduced from the array, so a list can grow without a separate count to update.
template <size_t N>
bool isOneOf(const CString& name, const char* const (&names)[N]) noexcept
{
    for (const char* candidate : names)
        if (name.CompareNoCase(candidate) == 0) return true;
    return false;
}

}  // namespace

void applyPropertySynonym(CString& name)
{
    for (const Synonym& synonym : kSynonyms) {
        if (name.CompareNoCase(synonym.given) == 0) {
            name = synonym.meant;
            return;
        }
    }
}

bool isMixtureOnlyProperty(const CString& name) noexcept
{
    return isOneOf(name, kMixtureOnlyProperties);
}

// Accepts a listed name, or a listed name followed by exactly one known derivative suffix.
// "fugacity.Dpressure" has its dot at 8 and splits into "fugacity" and ".Dpressure", both listed.
// "fugacity.Dpressure.Dtemperature" fails, because everything from the first dot on is compared as
// one suffix.
bool isPerComponentProperty(const CString& name)
{
    if (isOneOf(name, kPerComponentProperties)) return true;
    const int dot = name.Find('.');
    // Covers both a name without a dot (-1) and one that starts with a dot (0), which leaves no
    // base name to look up.
    if (dot <= 0) return false;
    const CString suffix = name.Mid(dot);
    for (const char* derivative : kPerComponentDerivatives)
        if (suffix.CompareNoCase(derivative) == 0) return isOneOf(name.Left(dot), kPerComponentProperties);
    return false;
}

PropertyShape propertyShape(const CString& name, const CString& calcType)
{
    PropertyShape shape;
    // The helper decides first and fills mixtureKeyed as well. The local list is consulted just
    // when the helper reports a single value, and then sets both flags without looking at
    // calcType.
    shape.perComponent =
        CHelperFns::PropertyHasVectorValue(name, calcType, &shape.mixtureKeyed, nullptr);
    // The helpers' classification keeps its documented answers; this object knows more names.
    if (!shape.perComponent && isPerComponentProperty(name)) {
        shape.perComponent = true;
        shape.mixtureKeyed = true;
    }
    return shape;
}

// The prefix keeps a mixture value apart from a value stored under the plain name: "kvalue"
// becomes "Mixturekvalue", with no separator.
CString perComponentKey(const CString& name, const PropertyShape& shape)
{
    if (!shape.mixtureKeyed) return name;
    CString key(kMixtureCalculation);
    key += name;
    return key;
}

// An empty calculation type is not pure, so it counts as a mixture.
bool isPureCalculation(const CString& calcType) noexcept
{
    return calcType.CompareNoCase("Pure") == 0;
}

ComponentListOutput componentConstantOutput(const CString& name) noexcept
{
    for (const ComponentConstant& constant : kComponentConstants)
        if (name.CompareNoCase(constant.name) == 0) return constant.output;
    // None also tells the caller that the name is not a component constant.
    return ComponentListOutput::None;
}

bool isOverallMixedProperty(const CString& name) noexcept
{
    return isOneOf(name, kOverallMixedProperties);
}

bool isOverallPhase(const CString& phase) noexcept { return phase.CompareNoCase("Overall") == 0; }

bool isTotalFlow(const CString& name) noexcept { return name.CompareNoCase("TotalFlow") == 0; }
