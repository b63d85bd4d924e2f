// The broker's frame: construction, destruction, its interface map, type information and
// identification. Its IThermoBroker methods live in the files named after what they do.
#include "ThermoBroker.h"

#include "Bstr.h"
#include "ComPtr.h"
#include "ProductClasses.h"
#include "TypeInformation.h"

CThermoBroker::CThermoBroker() noexcept : m_clsidPropertyServer(CLSID_DefaultThermoSystem) {}

CThermoBroker::~CThermoBroker()
{
    invalidatePackage();
}

InterfaceList<CThermoBroker> CThermoBroker::interfaces() noexcept
{
    static const InterfaceRow<CThermoBroker> rows[] = {
        {&IID_IDispatch, &tableOf<CThermoBroker, IThermoBroker>, true},
        {&IID_IThermoBroker, &tableOf<CThermoBroker, IThermoBroker>, true},
        {&IID_ICapeThermoMaterialTemplate, &tableOf<CThermoBroker, ICapeThermoMaterialTemplate>,
         true},
        {&IID_ICapeIdentification, &tableOf<CThermoBroker, ICapeIdentification>, true},
        // Fails for no reason worth describing; in-module only.
        {&IID_IComponentListSource, &tableOf<CThermoBroker, IComponentListSource>, false},
    };
    return rows;
}

HRESULT CThermoBroker::loadTypeInfo() noexcept
{
    HRESULT hr = loadRegisteredTypeInfo(LIBID_ThermoBroker, 11, 1, IID_IThermoBroker, m_typeInfo);
    if (SUCCEEDED(hr))
        hr = loadRegisteredTypeInfo(LIBID_CapeOpen, 0, 93, IID_ICapeThermoMaterialTemplate,
                                    m_templateTypeInfo);
    return hr;
}

HRESULT STDMETHODCALLTYPE CThermoBroker::QueryInterface(REFIID iid, void** ppv)
{
    if (ppv && IsEqualIID(iid, IID_ICapeThermoMaterialObject)) {
        *ppv = nullptr;
        return newDefaultMaterial(ppv);  // a new object, not one of the broker's tables
    }
    return ComObject::QueryInterface(iid, ppv);
}

DispatchTarget CThermoBroker::dispatchTarget(IThermoBroker*) noexcept
{
    return {m_typeInfo.get(), static_cast<IThermoBroker*>(this)};
}

DispatchTarget CThermoBroker::dispatchTarget(ICapeThermoMaterialTemplate*) noexcept
{
    return {m_templateTypeInfo.get(), static_cast<ICapeThermoMaterialTemplate*>(this)};
}

// No type information of ours describes ICapeIdentification: its rows describe and dispatch to
// the broker's primary interface, so a late-bound caller sees IThermoBroker's members there.
DispatchTarget CThermoBroker::dispatchTarget(ICapeIdentification*) noexcept
{
    return dispatchTarget(static_cast<IThermoBroker*>(this));
}

HRESULT STDMETHODCALLTYPE CThermoBroker::get_ComponentName(BSTR* name)
{
    return identified("get_ComponentName", [&] {
        const HRESULT hr = copyAnsiToBstr(m_strPackageName, name);
        return hr == E_INVALIDARG ? fail(hr, "the output argument is NULL") : hr;
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::put_ComponentName(BSTR)
{
    return identified("put_ComponentName", [&] {
        return fail(E_NOTIMPL, "the broker is named by its package: use SetPackageName");
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::get_ComponentDescription(BSTR* desc)
{
    return identified("get_ComponentDescription", [&] {
        const HRESULT hr = copyAnsiToBstr(m_strPackageDescription, desc);
        return hr == E_INVALIDARG ? fail(hr, "the output argument is NULL") : hr;
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::put_ComponentDescription(BSTR)
{
    return identified("put_ComponentDescription", [&] {
        return fail(E_NOTIMPL, "the broker is described by its package: use SetPackageDescription");
    });
}
