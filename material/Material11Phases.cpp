// ICapeThermoPhases and the present phases of ICapeThermoMaterial: the broker's phases, each id
// its own 1.1 label. The phases present are this object's: set by a 1.1 caller before a flash,
// and after every successful equilibrium the phases with material, at equilibrium. While a 1.1
// package of the bridge holds the object, phases and present phases are that package's, by its
// labels, for its request only.
#include "MaterialObject.h"

#include "BridgeValues.h"
#include "ListArguments.h"
#include "PropertyVocabulary.h"
#include "Variant.h"

namespace {

// The status settlePresentPhases gives to each phase it keeps.
constexpr LONG kAtEquilibrium = CAPE_ATEQUILIBRIUM;

}  // namespace

// On success phases holds the broker's ids in its order, possibly none. Failures are already
// recorded when this returns, so callers pass the code on.
HRESULT CMaterialObject::brokerPhaseIds(CStringArray& phases)
{
    ComPtr<IThermoBroker> broker;
    HRESULT hr = thermoBroker(broker);
    if (FAILED(hr)) return hr;
    Variant listed;
    clearThreadErrorInfo();
    hr = broker->GetPhaseIds(listed.get());
    if (FAILED(hr)) return brokerFailed(hr, "the broker did not give its phase list");
    // Cleared before the early return, so an empty broker list cannot leave the caller's old
    // entries. That return is needed because takeStringList answers E_FAIL when there is no array.
    phases.RemoveAll();
    // An empty list comes as an array type without an array.
    if (!(listed->vt & VT_ARRAY) || !listed->parray) return S_OK;
    hr = takeStringList(*listed.get(), phases);
    return FAILED(hr) ? fail(hr, "the broker's phase list is not a list of texts") : hr;
}

// The one place that decides whose phases count: the holding package's while m_scope is set,
// otherwise the broker's, read anew at each call. The caller gets its own copy either way.
HRESULT CMaterialObject::phases11(bridge::PackagePhases& phases)
{
    if (m_scope) {
        phases = *m_scope->phases;
        return S_OK;
    }
    CStringArray ids;
    const HRESULT hr = brokerPhaseIds(ids);
    if (SUCCEEDED(hr)) phases.loadPhaseIds(ids);
    return hr;
}

// Rebuilds the present phases from the stored phase fractions, in the order of ids. With fractions
// 0.4, 0.6 and 0.0 for three phases, the first two are kept and the third is dropped.
void CMaterialObject::settlePresentPhases(const CStringArray& ids)
{
    std::vector<PresentPhase> present;
    for (int i = 0; i < ids.GetSize(); ++i) {
        const CPhasePropSet::Slot slot = CPhasePropSet::ResolveSlot(kPhaseFraction, ids[i]);
        double amount = 0.0;
        // An id that resolves to no table is skipped, as is the overall phase, which is the whole
        // mixture rather than one of its phases. A phase without a stored fraction counts as
        // absent.
        if (slot.table && *slot.table != PhaseTable::Overall &&
            m_mixProps.GetSlotValue(slot, &amount) && amount > 0.0)
            present.push_back({ids[i], kAtEquilibrium});
    }
    m_presentPhases = std::move(present);
}

// Labels and status are parallel lists: entry i of one belongs to entry i of the other.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetPresentPhases(VARIANT* labels, VARIANT* status)
{
    return materialCall("GetPresentPhases", [&]() -> HRESULT {
        if (FAILED(bridge::checkOutput(labels)) || FAILED(bridge::checkOutput(status)))
            return fail(E_POINTER, "an output argument is NULL");
        CStringArray presentLabels;
        std::vector<LONG> presentStatus;
        // A holding package sees the list kept in its scope, in its own labels; anyone else sees
        // this object's list, whose labels are the phase ids.
        if (m_scope) {
            presentLabels.Copy(m_scope->presentLabels);
            presentStatus = m_scope->presentStatus;
        } else {
            for (const PresentPhase& phase : m_presentPhases) {
                presentLabels.Add(phase.phaseId);
                presentStatus.push_back(phase.status);
            }
        }
        // No phases present: both lists are empty.
        Variant madeLabels, madeStatus;
        HRESULT hr = S_OK;
        if (presentLabels.GetSize() > 0) {
            hr = bridge::makeTexts(presentLabels, madeLabels.get());
            if (SUCCEEDED(hr)) hr = bridge::makeLongs(presentStatus, madeStatus.get());
        }
        if (FAILED(hr)) return hr;
        // Handed over only after both lists are made, so a failure cannot give labels without
        // their status.
        bridge::handOver(*madeLabels.get(), labels);
        bridge::handOver(*madeStatus.get(), status);
        return S_OK;
    });
}

// Every argument and label is checked before anything is stored, so one unknown label leaves the
// previous present phases as they were.
HRESULT STDMETHODCALLTYPE CMaterialObject::SetPresentPhases(VARIANT phaseLabels,
                                                            VARIANT phaseStatus)
{
    return materialCall("SetPresentPhases", [&]() -> HRESULT {
        CStringArray labels;
        std::vector<LONG> status;
        // No list at all: no phase is present.
        if (phaseLabels.vt != VT_EMPTY && FAILED(bridge::readTexts(phaseLabels, labels)))
            return fail(ECapeInvalidArgumentHR, "the phase labels are not a list of texts");
        // Sized to the labels, so the length check below holds: three labels without status give
        // three times CAPE_UNKNOWNPHASESTATUS.
        if (phaseStatus.vt == VT_EMPTY)
            status.assign(static_cast<size_t>(labels.GetSize()), CAPE_UNKNOWNPHASESTATUS);
        else if (FAILED(bridge::readLongs(phaseStatus, status)))
            return fail(ECapeInvalidArgumentHR, "the phase status is not a list of numbers");
        // The loop below reads status with the label's index, so a shorter list would be read past
        // its end.
        if (status.size() != static_cast<size_t>(labels.GetSize()))
            return fail(ECapeInvalidArgumentHR,
                        "there are not as many phase status as phase labels");
        bridge::PackagePhases phases;
        HRESULT hr = phases11(phases);
        if (FAILED(hr)) return hr;
        // Two forms are collected because the stores differ: known keeps labels for the scope,
        // present keeps phase ids for this object.
        CStringArray known;
        std::vector<PresentPhase> present;
        for (int i = 0; i < labels.GetSize(); ++i) {
            CString phaseId;
            hr = phaseIdOf(phases, labels[i], phaseId);
            if (FAILED(hr)) return hr;
            // Stores the label as the phase list spells it, not as the caller wrote it. The id was
            // resolved against this same list.
            known.Add(phases.byPhaseId(phaseId)->label);
            present.push_back({phaseId, status[static_cast<size_t>(i)]});
        }
        // While a package holds the object, its present phases go to the scope alone, and
        // m_presentPhases keeps what it had.
        if (m_scope) {
            m_scope->presentLabels.Copy(known);
            m_scope->presentStatus = std::move(status);
        } else {
            m_presentPhases = std::move(present);
        }
        return S_OK;
    });
}

// Counts the list phases11 chooses, so the number can differ while a package holds the object. num
// is written only on success.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetNumPhases(LONG* num)
{
    return reported11("ICapeThermoPhases", IID_ICapeThermoPhases, "GetNumPhases", [&]() -> HRESULT {
        if (!num) return fail(E_POINTER, "the output argument is NULL");
        bridge::PackagePhases phases;
        const HRESULT hr = phases11(phases);
        if (SUCCEEDED(hr)) *num = static_cast<LONG>(phases.all().size());
        return hr;
    });
}

// The label is first resolved to a phase id, and the attribute is then read from that phase's
// entry. An unknown label fails before the attribute is looked at.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetPhaseInfo(BSTR phaseLabel, BSTR phaseAttribute,
                                                        VARIANT* value)
{
    return reported11("ICapeThermoPhases", IID_ICapeThermoPhases, "GetPhaseInfo", [&]() -> HRESULT {
        if (FAILED(bridge::checkOutput(value)))
            return fail(E_POINTER, "the output argument is NULL");
        bridge::PackagePhases phases;
        CString phaseId;
        HRESULT hr = phases11(phases);
        if (SUCCEEDED(hr)) hr = phaseIdOf(phases, bridge::textOf(phaseLabel), phaseId);
        if (FAILED(hr)) return hr;
        Variant made;
        hr = bridge::PackagePhases::attributeInto(*phases.byPhaseId(phaseId),
                                                  bridge::textOf(phaseAttribute), made.get());
        if (SUCCEEDED(hr)) bridge::handOver(*made.get(), value);
        return hr;
    });
}

// All three outputs are required, even from a caller that wants only the labels.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetPhaseList(VARIANT* labels, VARIANT* states,
                                                        VARIANT* keyCompounds)
{
    return reported11("ICapeThermoPhases", IID_ICapeThermoPhases, "GetPhaseList", [&]() -> HRESULT {
        VARIANT* outputs[] = {labels, states, keyCompounds};
        for (VARIANT* output : outputs)
            if (FAILED(bridge::checkOutput(output)))
                return fail(E_POINTER, "an output argument is NULL");
        bridge::PackagePhases phases;
        HRESULT hr = phases11(phases);
        Variant made[3];
        // Made in one go from one copy of the phases, so the three lists describe the same phases;
        // they are handed over only when all are ready.
        if (SUCCEEDED(hr)) hr = phases.listInto(made[0].get(), made[1].get(), made[2].get());
        if (FAILED(hr)) return hr;
        for (int i = 0; i < 3; ++i) bridge::handOver(*made[i].get(), outputs[i]);
        return S_OK;
    });
}
