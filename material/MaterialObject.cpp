// The material object's frame: construction, destruction, interface map, type information,
// identification, and the methods answered by the broker or not at all.
#include "MaterialObject.h"

#include "BrokerApp.h"
#include "Bstr.h"
#include "ComBoundary.h"
#include "HelperFns.h"
#include "RefCount.h"

namespace {

constexpr WORD kTypeLibraryLcid = 9;
constexpr wchar_t kCapeOpenTypeLibraryFile[] = L"CAPE-OPENv0-9-3.tlb";

HRESULT setText(BSTR text, CString& member)
{
    return CHelperFns::BSTRtoCString(text, member) != 0 ? S_OK : E_FAIL;
}

}  // namespace

CMaterialObject::CMaterialObject(IUnknown* broker) noexcept : m_pBroker(broker)
{
    theApp.Lock();
    m_pBroker->AddRef();
}

CMaterialObject::~CMaterialObject()
{
    if (m_pTypeInfo) m_pTypeInfo->Release();
    m_pTypeInfo = nullptr;
    if (m_pBroker) m_pBroker->Release();
    m_pBroker = nullptr;
    theApp.Unlock();
}

HRESULT CMaterialObject::LoadTypeInfo() noexcept
{
    ComPtr<ITypeLib> library;
    HRESULT hr = LoadRegTypeLib(LIBID_CapeOpen, 0, 93, kTypeLibraryLcid, library.put());
    // A bare file name: the platform's search rules decide where the library is found.
    if (FAILED(hr)) hr = LoadTypeLib(kCapeOpenTypeLibraryFile, library.put());
    if (SUCCEEDED(hr)) hr = library->GetTypeInfoOfGuid(IID_ICapeThermoMaterialObject, &m_pTypeInfo);
    if (FAILED(hr)) {
        if (m_pTypeInfo) m_pTypeInfo->Release();
        m_pTypeInfo = nullptr;
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::QueryInterface(REFIID iid, void** ppv)
{
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    IUnknown* handedOut = nullptr;
    if (IsEqualIID(iid, IID_IUnknown))
        handedOut = static_cast<PrimaryUnknown*>(this);
    else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_ICapeThermoMaterialObject))
        handedOut = static_cast<ICapeThermoMaterialObject*>(this);
    else if (IsEqualIID(iid, IID_ICapeIdentification))
        handedOut = static_cast<ICapeIdentification*>(this);
    else if (IsEqualIID(iid, IID_ISupportErrorInfo))
        handedOut = static_cast<ISupportErrorInfo*>(this);
    else
        return E_NOINTERFACE;
    *ppv = handedOut;
    handedOut->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::InterfaceSupportsErrorInfo(REFIID iid)
{
    return IsEqualIID(iid, IID_ICapeThermoMaterialObject) ? S_OK : S_FALSE;
}

ULONG STDMETHODCALLTYPE CMaterialObject::AddRef() { return sharedAddRef(m_cRef); }

ULONG STDMETHODCALLTYPE CMaterialObject::Release()
{
    const LONG count = --m_cRef;
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

DispatchTarget CMaterialObject::dispatchTarget(ICapeThermoMaterialObject*) noexcept
{
    return {m_pTypeInfo, static_cast<ICapeThermoMaterialObject*>(this)};
}

// As on the broker: no type information of ours describes ICapeIdentification, so its rows
// describe and dispatch to the primary interface.
DispatchTarget CMaterialObject::dispatchTarget(ICapeIdentification*) noexcept
{
    return dispatchTarget(static_cast<ICapeThermoMaterialObject*>(this));
}

HRESULT CMaterialObject::thermoBroker(ComPtr<IThermoBroker>& broker) const noexcept
{
    return m_pBroker->QueryInterface(IID_IThermoBroker, broker.putVoid());
}

HRESULT CMaterialObject::propertyPackage(ComPtr<ICapeThermoPropertyPackage>& package) const noexcept
{
    ComPtr<IThermoBroker> broker;
    HRESULT hr = thermoBroker(broker);
    if (FAILED(hr)) return hr;
    IDispatch* resolved = nullptr;
    hr = broker->GetPropertyPackage(&resolved);
    // The broker hands out the package's ICapeThermoPropertyPackage interface as IDispatch.
    if (SUCCEEDED(hr)) *package.put() = static_cast<ICapeThermoPropertyPackage*>(resolved);
    return hr;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_ComponentName(BSTR* name)
{
    return copyAnsiToBstr(m_strName, name);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::put_ComponentName(BSTR name)
{
    return comBoundary([&] { return setText(name, m_strName); });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_ComponentDescription(BSTR* desc)
{
    return copyAnsiToBstr(m_strDescription, desc);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::put_ComponentDescription(BSTR desc)
{
    return comBoundary([&] { return setText(desc, m_strDescription); });
}

// The broker's answer, passed straight through to the caller's output.
template <class Out>
HRESULT CMaterialObject::askBroker(HRESULT (STDMETHODCALLTYPE IThermoBroker::*method)(Out*),
                                   Out* out) const noexcept
{
    if (!out) return E_INVALIDARG;
    ComPtr<IThermoBroker> broker;
    const HRESULT hr = thermoBroker(broker);
    return FAILED(hr) ? hr : (broker.get()->*method)(out);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_ComponentIds(VARIANT* compIds)
{
    return askBroker(&IThermoBroker::GetComponentIds, compIds);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_PhaseIds(VARIANT* phaseIds)
{
    return askBroker(&IThermoBroker::GetPhaseIds, phaseIds);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetNumComponents(LONG* numComp)
{
    return askBroker(&IThermoBroker::GetComponentCount, numComp);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetPropList(VARIANT* props)
{
    if (!props) return E_INVALIDARG;
    ComPtr<ICapeThermoPropertyPackage> package;
    const HRESULT hr = propertyPackage(package);
    return FAILED(hr) ? hr : package->GetPropList(props);
}

// Not implemented by the material object: answered with success and nothing written.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetUniversalConstant(VARIANT, VARIANT*) { return S_OK; }
HRESULT STDMETHODCALLTYPE CMaterialObject::PropCheck(VARIANT, VARIANT*) { return S_OK; }
HRESULT STDMETHODCALLTYPE CMaterialObject::ValidityCheck(VARIANT, VARIANT*) { return S_OK; }
HRESULT STDMETHODCALLTYPE CMaterialObject::RemoveResults(VARIANT) { return S_OK; }
