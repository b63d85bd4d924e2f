// An automation object that is nothing but its reference count: handed to the DLLs where they
// expect values or a material object, it shows whether they keep references they should not.
// It answers IUnknown and IDispatch only and has no members. It lives for the whole program.
#pragma once
#include <windows.h>
#include <oaidl.h>

class CountingDispatch final : public IDispatch {
public:
    // References held by others; the program's own handle on the object is not counted.
    LONG references() const noexcept { return m_cRef; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_cRef); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_cRef); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

private:
    LONG m_cRef = 0;
};
