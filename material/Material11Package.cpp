// The material's meeting with a 1.1 package behind the bridge: the package is found behind the
// broker's resolved package, given this object itself for one request, and spoken to in its own
// phase labels while it holds the object.
#include "MaterialObject.h"

#include "BridgeValues.h"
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
    if (!phase) return fail(ECapeInvalidArgumentHR, "the property package has no phase '" + label + "'");
    packageLabel = phase->label;
    return S_OK;
}

bool CMaterialObject::packageCondition(const bridge::PackagePhases& package,
                                       const VARIANT& condition, VARIANT* translated)
{
    CStringArray items;
    if (FAILED(bridge::readTexts(condition, items)) || items.GetSize() < 3) return false;
    if (!bridge::sameText(items[2], bridge::kOverallPhase)) {
        CString label;
        if (FAILED(packageLabelOf(package, items[2], label))) return false;
        items[2] = label;
    }
    return SUCCEEDED(bridge::makeTexts(items, translated));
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
    if (SUCCEEDED(hr)) hr = session.give(*context.get(), classic(), cause);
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
