// Property calculations for the material's phases, and what the package says about them
// beforehand.
#include "PropertyPackage.h"

#include <memory>
#include <string>
#include <vector>

#include "AutomationValues.h"
#include "MaterialAccess.h"
#include "NameLookup.h"
#include "PhaseProperties.h"
#include "PropertyWrites.h"
#include "StateChecks.h"
#include "TextCompare.h"

namespace {

// "Pure", or "Mixture" (also NULL and empty, which hosts send for the mixture), in any case.
thermo::CalculationType calculationTypeOf(BSTR text)
{
    const std::string type = utf8Of(text);
    if (thermo::equalsIgnoringCase(type, "Pure")) return thermo::CalculationType::Pure;
    if (type.empty() || thermo::equalsIgnoringCase(type, "Mixture"))
        return thermo::CalculationType::Mixture;
    throw CapeError(ECapeInvalidArgumentHR,
                    "the calculation type '" + type + "' is neither Pure nor Mixture");
}

}  // namespace

HRESULT STDMETHODCALLTYPE CPropertyPackage::CalcProp(IDispatch* materialObject, VARIANT props,
                                                          VARIANT phases, BSTR calcType)
{
    return guarded([&]() -> HRESULT {
        const auto properties = requestedProperties(*m_model, props);
        const auto labels = lookUpAll(stringListOf(phases, "the phases"), thermo::findPhaseLabel,
                                      ECapeInvalidArgumentHR, "the phase", packageText());
        const thermo::CalculationType type = calculationTypeOf(calcType);
        if (properties.empty() || labels.empty()) return S_OK;

        const MaterialAccess material(materialObject);
        const std::unique_ptr<thermo::MixtureModel> mixture = mixtureOf(material);
        const double t = material.readOne("temperature", "Overall", nullptr, nullptr);
        const double p = material.readOne("pressure", "Overall", nullptr, nullptr);
        bool needsComposition = false;
        for (const thermo::PropertyDefinition* property : properties)
            needsComposition = needsComposition || thermo::needsComposition(*property, type);
        std::vector<MaterialWrite> writes;
        writes.reserve(labels.size() * properties.size());
        for (const auto& label : labels) {
            // Overall has no composition of its own; asking for it is refused below.
            const std::vector<double> composition =
                needsComposition && *label != thermo::PhaseLabel::Overall
                    ? material.read("fraction", thermo::phaseLabelName(*label), nullptr, "mole",
                                    mixture->size())
                    : std::vector<double>();
            for (const thermo::PropertyDefinition* property : properties)
                writes.push_back(propertyWrite(
                    *property, *label, type,
                    mixture->calculateProperty(*property, *label, type, t, p, composition)));
        }
        material.write(writes);
        return S_OK;
    });
}

// Answered from the names alone; the material may be NULL.
HRESULT STDMETHODCALLTYPE CPropertyPackage::PropCheck(IDispatch*, VARIANT props,
                                                           VARIANT* valid)
{
    return guarded([&]() -> HRESULT {
        requireOut(valid, "the answers");
        std::vector<bool> known;
        for (const std::string& name : stringListOf(props, "the property names"))
            known.push_back(m_model->findProperty(name) != nullptr);
        putBooleans(valid, known);
        return S_OK;
    });
}

// One code per property, for the material's components at its temperature (and, for a model that
// judges them, its pressure and overall composition): 0 valid, 1 some correlation extrapolated or
// the state near the critical point, 2 not calculated by this package (thermo::Reliability).
HRESULT STDMETHODCALLTYPE CPropertyPackage::ValidityCheck(IDispatch* materialObject,
                                                               VARIANT props, VARIANT* valid)
{
    return guarded([&]() -> HRESULT {
        requireOut(valid, "the answers");
        const std::vector<std::string> names = stringListOf(props, "the property names");
        const MaterialAccess material(materialObject);
        const std::unique_ptr<thermo::MixtureModel> mixture = mixtureOf(material);
        thermo::ValidityState state{
            material.readOne("temperature", "Overall", nullptr, nullptr), 0, {}};
        thermo::requirePositive("temperature", state.temperature, "K");
        if (m_model->validityReadsState()) {
            state.pressure = material.readOne("pressure", "Overall", nullptr, nullptr);
            thermo::requirePositive("pressure", state.pressure, "Pa");
            state.composition = thermo::normalizedComposition(
                material.read("fraction", "Overall", nullptr, "mole", mixture->size()),
                mixture->size(), "Overall composition");
        }
        std::vector<LONG> codes;
        for (const std::string& name : names)
            codes.push_back(
                static_cast<LONG>(mixture->reliability(m_model->findProperty(name), state)));
        putLongs(valid, codes);
        return S_OK;
    });
}
