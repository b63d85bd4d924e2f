// ICapeThermoCompounds and ICapeThermoUniversalConstant: what the package knows of its compounds
// and the constants of nature. None of it needs a material: a host asks before it has one.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "AutomationValues.h"
#include "ComponentLists.h"
#include "Constants.h"
#include "PropertyPackage11.h"
#include "NameLookup.h"
#include "NamedConstants.h"
#include "StateChecks.h"
#include "TextCompare.h"
#include "Variant.h"

namespace {

// The compound constants given as text; the numeric ones are the model's.
struct TextConstant {
    const char* name;
    std::string thermo::CompoundRecord::*value;
};
// One table serves both the lookup in GetCompoundConstant and the listing in GetConstPropList, so
// a row added here is answered and advertised together. The member must be a std::string of
// CompoundRecord.
const TextConstant kTextConstants[] = {
    {"casRegistryNumber", &thermo::CompoundRecord::cas},
    {"chemicalFormula", &thermo::CompoundRecord::formula},
};

// Temperature-dependent properties of a pure compound, at T [K].
struct TDependentProperty {
    const char* name;
    double (thermo::PackageModel::*value)(std::size_t compound, double t) const;
};
// A new row is found by GetTDependentProperty and listed by GetTDependentPropList without further
// change. Its function must take the compound index first and the temperature second.
const TDependentProperty kTDependent[] = {
    {"vaporPressure", &thermo::PackageModel::vaporPressure},  // Pa
};

// Universal constants of 1.1 hosts beyond the three the thermodynamics keeps.
const thermo::UniversalConstant kMoreUniversalConstants[] = {
    {"idealGasStateReferencePressure", thermo::kReferencePressure},  // Pa
    {"speedOfLightInVacuum", 299792458.0},                           // m/s
    {"standardAccelerationOfGravity", 9.80665},                      // m/s2
};
// GetUniversalConstantList returns these names as they stand, while GetUniversalConstant looks
// elsewhere: in findUniversalConstant and then in kMoreUniversalConstants. A new constant
// therefore needs an entry here as well as a value there, or hosts can read it but never see it
// listed.
const char* const kUniversalConstantIds[] = {
    "avogadroConstant", "boltzmannConstant",    "idealGasStateReferencePressure",
    "molarGasConstant", "speedOfLightInVacuum", "standardAccelerationOfGravity",
};

// The model's indices of the compounds a caller names; VT_EMPTY is all of the package's, in its
// order.
std::vector<std::size_t> compoundsOf(const thermo::PackageModel& model, const VARIANT& compIds)
{
    const std::vector<std::string> ids = stringListOf(compIds, "the compound ids");
    std::vector<std::size_t> indices;
    // Both tests are needed. An empty list of another variant type is not taken to mean every
    // compound; it goes on to the lookup below with nothing to look up.
    if (ids.empty() && compIds.vt == VT_EMPTY) {
        for (std::size_t i = 0; i < model.compounds().size(); ++i) indices.push_back(i);
        return indices;
    }
    // The dereference in the loop relies on lookUpAll having refused any id that findCompound does
    // not know; the error code and the wording passed here are for that refusal. One index is
    // added per result.
    for (const auto& index : lookUpAll(
             ids, [&](std::string_view id) { return model.findCompound(id); },
             ECapeInvalidArgumentHR, "the compound", model.messageName()))
        indices.push_back(*index);
    return indices;
}

// A text list for an [out, retval] VARIANT.
void putNames(VARIANT* out, const char* const* first, std::size_t count)
{
    // The names are copied from the half-open range first to first + count, so count must not
    // exceed the array's length; the caller takes it from std::size.
    putStrings(out, std::vector<std::string>(first, first + count));
}

// Frees what the caller's VARIANT held, then hands over the built value. Call it only once the new
// value is complete: an exception before this point then leaves the caller's old value untouched.
void replace(VARIANT* inOut, Variant& built)
{
    VariantClear(inOut);
    built.detachTo(inOut);
}

}  // namespace

// Gives one flat list without separators, so the caller must know the number of compounds to find
// its way in it. With 2 constants and 3 compounds there are 6 values, and the second constant of
// the third compound is at index 1 * 3 + 2 = 5.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetCompoundConstant(VARIANT props,
                                                                       VARIANT compIds,
                                                                       VARIANT* propVals)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetCompoundConstant", [&]() -> HRESULT {
            requireOut(propVals, "the constants");
            // Done before anything else can throw, so that a refused name or compound leaves
            // VT_EMPTY and not an undefined value. VariantInit frees nothing: the argument is
            // treated as pure output.
            VariantInit(propVals);
            const std::vector<std::string> names = stringListOf(props, "the constant names");
            // Resolved once, ahead of the loop, so an unknown compound is reported before an
            // unknown constant and the same indices serve each name.
            const auto compounds = compoundsOf(*m_model, compIds);
            std::vector<MixedValue> values;
            values.reserve(names.size() * compounds.size());
            // Property-major: every compound for the first constant, then the next.
            for (const std::string& name : names) {
                // A name may be numeric or text. Neither lookup throws here, because only the
                // failure of both means that the constant is unknown.
                const std::optional<std::size_t> numeric = m_model->findConstant(name);
                const TextConstant* text = thermo::findByName(kTextConstants, name);
                if (!numeric && !text)
                    throw CapeError(ECapeThrmPropertyNotAvailableHR,
                                    "the compound constant '" + name + "' is not known to " +
                                        packageText());
                for (const std::size_t c : compounds) {
                    // Text is tested first, so it wins if a name is in both places. Past this
                    // branch text is null, and the check above then guarantees that numeric holds
                    // a value and may be dereferenced.
                    if (text) {
                        values.emplace_back(m_model->compounds()[c].*(text->value));
                        continue;
                    }
                    const double value = m_model->constant(*numeric, c);
                    // A constant the data lack (a substance that sublimes has no normal boiling
                    // point) is an empty value, not a number.
                    if (std::isfinite(value))
                        values.emplace_back(value);
                    else
                        values.emplace_back();
                }
            }
            // The output is filled only after the whole list is built, so an unknown name late in
            // the request does not leave a partial result.
            putMixed(propVals, values);
            return S_OK;
        });
}

// Works from the same compounds() sequence that compoundsOf counts through for VT_EMPTY, and needs
// only the model.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetCompoundList(VARIANT* compIds,
                                                                   VARIANT* formulae,
                                                                   VARIANT* names,
                                                                   VARIANT* boilTemps,
                                                                   VARIANT* molwts, VARIANT* casnos)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetCompoundList", [&]() -> HRESULT {
            putComponentLists(m_model->compounds(), compIds, formulae, names, boilTemps, molwts, casnos);
            return S_OK;
        });
}

// Text names come first, then the model's own. These are the two sources GetCompoundConstant
// consults, through kTextConstants and findConstant.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetConstPropList(VARIANT* props)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetConstPropList", [&]() -> HRESULT {
            requireOut(props, "the constant list");
            std::vector<std::string> names;
            for (const TextConstant& c : kTextConstants) names.push_back(c.name);
            names.insert(names.end(), m_model->constantNames().begin(),
                         m_model->constantNames().end());
            putStrings(props, names);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetNumCompounds(long* num)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetNumCompounds", [&]() -> HRESULT {
            // The null check has to precede the write through num below; the cast is needed
            // because long is 32 bits on Windows, even where size_t is 64.
            requireOut(num, "the number of compounds");
            *num = static_cast<long>(m_model->compounds().size());
            return S_OK;
        });
}

// No package has pressure-dependent compound properties.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetPDependentProperty(VARIANT props, double,
                                                                         VARIANT compIds,
                                                                         VARIANT* propVals)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetPDependentProperty", [&]() -> HRESULT {
            requireOut(propVals, "the property values");
            // The indices are dropped on purpose. The call is made for its check, so an unknown
            // compound is reported as an invalid argument before the property names are looked at.
            compoundsOf(*m_model, compIds);
            const std::vector<std::string> names = stringListOf(props, "the property names");
            if (names.empty()) return S_OK;
            // Only the first name is reported: as no such property exists, the remaining ones
            // would fail in the same way.
            throw CapeError(ECapeThrmPropertyNotAvailableHR,
                            "the pressure-dependent property '" + names.front() +
                                "' is not known to " + packageText() + " (it has none)");
        });
}

HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetPDependentPropList(VARIANT* props)
{
    return guarded<ICapeThermoCompounds>("ICapeThermoCompounds", "GetPDependentPropList",
                                         [&]() -> HRESULT {
                                             requireOut(props, "the property list");
                                             // The braces make an empty vector, so a host that
                                             // asks what is available gets a list without entries
                                             // and a success code, not an error.
                                             putStrings(props, {});
                                             return S_OK;
                                         });
}

// Property-major, like the constants.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetTDependentProperty(VARIANT props,
                                                                         double temperature,
                                                                         VARIANT compIds,
                                                                         VARIANT* propVals)
{
    return guarded<ICapeThermoCompounds>(
        "ICapeThermoCompounds", "GetTDependentProperty", [&]() -> HRESULT {
            requireOut(propVals, "the property values");
            // Names are resolved before compounds and temperature, so with several bad arguments
            // the property is the one reported. The results point at rows of the static
            // kTDependent table and stay valid for the loop below.
            const auto properties = lookUpAll(
                stringListOf(props, "the property names"),
                [](std::string_view name) { return thermo::findByName(kTDependent, name); },
                ECapeThrmPropertyNotAvailableHR, "the temperature-dependent property",
                packageText());
            const auto compounds = compoundsOf(*m_model, compIds);
            // Checked once for the whole request, before the first evaluation, and also when no
            // property was asked for.
            thermo::requirePositive("temperature", temperature, "K");
            std::vector<double> values;
            // Each row's member function is called on the model with the compound index and T. One
            // property for 2 compounds gives 2 numbers, in the order the compounds were named.
            for (const TDependentProperty* property : properties)
                for (const std::size_t c : compounds)
                    values.push_back(((*m_model).*(property->value))(c, temperature));
            // The array is built in a local VARIANT and swapped in at the end, so a failure in the
            // model or in the building leaves propVals as the caller passed it.
            Variant built;
            putDoubles(built.get(), values);
            replace(propVals, built);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetTDependentPropList(VARIANT* props)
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

// Looks first among the constants the thermodynamics itself uses, then in kMoreUniversalConstants.
// If a name were in both, the host would get the value the calculations use.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetUniversalConstant(BSTR constantId,
                                                                        VARIANT* constantValue)
{
    return guarded<ICapeThermoUniversalConstant>(
        "ICapeThermoUniversalConstant", "GetUniversalConstant", [&]() -> HRESULT {
            requireOut(constantValue, "the constant");
            VariantInit(constantValue);
            const std::string id = utf8Of(constantId);
            const thermo::UniversalConstant* constant = thermo::findUniversalConstant(id);
            if (!constant) constant = thermo::findByName(kMoreUniversalConstants, id);
            if (!constant)
                throw CapeError(ECapeInvalidArgumentHR, "the universal constant '" + id +
                                                            "' is not known to " + packageText());
            // Written only after a lookup has succeeded; an unknown id leaves the VT_EMPTY set
            // above. A VT_R8 owns no memory, so the caller has nothing to free.
            constantValue->vt = VT_R8;
            constantValue->dblVal = constant->value;
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetUniversalConstantList(VARIANT* constantIds)
{
    return guarded<ICapeThermoUniversalConstant>(
        "ICapeThermoUniversalConstant", "GetUniversalConstantList", [&]() -> HRESULT {
            requireOut(constantIds, "the constant list");
            putNames(constantIds, kUniversalConstantIds, std::size(kUniversalConstantIds));
            return S_OK;
        });
}
