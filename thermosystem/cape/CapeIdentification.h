// ICapeIdentification for the objects of this DLL: a name and a description that hosts may
// read and rename. The rows are shared by every class; each class says what its name is.
#pragma once
#include <windows.h>

#include <string>

#include "AutomationValues.h"
#include "CapeBoundary.h"
#include "CapeOpen_h.h"
#include "DispatchRows.h"

// The texts behind the interface (UTF-8).
struct CapeIdentity {
    std::string name;
    std::string description;
};

// Owner provides identity() (a CapeIdentity&), errorSource() (its ProgID) and
// dispatchTarget(ICapeIdentification*).
template <class Owner>
class IdentificationRows : public DispatchRows<Owner, ICapeIdentification> {
public:
    HRESULT STDMETHODCALLTYPE get_ComponentName(BSTR* name) override
    {
        return read(name, &CapeIdentity::name);
    }
    HRESULT STDMETHODCALLTYPE put_ComponentName(BSTR name) override
    {
        return write(name, &CapeIdentity::name);
    }
    HRESULT STDMETHODCALLTYPE get_ComponentDescription(BSTR* description) override
    {
        return read(description, &CapeIdentity::description);
    }
    HRESULT STDMETHODCALLTYPE put_ComponentDescription(BSTR description) override
    {
        return write(description, &CapeIdentity::description);
    }

private:
    HRESULT read(BSTR* out, std::string CapeIdentity::*text)
    {
        return capeBoundary(static_cast<const Owner*>(this)->errorSource(), IID_ICapeIdentification, [&]() -> HRESULT {
            requireOut(out, "the text");
            *out = bstrOf(owner().identity().*text).detach();
            return S_OK;
        });
    }

    // NULL is the empty text.
    HRESULT write(BSTR value, std::string CapeIdentity::*text)
    {
        return capeBoundary(static_cast<const Owner*>(this)->errorSource(), IID_ICapeIdentification, [&]() -> HRESULT {
            owner().identity().*text = utf8Of(value);
            return S_OK;
        });
    }

    Owner& owner() { return *static_cast<Owner*>(this); }
};
