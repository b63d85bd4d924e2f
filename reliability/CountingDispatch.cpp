/*
 * Gives every automation request a fixed refusal or an empty answer, so holders can do little with
 * the object except take and drop references, which is what its count measures.
 */
#include "CountingDispatch.h"

HRESULT STDMETHODCALLTYPE CountingDispatch::QueryInterface(REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch)) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    // The reference handed out counts in references() until its holder releases it; refused
    // queries leave the count unchanged.
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CountingDispatch::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CountingDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo)
{
    if (typeInfo) *typeInfo = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE CountingDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE CountingDispatch::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*,
                                                   VARIANT*, EXCEPINFO*, UINT*)
{
    return DISP_E_MEMBERNOTFOUND;
}
