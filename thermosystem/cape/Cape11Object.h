// The frame of this DLL's CAPE-OPEN 1.1 objects: the object's own dual interfaces (the first is
// also handed out for IDispatch), ICapeIdentification, ICapeUtilities, and ECapeUser/ECapeRoot
// describing the object's last failure, where 1.1 hosts look for it. Each interface dispatches on
// the type information of whichever of our CAPE-OPEN libraries declares it (1.1, else 0.93).
// Owner derives from Cape11Object<Owner, Interfaces...>, befriends ComObject<Owner>, keeps its
// constructor and destructor private, and provides errorSource() and onTerminate() (what
// ICapeUtilities::Terminate lets go of besides the simulation context).
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "CapeBoundary.h"
#include "CapeFailureRows.h"
#include "CapeIdentification.h"
#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"
#include "CapeUtilitiesRows.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "DispatchRows.h"
#include "TypeInformation.h"

// The position of I among List (a compile error when it is not there).
template <class I, class First, class... Rest>
constexpr std::size_t indexOfInterface() noexcept
{
    if constexpr (std::is_same_v<I, First>)
        return 0;
    else
        return 1 + indexOfInterface<I, Rest...>();
}

template <class Owner, class Primary, class... Others>
class Cape11Object : public ComObject<Owner>,
                     public DispatchRows<Owner, Primary>,
                     public DispatchRows<Owner, Others>...,
                     public IdentificationRows<Owner>,
                     public CapeUtilitiesRows<Owner>,
                     public CapeFailureRows<Owner> {
public:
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
            {&__uuidof(Others), &tableOf<Owner, Others>, true}...,
            {&IID_ICapeIdentification, &tableOf<Owner, ICapeIdentification>, true},
            {&IID_ICapeUtilities, &tableOf<Owner, ICapeUtilities>, true},
            // Reading the last failure is not itself described.
            {&IID_ECapeUser, &tableOf<Owner, ECapeUser>, false},
            {&IID_ECapeRoot, &tableOf<Owner, ECapeRoot>, false},
        };
        return rows;
    }

    // Both CAPE-OPEN libraries must be registered; without them the object is not created.
    HRESULT loadTypeInfo() noexcept
    {
        ComPtr<ITypeLib> library11, library093;
        HRESULT hr = loadRegisteredTypeLib(LIBID_CapeOpen11, 1, 1, library11);
        if (SUCCEEDED(hr)) hr = loadRegisteredTypeLib(LIBID_CapeOpen, 0, 93, library093);
        const IID* const iids[] = {&__uuidof(Primary),       &__uuidof(Others)...,
                                   &IID_ICapeIdentification, &IID_ICapeUtilities,
                                   &IID_ECapeUser,           &IID_ECapeRoot};
        for (std::size_t i = 0; SUCCEEDED(hr) && i < kInterfaceCount; ++i) {
            hr = library11->GetTypeInfoOfGuid(*iids[i], m_typeInfo[i].put());
            if (FAILED(hr)) hr = library093->GetTypeInfoOfGuid(*iids[i], m_typeInfo[i].put());
        }
        return hr;
    }

    template <class Interface>
    DispatchTarget dispatchTarget(Interface* table) noexcept
    {
        constexpr std::size_t index =
            indexOfInterface<Interface, Primary, Others..., ICapeIdentification, ICapeUtilities,
                             ECapeUser, ECapeRoot>();
        return {m_typeInfo[index].get(), table};
    }

    CapeIdentity& identity() noexcept { return m_identity; }

protected:
    explicit Cape11Object(CapeIdentity identity) : m_identity(std::move(identity)) {}
    ~Cape11Object() = default;

    // Runs a method body of Interface inside the error boundary; a failure is also kept for
    // ECapeUser, naming the interface and the operation.
    template <class Interface, class Body>
    HRESULT guarded(const char* interfaceName, const char* operation, Body&& body) noexcept
    {
        return capeBoundary(static_cast<const Owner*>(this)->errorSource(), __uuidof(Interface), std::forward<Body>(body),
                            [&](HRESULT code, const std::string& message) noexcept {
                                this->keepFailure(code, message, interfaceName, operation);
                            });
    }

private:
    static constexpr std::size_t kInterfaceCount = sizeof...(Others) + 5;
    ComPtr<ITypeInfo> m_typeInfo[kInterfaceCount];
    CapeIdentity m_identity;
};
