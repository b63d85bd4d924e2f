// The broker's material template: the factory of material objects for hosts.
#include "ThermoBroker.h"

// Material objects are not built yet.
HRESULT STDMETHODCALLTYPE CThermoBroker::CreateMaterialObject(IDispatch** materialObject)
{
    if (!materialObject) return E_INVALIDARG;
    *materialObject = nullptr;
    return E_NOTIMPL;
}

// A template holds no values of its own: they are set on the material objects it makes.
HRESULT STDMETHODCALLTYPE CThermoBroker::SetProp(BSTR, VARIANT) { return E_NOTIMPL; }
