// ICapeThermoMaterial's values: read and written through this object's own 0.9.3 methods, so both
// versions share one store and one vocabulary. Phases are the labels of GetPhaseList (our phase
// ids, or a holding 1.1 package's labels); two-phase values are kept on Overall, or where the
// holding package's request says.
#include "MaterialObject.h"

#include "BridgeValues.h"
#include "ListArguments.h"
#include "MaterialValues11.h"
#include "PropertyShape.h"
#include "PropertyVocabulary.h"

using bridge::kOverallPhase;

// Turns a caller's label into the phase id under which the 0.9.3 methods keep values. Labels are
// tried before phase ids, so a text that is both counts as the label. phaseId is written only on
// success.
HRESULT CMaterialObject::phaseIdOf(const bridge::PackagePhases& phases, const CString& label,
                                   CString& phaseId)
{
    const bridge::PackagePhase* phase = phases.byLabel(label);
    // A holding package is spoken to in its labels only.
    if (!phase && !m_scope) phase = phases.byPhaseId(label);
    if (!phase)
        return fail(ECapeInvalidArgumentHR, "'" + label + "' is none of the " +
                                                (m_scope ? "property package's" : "material's") +
                                                " phase labels");
    phaseId = phase->phaseId;
    return S_OK;
}

// A 1.1 caller writes a whole property: a list of numbers, one value or one per compound of the
// material. Lists of names the vocabulary does not know are taken as they come.
HRESULT CMaterialObject::checkValueCount(BSTR property, BSTR basis, const VARIANT& values)
{
    // A bad basis is the first thing wrong with a write.
    HRESULT hr = bridge::checkBasis(m_failures, basis);
    // checkBasis was given m_failures, so its code goes back as it is, without a fail() here.
    if (FAILED(hr)) return hr;
    const CString name = bridge::textOf(property);
    // Always a list of numbers: anything else would be stored in part or not at all. The
    // numbers themselves are SetProp's to check.
    size_t count = 0;
    // An empty list is refused too, so count is at least 1 from here on. If the broker lists no
    // compounds, expected becomes 0 and a per-compound write is refused below.
    if (FAILED(bridge::numberListLength(values, count)) || count == 0)
        return fail(E_INVALIDARG, "the values of '" + name + "' are not a list of numbers");
    // No facts means the vocabulary does not know the name. Such a write skips only the count; its
    // basis and its list of numbers were checked above.
    const unsigned facts = nameFacts(name);
    if (facts == 0) return S_OK;
    size_t expected = 1;
    // With three compounds listed, a per-compound property needs exactly 3 values: one value fails
    // with "takes 3 values, one per compound, not 1". Any other known property needs 1, and three
    // values fail with "takes 1 value, not 3".
    if (propertyShape(name, facts, false).perComponent) {
        // A holding package writes many; the broker's list does not change while it holds us.
        if (!m_scope || m_scopeCompoundCount == 0) {
            // Reached on each write without a scope, but under one only until a count is known. 0
            // stands for "not read yet", and leaveScope sets it back, so the next scope reads the
            // list afresh.
            CallIds listed;
            hr = brokerComponentIds(m_broker.get(), listed);
            if (FAILED(hr)) return fail(hr, "the broker's component ids cannot be read");
            expected = static_cast<size_t>(listed.list().GetSize());
            // Nothing is kept without a scope: the component list may change between two host
            // calls, and a remembered count would then refuse correct writes.
            if (m_scope) m_scopeCompoundCount = expected;
        } else {
            expected = m_scopeCompoundCount;
        }
    }
    // Too many values are refused just as too few are. The setters call this before
    // writeMaterialValue, so a refused write never reaches the store.
    if (count == expected) return S_OK;
    CString why;
    // Format is variadic: %s needs a plain char pointer and %u an unsigned, hence the casts of the
    // CString and the size_t values.
    why.Format("'%s' takes %u value%s, not %u", static_cast<const char*>(name),
               static_cast<unsigned>(expected), expected == 1 ? "" : "s, one per compound",
               static_cast<unsigned>(count));
    return fail(E_INVALIDARG, why);
}

// Only validates: the ids found are dropped, because the two-phase methods store under
// twoPhaseId(), whichever pair is named. Without a scope, a value written for one pair is
// therefore also what a read for another pair finds.
HRESULT CMaterialObject::checkPhasePair(const VARIANT& labels)
{
    bridge::PackagePhases phases;
    HRESULT hr = phases11(phases);
    if (FAILED(hr)) return hr;
    CStringArray pair;
    if (FAILED(bridge::readTexts(labels, pair)) || pair.GetSize() != 2)
        return fail(ECapeInvalidArgumentHR, "the phase labels are not a list of two texts");
    CString phaseId;
    // hr still holds the success of phases11 on entry. The loop stops at the first unknown label,
    // so the failure noted names that one.
    for (int i = 0; i < 2 && SUCCEEDED(hr); ++i) hr = phaseIdOf(phases, pair[i], phaseId);
    return hr;
}

// Overall is a fixed phase id, so neither the phase list nor phaseIdOf is needed here.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetOverallProp(BSTR property, BSTR basis,
                                                          VARIANT* results)
{
    return materialCall("GetOverallProp", [&] {
        return bridge::readMaterialValue(classic(), m_failures, property, kOverallPhase, basis,
                                         results);
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::SetOverallProp(BSTR property, BSTR basis, VARIANT values)
{
    return materialCall("SetOverallProp", [&] {
        // The count must be checked first, since writeMaterialValue is handed the values whatever
        // their number.
        const HRESULT hr = checkValueCount(property, basis, values);
        return FAILED(hr) ? hr
                          : bridge::writeMaterialValue(classic(), m_failures, property,
                                                       kOverallPhase, basis, values);
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetOverallTPFraction(double* temperature,
                                                                double* pressure,
                                                                VARIANT* composition)
{
    return materialCall("GetOverallTPFraction", [&] {
        return bridge::readTPFraction(classic(), m_failures, kOverallPhase, temperature, pressure,
                                      composition);
    });
}

// Each step runs only if the one before succeeded: fetch the phases, turn the label into an id,
// read. If a holding package pairs the label "Gas" with the phase id "Vapor", a request for "Gas"
// reads what the 0.9.3 side keeps under "Vapor".
HRESULT STDMETHODCALLTYPE CMaterialObject::GetSinglePhaseProp(BSTR property, BSTR phaseLabel,
                                                              BSTR basis, VARIANT* results)
{
    return materialCall("GetSinglePhaseProp", [&]() -> HRESULT {
        bridge::PackagePhases phases;
        CString phaseId;
        HRESULT hr = phases11(phases);
        if (SUCCEEDED(hr)) hr = phaseIdOf(phases, bridge::textOf(phaseLabel), phaseId);
        return FAILED(hr) ? hr
                          : bridge::readMaterialValue(classic(), m_failures, property, phaseId,
                                                      basis, results);
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::SetSinglePhaseProp(BSTR property, BSTR phaseLabel,
                                                              BSTR basis, VARIANT values)
{
    return materialCall("SetSinglePhaseProp", [&]() -> HRESULT {
        bridge::PackagePhases phases;
        CString phaseId;
        HRESULT hr = phases11(phases);
        if (SUCCEEDED(hr)) hr = phaseIdOf(phases, bridge::textOf(phaseLabel), phaseId);
        // The label is resolved before the values are looked at, so a call with both wrong fails
        // for its label.
        if (SUCCEEDED(hr)) hr = checkValueCount(property, basis, values);
        return FAILED(hr) ? hr
                          : bridge::writeMaterialValue(classic(), m_failures, property, phaseId,
                                                       basis, values);
    });
}

// GetOverallTPFraction for a named phase: the same helper, given the id found for the label.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetTPFraction(BSTR phaseLabel, double* temperature,
                                                         double* pressure, VARIANT* composition)
{
    return materialCall("GetTPFraction", [&]() -> HRESULT {
        bridge::PackagePhases phases;
        CString phaseId;
        HRESULT hr = phases11(phases);
        if (SUCCEEDED(hr)) hr = phaseIdOf(phases, bridge::textOf(phaseLabel), phaseId);
        return FAILED(hr) ? hr
                          : bridge::readTPFraction(classic(), m_failures, phaseId, temperature,
                                                   pressure, composition);
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetTwoPhaseProp(BSTR property, VARIANT phaseLabels,
                                                           BSTR basis, VARIANT* results)
{
    return materialCall("GetTwoPhaseProp", [&]() -> HRESULT {
        const HRESULT hr = checkPhasePair(phaseLabels);
        // The labels were only checked; the phase passed on comes from twoPhaseId().
        return FAILED(hr) ? hr
                          : bridge::readMaterialValue(classic(), m_failures, property, twoPhaseId(),
                                                      basis, results);
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::SetTwoPhaseProp(BSTR property, VARIANT phaseLabels,
                                                           BSTR basis, VARIANT values)
{
    return materialCall("SetTwoPhaseProp", [&]() -> HRESULT {
        HRESULT hr = checkPhasePair(phaseLabels);
        if (SUCCEEDED(hr)) hr = checkValueCount(property, basis, values);
        // Must use the same twoPhaseId() as GetTwoPhaseProp, or a value written here would not be
        // found by the read.
        return FAILED(hr) ? hr
                          : bridge::writeMaterialValue(classic(), m_failures, property,
                                                       twoPhaseId(), basis, values);
    });
}
