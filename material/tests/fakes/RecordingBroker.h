// A broker that is not ours: it answers IThermoBroker only (not the in-module interface our own
// broker answers), passes every call on to a real broker, and counts the calls that read the
// component list, so a test sees when a material object asks for the list.
#pragma once
#include <windows.h>

#include "ComPtr.h"
#include "ThermoBroker_h.h"

namespace fakebroker {

class RecordingBroker final : public IThermoBroker {
public:
    // Holds a reference to `real`. Made with one reference, which the caller owns.
    explicit RecordingBroker(IThermoBroker* real) noexcept;

    int componentIdCalls() const noexcept { return m_componentIdCalls; }
    int componentCountCalls() const noexcept { return m_componentCountCalls; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information; callers here bind early.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // IThermoBroker, each passed on.
    HRESULT STDMETHODCALLTYPE GetPackageList(VARIANT* packageNames) override;
    HRESULT STDMETHODCALLTYPE GetPropertyPackage(IDispatch** propertyPackage) override;
    HRESULT STDMETHODCALLTYPE GetPackageName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPackageDescription(BSTR* description) override;
    HRESULT STDMETHODCALLTYPE GetPropertyPackageName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetComponentIds(VARIANT* componentIds) override;
    HRESULT STDMETHODCALLTYPE GetComponentCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetPhaseIds(VARIANT* phaseIds) override;
    HRESULT STDMETHODCALLTYPE GetAuxiliaryIds(VARIANT* auxiliaryIds) override;
    HRESULT STDMETHODCALLTYPE SetPackageName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE SetPackageDescription(BSTR description) override;
    HRESULT STDMETHODCALLTYPE SetPropertyPackageName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE SetComponentIds(VARIANT componentIds) override;
    HRESULT STDMETHODCALLTYPE SetPhaseIds(VARIANT phaseIds) override;
    HRESULT STDMETHODCALLTYPE SetAuxiliaryIds(VARIANT auxiliaryIds) override;
    HRESULT STDMETHODCALLTYPE SavePackage(BSTR name) override;
    HRESULT STDMETHODCALLTYPE LoadPackage(BSTR name) override;
    HRESULT STDMETHODCALLTYPE DeletePackage(BSTR name) override;
    HRESULT STDMETHODCALLTYPE GetPropertyServer(BSTR* progId) override;
    HRESULT STDMETHODCALLTYPE SetPropertyServer(BSTR progId) override;

private:
    ~RecordingBroker() = default;

    LONG m_cRef = 1;
    ComPtr<IThermoBroker> m_real;
    int m_componentIdCalls = 0;
    int m_componentCountCalls = 0;
};

}  // namespace fakebroker
