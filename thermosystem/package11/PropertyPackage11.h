// A property package for CAPE-OPEN 1.1 hosts over any package model (PackageModel.h), the same
// thermodynamics as the 0.9.3 package of that name, made by the 1.1 property package manager. It works on
// the material set with SetMaterial: reads its state through ICapeThermoMaterial and writes
// results back, all computed before the first write, so a refused request writes nothing.
// Every calculation without a material fails with ECapeBadInvOrderHR.
#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "Cape11Object.h"
#include "CapeOpen11_h.h"
#include "Material11Access.h"
#include "PackageIdentity.h"
#include "PackageModel.h"

// One object answers for all the 1.1 interfaces, and they share two things: the model, fixed at
// construction, and the current material, which SetMaterial replaces. A calculation finds its
// inputs on that material and leaves its results there, so the usual order is SetMaterial,
// calculate, UnsetMaterial or Terminate.
class CPropertyPackage11 final
    : public Cape11Object<CPropertyPackage11, ICapeThermoPropertyRoutine,
                          ICapeThermoMaterialContext, ICapeThermoCompounds, ICapeThermoPhases,
                          ICapeThermoEquilibriumRoutine, ICapeThermoUniversalConstant> {
public:
    const char* errorSource() const noexcept { return m_identity.source11; }
    // ICapeUtilities::Terminate lets the material go.
    void onTerminate() noexcept;

    // ICapeThermoMaterialContext (PropertyPackage11.cpp)
    HRESULT STDMETHODCALLTYPE SetMaterial(IDispatch* material) override;
    // Succeeds also when no material is set.
    HRESULT STDMETHODCALLTYPE UnsetMaterial() override;

    // ICapeThermoCompounds (Package11Compounds.cpp)
    HRESULT STDMETHODCALLTYPE GetCompoundConstant(VARIANT props, VARIANT compIds,
                                                  VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE GetCompoundList(VARIANT* compIds, VARIANT* formulae, VARIANT* names,
                                              VARIANT* boilTemps, VARIANT* molwts,
                                              VARIANT* casnos) override;
    HRESULT STDMETHODCALLTYPE GetConstPropList(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE GetNumCompounds(long* num) override;
    HRESULT STDMETHODCALLTYPE GetPDependentProperty(VARIANT props, double pressure, VARIANT compIds,
                                                    VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE GetPDependentPropList(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE GetTDependentProperty(VARIANT props, double temperature,
                                                    VARIANT compIds, VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE GetTDependentPropList(VARIANT* props) override;

    // ICapeThermoUniversalConstant (Package11Compounds.cpp)
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(BSTR constantId,
                                                   VARIANT* constantValue) override;
    HRESULT STDMETHODCALLTYPE GetUniversalConstantList(VARIANT* constantIds) override;

    // ICapeThermoPhases (Package11Phases.cpp)
    HRESULT STDMETHODCALLTYPE GetNumPhases(long* num) override;
    HRESULT STDMETHODCALLTYPE GetPhaseInfo(BSTR phaseLabel, BSTR phaseAttribute,
                                           VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE GetPhaseList(VARIANT* phaseLabels, VARIANT* stateOfAggregation,
                                           VARIANT* keyCompoundId) override;

    // ICapeThermoPropertyRoutine (Package11Properties.cpp)
    HRESULT STDMETHODCALLTYPE CalcAndGetLnPhi(BSTR phaseLabel, double temperature, double pressure,
                                              VARIANT moleNumbers, long fFlags, VARIANT* lnPhi,
                                              VARIANT* lnPhiDT, VARIANT* lnPhiDP,
                                              VARIANT* lnPhiDn) override;
    // Needs the phase's temperature, pressure and composition to be on the material already, for
    // instance from an earlier CalcEquilibrium.
    HRESULT STDMETHODCALLTYPE CalcSinglePhaseProp(VARIANT props, BSTR phaseLabel) override;
    // The order of the two labels matters: swapping them inverts the K values.
    HRESULT STDMETHODCALLTYPE CalcTwoPhaseProp(VARIANT props, VARIANT phaseLabels) override;
    // This check and the two-phase one answer from the model and the phase table alone, so they
    // work before SetMaterial. An unsupported request is a VARIANT_FALSE, not an error.
    HRESULT STDMETHODCALLTYPE CheckSinglePhasePropSpec(BSTR property, BSTR phaseLabel,
                                                       VARIANT_BOOL* valid) override;
    HRESULT STDMETHODCALLTYPE CheckTwoPhasePropSpec(BSTR property, VARIANT phaseLabels,
                                                    VARIANT_BOOL* valid) override;
    // The two lists of property names need no material either.
    HRESULT STDMETHODCALLTYPE GetSinglePhasePropList(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE GetTwoPhasePropList(VARIANT* props) override;

    // ICapeThermoEquilibriumRoutine (Package11Equilibrium.cpp)
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(VARIANT specification1, VARIANT specification2,
                                              BSTR solutionType) override;
    HRESULT STDMETHODCALLTYPE CheckEquilibriumSpec(VARIANT specification1, VARIANT specification2,
                                                   BSTR solutionType,
                                                   VARIANT_BOOL* isSupported) override;

private:
    // Constructor and destructor are private, so a package can be neither put on the stack nor
    // deleted by its users; ComObject needs friendship to reach them.
    friend class ComObject<CPropertyPackage11>;
    CPropertyPackage11(const PackageIdentity& identity,
                       std::shared_ptr<const thermo::PackageModel> model);
    ~CPropertyPackage11() = default;

    // "the ideal package", for messages.
    const std::string& packageText() const noexcept { return m_model->messageName(); }

    // The material set; CapeError(ECapeBadInvOrderHR) when there is none.
    const Material11Access& material() const;

    // A reference, not a copy: the identity given to the constructor must outlive the package.
    const PackageIdentity& m_identity;
    // Shared and const, so several packages can work over one model without changing it. It must
    // not be null, as it is dereferenced without a check.
    std::shared_ptr<const thermo::PackageModel> m_model;
    // Empty at first, after UnsetMaterial and Terminate, and after a SetMaterial that failed. Any
    // of these calls ends the life of the object material() returned, so that reference must not
    // be kept between calls. It is built with *m_model and declared after it, hence destroyed
    // before the package lets go of the model.
    std::optional<Material11Access> m_material;
};
