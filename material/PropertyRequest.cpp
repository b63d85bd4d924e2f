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
    const HRESULT hr = takeComponentIds(broker, compIds, request.ids);
    if (FAILED(hr)) return hr;
    request.shape = propertyShape(request.name, request.calcType);
    return S_OK;
}
