/*
 * Turns a phase list, from a 1.1 package or from plain 0.9.3 ids, into records that carry both
 * names of a phase, and looks them up under either. Both loaders build a new vector and put it in
 * place whole at the end, so copies of the object go on sharing the older one unchanged. The
 * lookups return pointers into that vector, valid while some copy still holds it. listInto() and
 * attributeInto() go the other way, from the records to VARIANT outputs.
 */
#include "PackagePhases.h"

#include "BridgeValues.h"
#include "Bstr.h"
#include "PropertyVocabulary.h"
#include "Variant.h"

namespace bridge {
namespace {

// Goes by the state text alone; a text that is none of these, such as "Gas", gives Unknown.
Aggregation aggregationOf(const CString& state) noexcept
{
    if (sameText(state, "Vapor") || sameText(state, "Vapour")) return Aggregation::Vapor;
    if (sameText(state, "Liquid")) return Aggregation::Liquid;
    if (sameText(state, "Solid")) return Aggregation::Solid;
    return Aggregation::Unknown;
}

// The first of a kind has no number: a count of 1 gives "Liquid", a count of 2 "Liquid2".
CString numbered(const char* base, int count)
{
    CString id = base;
    if (count > 1) {
        CString number;
        number.Format("%d", count);
        id += number;
    }
    return id;
}

// One text handed out in a VARIANT.
HRESULT textVariant(const CString& text, VARIANT* out)
{
    // detach() hands the string over to the VARIANT. The output is not touched until the string
    // exists, so it stays as it was when memory runs out.
    Bstr made = Bstr::fromAnsi(text);
    if (!made.valid()) return E_OUTOFMEMORY;
    out->vt = VT_BSTR;
    out->bstrVal = made.detach();
    return S_OK;
}

}  // namespace

HRESULT PackagePhases::load(ICapeThermoPhases& package, CString& why)
{
    Variant labels, states, keys;
    HRESULT hr = package.GetPhaseList(labels.get(), states.get(), keys.get());
    if (FAILED(hr)) return hr;
    CStringArray labelList, stateList, keyList;
    // Labels and states are joined by position below, so their counts must agree before either is
    // indexed.
    if (FAILED(readTexts(*labels.get(), labelList)) ||
        FAILED(readTexts(*states.get(), stateList)) || labelList.GetSize() != stateList.GetSize()) {
        why = "the package's phase list is not a list of labels with a state of aggregation each";
        return E_INVALIDARG;
    }
    // Key compounds are optional: absent or empty is fine.
    if (FAILED(readTexts(*keys.get(), keyList))) keyList.RemoveAll();
    std::vector<PackagePhase> phases;
    int vapours = 0, liquids = 0, solids = 0;
    for (int i = 0; i < labelList.GetSize(); ++i) {
        PackagePhase phase;
        phase.label = labelList[i];
        phase.stateText = stateList[i];
        phase.state = aggregationOf(phase.stateText);
        if (i < keyList.GetSize()) phase.keyCompound = keyList[i];
        // Searches the phases taken so far without letter case: "Gas" followed by "GAS" is
        // refused, because byLabel() could never reach the second.
        if (phase.label.IsEmpty() || byLabelIn(phases, phase.label)) {
            why = "the package's phase list has an empty or repeated label";
            return E_INVALIDARG;
        }
        // Each state has its own count, in the package's order: liquid, vapour, liquid become
        // "Liquid", "Vapor", "Liquid2".
        switch (phase.state) {
        case Aggregation::Vapor: phase.phaseId = numbered("Vapor", ++vapours); break;
        case Aggregation::Liquid: phase.phaseId = numbered("Liquid", ++liquids); break;
        case Aggregation::Solid: phase.phaseId = numbered("Solid", ++solids); break;
        case Aggregation::Unknown: phase.phaseId = phase.label; break;
        }
        phases.push_back(phase);
    }
    m_phases = std::make_shared<const std::vector<PackagePhase>>(std::move(phases));
    return S_OK;
}

void PackagePhases::loadPhaseIds(const CStringArray& phaseIds)
{
    std::vector<PackagePhase> phases;
    for (int i = 0; i < phaseIds.GetSize(); ++i) {
        PackagePhase phase;
        phase.label = phase.phaseId = phaseIds[i];
        // An id that names no table counts as Overall, and so ends in the default case as Unknown.
        switch (phaseTableFromLabel(phase.phaseId).value_or(PhaseTable::Overall)) {
        case PhaseTable::Vapor: phase.state = Aggregation::Vapor; break;
        case PhaseTable::Liquid:
        case PhaseTable::Liquid2: phase.state = Aggregation::Liquid; break;
        default: phase.state = Aggregation::Unknown; break;
        }
        // Indexed by the enum's value, so the order must stay that of Aggregation: Liquid is 1 and
        // gives "Liquid".
        static const char* const kStateTexts[] = {"Vapor", "Liquid", "Solid", "Unknown"};
        phase.stateText = kStateTexts[static_cast<int>(phase.state)];
        phases.push_back(phase);
    }
    m_phases = std::make_shared<const std::vector<PackagePhase>>(std::move(phases));
}

const std::shared_ptr<const std::vector<PackagePhase>>& PackagePhases::noPhases()
{
    // Gives a new object an empty list instead of a null pointer, so all() and the lookups can
    // dereference m_phases before a load.
    static const auto none = std::make_shared<const std::vector<PackagePhase>>();
    return none;
}

const PackagePhase* PackagePhases::byLabelIn(const std::vector<PackagePhase>& phases,
                                             const CString& label) noexcept
{
    for (const PackagePhase& phase : phases)
        if (phase.label.CompareNoCase(label) == 0) return &phase;
    return nullptr;
}

const PackagePhase* PackagePhases::byLabel(const CString& label) const noexcept
{
    return byLabelIn(*m_phases, label);
}

const PackagePhase* PackagePhases::byPhaseId(const CString& phaseId) const noexcept
{
    // Two ids also match when they name the same table, so "L2" finds "Liquid2". When the id names
    // no table, only the comparison of the texts counts.
    const auto table = phaseTableFromLabel(phaseId);
    for (const PackagePhase& phase : *m_phases) {
        if (phase.phaseId.CompareNoCase(phaseId) == 0) return &phase;
        if (table && phaseTableFromLabel(phase.phaseId) == table) return &phase;
    }
    return nullptr;
}

const PackagePhase* PackagePhases::first(Aggregation state) const noexcept
{
    for (const PackagePhase& phase : *m_phases)
        if (phase.state == state) return &phase;
    return nullptr;
}

CStringArray PackagePhases::labels() const
{
    CStringArray result;
    for (const PackagePhase& phase : *m_phases) result.Add(phase.label);
    return result;
}

HRESULT PackagePhases::listInto(VARIANT* labels, VARIANT* states, VARIANT* keyCompounds) const
{
    CStringArray stateList, keyList;
    for (const PackagePhase& phase : *m_phases) {
        stateList.Add(phase.stateText);
        keyList.Add(phase.keyCompound);
    }
    // All three lists are made before the first is handed over, so a failure leaves the caller's
    // outputs untouched.
    Variant made[3];
    HRESULT hr = makeTexts(this->labels(), made[0].get());
    if (SUCCEEDED(hr)) hr = makeTexts(stateList, made[1].get());
    if (SUCCEEDED(hr)) hr = makeTexts(keyList, made[2].get());
    if (FAILED(hr)) return hr;
    made[0].detachTo(labels);
    made[1].detachTo(states);
    made[2].detachTo(keyCompounds);
    return S_OK;
}

HRESULT PackagePhases::attributeInto(const PackagePhase& phase, const CString& attribute,
                                     VARIANT* value)
{
    if (sameText(attribute, "StateOfAggregation")) return textVariant(phase.stateText, value);
    if (sameText(attribute, "KeyCompoundId")) return textVariant(phase.keyCompound, value);
    return S_OK;
}

}  // namespace bridge
