// The class factory of a test double registered for the life of the test process
// (CoRegisterClassObject): a static object that is never released, making a new `Object` for
// every request and handing it out through the interface asked for.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include "ComPtr.h"

template <class Object, class Interface>
class ProcessFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        *ppv = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    // Lives as long as the process, as its registration does.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override
    {
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // The new object's first reference belongs to the holder.
        ComPtr<Interface> created(new Object);
        return created->QueryInterface(iid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};
