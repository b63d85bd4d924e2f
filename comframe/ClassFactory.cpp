/*
 * Makes a factory with a count of 0 and lets QueryInterface take the first reference, so a
 * successful create leaves exactly one and a refused interface leaves none to give back.
 * CreateInstance passes the request on to the class's own create function. The class and the
 * policy are held by reference and must outlive the factory.
 */
#include "ClassFactory.h"

#include <new>

HRESULT CClassFactory::create(const ServerClass& serverClass, const FactoryPolicy& policy,
                              REFIID iid, void** ppv) noexcept
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    CClassFactory* factory = new (std::nothrow) CClassFactory(serverClass, policy);
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(iid, ppv);
    if (FAILED(hr)) delete factory;  // gives back its module lock
    return hr;
}

HRESULT STDMETHODCALLTYPE CClassFactory::QueryInterface(REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
    IClassFactory* handedOut = this;
    *ppv = handedOut;
    handedOut->AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CClassFactory::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

ULONG STDMETHODCALLTYPE CClassFactory::Release()
{
    const LONG count = InterlockedDecrement(&m_cRef);
    if (count == 0) delete this;
    // The result comes from the local copy, because m_cRef is gone once the object has deleted
    // itself.
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** ppv)
{
    if (!ppv) return m_policy.nullOutput;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return m_class.create(iid, ppv);
}

HRESULT STDMETHODCALLTYPE CClassFactory::LockServer(BOOL lock)
{
    if (!m_policy.lockServerCounts) return S_OK;
    if (lock)
        lockModule();
    else
        unlockModule();
    return S_OK;
}
