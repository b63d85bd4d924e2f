// The broker's frame: construction, destruction, its interface map, type information and
// identification. Its IThermoBroker methods live in the files named after what they do.
#include "ThermoBroker.h"

#include "BrokerApp.h"
#include "Bstr.h"
#include "ComPtr.h"
#include "DefaultThermoSystem.h"
#include "RefCount.h"

namespace {

constexpr WORD kTypeLibraryLcid = 9;

HRESULT loadTypeInfo(REFGUID libid, WORD major, WORD minor, REFIID iid, ITypeInfo** info) noexcept
{
    ComPtr<ITypeLib> library;
    HRESULT hr = LoadRegTypeLib(libid, major, minor, kTypeLibraryLcid, library.put());
    if (SUCCEEDED(hr)) hr = library->GetTypeInfoOfGuid(iid, info);
    return hr;
}

}  // namespace

CThermoBroker::CThermoBroker() noexcept : m_clsidPropertyServer(CLSID_DefaultThermoSystem)
{
    theApp.Lock();
}

CThermoBroker::~CThermoBroker()
{
    invalidatePackage();
    theApp.Unlock();
}

HRESULT CThermoBroker::LoadTypeInfo() noexcept
{
    HRESULT hr = loadTypeInfo(LIBID_ThermoBroker, 11, 1, IID_IThermoBroker, m_typeInfo.put());
    if (SUCCEEDED(hr))
        hr = loadTypeInfo(LIBID_CapeOpen, 0, 93, IID_ICapeThermoMaterialTemplate,
                          m_templateTypeInfo.put());
    if (FAILED(hr)) {
        m_typeInfo.reset();
        m_templateTypeInfo.reset();
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CThermoBroker::QueryInterface(REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IUnknown* handedOut = nullptr;
    if (IsEqualIID(iid, IID_IUnknown))
        handedOut = static_cast<PrimaryUnknown*>(this);
    else if (IsEqualIID(iid, IID_ICapeThermoMaterialTemplate))
        handedOut = static_cast<ICapeThermoMaterialTemplate*>(this);
    else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IThermoBroker))
        handedOut = static_cast<IThermoBroker*>(this);
    else if (IsEqualIID(iid, IID_ICapeIdentification))
        handedOut = static_cast<ICapeIdentification*>(this);
    else if (IsEqualIID(iid, IID_ISupportErrorInfo))
        handedOut = static_cast<ISupportErrorInfo*>(this);
    else if (IsEqualIID(iid, IID_ICapeThermoMaterialObject))
        return newDefaultMaterial(ppv);  // a new object, not one of the broker's tables
    else
        return E_NOINTERFACE;
    *ppv = handedOut;
    handedOut->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CThermoBroker::InterfaceSupportsErrorInfo(REFIID iid)
{
    return IsEqualIID(iid, IID_IThermoBroker) || IsEqualIID(iid, IID_IDispatch) ||
                   IsEqualIID(iid, IID_ICapeThermoMaterialTemplate) ||
                   IsEqualIID(iid, IID_ICapeIdentification)
               ? S_OK
               : S_FALSE;
}

ULONG STDMETHODCALLTYPE CThermoBroker::AddRef() { return sharedAddRef(m_cRef); }

ULONG STDMETHODCALLTYPE CThermoBroker::Release()
{
    const LONG count = --m_cRef;
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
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
        return fail(E_NOTIMPL,
                    "the broker is described by its package: use SetPackageDescription");
    });
}
