// The CAPE-OPEN material object: the state of one stream, held in its property store, and the
// requests a host makes of the property package that its broker resolved. The component list,
// phase list and package belong to the broker and are asked for at every call, never cached.
// It speaks CAPE-OPEN 0.9.3 and 1.1 over the same store: the 1.1 interfaces (Material11*.cpp)
// read and write through the object's own 0.9.3 methods. Their calculations go to the package the
// broker resolved: a 1.1 package behind the bridge is given this object itself (SetMaterial), and
// while it holds it the 1.1 face speaks that package's phase labels (bridge::PackageScope); a
// 0.9.3 package gets the object's 0.9.3 requests.
#pragma once
#include <windows.h>

#include <functional>
#include <vector>

#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"
#include "ThermoBroker_h.h"

#include "CString.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "ComponentPropMap.h"
#include "DispatchRows.h"
#include "FailureReport.h"
#include "ForwardedUnknown.h"
#include "PackagePhases.h"
#include "Bstr.h"
#include "PackageScope.h"
#include "PhaseFractionWatch.h"
#include "PhasePropSet.h"
#include "Variant.h"

// Answered only by this module's material objects, so that one can copy another's store.
struct IMaterialStore : IUnknown {};
extern const IID IID_IMaterialStore;

class CMaterialObject final : public ComObject<CMaterialObject>,
                              public DispatchRows<CMaterialObject, ICapeThermoMaterialObject>,
                              public DispatchRows<CMaterialObject, ICapeIdentification>,
                              public DispatchRows<CMaterialObject, ECapeUser>,
                              public DispatchRows<CMaterialObject, ECapeRoot>,
                              public DispatchRows<CMaterialObject, ICapeThermoMaterial>,
                              public DispatchRows<CMaterialObject, ICapeThermoCompounds>,
                              public DispatchRows<CMaterialObject, ICapeThermoPhases>,
                              public DispatchRows<CMaterialObject, ICapeThermoUniversalConstant>,
                              public DispatchRows<CMaterialObject, ICapeThermoPropertyRoutine>,
                              public DispatchRows<CMaterialObject, ICapeThermoEquilibriumRoutine>,
                              public ForwardedUnknown<CMaterialObject, IMaterialStore>,
                              public ForwardedUnknown<CMaterialObject, bridge::IScopedMaterial>,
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
    // platform's search for a bare file name finds it; the 1.1 interfaces from the registered 1.1
    // library, when there is one (else they are answered early-bound only). Called once, before
    // the object is handed out.
    HRESULT loadTypeInfo() noexcept;

    DispatchTarget dispatchTarget(ICapeThermoMaterialObject*) noexcept;
    DispatchTarget dispatchTarget(ICapeIdentification*) noexcept;
    DispatchTarget dispatchTarget(ECapeUser*) noexcept;
    DispatchTarget dispatchTarget(ECapeRoot*) noexcept;
    DispatchTarget dispatchTarget(ICapeThermoMaterial*) noexcept;
    DispatchTarget dispatchTarget(ICapeThermoCompounds*) noexcept;
    DispatchTarget dispatchTarget(ICapeThermoPhases*) noexcept;
    DispatchTarget dispatchTarget(ICapeThermoUniversalConstant*) noexcept;
    DispatchTarget dispatchTarget(ICapeThermoPropertyRoutine*) noexcept;
    DispatchTarget dispatchTarget(ICapeThermoEquilibriumRoutine*) noexcept;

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

    // ICapeThermoMaterial: the same store, phases by the labels of GetPhaseList.
    HRESULT STDMETHODCALLTYPE ClearAllProps() override;
    HRESULT STDMETHODCALLTYPE CopyFromMaterial(IDispatch** source) override;
    HRESULT STDMETHODCALLTYPE CreateMaterial(IDispatch** materialObject) override;
    HRESULT STDMETHODCALLTYPE GetOverallProp(BSTR property, BSTR basis, VARIANT* results) override;
    HRESULT STDMETHODCALLTYPE GetOverallTPFraction(double* temperature, double* pressure,
                                                   VARIANT* composition) override;
    HRESULT STDMETHODCALLTYPE GetPresentPhases(VARIANT* labels, VARIANT* status) override;
    HRESULT STDMETHODCALLTYPE GetSinglePhaseProp(BSTR property, BSTR phaseLabel, BSTR basis,
                                                 VARIANT* results) override;
    HRESULT STDMETHODCALLTYPE GetTPFraction(BSTR phaseLabel, double* temperature, double* pressure,
                                            VARIANT* composition) override;
    HRESULT STDMETHODCALLTYPE GetTwoPhaseProp(BSTR property, VARIANT phaseLabels, BSTR basis,
                                              VARIANT* results) override;
    HRESULT STDMETHODCALLTYPE SetOverallProp(BSTR property, BSTR basis, VARIANT values) override;
    HRESULT STDMETHODCALLTYPE SetPresentPhases(VARIANT phaseLabels, VARIANT phaseStatus) override;
    HRESULT STDMETHODCALLTYPE SetSinglePhaseProp(BSTR property, BSTR phaseLabel, BSTR basis,
                                                 VARIANT values) override;
    HRESULT STDMETHODCALLTYPE SetTwoPhaseProp(BSTR property, VARIANT phaseLabels, BSTR basis,
                                              VARIANT values) override;

    // ICapeThermoCompounds: the broker's components, described by the package.
    HRESULT STDMETHODCALLTYPE GetCompoundConstant(VARIANT props, VARIANT compIds,
                                                  VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE GetCompoundList(VARIANT* compIds, VARIANT* formulae, VARIANT* names,
                                              VARIANT* boilTemps, VARIANT* molwts,
                                              VARIANT* casnos) override;
    HRESULT STDMETHODCALLTYPE GetConstPropList(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE GetNumCompounds(LONG* num) override;
    HRESULT STDMETHODCALLTYPE GetPDependentProperty(VARIANT props, double pressure, VARIANT compIds,
                                                    VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE GetPDependentPropList(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE GetTDependentProperty(VARIANT props, double temperature,
                                                    VARIANT compIds, VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE GetTDependentPropList(VARIANT* props) override;

    // ICapeThermoPhases: the broker's phases.
    HRESULT STDMETHODCALLTYPE GetNumPhases(LONG* num) override;
    HRESULT STDMETHODCALLTYPE GetPhaseInfo(BSTR phaseLabel, BSTR phaseAttribute,
                                           VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE GetPhaseList(VARIANT* labels, VARIANT* states,
                                           VARIANT* keyCompounds) override;

    // ICapeThermoUniversalConstant: the package's.
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(BSTR constantId, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE GetUniversalConstantList(VARIANT* constantIds) override;

    // ICapeThermoPropertyRoutine: the package's calculations on this material.
    HRESULT STDMETHODCALLTYPE CalcAndGetLnPhi(BSTR phaseLabel, double temperature, double pressure,
                                              VARIANT moleNumbers, LONG fFlags, VARIANT* lnPhi,
                                              VARIANT* lnPhiDT, VARIANT* lnPhiDP,
                                              VARIANT* lnPhiDn) override;
    HRESULT STDMETHODCALLTYPE CalcSinglePhaseProp(VARIANT props, BSTR phaseLabel) override;
    HRESULT STDMETHODCALLTYPE CalcTwoPhaseProp(VARIANT props, VARIANT phaseLabels) override;
    HRESULT STDMETHODCALLTYPE CheckSinglePhasePropSpec(BSTR property, BSTR phaseLabel,
                                                       VARIANT_BOOL* valid) override;
    HRESULT STDMETHODCALLTYPE CheckTwoPhasePropSpec(BSTR property, VARIANT phaseLabels,
                                                    VARIANT_BOOL* valid) override;
    HRESULT STDMETHODCALLTYPE GetSinglePhasePropList(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE GetTwoPhasePropList(VARIANT* props) override;

    // ICapeThermoEquilibriumRoutine: the 0.9.3 flash of the same conditions.
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(VARIANT specification1, VARIANT specification2,
                                              BSTR solutionType) override;
    HRESULT STDMETHODCALLTYPE CheckEquilibriumSpec(VARIANT specification1, VARIANT specification2,
                                                   BSTR solutionType,
                                                   VARIANT_BOOL* isSupported) override;

    // bridge::IScopedMaterial: a 1.1 package of the bridge holds this object.
    HRESULT enterScope(bridge::PackageScope& scope) noexcept override;
    void leaveScope() noexcept override
    {
        m_scope = nullptr;
        m_scopeCompoundCount = 0;
    }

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
    // A method body of a 1.1 interface, its failure described.
    template <class Body>
    HRESULT reported11(const char* interfaceName, REFIID iid, const char* operation,
                       Body&& body) noexcept
    {
        return m_failures.run(interfaceName, iid, operation, body);
    }
    template <class Body>
    HRESULT materialCall(const char* operation, Body&& body) noexcept
    {
        return reported11("ICapeThermoMaterial", IID_ICapeThermoMaterial, operation, body);
    }
    // A new empty material object of the same broker, from the broker's template.
    HRESULT newOfBroker(IDispatch** made);
    // Replaces this object's values and present phases with those of `source`: every mixture
    // value, the per-component values of the ids the broker lists now. Fails, changing nothing,
    // when the broker's ids cannot be read.
    HRESULT copyStoreFrom(const CMaterialObject& source);
    // This object's own 0.9.3 interface, which the 1.1 calls read and write through.
    ICapeThermoMaterialObject& classic() noexcept { return *this; }
    // The phases of the 1.1 face: the broker's list as 1.1 labels with their state of
    // aggregation; while a 1.1 package holds this object, that package's phases.
    HRESULT phases11(bridge::PackagePhases& phases);
    // The 1.1 package behind the broker's resolved package, when the bridge adapted one: S_OK with
    // `bridged` set; S_FALSE for a 0.9.3 package (Material11Package.cpp).
    HRESULT bridgedPackage(ComPtr<bridge::IBridgedPackage>& bridged);
    // One of that package's interfaces; ECapeNoImpl naming it when the package has none.
    HRESULT package11Interface(bridge::IBridgedPackage& bridged, REFIID iid, const char* name,
                               void** object);
    // The package's label of one of this face's phase labels; ECapeInvalidArgument when the
    // package has no such phase.
    HRESULT packageLabelOf(const bridge::PackagePhases& package, const CString& label,
                           CString& packageLabel);
    // The package's label of the one phase a caller names, as text for the package, and the
    // request's scope with that phase present.
    HRESULT singlePhaseScope(const bridge::PackagePhases& package, BSTR phaseLabel, Bstr& labelText,
                             bridge::PackageScope& scope);
    // A 1.1 flash's two conditions with their phase labels turned into the package's; false when
    // one is not a list of texts or names a phase the package lacks.
    bool packageConditions(const bridge::PackagePhases& package, const VARIANT& specification1,
                           const VARIANT& specification2, Variant (&translated)[2]);
    // Gives the package this object for one request, speaking `scope`.
    HRESULT givePackageSelf(bridge::IBridgedPackage& bridged, bridge::MaterialSession& session,
                            bridge::PackageScope& scope);
    // A failed call of the 1.1 package: its code and its description.
    HRESULT package11Failed(HRESULT code, IUnknown& package, REFIID called, const char* operation);
    // The phase id of one of those labels (or of one of our phase ids); ECapeInvalidArgument for
    // anything else.
    HRESULT phaseIdOf(const bridge::PackagePhases& phases, const CString& label, CString& phaseId);
    // Where two-phase values are kept: Overall, or where the holding package's request says.
    CString twoPhaseId() const
    {
        return m_scope ? m_scope->twoPhaseId : CString(bridge::kOverallPhase);
    }
    // A 1.1 write's basis, and the count of its values: the property's whole.
    HRESULT checkValueCount(BSTR property, BSTR basis, const VARIANT& values);
    // Both labels of a two-phase call must be phases of the material.
    HRESULT checkPhasePair(const VARIANT& labels);
    // The 0.9.3 flash type of a 1.1 flash's two conditions; a failure notes nothing and says
    // why in `why` (empty when the broker failed and said so).
    HRESULT flashOfConditions(const VARIANT& first, const VARIANT& second, BSTR solutionType,
                              const char*& flashType, CString& why);
    // The 1.1 routines asked of a bridged 1.1 package (Material11Routines.cpp): `call` on its
    // interface `Routine` while it holds this object, speaking `scope`; a failure is the package's.
    template <class Routine, class Call>
    HRESULT callPackage11(bridge::IBridgedPackage& bridged, REFIID iid, const char* interfaceName,
                          const char* operation, bridge::PackageScope& scope, Call&& call);
    // This object's present phases in the package's labels; none: all the package's, unknown.
    void packagePresentPhases(const bridge::PackagePhases& package, bridge::PackageScope& scope);
    // `count` phase labels of this face turned into the package's.
    HRESULT packageLabels(const bridge::PackagePhases& package, const VARIANT& labels, int count,
                          CStringArray& translated);
    HRESULT equilibriumOfPackage11(bridge::IBridgedPackage& bridged, const VARIANT& specification1,
                                   const VARIANT& specification2, BSTR solutionType);
    HRESULT checkEquilibriumOfPackage11(bridge::IBridgedPackage& bridged,
                                        const VARIANT& specification1,
                                        const VARIANT& specification2, BSTR solutionType,
                                        VARIANT_BOOL* isSupported);
    HRESULT checkPropertyOfPackage11(bridge::IBridgedPackage& bridged, BSTR property,
                                     const VARIANT& phaseLabels, int count, VARIANT_BOOL* valid);
    // A question of ICapeThermoCompounds that only a 1.1 package answers, asked of the bridged
    // package's own interface (Material11Compounds.cpp); ECapeNoImpl for a 0.9.3 package.
    using AskCompounds = std::function<HRESULT(ICapeThermoCompounds&, VARIANT*)>;
    HRESULT askPackageCompounds(const char* operation, const AskCompounds& ask, VARIANT* answer);
    // The package's property names (GetPropList) of a single phase or of a pair of phases.
    HRESULT propertyList(bool twoPhase, CStringArray& names);
    HRESULT answerPropertyList(bool twoPhase, VARIANT* props);
    // Whether the package lists the property among those of its kind, and the phases are known.
    HRESULT checkPropertySpec(BSTR property, bool twoPhase, bool phasesKnown, VARIANT_BOOL* valid);
    // After a successful equilibrium, over the broker's phase ids read once: phases without a
    // phase fraction written during it are absent, with phase fraction 0; the phases with
    // material are present, at equilibrium.
    HRESULT settleEquilibrium(const PhaseFractionWatch::Written& written);
    void settlePresentPhases(const CStringArray& phaseIds);
    // The broker's phase ids.
    HRESULT brokerPhaseIds(CStringArray& phases);
    // A failed call of the broker: its description, which it left on the thread, is the cause.
    HRESULT brokerFailed(HRESULT code, const char* what);
    // A failed request to the package: the package's description, found as hosts look for it.
    HRESULT packageFailed(HRESULT code, ICapeThermoPropertyPackage* package);

    // Stores one mixture value, noting a phase fraction for CalcEquilibrium.
    void storeMixtureValue(const CPhasePropSet::Slot& slot, double value);
    void markAbsentPhases(const CStringArray& phaseIds, const PhaseFractionWatch::Written& written);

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
    // The 1.1 type information of each 1.1 interface; NULL without a registered 1.1 library.
    ComPtr<ITypeInfo> m_typeInfo11[6];
    // The phases present, by our phase ids, with their CAPE-OPEN 1.1 status.
    struct PresentPhase {
        CString phaseId;
        LONG status;
    };
    std::vector<PresentPhase> m_presentPhases;
    // While a 1.1 package of the bridge holds this object: the labels it speaks.
    bridge::PackageScope* m_scope = nullptr;
    // The broker's compound count while the scope lasts, once read (0: not yet).
    size_t m_scopeCompoundCount = 0;
};
