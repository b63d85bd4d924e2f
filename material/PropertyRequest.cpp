#include "PropertyRequest.h"

#include "HelperFns.h"
#include "ListArguments.h"
#include "PropertyVocabulary.h"

namespace {

// A NULL text converts to the empty string, which is what callers mean by it.
void takeText(BSTR text, CString& result)
{
    if (text) CHelperFns::BSTRtoCString(text, result);
}

}  // namespace

HRESULT takePropertyRequest(IUnknown* broker, BSTR property, BSTR phase, const VARIANT& compIds,
                            BSTR calcType, MixtureRule rule, PropertyRequest& request)
{
    takeText(property, request.name);
    applyPropertySynonym(request.name);
    const bool mixtureOnly = nameHas(request.name, kMixtureOnly);
    if (mixtureOnly) request.calcType = kMixtureCalculation;
    takeText(phase, request.phase);
    if (calcType && !(mixtureOnly && rule == MixtureRule::Always))
        takeText(calcType, request.calcType);
    request.m_broker = broker;
    request.shape = propertyShape(request.name, request.calcType);
    if (compIds.vt == VT_EMPTY && !request.shape.perComponent) {
        request.m_brokerIdsPending = true;
        return S_OK;
    }
    return takeComponentIds(broker, compIds, request.m_ids);
}

HRESULT PropertyRequest::takeBrokerIds()
{
    if (!m_brokerIdsPending) return S_OK;
    const HRESULT hr = brokerComponentIds(m_broker, m_ids);
    if (SUCCEEDED(hr)) m_brokerIdsPending = false;
    return hr;
}
