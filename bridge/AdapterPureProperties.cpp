// Calculation type "Pure" for a 1.1 package: a 1.1 package calculates no pure-component
// properties on a material, but gives them per compound at a temperature or a pressure
// (ICapeThermoCompounds::GetTDependentProperty, GetPDependentProperty). The adapter asks there at
// the material's temperature or pressure and stores one value per component under "Pure" on each
// phase the host named, where a 0.9.3 package stores them.
#include "PackageAdapter.h"

#include <vector>

#include "Bstr.h"
#include "MaterialValues11.h"
#include "Variant.h"

namespace bridge {
// Both lists go through one loop, with the getter chosen by a pointer to member, so they follow
// the same rules. A list the package fails to give, or answers with VT_EMPTY, ends up empty and
// the result is still S_OK. Only an answer that is there but cannot be read as names stops the
// calculation.
HRESULT CPackageAdapter::dependentPropertyNames(ICapeThermoCompounds& compounds,
                                                CStringArray& temperatureDependent,
                                                CStringArray& pressureDependent)
{
    using ListGetter = HRESULT (STDMETHODCALLTYPE ICapeThermoCompounds::*)(VARIANT*);
    const struct {
        ListGetter getter;
        CStringArray& names;
    } lists[] = {{&ICapeThermoCompounds::GetTDependentPropList, temperatureDependent},
                 {&ICapeThermoCompounds::GetPDependentPropList, pressureDependent}};
    for (const auto& list : lists) {
        // Emptied before the call, because the `continue` below would otherwise leave the caller's
        // old names in place.
        list.names.RemoveAll();
        Variant answer;
        clearThreadErrorInfo();
        // A package without such properties may say so by failing: it has none.
        if (FAILED((compounds.*list.getter)(answer.get())) || answer.type() == VT_EMPTY) continue;
        if (FAILED(readTexts(*answer.get(), list.names)))
            return fail(ECapeInvalidArgumentHR,
                        "the package's list of compound properties is not a list of names");
    }
    return S_OK;
}

// Works name by name: choose the getter, read its condition, ask the package once, then store the
// same answer on each phase. Two names and three phases make two package calls and six SetProp
// calls. The first failure ends the work, and what was stored before it stays on the material.
HRESULT CPackageAdapter::calcPureProperties(ICapeThermoMaterialObject& material,
                                            const CStringArray& names, const CStringArray& phaseIds)
{
    ComPtr<ICapeThermoCompounds> compounds;
    HRESULT hr = packageInterface(IID_ICapeThermoCompounds, "ICapeThermoCompounds", compounds);
    if (FAILED(hr)) return hr;
    CStringArray byTemperature, byPressure;
    hr = dependentPropertyNames(*compounds.get(), byTemperature, byPressure);
    if (FAILED(hr)) return hr;
    // The same id list goes to the package and to SetProp, which keeps each value matched to its
    // component.
    Variant ids;
    hr = material.get_ComponentIds(ids.get());
    if (FAILED(hr)) return fail(hr, "the material did not give its component ids");
    const Bstr pure = Bstr::fromAnsi("Pure");
    if (!pure.valid()) return E_OUTOFMEMORY;
    for (int i = 0; i < names.GetSize(); ++i) {
        // Temperature is tried first, so a name found in both lists is calculated from the
        // temperature.
        const bool ofTemperature = containsText(byTemperature, names[i]);
        if (!ofTemperature && !containsText(byPressure, names[i]))
            return fail(ECapeThrmPropertyNotAvailableHR,
                        "the package calculates no pure-component '" + names[i] +
                            "' (its temperature- and pressure-dependent compound properties "
                            "are the ones it has)");
        // Only the condition this property depends on is read, so a temperature-dependent property
        // does not need a pressure on the material.
        double condition = 0.0;
        hr = readOverallNumber(material, m_failures, ofTemperature ? "temperature" : "pressure",
                               condition);
        if (FAILED(hr)) return hr;
        // The getter takes a list of names. Asking for one at a time makes the answer exactly one
        // property's values, which can go to SetProp without being split.
        CStringArray one;
        one.Add(names[i]);
        Variant property, values;
        hr = makeTexts(one, property.get());
        if (FAILED(hr)) return hr;
        clearThreadErrorInfo();
        hr = ofTemperature ? compounds->GetTDependentProperty(*property.get(), condition,
                                                              *ids.get(), values.get())
                           : compounds->GetPDependentProperty(*property.get(), condition,
                                                              *ids.get(), values.get());
        if (FAILED(hr))
            return packageFailed(hr, IID_ICapeThermoCompounds,
                                 ofTemperature ? "GetTDependentProperty" : "GetPDependentProperty");
        const Bstr name = Bstr::fromAnsi(names[i]);
        if (!name.valid()) return E_OUTOFMEMORY;
        // With no phases the package has still been asked, but nothing is stored.
        for (int p = 0; p < phaseIds.GetSize(); ++p) {
            const Bstr phase = Bstr::fromAnsi(phaseIds[p]);
            if (!phase.valid()) return E_OUTOFMEMORY;
            // The NULL is the basis argument: none is stated for these values.
            hr = material.SetProp(name.get(), phase.get(), *ids.get(), pure.get(), nullptr,
                                  *values.get());
            if (FAILED(hr))
                return fail(hr, "the material did not store '" + names[i] + "' for phase '" +
                                    phaseIds[p] + "'");
        }
    }
    return S_OK;
}

}  // namespace bridge
