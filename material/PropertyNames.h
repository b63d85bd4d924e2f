// The property-name vocabulary that GetProp and SetProp share: synonyms, the names that are
// always mixture values, the classification into one value or one value per component, and the
// names GetProp answers or derives in its own way. Names compare without letter case.
#pragma once

#include "CString.h"

// The calculation type that means a mixture calculation; every type but "Pure" means one too.
inline constexpr char kMixtureCalculation[] = "Mixture";

// Replaces a synonym ("molFraction", "molFlow", "enthalpy.Dtemperature") by its name in place.
void applyPropertySynonym(CString& name);

// "TotalFlow", "Temperature" and "Pressure": one value of the mixture whatever the caller asks.
bool isMixtureOnlyProperty(const CString& name) noexcept;

// How a property is kept for a calculation type: one value, or one value per component, the
// per-component properties of a mixture calculation ("fugacityCoefficient", "kvalue", their
// ".Dtemperature" and ".Dpressure" derivatives, ...) under a "Mixture"-prefixed key.
struct PropertyShape {
    bool perComponent = false;
    bool mixtureKeyed = false;
};
PropertyShape propertyShape(const CString& name, const CString& calcType);
// Whether CAPE-OPEN defines the property per component whatever the calculation type.
bool isPerComponentProperty(const CString& name);
// The name, or "Mixture" directly followed by the name when mixture-keyed.
CString perComponentKey(const CString& name, const PropertyShape& shape);

bool isPureCalculation(const CString& calcType) noexcept;

// Which output of the package's GetComponentList holds a component constant.
enum class ComponentListOutput { None, Ids, Formulae, Names, CasNumbers };
// "casno", "formula", "name", "compids": strings from the package, not doubles from the store.
ComponentListOutput componentConstantOutput(const CString& name) noexcept;

// "enthalpy", "fraction", "flow": for phase "Overall" mixed from liquid and vapour when absent.
bool isOverallMixedProperty(const CString& name) noexcept;
bool isOverallPhase(const CString& phase) noexcept;
// "TotalFlow": when absent, the sum of the component flows ("flow").
bool isTotalFlow(const CString& name) noexcept;
inline constexpr char kComponentFlow[] = "flow";

// Where the vapour phase fraction lives, as the independent variables store it.
inline constexpr char kPhaseFraction[] = "PhaseFraction";
inline constexpr char kVaporPhase[] = "Vapor";
inline constexpr char kLiquidPhase[] = "Liquid";
