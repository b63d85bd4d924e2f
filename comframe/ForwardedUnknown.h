// The IUnknown rows of one interface table, forwarded to the object's primary IUnknown (Owner
// derives from PrimaryUnknown), so every table of an object shares one identity and one count.
// DispatchRows adds the IDispatch rows for dual interfaces; an interface without them (an
// in-module one) derives from ForwardedUnknown<Owner, Interface> directly.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include "PrimaryUnknown.h"

template <class Owner, class Interface>
class ForwardedUnknown : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        return primary()->QueryInterface(iid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return primary()->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return primary()->Release(); }

private:
    PrimaryUnknown* primary() noexcept { return static_cast<Owner*>(this); }
};
