#include "BrokerFactory.h"

#include "BrokerApp.h"
#include "ComBoundary.h"
#include "RefCount.h"
#include "ThermoBroker.h"

#include <memory>
#include <new>

CBrokerFactory::CBrokerFactory() noexcept { theApp.Lock(); }

CBrokerFactory::~CBrokerFactory() { theApp.Unlock(); }

HRESULT STDMETHODCALLTYPE CBrokerFactory::QueryInterface(REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
        return E_NOINTERFACE;
    IClassFactory* handedOut = this;
    *ppv = handedOut;
    handedOut->AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CBrokerFactory::AddRef() { return sharedAddRef(m_cRef); }

ULONG STDMETHODCALLTYPE CBrokerFactory::Release()
{
    const LONG count = --m_cRef;
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE CBrokerFactory::CreateInstance(IUnknown* outer, REFIID iid, void** ppv)
{
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    // The broker cannot be aggregated: its IUnknown never delegates, so accepting an outer
    // object would give the aggregate two identities.
    if (outer) return CLASS_E_NOAGGREGATION;
    return comBoundary([&]() -> HRESULT {
        std::unique_ptr<CThermoBroker, CThermoBroker::Destroyer> broker(
            new (std::nothrow) CThermoBroker());
        if (!broker) return E_OUTOFMEMORY;
        HRESULT hr = broker->LoadTypeInfo();
        if (FAILED(hr)) return hr;
        hr = broker->QueryInterface(iid, ppv);
        if (FAILED(hr)) return hr;
        broker.release();  // now owned by the reference just handed out
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE CBrokerFactory::LockServer(BOOL) { return S_OK; }

HRESULT createBrokerFactory(REFIID iid, void** ppv) noexcept
{
    // The code COM documents for DllGetClassObject; the factory's QueryInterface answers E_POINTER.
    if (!ppv) return E_INVALIDARG;
    CBrokerFactory* factory = new (std::nothrow) CBrokerFactory();
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(iid, ppv);
    if (FAILED(hr)) delete factory;  // gives back its lock
    return hr;
}
