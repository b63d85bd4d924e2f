// The frame of every COM object of our DLLs: one reference count, the module lock, the
// QueryInterface map read from the object's interface table, ISupportErrorInfo answered from the
// same table, and creation that hands out the first reference or destroys the object.
//
// Owner derives from ComObject<Owner> and from one table per interface (DispatchRows for dual
// interfaces), befriends ComObject<Owner>, keeps its destructor private, and provides
//   static InterfaceList<Owner> interfaces() noexcept;  // IUnknown and ISupportErrorInfo are the frame's
//   HRESULT loadTypeInfo() noexcept;                     // called once, before the object is handed out
// Apartment-threaded objects, but the count is atomic all the same: a reference may be released
// from another thread (a proxy's stub, a host's cleanup) without COM's help.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <cstddef>
#include <memory>
#include <utility>

#include "ComBoundary.h"
#include "ModuleLock.h"
#include "PrimaryUnknown.h"

// One interface an object answers: its IID, the table handed out for it, and whether the
// object's failures through it leave error information (ISupportErrorInfo says yes).
template <class Owner>
struct InterfaceRow {
    const IID* iid;
    IUnknown* (*table)(Owner& owner) noexcept;
    bool describesFailures;
};

// The table of Owner that implements Interface.
template <class Owner, class Interface>
IUnknown* tableOf(Owner& owner) noexcept
{
    return static_cast<Interface*>(&owner);
}

template <class Owner>
class InterfaceList {
public:
    template <std::size_t N>
    constexpr InterfaceList(const InterfaceRow<Owner> (&rows)[N]) noexcept
        : m_rows(rows), m_count(N)
    {
    }
    const InterfaceRow<Owner>* begin() const noexcept { return m_rows; }
    const InterfaceRow<Owner>* end() const noexcept { return m_rows + m_count; }

private:
    const InterfaceRow<Owner>* m_rows;
    std::size_t m_count;
};

template <class Owner>
class ComObject : public PrimaryUnknown, public ISupportErrorInfo {
public:
    // Owns an object that no reference owns yet (made, not handed out).
    struct Destroyer {
        void operator()(Owner* object) const noexcept { destroy(object); }
    };
    using Unowned = std::unique_ptr<Owner, Destroyer>;

    // A new object, made from args and handed out through QueryInterface (one reference), or
    // nothing with *ppv NULL.
    template <class... Args>
    static HRESULT create(REFIID iid, void** ppv, Args&&... args) noexcept
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        return comBoundary([&]() -> HRESULT {
            Unowned object(new Owner(std::forward<Args>(args)...));
            return handOut(object, iid, ppv);
        });
    }

    // Loads the object's type information and hands it out through QueryInterface; on success
    // the reference handed out owns it and `object` is empty.
    static HRESULT handOut(Unowned& object, REFIID iid, void** ppv) noexcept
    {
        HRESULT hr = object->loadTypeInfo();
        if (SUCCEEDED(hr)) hr = object->queryInterface(iid, ppv);
        if (SUCCEEDED(hr)) object.release();
        return hr;
    }

    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    // IUnknown, the final overriders for the primary table; every other table forwards here.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        IUnknown* handedOut = nullptr;
        if (IsEqualIID(iid, IID_IUnknown)) {
            handedOut = static_cast<PrimaryUnknown*>(this);
        } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
            handedOut = static_cast<ISupportErrorInfo*>(this);
        } else {
            const InterfaceRow<Owner>* row = find(iid);
            if (!row) return E_NOINTERFACE;
            handedOut = row->table(owner());
        }
        *ppv = handedOut;
        handedOut->AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
    }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG count = InterlockedDecrement(&m_cRef);
        if (count == 0) destroy(&owner());
        return static_cast<ULONG>(count);
    }

    // ISupportErrorInfo: yes for the interfaces whose failures leave error information.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override
    {
        const InterfaceRow<Owner>* row = find(iid);
        return row && row->describesFailures ? S_OK : S_FALSE;
    }

    // QueryInterface for the object's own code (the name is ambiguous among its tables).
    HRESULT queryInterface(REFIID iid, void** ppv) noexcept
    {
        return static_cast<PrimaryUnknown*>(this)->QueryInterface(iid, ppv);
    }

protected:
    ComObject() noexcept = default;
    ~ComObject() = default;

private:
    static void destroy(Owner* object) noexcept { delete object; }

    Owner& owner() noexcept { return *static_cast<Owner*>(this); }

    static const InterfaceRow<Owner>* find(REFIID iid) noexcept
    {
        for (const InterfaceRow<Owner>& row : Owner::interfaces())
            if (IsEqualIID(iid, *row.iid)) return &row;
        return nullptr;
    }

    LONG m_cRef = 0;
    ModuleLock m_moduleLock;
};
