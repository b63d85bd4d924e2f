// The material's meeting with a 1.1 package behind the bridge: the package is found behind the
// broker's resolved package, given this object itself for one request, and spoken to in its own
// phase labels while it holds the object.
#include "MaterialObject.h"

#include "BridgeValues.h"
#include "FlashTypes.h"
#include "PackageFailure.h"
#include "Variant.h"

HRESULT CMaterialObject::enterScope(bridge::PackageScope& scope) noexcept
{
    if (m_scope) return ECapeBadInvOrderHR;
    m_scope = &scope;
    return S_OK;
}

HRESULT CMaterialObject::bridgedPackage(ComPtr<bridge::IBridgedPackage>& bridged)
{
    ComPtr<ICapeThermoPropertyPackage> package;
    const HRESULT hr = propertyPackage(package);
    if (FAILED(hr)) return hr;
    return SUCCEEDED(package.queryInterface(bridge::IID_IBridgedPackage, bridged)) ? S_OK : S_FALSE;
}

HRESULT CMaterialObject::package11Interface(bridge::IBridgedPackage& bridged, REFIID iid,
                                            const char* name, void** object)
{
    if (SUCCEEDED(bridged.queryPackage(iid, object))) return S_OK;
    return fail(ECapeNoImplHR, CString("the CAPE-OPEN 1.1 package does not implement ") + name);
}

HRESULT CMaterialObject::packageLabelOf(const bridge::PackagePhases& package, const CString& label,
                                        CString& packageLabel)
{
    bridge::PackagePhases ours;
    CString phaseId;
    HRESULT hr = phases11(ours);
    if (SUCCEEDED(hr)) hr = phaseIdOf(ours, label, phaseId);
    if (FAILED(hr)) return hr;
    const bridge::PackagePhase* phase = package.byPhaseId(phaseId);
    if (!phase)
        return fail(ECapeInvalidArgumentHR, "the property package has no phase '" + label + "'");
    packageLabel = phase->label;
    return S_OK;
}

bool CMaterialObject::packageConditions(const bridge::PackagePhases& package,
                                        const VARIANT& specification1,
                                        const VARIANT& specification2, Variant (&translated)[2])
{
    CStringArray items[2];
    for (int i = 0; i < 2; ++i) {
        if (FAILED(bridge::readTexts(i == 0 ? specification1 : specification2, items[i])) ||
            items[i].GetSize() < 3)
            return false;
        CString label = bridge::kOverallPhase;
        if (!bridge::sameText(items[i][2], bridge::kOverallPhase) &&
            FAILED(packageLabelOf(package, items[i][2], label)))
            return false;
        items[i][2] = label;
    }
    // The flashes the bridge has always asked for go in the order it asked for them (pressure
    // before enthalpy, ...): packages of other authors may know no other.
    const bridge::FlashMapping* flash = bridge::flashOfConditions(items[0][0], items[1][0]);
    const bool swapped = flash && !bridge::sameText(items[0][0], flash->first);
    return SUCCEEDED(bridge::makeTexts(items[swapped ? 1 : 0], translated[0].get())) &&
           SUCCEEDED(bridge::makeTexts(items[swapped ? 0 : 1], translated[1].get()));
}

HRESULT CMaterialObject::givePackageSelf(bridge::IBridgedPackage& bridged,
                                         bridge::MaterialSession& session,
                                         bridge::PackageScope& scope)
{
    ComPtr<ICapeThermoMaterialContext> context;
    HRESULT hr = package11Interface(bridged, IID_ICapeThermoMaterialContext,
                                    "ICapeThermoMaterialContext", context.putVoid());
    if (FAILED(hr)) return hr;
    scope.phases = bridged.packagePhases();
    scope.compounds = bridged.packageCompounds();
    FailureCause cause;
    hr = session.enter(*this, scope, cause);
    // Its IDispatch is the 1.1 material's, for packages that call it late-bound.
    if (SUCCEEDED(hr))
        hr = session.give(*context.get(), static_cast<ICapeThermoMaterial&>(*this), cause);
    if (FAILED(hr)) {
        cause.text = "the property package did not take the material: " + cause.text;
        return m_failures.fail(hr, cause);
    }
    return S_OK;
}

HRESULT CMaterialObject::package11Failed(HRESULT code, IUnknown& package, REFIID called,
                                         const char* operation)
{
    const CString failed = CString("the CAPE-OPEN 1.1 package failed in ") + operation;
    return m_failures.fail(code, packageFailureCause(package, called, code, failed));
}
