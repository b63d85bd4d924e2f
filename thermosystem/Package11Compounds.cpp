// ICapeThermoCompounds and ICapeThermoUniversalConstant: what the package knows of its compounds
// and the constants of nature. None of it needs a material: a host asks before it has one.
#include <cmath>
#include <string>
#include <vector>

#include "AutomationValues.h"
#include "ComponentLists.h"
#include "Constants.h"
#include "IdealPropertyPackage11.h"
#include "NameLookup.h"
#include "NamedConstants.h"
#include "PureComponent.h"
#include "StateChecks.h"
#include "TextCompare.h"
#include "VaporPressure.h"
#include "Variant.h"

namespace {

// The compound constants given as text; the numeric ones are the 0.9.3 package's.
struct TextConstant {
    const char* name;
    // A pointer to the member of PureComponent that holds the text, so one row serves every
    // compound: c->*(text->value) reads it.
    const char* thermo::PureComponent::*value;
};
// Used both to look a constant up and to list it, so a row added here needs no other change.
const TextConstant kTextConstants[] = {
    {"casRegistryNumber", &thermo::PureComponent::cas},
    {"chemicalFormula", &thermo::PureComponent::formula},
};
// Names only, for GetConstPropList. The values come from thermo::findComponentConstant, so a name
// added here must be known there too, or hosts would be offered a constant that
// GetCompoundConstant then refuses.
const char* const kNumericConstants[] = {
    "molecularWeight",          "criticalTemperature",      "criticalPressure",
    "acentricFactor",           "normalBoilingPoint",       "triplePointTemperature",
    "idealGasHeatCapacityTmin", "idealGasHeatCapacityTmax", "vaporPressureTmin",
    "vaporPressureTmax",        "heatOfVaporizationTmin",   "heatOfVaporizationTmax",
};

// Temperature-dependent properties of a pure compound, at T [K].
struct TDependentProperty {
    const char* name;
    // A plain function pointer, so a property that needs more than the compound and T cannot be a
    // row of this table.
    double (*value)(const thermo::PureComponent& compound, double t);
};
// Both GetTDependentProperty and GetTDependentPropList read this table, which keeps what is
// offered and what is calculated the same.
const TDependentProperty kTDependent[] = {
    {"vaporPressure", &thermo::vaporPressure},  // Pa
};

// Universal constants of 1.1 hosts beyond the three the thermodynamics keeps.
const thermo::UniversalConstant kMoreUniversalConstants[] = {
    {"idealGasStateReferencePressure", thermo::kReferencePressure},  // Pa
    {"speedOfLightInVacuum", 299792458.0},                           // m/s
    {"standardAccelerationOfGravity", 9.80665},                      // m/s2
};
// Written out by hand for GetUniversalConstantList, in alphabetical order. Three of the ids are
// rows of kMoreUniversalConstants, the other three are left to thermo::findUniversalConstant; a
// constant added to either place is not listed until its id is added here.
const char* const kUniversalConstantIds[] = {
    "avogadroConstant", "boltzmannConstant",    "idealGasStateReferencePressure",
    "molarGasConstant", "speedOfLightInVacuum", "standardAccelerationOfGravity",
};

// The compounds a caller names; VT_EMPTY is all of the package's, in its order.
std::vector<const thermo::PureComponent*> compoundsOf(const VARIANT& compIds)
{
    const std::vector<std::string> ids = stringListOf(compIds, "the compound ids");
    // The type is tested as well as the length: a list that is present but has no entries names no
    // compound, and must not be widened to all of them.
    if (ids.empty() && compIds.vt == VT_EMPTY) {
        std::vector<const thermo::PureComponent*> all;
        for (const thermo::PureComponent& c : thermo::allComponents()) all.push_back(&c);
        return all;
    }
    // An id that is not found is reported as an invalid argument, unlike an unknown property,
    // which has an error code of its own.
    return lookUpAll(ids, thermo::findComponent, ECapeInvalidArgumentHR, "the compound");
}

// A text list for an [out, retval] VARIANT.
void putNames(VARIANT* out, const char* const* first, std::size_t count)
{
    // The two pointers bound a half-open range, so count must be the exact length of the array
    // behind first.
    putStrings(out, std::vector<std::string>(first, first + count));
}

// For an [in, out] VARIANT, which may arrive holding a value: that value is freed before the new
// one is put in. The caller must have initialised inOut, since VariantClear acts on whatever type
// it finds there. Call it only once built is complete, so that a failure while building leaves the
// caller's old value in place.
void replace(VARIANT* inOut, Variant& built)
{
    VariantClear(inOut);
    built.detachTo(inOut);
}

}  // namespace

// Looks each name up among the numeric and the text constants and collects one value per pair of
// name and compound. With 2 names and 3 compounds there are 6 values, and the second constant of
// the first compound is at index 3. Nothing is written to the output until every name has been
// resolved, so one unknown name fails the whole call.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetCompoundConstant(VARIANT props,
                                                                       VARIANT compIds,
                                                                       VARIANT* propVals)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetCompoundConstant", [&]() -> HRESULT {
            requireOut(propVals, "the constants");
            // The output is taken as uninitialised memory, so it is initialised, not cleared.
            // Doing this before anything below can throw leaves a valid empty VARIANT on failure.
            VariantInit(propVals);
            const std::vector<std::string> names = stringListOf(props, "the constant names");
            const auto compounds = compoundsOf(compIds);
            // Mixed, because text, numbers and empty values can stand side by side in one answer.
            std::vector<MixedValue> values;
            values.reserve(names.size() * compounds.size());
            // Property-major: every compound for the first constant, then the next.
            for (const std::string& name : names) {
                const thermo::ComponentConstant* numeric = thermo::findComponentConstant(name);
                const TextConstant* text = thermo::findByName(kTextConstants, name);
                // Tested outside the loop over compounds, so an unknown name is refused even when
                // the list of compounds is empty.
                if (!numeric && !text)
                    throw CapeError(ECapeThrmPropertyNotAvailableHR,
                                    "the compound constant '" + name +
                                        "' is not known to the ideal package");
                for (const thermo::PureComponent* c : compounds) {
                    // Text is tried first; past this branch numeric cannot be null, because the
                    // check above let the name through.
                    if (text) {
                        values.emplace_back(std::string(c->*(text->value)));
                        continue;
                    }
                    const double value = numeric->value(*c);
                    // A constant the data lack (a substance that sublimes has no normal boiling
                    // point) is an empty value, not a number.
                    if (std::isfinite(value))
                        values.emplace_back(value);
                    else
                        values.emplace_back();
                }
            }
            putMixed(propVals, values);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetCompoundList(VARIANT* compIds,
                                                                   VARIANT* formulae,
                                                                   VARIANT* names,
                                                                   VARIANT* boilTemps,
                                                                   VARIANT* molwts, VARIANT* casnos)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetCompoundList", [&]() -> HRESULT {
            // The six outputs have the same type, so the compiler would not notice two of them
            // swapped: keep the order when changing this call.
            putComponentLists(compIds, formulae, names, boilTemps, molwts, casnos);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetConstPropList(VARIANT* props)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetConstPropList", [&]() -> HRESULT {
            requireOut(props, "the constant list");
            std::vector<std::string> names;
            // Text constants come first, then the numeric ones: 2 + 12 = 14 names.
            for (const TextConstant& c : kTextConstants) names.push_back(c.name);
            names.insert(names.end(), std::begin(kNumericConstants), std::end(kNumericConstants));
            putStrings(props, names);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetNumCompounds(long* num)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetNumCompounds", [&]() -> HRESULT {
            requireOut(num, "the number of compounds");
            *num = static_cast<long>(thermo::allComponents().count);
            return S_OK;
        });
}

// The ideal package has no pressure-dependent compound properties.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetPDependentProperty(VARIANT props, double,
                                                                         VARIANT compIds,
                                                                         VARIANT* propVals)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetPDependentProperty", [&]() -> HRESULT {
            requireOut(propVals, "the property values");
            // Called for its check alone: an unknown compound is reported before an unknown
            // property, and the list itself is dropped.
            compoundsOf(compIds);
            const std::vector<std::string> names = stringListOf(props, "the property names");
            // Asking for no property succeeds and leaves propVals as the caller passed it. Any
            // name at all is an error, and only the first is quoted.
            if (names.empty()) return S_OK;
            throw CapeError(ECapeThrmPropertyNotAvailableHR,
                            "the pressure-dependent property '" + names.front() +
                                "' is not known to the ideal package (it has none)");
        });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetPDependentPropList(VARIANT* props)
{
    return guarded<ICapeThermoCompounds>("ICapeThermoCompounds", "GetPDependentPropList",
                                         [&]() -> HRESULT {
                                             requireOut(props, "the property list");
                                             // An empty list is an answer, not an error, so a host
                                             // can ask without having to handle a failure.
                                             putStrings(props, {});
                                             return S_OK;
                                         });
}

// Property-major, like the constants.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetTDependentProperty(VARIANT props,
                                                                         double temperature,
                                                                         VARIANT compIds,
                                                                         VARIANT* propVals)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetTDependentProperty", [&]() -> HRESULT {
            requireOut(propVals, "the property values");
            // Names, compounds and temperature are all checked before the first value is
            // calculated. The lambda wraps findByName because lookUpAll wants a function of the
            // name alone.
            const auto properties = lookUpAll(
                stringListOf(props, "the property names"),
                [](std::string_view name) { return thermo::findByName(kTDependent, name); },
                ECapeThrmPropertyNotAvailableHR, "the temperature-dependent property");
            const auto compounds = compoundsOf(compIds);
            // Zero and negative temperatures are refused here, once for all the properties, before
            // any correlation sees them.
            thermo::requirePositive("temperature", temperature, "K");
            std::vector<double> values;
            for (const TDependentProperty* property : properties)
                for (const thermo::PureComponent* c : compounds)
                    values.push_back(property->value(*c, temperature));
            // The answer is built aside and swapped in last, so an error in putDoubles does not
            // cost the caller the value already in propVals.
            Variant built;
            putDoubles(built.get(), values);
            replace(propVals, built);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetTDependentPropList(VARIANT* props)
{
    return guarded<ICapeThermoCompounds>("ICapeThermoCompounds", "GetTDependentPropList",
                                         [&]() -> HRESULT {
                                             requireOut(props, "the property list");
                                             std::vector<std::string> names;
                                             for (const TDependentProperty& p : kTDependent)
                                                 names.push_back(p.name);
                                             putStrings(props, names);
                                             return S_OK;
                                         });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetUniversalConstant(BSTR constantId,
                                                                        VARIANT* constantValue)
{
    return guarded<ICapeThermoUniversalConstant>(
        "ICapeThermoUniversalConstant", "GetUniversalConstant", [&]() -> HRESULT {
            requireOut(constantValue, "the constant");
            VariantInit(constantValue);
            const std::string id = utf8Of(constantId);
            // The constants of the thermodynamics take precedence; the 1.1 additions are searched
            // only when the id is not among them, so an id present in both would get the value the
            // calculations use.
            const thermo::UniversalConstant* constant = thermo::findUniversalConstant(id);
            if (!constant) constant = thermo::findByName(kMoreUniversalConstants, id);
            if (!constant)
                throw CapeError(ECapeInvalidArgumentHR, "the universal constant '" + id +
                                                            "' is not known to the ideal package");
            // A single number, not an array of one: this method takes one id per call, unlike
            // GetCompoundConstant with its list of names.
            constantValue->vt = VT_R8;
            constantValue->dblVal = constant->value;
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetUniversalConstantList(VARIANT* constantIds)
{
    return guarded<ICapeThermoUniversalConstant>(
        "ICapeThermoUniversalConstant", "GetUniversalConstantList", [&]() -> HRESULT {
            requireOut(constantIds, "the constant list");
            putNames(constantIds, kUniversalConstantIds, std::size(kUniversalConstantIds));
            return S_OK;
        });
}
