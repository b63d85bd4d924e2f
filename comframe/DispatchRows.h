// One dual interface table of an object: its IUnknown rows forwarded to the object's primary
// IUnknown (ForwardedUnknown), and the four IDispatch rows served by the OLE
// Automation dispatcher over type information the owning object loaded once. Each interface of
// an object derives from its own DispatchRows<Owner, Interface>, so every table answers with the
// type information chosen for it by Owner::dispatchTarget(Interface*).
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "ForwardedUnknown.h"

// What a table's rows dispatch on: the type information, and the interface pointer that
// type information describes (Invoke never calls through a table it does not describe).
struct DispatchTarget {
    ITypeInfo* typeInfo;
    IDispatch* described;
};

template <class Owner, class Interface>
class DispatchRows : public ForwardedUnknown<Owner, Interface> {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_INVALIDARG;
        *count = target().typeInfo ? 1 : 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** typeInfo) override
    {
        if (index != 0) return DISP_E_BADINDEX;
        if (!typeInfo) return E_INVALIDARG;
        ITypeInfo* info = target().typeInfo;
        if (info) info->AddRef();
        *typeInfo = info;
        return info ? S_OK : E_UNEXPECTED;
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* dispIds) override
    {
        if (!names || !dispIds) return E_INVALIDARG;
        // A table may have no type information (an older library without its interface).
        ITypeInfo* info = target().typeInfo;
        return info ? DispGetIDsOfNames(info, names, count, dispIds) : E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispId, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override
    {
        // DispInvoke reads the argument arrays as far as their counts say, without checking them.
        if (!params || (params->cArgs && !params->rgvarg) ||
            (params->cNamedArgs && !params->rgdispidNamedArgs) ||
            params->cNamedArgs > params->cArgs)
            return E_INVALIDARG;
        const DispatchTarget t = target();
        if (!t.typeInfo) return E_NOTIMPL;
        return DispInvoke(t.described, t.typeInfo, dispId, flags, params, result, excepInfo,
                          argErr);
    }

private:
    DispatchTarget target()
    {
        return static_cast<Owner*>(this)->dispatchTarget(static_cast<Interface*>(this));
    }
};
