// A CAPE-OPEN 0.9.3 property package over any package model (PackageModel.h): the ideal one,
// Peng-Robinson, SRK. It answers through the material object it is handed: reads the state with
// GetProp, writes results with SetProp, and on any failure writes nothing and leaves error
// information naming the cause. The model, with its compounds and data, is made before the
// package and kept for its life.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "CapeObject.h"
#include "CapeOpen_h.h"
#include "PackageIdentity.h"
#include "PackageModel.h"

class MaterialAccess;

class CPropertyPackage final : public CapeObject<CPropertyPackage, ICapeThermoPropertyPackage> {
public:
    const char* errorSource() const noexcept { return m_identity.source093; }

    // ICapeThermoPropertyPackage. Lists (PackageLists.cpp):
    HRESULT STDMETHODCALLTYPE GetPhaseList(VARIANT* phases) override;
    HRESULT STDMETHODCALLTYPE GetComponentList(VARIANT* compIds, VARIANT* formulae, VARIANT* names,
                                               VARIANT* boilTemps, VARIANT* molWts,
                                               VARIANT* casNos) override;
    HRESULT STDMETHODCALLTYPE GetPropList(VARIANT* props) override;
    // Constants (PackageConstants.cpp):
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(IDispatch* materialObject, VARIANT props,
                                                   VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE GetComponentConstant(IDispatch* materialObject, VARIANT props,
                                                   VARIANT* propVals) override;
    // Properties (PackageProperties.cpp):
    HRESULT STDMETHODCALLTYPE CalcProp(IDispatch* materialObject, VARIANT props, VARIANT phases,
                                       BSTR calcType) override;
    HRESULT STDMETHODCALLTYPE PropCheck(IDispatch* materialObject, VARIANT props,
                                        VARIANT* valid) override;
    HRESULT STDMETHODCALLTYPE ValidityCheck(IDispatch* materialObject, VARIANT props,
                                            VARIANT* valid) override;
    // Equilibrium (PackageEquilibrium.cpp):
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(IDispatch* materialObject, BSTR flashType,
                                              VARIANT props) override;

private:
    friend class ComObject<CPropertyPackage>;
    CPropertyPackage(const PackageIdentity& identity,
                     std::shared_ptr<const thermo::PackageModel> model);
    ~CPropertyPackage() = default;

    // The model of the material's compounds; throws for one the package does not offer.
    std::unique_ptr<thermo::MixtureModel> mixtureOf(const MaterialAccess& material) const;
    // "the ideal package", for messages.
    const std::string& packageText() const noexcept { return m_model->messageName(); }

    const PackageIdentity& m_identity;
    std::shared_ptr<const thermo::PackageModel> m_model;
};
