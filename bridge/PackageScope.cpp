/*
 * Defines the module's two private interface ids and the session that lends a material to a
 * package for one request. enter(), if used, comes before give(); each stores what end() has to
 * undo, and the destructor runs end() as well.
 */
#include "PackageScope.h"

#include "PackageFailure.h"

namespace bridge {

// In-module only, never registered.
// {8E41D2A7-3C5B-4F19-B6E2-7A0D9C13F5E8}
const IID IID_IScopedMaterial = {
    0x8e41d2a7, 0x3c5b, 0x4f19, {0xb6, 0xe2, 0x7a, 0x0d, 0x9c, 0x13, 0xf5, 0xe8}};
// {C2F7A940-61DE-4B8A-93C5-0E4B7D2A816F}
const IID IID_IBridgedPackage = {
    0xc2f7a940, 0x61de, 0x4b8a, {0x93, 0xc5, 0x0e, 0x4b, 0x7d, 0x2a, 0x81, 0x6f}};

HRESULT MaterialSession::enter(IScopedMaterial& material, PackageScope& scope, FailureCause& cause)
{
    const HRESULT hr = material.enterScope(scope);
    if (FAILED(hr)) {
        cause.text = "the material is already given to a property package";
        return hr;
    }
    material.AddRef();
    // Stored only after the scope was entered, so end() never leaves a scope that someone else
    // holds.
    m_scoped = ComPtr<IScopedMaterial>(&material);
    return S_OK;
}

HRESULT MaterialSession::give(ICapeThermoMaterialContext& package, IDispatch& material,
                              FailureCause& cause)
{
    // Unset at the end even when SetMaterial fails: a package may hold the material all the same.
    package.AddRef();
    m_package = ComPtr<ICapeThermoMaterialContext>(&package);
    clearThreadErrorInfo();
    const HRESULT hr = package.SetMaterial(&material);
    if (FAILED(hr)) cause = packageFailureCause(package, IID_ICapeThermoMaterialContext, hr);
    return hr;
}

// The package lets go first, while the material still speaks its labels. The resets make a second
// call do nothing.
void MaterialSession::end() noexcept
{
    if (m_package) {
        m_package->UnsetMaterial();
        m_package.reset();
    }
    if (m_scoped) {
        m_scoped->leaveScope();
        m_scoped.reset();
    }
}

}  // namespace bridge
