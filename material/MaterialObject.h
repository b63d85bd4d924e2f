// The CAPE-OPEN material object: the state of one stream, held in its property store, and the
// requests a host makes of the property package that its broker resolved. The component list,
// phase list and package belong to the broker and are asked for at every call, never cached.
#pragma once
#include <windows.h>

#include "CapeOpen_h.h"
#include "ThermoBroker_h.h"

#include "CString.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "ComponentPropMap.h"
#include "DispatchRows.h"
#include "FailureReport.h"
#include "PhaseFractionWatch.h"
#include "PhasePropSet.h"

class CMaterialObject final : public ComObject<CMaterialObject>,
                              public DispatchRows<CMaterialObject, ICapeThermoMaterialObject>,
                              public DispatchRows<CMaterialObject, ICapeIdentification>,
                              public DispatchRows<CMaterialObject, ECapeUser>,
                              public DispatchRows<CMaterialObject, ECapeRoot>,
                              private FailureReporting {
public:
    // Holds a reference to the broker (its primary IUnknown) for life.
    explicit CMaterialObject(IUnknown* broker) noexcept;

    // A new material object of that broker, handed out as IDispatch; fails only when the
    // CAPE-OPEN type information cannot be loaded (or memory runs out).
    static HRESULT create(IUnknown* broker, IDispatch** material) noexcept
    {
        return ComObject::create(IID_IDispatch, reinterpret_cast<void**>(material), broker);
    }

    // Every failing method of the material object and identification interfaces leaves a
    // description as the thread's error information; hosts ask here before they look for it.
    static InterfaceList<CMaterialObject> interfaces() noexcept;

    // The registered CAPE-OPEN library first, then the file "CAPE-OPENv0-9-3.tlb" as the
    // platform's search for a bare file name finds it. Called once, before the object is handed out.
    HRESULT loadTypeInfo() noexcept;

    DispatchTarget dispatchTarget(ICapeThermoMaterialObject*) noexcept;
    DispatchTarget dispatchTarget(ICapeIdentification*) noexcept;
    DispatchTarget dispatchTarget(ECapeUser*) noexcept;
    DispatchTarget dispatchTarget(ECapeRoot*) noexcept;

    // ECapeUser and ECapeRoot: this object's last failure, for hosts that ask the CAPE-OPEN way.
    HRESULT STDMETHODCALLTYPE get_code(LONG* code) override;
    HRESULT STDMETHODCALLTYPE get_description(BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_scope(BSTR* scope) override;
    HRESULT STDMETHODCALLTYPE get_interfaceName(BSTR* interfaceName) override;
    HRESULT STDMETHODCALLTYPE get_operation(BSTR* operation) override;
    HRESULT STDMETHODCALLTYPE get_moreInfo(BSTR* moreInfo) override;
    HRESULT STDMETHODCALLTYPE get_name(BSTR* name) override;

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
    friend class ComObject<CMaterialObject>;
    ~CMaterialObject() = default;

    // A method body of ICapeThermoMaterialObject, its failure described (identification:
    // identified()).
    template <class Body>
    HRESULT reported(const char* operation, Body&& body) noexcept
    {
        return m_failures.run("ICapeThermoMaterialObject", IID_ICapeThermoMaterialObject, operation,
                              body);
    }
    // A failed call of the broker: its description, which it left on the thread, is the cause.
    HRESULT brokerFailed(HRESULT code, const char* what);
    // A failed request to the package: the package's description, found as hosts look for it.
    HRESULT packageFailed(HRESULT code, ICapeThermoPropertyPackage* package);

    // Stores one mixture value, noting a phase fraction for CalcEquilibrium.
    void storeMixtureValue(const CPhasePropSet::Slot& slot, double value);
    // After a successful equilibrium: phases of the broker's list without a phase fraction
    // written during it are absent, with phase fraction 0.
    HRESULT markAbsentPhases(const PhaseFractionWatch::Written& written);

    // The broker's own interface, asked for at every call and released when the holder goes.
    // Failures here and below note their cause.
    HRESULT thermoBroker(ComPtr<IThermoBroker>& broker);
    // Calls one of the broker's getters with the caller's output.
    template <class Out>
    HRESULT askBroker(const char* operation,
                      HRESULT (STDMETHODCALLTYPE IThermoBroker::*method)(Out*), Out* out) noexcept;
    // The broker's resolved property package; the broker interface is released at once.
    HRESULT propertyPackage(ComPtr<ICapeThermoPropertyPackage>& package);
    // The package and this object's IDispatch to hand it, each a reference held for the request.
    HRESULT packageWithSelf(ComPtr<ICapeThermoPropertyPackage>& package, ComPtr<IDispatch>& self);
    // GetUniversalConstant, PropCheck and ValidityCheck: answered by the package, which gets
    // this material object and the caller's arguments.
    using PackageQuestion = HRESULT (STDMETHODCALLTYPE ICapeThermoPropertyPackage::*)(IDispatch*,
                                                                                      VARIANT,
                                                                                      VARIANT*);
    HRESULT askPackage(const char* operation, PackageQuestion question, VARIANT& props,
                       VARIANT* answer) noexcept;

    ComPtr<ITypeInfo> m_typeInfo;
    // NULL when the library found has no error interfaces (one from an older installation):
    // they are then answered early-bound only.
    ComPtr<ITypeInfo> m_userErrorTypeInfo;
    ComPtr<ITypeInfo> m_rootErrorTypeInfo;
    // The broker's primary IUnknown, held for the object's life.
    const ComPtr<IUnknown> m_broker;
    CComponentPropMap m_compProps;
    CPhasePropSet m_mixProps;
    CString m_strDescription;
    CString m_strName;
    PhaseFractionWatch m_phaseFractions;
};
