// The CAPE-OPEN material object: the state of one stream, held in its property store, and the
// requests a host makes of the property package that its broker resolved. The component list,
// phase list and package belong to the broker and are asked for at every call, never cached.
#pragma once
#include <windows.h>

#include "CapeOpen_h.h"
#include "ThermoBroker_h.h"

#include "CString.h"
#include "ComPtr.h"
#include "ComponentPropMap.h"
#include "DispatchRows.h"
#include "PhasePropSet.h"
#include "PrimaryUnknown.h"

class CMaterialObject final : public PrimaryUnknown,
                              public DispatchRows<CMaterialObject, ICapeThermoMaterialObject>,
                              public DispatchRows<CMaterialObject, ICapeIdentification>,
                              public ISupportErrorInfo {
public:
    // Holds a reference to the broker (its primary IUnknown) and a module lock for life.
    explicit CMaterialObject(IUnknown* broker) noexcept;
    CMaterialObject(const CMaterialObject&) = delete;
    CMaterialObject& operator=(const CMaterialObject&) = delete;

    // For creators holding an object that was never handed out.
    struct Destroyer {
        void operator()(CMaterialObject* material) const noexcept { delete material; }
    };

    // The registered CAPE-OPEN library first, then the file "CAPE-OPENv0-9-3.tlb" as the
    // platform's search for a bare file name finds it. Called once, before the object is handed out.
    HRESULT LoadTypeInfo() noexcept;

    // IUnknown, shared by every table.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // The package's message after a failed request is passed on as the thread's error
    // information; hosts ask here before they look for it.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

    DispatchTarget dispatchTarget(ICapeThermoMaterialObject*) noexcept;
    DispatchTarget dispatchTarget(ICapeIdentification*) noexcept;

    // ICapeIdentification
    HRESULT STDMETHODCALLTYPE get_ComponentName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE put_ComponentName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE get_ComponentDescription(BSTR* desc) override;
    HRESULT STDMETHODCALLTYPE put_ComponentDescription(BSTR desc) override;

    // ICapeThermoMaterialObject, in slot order.
    HRESULT STDMETHODCALLTYPE get_ComponentIds(VARIANT* compIds) override;
    HRESULT STDMETHODCALLTYPE get_PhaseIds(VARIANT* phaseIds) override;
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(VARIANT props, VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE GetComponentConstant(VARIANT props, VARIANT compIds,
                                                   VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE CalcProp(VARIANT props, VARIANT phases, BSTR calcType) override;
    HRESULT STDMETHODCALLTYPE GetProp(BSTR property, BSTR phase, VARIANT compIds, BSTR calcType,
                                      BSTR basis, VARIANT* results) override;
    HRESULT STDMETHODCALLTYPE SetProp(BSTR property, BSTR phase, VARIANT compIds, BSTR calcType,
                                      BSTR basis, VARIANT values) override;
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(BSTR flashType, VARIANT props) override;
    HRESULT STDMETHODCALLTYPE SetIndependentVar(VARIANT indVars, VARIANT values) override;
    HRESULT STDMETHODCALLTYPE GetIndependentVar(VARIANT indVars, VARIANT* values) override;
    HRESULT STDMETHODCALLTYPE PropCheck(VARIANT props, VARIANT* valid) override;
    HRESULT STDMETHODCALLTYPE AvailableProps(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE RemoveResults(VARIANT props) override;
    HRESULT STDMETHODCALLTYPE CreateMaterialObject(IDispatch** materialObject) override;
    HRESULT STDMETHODCALLTYPE Duplicate(IDispatch** clone) override;
    HRESULT STDMETHODCALLTYPE ValidityCheck(VARIANT props, VARIANT* relList) override;
    HRESULT STDMETHODCALLTYPE GetPropList(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE GetNumComponents(LONG* numComp) override;

private:
    ~CMaterialObject();

    // The broker's own interface, asked for at every call and released when the holder goes.
    HRESULT thermoBroker(ComPtr<IThermoBroker>& broker) const noexcept;
    // Calls one of the broker's getters with the caller's output.
    template <class Out>
    HRESULT askBroker(HRESULT (STDMETHODCALLTYPE IThermoBroker::*method)(Out*), Out* out) const noexcept;
    // The broker's resolved property package; the broker interface is released at once.
    HRESULT propertyPackage(ComPtr<ICapeThermoPropertyPackage>& package) const noexcept;
    // The package and this object's IDispatch to hand it, each a reference held for the request.
    HRESULT packageWithSelf(ComPtr<ICapeThermoPropertyPackage>& package,
                            ComPtr<IDispatch>& self) noexcept;

    LONG m_cRef = 0;
    ITypeInfo* m_pTypeInfo = nullptr;
    IUnknown* m_pBroker;
    CComponentPropMap m_compProps;
    CPhasePropSet m_mixProps;
    CString m_strDescription;
    CString m_strName;
};
