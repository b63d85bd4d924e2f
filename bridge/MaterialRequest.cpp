#include "MaterialRequest.h"

#include "PackageFailure.h"

namespace bridge {

HRESULT MaterialRequest::begin(ICapeThermoMaterialContext& package,
                               ICapeThermoMaterialObject& material,
                               const std::shared_ptr<const PackagePhases>& phases,
                               const std::shared_ptr<const PackageCompounds>& compounds,
                               const std::shared_ptr<const MaterialViewTypes>& types,
                               const CStringArray& allowedPhases, LONG status, FailureCause& cause)
{
    HRESULT hr = CMaterialView::create(material, phases, compounds, types, m_viewReference, m_view);
    if (FAILED(hr)) {
        cause.text = "the material cannot be shown to the package as a CAPE-OPEN 1.1 material";
        return hr;
    }
    m_view->allowPhases(allowedPhases, status);
    // Unset at the end even when SetMaterial fails: a package may hold the view all the same.
    package.AddRef();
    m_package = ComPtr<ICapeThermoMaterialContext>(&package);
    clearThreadErrorInfo();
    hr = package.SetMaterial(m_viewReference.get());
    if (FAILED(hr)) cause = packageFailureCause(package, IID_ICapeThermoMaterialContext, hr);
    return hr;
}

MaterialRequest::~MaterialRequest()
{
    if (m_package) m_package->UnsetMaterial();
    if (m_view) m_view->release();
}

}  // namespace bridge
