// A CAPE-OPEN 1.1 property package seen by our material object as a 0.9.3 one. The adapter owns
// the 1.1 package (initialised, terminated before its release), answers ICapeThermoPropertyPackage
// and ICapeIdentification (the package's), and for each request hands the package the calling
// material (MaterialRequest: our material objects themselves, any other through a 1.1 view). Our
// material objects also reach the package directly for their 1.1 calls (IBridgedPackage). The
// package's phases are known by our phase ids (PackagePhases). Failures of the package reach the
// material with the package's code and description, as the thread's error information.
#pragma once
#include <windows.h>

#include <memory>

#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"

#include "BridgeValues.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "DispatchRows.h"
#include "FailureReport.h"
#include "InitializedPackage.h"
#include "MaterialRequest.h"
#include "PackageCompounds.h"
#include "PackagePhases.h"
#include "PackageScope.h"

namespace bridge {

// Whether an object is a 1.1 property package: it takes a material (ICapeThermoMaterialContext).
bool isPackage11(IUnknown& object) noexcept;

// Initialises a 1.1 package, reads its phases and compounds and wraps it: `adapter` receives the
// adapter's IDispatch. On failure `cause` says why; a package initialised here is terminated.
HRESULT adaptPackage(ComPtr<IDispatch> package, ComPtr<IDispatch>& adapter,
                     FailureCause& cause) noexcept;

class CPackageAdapter final : public ComObject<CPackageAdapter>,
                              public DispatchRows<CPackageAdapter, ICapeThermoPropertyPackage>,
                              public DispatchRows<CPackageAdapter, ICapeIdentification>,
                              public ForwardedUnknown<CPackageAdapter, IBridgedPackage>,
                              private FailureReporting {
public:
    static InterfaceList<CPackageAdapter> interfaces() noexcept;
    HRESULT loadTypeInfo() noexcept;
    DispatchTarget dispatchTarget(ICapeThermoPropertyPackage*) noexcept;
    DispatchTarget dispatchTarget(ICapeIdentification*) noexcept;

    // ICapeThermoPropertyPackage
    HRESULT STDMETHODCALLTYPE GetPhaseList(VARIANT* phases) override;
    HRESULT STDMETHODCALLTYPE GetComponentList(VARIANT* compIds, VARIANT* formulae, VARIANT* names,
                                               VARIANT* boilTemps, VARIANT* molWts,
                                               VARIANT* casNos) override;
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(IDispatch* materialObject, VARIANT props,
                                                   VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE GetComponentConstant(IDispatch* materialObject, VARIANT props,
                                                   VARIANT* propVals) override;
    HRESULT STDMETHODCALLTYPE CalcProp(IDispatch* materialObject, VARIANT props, VARIANT phases,
                                       BSTR calcType) override;
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(IDispatch* materialObject, BSTR flashType,
                                              VARIANT props) override;
    HRESULT STDMETHODCALLTYPE PropCheck(IDispatch* materialObject, VARIANT props,
                                        VARIANT* valid) override;
    HRESULT STDMETHODCALLTYPE ValidityCheck(IDispatch* materialObject, VARIANT props,
                                            VARIANT* valid) override;
    HRESULT STDMETHODCALLTYPE GetPropList(VARIANT* props) override;

    // ICapeIdentification: the package's.
    HRESULT STDMETHODCALLTYPE get_ComponentName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE put_ComponentName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE get_ComponentDescription(BSTR* desc) override;
    HRESULT STDMETHODCALLTYPE put_ComponentDescription(BSTR desc) override;

    // IBridgedPackage
    HRESULT queryPackage(REFIID iid, void** object) noexcept override;
    std::shared_ptr<const PackagePhases> packagePhases() noexcept override { return m_phases; }
    std::shared_ptr<const PackageCompounds> packageCompounds() noexcept override
    {
        return m_compounds;
    }

private:
    friend class ComObject<CPackageAdapter>;
    CPackageAdapter(std::unique_ptr<InitializedPackage>&& package,
                    std::shared_ptr<const PackagePhases> phases,
                    std::shared_ptr<const PackageCompounds> compounds,
                    std::shared_ptr<const MaterialViewTypes> viewTypes) noexcept;
    ~CPackageAdapter() = default;

    template <class Body>
    HRESULT reported(const char* operation, Body&& body) noexcept
    {
        return m_failures.run("ICapeThermoPropertyPackage", IID_ICapeThermoPropertyPackage,
                              operation, body);
    }
    // A failed call of the package's `operation` through `called`: its code and its own
    // description.
    HRESULT packageFailed(HRESULT code, REFIID called, const char* operation);
    // One of the package's interfaces; ECapeNoImpl when it has none.
    template <class I>
    HRESULT packageInterface(REFIID iid, const char* name, ComPtr<I>& result)
    {
        if (SUCCEEDED(m_package->query(iid, result))) return S_OK;
        return fail(ECapeNoImplHR, CString("the CAPE-OPEN 1.1 package does not implement ") + name);
    }
    // The calling material's 0.9.3 interface; ECapeInvalidArgument for anything else.
    HRESULT callingMaterial(IDispatch* materialObject, ComPtr<ICapeThermoMaterialObject>& material);
    // Hands the package the material for one request, on these terms.
    HRESULT beginRequest(MaterialRequest& request, ICapeThermoMaterialObject& material,
                         const MaterialRequest::Terms& terms);
    // The names of the package's temperature- and pressure-dependent compound properties; a
    // package that fails to list them has none.
    HRESULT dependentPropertyNames(ICapeThermoCompounds& compounds,
                                   CStringArray& temperatureDependent,
                                   CStringArray& pressureDependent);
    // CalcProp with calculation type "Pure" (AdapterPureProperties.cpp).
    HRESULT calcPureProperties(ICapeThermoMaterialObject& material, const CStringArray& names,
                               const CStringArray& phaseIds);
    // After a flash: phases the package did not leave present have phase fraction 0.
    HRESULT markAbsentPhases(ICapeThermoMaterialObject& material, const CStringArray& present);
    template <class Arg>
    HRESULT packageIdentification(const char* operation,
                                  HRESULT (STDMETHODCALLTYPE ICapeIdentification::*method)(Arg),
                                  Arg argument) noexcept;

    ComPtr<ITypeInfo> m_typeInfo;
    const std::unique_ptr<InitializedPackage> m_package;
    const std::shared_ptr<const PackagePhases> m_phases;
    const std::shared_ptr<const PackageCompounds> m_compounds;
    const std::shared_ptr<const MaterialViewTypes> m_viewTypes;
};

}  // namespace bridge
