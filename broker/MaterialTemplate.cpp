// The broker's material template: the factory of material objects for hosts, and the broker's
// answer when it is itself asked for a material object.
#include "ThermoBroker.h"

#include "Bstr.h"
#include "MaterialObject.h"
#include "ProductFacts.h"

HRESULT STDMETHODCALLTYPE CThermoBroker::CreateMaterialObject(IDispatch** materialObject)
{
    return reportedTemplate("CreateMaterialObject", [&]() -> HRESULT {
        // Refused before anything is made: the new object would have nowhere to go.
        if (!materialObject) return fail(E_INVALIDARG, "the output argument is NULL");
        *materialObject = nullptr;
        const HRESULT hr =
            CMaterialObject::create(static_cast<PrimaryUnknown*>(this), materialObject);
        if (hr == E_OUTOFMEMORY) return hr;
        if (FAILED(hr))
            return fail(hr, "the CAPE-OPEN type library is neither registered nor found as "
                            "\"" PRODUCT_CAPE_OPEN_TYPE_LIBRARY "\"");
        return hr;
    });
}

// A template holds no values of its own: they are set on the material objects it makes.
HRESULT STDMETHODCALLTYPE CThermoBroker::SetProp(BSTR, VARIANT)
{
    return reportedTemplate("SetProp", [&] {
        return fail(E_NOTIMPL, "a material template holds no values: set them on the material "
                               "objects it makes");
    });
}

// Asked for a material object, the broker loads the package "Default" and makes one; a failed
// load is reported as itself, never as a missing interface.
HRESULT CThermoBroker::newDefaultMaterial(void** ppv)
{
    Bstr name(L"Default");
    if (!name.valid()) return E_OUTOFMEMORY;
    HRESULT hr = LoadPackage(name.get());
    if (FAILED(hr)) return hr;
    IDispatch* material = nullptr;
    hr = CreateMaterialObject(&material);
    if (FAILED(hr)) return hr;
    *ppv = static_cast<ICapeThermoMaterialObject*>(material);
    return S_OK;
}
