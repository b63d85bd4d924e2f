// The frame shared by the CAPE-OPEN objects of this DLL: a primary dual interface (also handed
// out for IDispatch) and ICapeIdentification on one COM object, with type information loaded
// once from the CAPE-OPEN library. Owner derives from CapeObject<Owner, Primary>, befriends
// ComObject<Owner>, keeps its constructor and destructor private and provides errorSource() (its
// ProgID, the source of its error information; static or a member). Every method of every interface reports error
// information on failure, so ISupportErrorInfo answers yes for each of them.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <utility>

#include "CapeBoundary.h"
#include "CapeIdentification.h"
#include "CapeOpen_h.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "DispatchRows.h"
#include "TypeInformation.h"

template <class Owner, class Primary>
class CapeObject : public ComObject<Owner>,
                   public DispatchRows<Owner, Primary>,
                   public IdentificationRows<Owner> {
public:
    // A new object handed out through QueryInterface (one reference), or *ppv NULL.
    // Made from args, which the constructor takes.
    template <class... Args>
    static HRESULT create(REFIID iid, void** ppv, Args&&... args) noexcept
    {
        return ComObject<Owner>::create(iid, ppv, std::forward<Args>(args)...);
    }

    static InterfaceList<Owner> interfaces() noexcept
    {
        static const InterfaceRow<Owner> rows[] = {
            {&IID_IDispatch, &tableOf<Owner, Primary>, true},
            {&__uuidof(Primary), &tableOf<Owner, Primary>, true},
            {&IID_ICapeIdentification, &tableOf<Owner, ICapeIdentification>, true},
        };
        return rows;
    }

    // Our registered CAPE-OPEN library (0.93); without it the object is not created, as its
    // IDispatch rows would have nothing to dispatch on.
    HRESULT loadTypeInfo() noexcept
    {
        HRESULT hr =
            loadRegisteredTypeInfo(LIBID_CapeOpen, 0, 93, __uuidof(Primary), m_primaryTypeInfo);
        if (SUCCEEDED(hr))
            hr = loadRegisteredTypeInfo(LIBID_CapeOpen, 0, 93, IID_ICapeIdentification,
                                        m_identificationTypeInfo);
        return hr;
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
    HRESULT guarded(Body&& body) const noexcept
    {
        return capeBoundary(static_cast<const Owner*>(this)->errorSource(), __uuidof(Primary), std::forward<Body>(body));
    }

private:
    ComPtr<ITypeInfo> m_primaryTypeInfo;
    ComPtr<ITypeInfo> m_identificationTypeInfo;
    CapeIdentity m_identity;
};
