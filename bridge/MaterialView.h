// The 1.1 face of a host's own 0.9.3 material object, handed to a 1.1 package for one request
// (our material objects speak 1.1 and are handed over themselves): every read and write goes
// through the material's public ICapeThermoMaterialObject. The package's phase
// labels are translated to our phase ids (PackagePhases); the phases present live in the view for
// the request. The view holds the material only until release(), which the adapter calls when
// the request ends: a package that keeps the view afterwards keeps nothing else alive, and its
// calls then fail with ECapeBadInvOrder.
//
// A 0.9.3 material has one temperature and one pressure: a phase's temperature and pressure are
// the material's, read and written as such. Two-phase properties are kept on the phase the host
// named for them (Overall unless the adapter says otherwise). Values are moles only.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"

#include "CStringArray.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "DispatchRows.h"
#include "FailureReport.h"
#include "PackageCompounds.h"
#include "PackagePhases.h"

namespace bridge {

// The type information late-bound packages call the view through, loaded once per package: a
// registered library takes milliseconds to load, far more than a request.
struct MaterialViewTypes {
    // From the registered 1.1 library; without it the views serve early-bound packages (most
    // are) and late-bound calls are refused by the dispatch rows.
    static std::shared_ptr<const MaterialViewTypes> load();

    ComPtr<ITypeInfo> material, compounds, phases;
};

class CMaterialView final : public ComObject<CMaterialView>,
                            public DispatchRows<CMaterialView, ICapeThermoMaterial>,
                            public DispatchRows<CMaterialView, ICapeThermoCompounds>,
                            public DispatchRows<CMaterialView, ICapeThermoPhases>,
                            public DispatchRows<CMaterialView, ICapeIdentification>,
                            private FailureReporting {
public:
    // A new view of the material: `dispatch` owns the one reference handed out, and `view` is
    // the object behind it, valid while that reference is held.
    static HRESULT create(ICapeThermoMaterialObject& material,
                          std::shared_ptr<const PackagePhases> phases,
                          std::shared_ptr<const PackageCompounds> compounds,
                          std::shared_ptr<const MaterialViewTypes> types,
                          ComPtr<IDispatch>& dispatch, CMaterialView*& view) noexcept;

    static InterfaceList<CMaterialView> interfaces() noexcept;
    HRESULT loadTypeInfo() noexcept;
    DispatchTarget dispatchTarget(ICapeThermoMaterial*) noexcept;
    DispatchTarget dispatchTarget(ICapeThermoCompounds*) noexcept;
    DispatchTarget dispatchTarget(ICapeThermoPhases*) noexcept;
    DispatchTarget dispatchTarget(ICapeIdentification*) noexcept;

    // The adapter's side: the phases allowed before a request, the phases present after it, and
    // the end of the request.
    void allowPhases(const CStringArray& labels, LONG status);
    // Where the values of two-phase properties go for this request: one of our phase ids.
    void keepTwoPhaseValuesOn(const CString& phaseId) { m_twoPhaseId = phaseId; }
    const CStringArray& presentLabels() const noexcept { return m_presentLabels; }
    void release() noexcept { m_material.reset(); }

    // ICapeThermoMaterial
    HRESULT STDMETHODCALLTYPE ClearAllProps() override;
    HRESULT STDMETHODCALLTYPE CopyFromMaterial(IDispatch** source) override;
    HRESULT STDMETHODCALLTYPE CreateMaterial(IDispatch** material) override;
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

    // ICapeThermoCompounds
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

    // ICapeThermoPhases
    HRESULT STDMETHODCALLTYPE GetNumPhases(LONG* num) override;
    HRESULT STDMETHODCALLTYPE GetPhaseInfo(BSTR phaseLabel, BSTR phaseAttribute,
                                           VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE GetPhaseList(VARIANT* labels, VARIANT* states,
                                           VARIANT* keyCompounds) override;

    // ICapeIdentification: the material's.
    HRESULT STDMETHODCALLTYPE get_ComponentName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE put_ComponentName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE get_ComponentDescription(BSTR* desc) override;
    HRESULT STDMETHODCALLTYPE put_ComponentDescription(BSTR desc) override;

private:
    friend class ComObject<CMaterialView>;
    CMaterialView(ICapeThermoMaterialObject& material, std::shared_ptr<const PackagePhases> phases,
                  std::shared_ptr<const PackageCompounds> compounds,
                  std::shared_ptr<const MaterialViewTypes> types) noexcept;
    ~CMaterialView() = default;

    template <class Body>
    HRESULT reported(const char* interfaceName, REFIID iid, const char* operation,
                     Body&& body) noexcept
    {
        return m_failures.run(interfaceName, iid, operation, body);
    }
    template <class Body>
    HRESULT material(const char* operation, Body&& body) noexcept
    {
        return reported("ICapeThermoMaterial", IID_ICapeThermoMaterial, operation, body);
    }

    // The material while the request lasts; fails with ECapeBadInvOrder afterwards.
    HRESULT current(ComPtr<ICapeThermoMaterialObject>& material);
    // Our phase id of one of the package's labels; ECapeInvalidArgument for another label.
    HRESULT phaseIdOf(BSTR label, CString& phaseId);
    // Both labels of a two-phase call must be the package's.
    HRESULT checkPhasePair(const VARIANT& labels);
    // The material's values while the request lasts (MaterialValues11).
    HRESULT read(BSTR property, const CString& phaseId, BSTR basis, VARIANT* results);
    HRESULT write(BSTR property, const CString& phaseId, BSTR basis, const VARIANT& values);
    HRESULT readTP(const CString& phaseId, double* temperature, double* pressure,
                   VARIANT* composition);
    HRESULT notImplemented(const char* what);
    template <class Arg>
    HRESULT materialIdentification(const char* operation,
                                   HRESULT (STDMETHODCALLTYPE ICapeIdentification::*method)(Arg),
                                   Arg argument) noexcept;

    ComPtr<ICapeThermoMaterialObject> m_material;
    const std::shared_ptr<const PackagePhases> m_phases;
    const std::shared_ptr<const PackageCompounds> m_compounds;
    const std::shared_ptr<const MaterialViewTypes> m_types;
    CStringArray m_presentLabels;
    std::vector<LONG> m_presentStatus;
    CString m_twoPhaseId;
};

}  // namespace bridge
