// The frame shared by the CAPE-OPEN objects of this DLL: a primary dual interface (also handed
// out for IDispatch), ICapeIdentification and ISupportErrorInfo on one object, with one
// reference count, the module lock and type information loaded once from the CAPE-OPEN library.
// Owner derives from CapeObject<Owner, Primary>, befriends it, keeps its constructor and
// destructor private and provides errorSource() (its ProgID, the source of its error
// information). Every method of every interface reports error information on failure, so
// ISupportErrorInfo answers yes for each of them.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <utility>

#include "CapeIdentification.h"
#include "CapeTypeInfo.h"
#include "ComBoundary.h"
#include "ComPtr.h"
#include "DispatchRows.h"
#include "ModuleLock.h"
#include "PrimaryUnknown.h"
#include "RefCount.h"

template <class Owner, class Primary>
class CapeObject : public PrimaryUnknown,
                   public DispatchRows<Owner, Primary>,
                   public IdentificationRows<Owner>,
                   public ISupportErrorInfo {
public:
    // A new object handed out through QueryInterface (one reference), or *ppv NULL.
    static HRESULT create(REFIID iid, void** ppv) noexcept
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        return comBoundary([&]() -> HRESULT {
            std::unique_ptr<Owner, void (*)(Owner*)> object(new Owner(), &destroy);
            HRESULT hr = loadCapeOpenTypeInfo(__uuidof(Primary), object->m_primaryTypeInfo);
            if (SUCCEEDED(hr))
                hr =
                    loadCapeOpenTypeInfo(IID_ICapeIdentification, object->m_identificationTypeInfo);
            if (SUCCEEDED(hr)) hr = object->QueryInterface(iid, ppv);
            if (SUCCEEDED(hr)) object.release();  // owned by the reference just handed out
            return hr;
        });
    }

    CapeObject(const CapeObject&) = delete;
    CapeObject& operator=(const CapeObject&) = delete;

    // IUnknown, shared by every table.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        IUnknown* handedOut = nullptr;
        if (IsEqualIID(iid, IID_IUnknown))
            handedOut = static_cast<PrimaryUnknown*>(this);
        else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, __uuidof(Primary)))
            handedOut = static_cast<Primary*>(this);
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

    ULONG STDMETHODCALLTYPE AddRef() override { return sharedAddRef(m_cRef); }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG count = --m_cRef;
        if (count == 0) destroy(static_cast<Owner*>(this));
        return static_cast<ULONG>(count);
    }

    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override
    {
        const bool described = IsEqualIID(iid, IID_IDispatch) ||
                               IsEqualIID(iid, __uuidof(Primary)) ||
                               IsEqualIID(iid, IID_ICapeIdentification);
        return described ? S_OK : S_FALSE;
    }

    // Which type information each table's IDispatch rows use.
    DispatchTarget dispatchTarget(Primary*) noexcept
    {
        return {m_primaryTypeInfo.get(), static_cast<Primary*>(this)};
    }
    DispatchTarget dispatchTarget(ICapeIdentification*) noexcept
    {
        return {m_identificationTypeInfo.get(), static_cast<ICapeIdentification*>(this)};
    }

    CapeIdentity& identity() noexcept { return m_identity; }

protected:
    explicit CapeObject(CapeIdentity identity) : m_identity(std::move(identity)) {}
    ~CapeObject() = default;

    // Runs a method body of the primary interface inside the error boundary.
    template <class Body>
    static HRESULT guarded(Body&& body) noexcept
    {
        return capeBoundary(Owner::errorSource(), __uuidof(Primary), std::forward<Body>(body));
    }

private:
    static void destroy(Owner* object) noexcept { delete object; }

    LONG m_cRef = 0;
    ModuleLock m_moduleLock;
    ComPtr<ITypeInfo> m_primaryTypeInfo;
    ComPtr<ITypeInfo> m_identificationTypeInfo;
    CapeIdentity m_identity;
};
