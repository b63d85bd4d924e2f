// ICapeThermoPropertyRoutine, ICapeThermoEquilibriumRoutine and ICapeThermoUniversalConstant: the
// 1.1 requests answered by the package the broker resolved, through this object's own 0.9.3
// requests (CalcProp, CalcEquilibrium, GetUniversalConstant, GetPropList), so a 0.9.3 package and a
// bridged 1.1 package serve both versions alike.
#include "MaterialObject.h"

#include <vector>

#include "BridgeValues.h"
#include "Bstr.h"
#include "FlashTypes.h"
#include "Variant.h"

namespace {

// The constants CAPE-OPEN 1.1 names; their values are the package's.
const char* const kUniversalConstants[] = {
    "avogadroConstant", "boltzmannConstant",    "idealGasStateReferencePressure",
    "molarGasConstant", "speedOfLightInVacuum", "standardAccelerationOfGravity"};

// One text in a one-element list.
HRESULT listOfOne(const CString& text, Variant& list)
{
    CStringArray one;
    one.Add(text);
    return bridge::makeTexts(one, list.get());
}

// One condition of a 1.1 flash: property, basis, phase label (and an unused compound id).
struct Condition {
    CString property;
    CString phase;
};

bool readCondition(const VARIANT& given, Condition& condition)
{
    CStringArray items;
    if (FAILED(bridge::readTexts(given, items)) || items.GetSize() < 3 || items.GetSize() > 4)
        return false;
    condition = {items[0], items[2]};
    return true;
}

}  // namespace

HRESULT CMaterialObject::flashOfConditions(const VARIANT& first, const VARIANT& second,
                                           BSTR solutionType, const char*& flashType, CString& why)
{
    Condition conditions[2];
    if (!readCondition(first, conditions[0]) || !readCondition(second, conditions[1])) {
        why = "a flash condition is not a list of property, basis and phase label";
        return ECapeInvalidArgumentHR;
    }
    const CString solution = bridge::textOf(solutionType);
    if (!solution.IsEmpty() && !bridge::sameText(solution, "Unspecified") &&
        !bridge::sameText(solution, "Normal")) {
        why = "the solution type '" + solution + "' is not calculated (Unspecified and Normal are)";
        return ECapeLimitedImplHR;
    }
    const bridge::FlashMapping* flash =
        bridge::flashOfConditions(conditions[0].property, conditions[1].property);
    if (!flash) {
        why = "no flash of '" + conditions[0].property + "' and '" + conditions[1].property +
              "' is calculated (temperature, pressure, enthalpy, entropy and the vapour's "
              "phaseFraction are)";
        return ECapeLimitedImplHR;
    }
    bridge::PackagePhases phases;
    const HRESULT hr = phases11(phases);
    if (FAILED(hr)) return hr;
    const bridge::PackagePhase* vapour = phases.first(bridge::Aggregation::Vapor);
    for (const Condition& condition : conditions) {
        const bool onVapour = bridge::sameText(condition.property, "phaseFraction");
        const bool placed = onVapour ? vapour && (phases.byLabel(condition.phase) == vapour)
                                     : bridge::sameText(condition.phase, "Overall");
        if (!placed) {
            why = "'" + condition.property + "' is specified for '" + condition.phase +
                  "'; it is calculated for " + (onVapour ? "the vapour phase" : "Overall");
            return ECapeInvalidArgumentHR;
        }
    }
    flashType = flash->flashType;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CalcEquilibrium(VARIANT specification1,
                                                           VARIANT specification2,
                                                           BSTR solutionType)
{
    return reported11("ICapeThermoEquilibriumRoutine", IID_ICapeThermoEquilibriumRoutine,
                      "CalcEquilibrium", [&]() -> HRESULT {
                          const char* flashType = nullptr;
                          CString why;
                          HRESULT hr = flashOfConditions(specification1, specification2,
                                                         solutionType, flashType, why);
                          if (FAILED(hr)) return why.IsEmpty() ? hr : fail(hr, why);
                          const Bstr type = Bstr::fromAnsi(flashType);
                          if (!type.valid()) return E_OUTOFMEMORY;
                          Variant none;
                          return classic().CalcEquilibrium(type.get(), *none.get());
                      });
}

// Malformed or unsupported flash conditions are answered FALSE, not refused.
HRESULT STDMETHODCALLTYPE CMaterialObject::CheckEquilibriumSpec(VARIANT specification1,
                                                                VARIANT specification2,
                                                                BSTR solutionType,
                                                                VARIANT_BOOL* isSupported)
{
    return reported11("ICapeThermoEquilibriumRoutine", IID_ICapeThermoEquilibriumRoutine,
                      "CheckEquilibriumSpec", [&]() -> HRESULT {
                          if (!isSupported) return fail(E_POINTER, "the output argument is NULL");
                          const char* flashType = nullptr;
                          CString why;
                          const HRESULT hr = flashOfConditions(specification1, specification2,
                                                               solutionType, flashType, why);
                          if (FAILED(hr) && why.IsEmpty()) return hr;
                          *isSupported = SUCCEEDED(hr) ? VARIANT_TRUE : VARIANT_FALSE;
                          return S_OK;
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CalcSinglePhaseProp(VARIANT props, BSTR phaseLabel)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "CalcSinglePhaseProp", [&]() -> HRESULT {
                          bridge::PackagePhases phases;
                          CString phaseId;
                          HRESULT hr = phases11(phases);
                          if (SUCCEEDED(hr))
                              hr = phaseIdOf(phases, bridge::textOf(phaseLabel), phaseId);
                          Variant phaseList;
                          if (SUCCEEDED(hr)) hr = listOfOne(phaseId, phaseList);
                          const Bstr mixture = Bstr::fromAnsi("Mixture");
                          if (SUCCEEDED(hr) && !mixture.valid()) hr = E_OUTOFMEMORY;
                          return FAILED(hr)
                                     ? hr
                                     : classic().CalcProp(props, *phaseList.get(), mixture.get());
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CalcTwoPhaseProp(VARIANT props, VARIANT phaseLabels)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "CalcTwoPhaseProp", [&]() -> HRESULT {
                          HRESULT hr = checkPhasePair(phaseLabels);
                          Variant overall;
                          if (SUCCEEDED(hr)) hr = listOfOne("Overall", overall);
                          const Bstr mixture = Bstr::fromAnsi("Mixture");
                          if (SUCCEEDED(hr) && !mixture.valid()) hr = E_OUTOFMEMORY;
                          return FAILED(hr)
                                     ? hr
                                     : classic().CalcProp(props, *overall.get(), mixture.get());
                      });
}

HRESULT CMaterialObject::propertyList(bool twoPhase, CStringArray& names)
{
    Variant all;
    HRESULT hr = classic().GetPropList(all.get());
    if (FAILED(hr)) return hr;
    CStringArray listed;
    if (all.type() != VT_EMPTY && FAILED(bridge::readTexts(*all.get(), listed)))
        return fail(ECapeInvalidArgumentHR, "the package's property list is not a list of names");
    names.RemoveAll();
    for (int i = 0; i < listed.GetSize(); ++i)
        if (bridge::isTwoPhaseProperty(listed[i]) == twoPhase) names.Add(listed[i]);
    return S_OK;
}

HRESULT CMaterialObject::answerPropertyList(bool twoPhase, VARIANT* props)
{
    if (FAILED(bridge::clearOutput(props))) return fail(E_POINTER, "the output argument is NULL");
    CStringArray names;
    const HRESULT hr = propertyList(twoPhase, names);
    return FAILED(hr) ? hr : bridge::makeTexts(names, props);
}

HRESULT CMaterialObject::checkPropertySpec(BSTR property, bool twoPhase, bool phasesKnown,
                                           VARIANT_BOOL* valid)
{
    if (!valid) return fail(E_POINTER, "the output argument is NULL");
    CStringArray names;
    const HRESULT hr = propertyList(twoPhase, names);
    if (FAILED(hr)) return hr;
    bool listed = false;
    const CString name = bridge::textOf(property);
    for (int i = 0; i < names.GetSize() && !listed; ++i) listed = bridge::sameText(names[i], name);
    *valid = listed && phasesKnown ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetSinglePhasePropList(VARIANT* props)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "GetSinglePhasePropList", [&] { return answerPropertyList(false, props); });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetTwoPhasePropList(VARIANT* props)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "GetTwoPhasePropList", [&] { return answerPropertyList(true, props); });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CheckSinglePhasePropSpec(BSTR property, BSTR phaseLabel,
                                                                    VARIANT_BOOL* valid)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "CheckSinglePhasePropSpec", [&]() -> HRESULT {
                          bridge::PackagePhases phases;
                          const HRESULT hr = phases11(phases);
                          if (FAILED(hr)) return hr;
                          const CString label = bridge::textOf(phaseLabel);
                          const bool known = phases.byLabel(label) || phases.byPhaseId(label);
                          return checkPropertySpec(property, false, known, valid);
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CheckTwoPhasePropSpec(BSTR property, VARIANT phaseLabels,
                                                                 VARIANT_BOOL* valid)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "CheckTwoPhasePropSpec", [&]() -> HRESULT {
                          const bool known = SUCCEEDED(checkPhasePair(phaseLabels));
                          return checkPropertySpec(property, true, known, valid);
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CalcAndGetLnPhi(BSTR, double, double, VARIANT, LONG,
                                                           VARIANT* lnPhi, VARIANT* lnPhiDT,
                                                           VARIANT* lnPhiDP, VARIANT* lnPhiDn)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "CalcAndGetLnPhi", [&]() -> HRESULT {
                          for (VARIANT* output : {lnPhi, lnPhiDT, lnPhiDP, lnPhiDn})
                              bridge::clearOutput(output);
                          return fail(ECapeNoImplHR,
                                      "fugacity coefficients at given conditions are calculated "
                                      "only by a CAPE-OPEN 1.1 package itself; on this material "
                                      "use CalcSinglePhaseProp");
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetUniversalConstant(BSTR constantId, VARIANT* value)
{
    return reported11("ICapeThermoUniversalConstant", IID_ICapeThermoUniversalConstant,
                      "GetUniversalConstant", [&]() -> HRESULT {
                          if (FAILED(bridge::clearOutput(value)))
                              return fail(E_POINTER, "the output argument is NULL");
                          const CString id = bridge::textOf(constantId);
                          Variant names, answer;
                          HRESULT hr = listOfOne(id, names);
                          if (SUCCEEDED(hr))
                              hr = classic().GetUniversalConstant(*names.get(), answer.get());
                          if (FAILED(hr)) return hr;
                          std::vector<double> values;
                          if (FAILED(bridge::readDoubles(*answer.get(), values)) ||
                              values.size() != 1)
                              return fail(ECapeInvalidArgumentHR,
                                          "the package gave no single number for '" + id + "'");
                          value->vt = VT_R8;
                          value->dblVal = values[0];
                          return S_OK;
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetUniversalConstantList(VARIANT* constantIds)
{
    return reported11("ICapeThermoUniversalConstant", IID_ICapeThermoUniversalConstant,
                      "GetUniversalConstantList", [&]() -> HRESULT {
                          if (FAILED(bridge::clearOutput(constantIds)))
                              return fail(E_POINTER, "the output argument is NULL");
                          CStringArray ids;
                          for (const char* id : kUniversalConstants) ids.Add(id);
                          return bridge::makeTexts(ids, constantIds);
                      });
}
