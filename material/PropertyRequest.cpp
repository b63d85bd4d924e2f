/*
 * Converts the raw arguments of a property call into a request holding name, phase, calculation
 * type, shape and component ids. Ids are obtained as late as possible: a single-valued property
 * with no ids given leaves them pending until takeBrokerIds, which must therefore succeed before
 * ids() is used for them.
 */
#include "PropertyRequest.h"

#include "HelperFns.h"
#include "ListArguments.h"
#include "PropertyVocabulary.h"

namespace {

// A NULL text converts to the empty string, which is what callers mean by it.
void takeText(BSTR text, CString& result)
{
    // A null text leaves the result as it was, so it reads as empty only if the string was empty
    // before.
    if (text) CHelperFns::BSTRtoCString(text, result);
}

}  // namespace

HRESULT takePropertyRequest(IUnknown* broker, BSTR property, BSTR phase, const VARIANT& compIds,
                            BSTR calcType, MixtureRule rule, PropertyRequest& request)
{
    takeText(property, request.name);
    request.row = vocabularyRow(request.name);
    if (request.facts() & kSynonym) {
        request.name = request.row->standsFor;
        // The row must follow the new name, because the facts and shape below are read from it.
        request.row = vocabularyRow(request.name);
    }
    const bool mixtureOnly = (request.facts() & kMixtureOnly) != 0;
    if (mixtureOnly) request.calcType = kMixtureCalculation;
    takeText(phase, request.phase);
    request.phaseTable = phaseTableFromLabel(request.phase);
    // A mixture-only name starts as "Mixture"; a non-null caller type replaces that unless the
    // rule is Always.
    if (calcType && !(mixtureOnly && rule == MixtureRule::Always))
        takeText(calcType, request.calcType);
    request.m_broker = broker;
    request.shape =
        propertyShape(request.name, request.facts(), nameHas(request.calcType, kPureCalculation));
    if (compIds.vt == VT_EMPTY && !request.shape.perComponent) {
        request.m_brokerIdsPending = true;
        return S_OK;
    }
    request.m_inBuffer = compIds.vt != VT_EMPTY && request.m_buffer.take(compIds);
    if (request.m_inBuffer) return S_OK;
    return takeComponentIds(broker, compIds, request.m_ids);
}

const CStringArray& PropertyRequest::ids()
{
    // Ids held in the buffer are copied into a list on first use; clearing the flag makes later
    // calls return that list directly.
    if (m_inBuffer) {
        CStringArray& list = m_ids.own();
        list.SetSize(m_buffer.count());
        for (int i = 0; i < m_buffer.count(); ++i) list.SetAt(i, m_buffer.key(i).pszText);
        m_inBuffer = false;
    }
    return m_ids.list();
}

CPhasePropSet::Slot PropertyRequest::slot() const
{
    if (!shape.mixtureKeyed) return CPhasePropSet::ResolveSlot(name, row, phaseTable);
    // The prefixed key is a different name, so it needs its own vocabulary lookup rather than the
    // request's row.
    CString key = perComponentKey(name, shape);
    const VocabularyRow* const keyRow = vocabularyRow(key);
    return CPhasePropSet::ResolveSlot(std::move(key), keyRow, phaseTable);
}

HRESULT PropertyRequest::takeBrokerIds()
{
    if (!m_brokerIdsPending) return S_OK;
    const HRESULT hr = brokerComponentIds(m_broker, m_ids);
    // On failure the ids stay pending, so a later call asks the broker again.
    if (SUCCEEDED(hr)) m_brokerIdsPending = false;
    return hr;
}
