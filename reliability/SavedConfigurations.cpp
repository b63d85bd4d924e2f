/*
 * Builds two broker configurations that differ only in their number of component ids, 2 or 20000,
 * through one shared helper. The helper fills a BSTR vector with generated names, passes it to the
 * broker in a VARIANT and returns the first failing HRESULT.
 */
#include "SavedConfigurations.h"

#include <oleauto.h>

#include <string>

#include "Bstr.h"
#include "SafeArrayData.h"
#include "Variant.h"

namespace {

constexpr int kLargeComponentCount = 20000;

HRESULT configure(IThermoBroker& broker, int components)
{
    Bstr package(L"Ideal");
    Variant ids;
    SafeArrayHolder array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(components)));
    if (!package.valid() || !array.get()) return E_OUTOFMEMORY;
    for (LONG i = 0; i < components; ++i) {
        Bstr id((L"component-" + std::to_wstring(i)).c_str());
        // SafeArrayPutElement stores its own copy of the string, so id can free its BSTR each
        // round.
        const HRESULT hr = SafeArrayPutElement(array.get(), &i, id.get());
        if (FAILED(hr)) return hr;
    }
    ids->vt = VT_ARRAY | VT_BSTR;
    ids->parray = array.detach();
    HRESULT hr = broker.SetPropertyPackageName(package.get());
    if (SUCCEEDED(hr)) hr = broker.SetComponentIds(*ids.get());
    return hr;
}

}  // namespace

HRESULT configureSmall(IThermoBroker& broker)
{
    return configure(broker, 2);
}

HRESULT configureLarge(IThermoBroker& broker)
{
    return configure(broker, kLargeComponentCount);
}
