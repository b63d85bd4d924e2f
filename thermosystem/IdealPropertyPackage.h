// The ideal CAPE-OPEN property package: Raoult's law over the 16 components of our data, ideal
// gas and ideal liquid (see thermo/PhaseModel.h). It answers through the material object it is
// handed: reads the state with GetProp, writes results with SetProp, and on any failure writes
// nothing and leaves error information naming the cause.
#pragma once
#include <windows.h>

#include "CapeObject.h"
#include "CapeOpen_h.h"

// The name under which thermo systems offer this package, and its ComponentName.
inline constexpr char kIdealPackageName[] = "Ideal";

class CIdealPropertyPackage final
    : public CapeObject<CIdealPropertyPackage, ICapeThermoPropertyPackage> {
public:
    static const char* errorSource() noexcept;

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
    friend class ComObject<CIdealPropertyPackage>;
    CIdealPropertyPackage();
    ~CIdealPropertyPackage() = default;
};
