/*
 * Gives a package a material for the length of one request and takes it back in the destructor. A
 * material that answers both interfaces asked for in begin is used directly, with the request's
 * limits put in a scope; another is wrapped in a view that carries the same limits.
 */
#include "MaterialRequest.h"

namespace bridge {

HRESULT MaterialRequest::begin(ICapeThermoMaterialContext& package,
                               ICapeThermoMaterialObject& material,
                               const std::shared_ptr<const PackagePhases>& phases,
                               const std::shared_ptr<const PackageCompounds>& compounds,
                               const std::shared_ptr<const MaterialViewTypes>& types,
                               const Terms& terms, FailureCause& cause)
{
    ComPtr<IScopedMaterial> ours;
    ComPtr<ICapeThermoMaterial> face;
    if (SUCCEEDED(material.QueryInterface(IID_IScopedMaterial, ours.putVoid())) &&
        SUCCEEDED(material.QueryInterface(IID_ICapeThermoMaterial, face.putVoid()))) {
        m_scope.phases = phases;
        m_scope.compounds = compounds;
        m_scope.presentLabels.Copy(terms.allowedPhases);
        // Every allowed phase gets the same status, one entry per label.
        m_scope.presentStatus.assign(static_cast<size_t>(terms.allowedPhases.GetSize()),
                                     terms.status);
        m_scope.twoPhaseId = terms.twoPhaseId;
        const HRESULT hr = m_session.enter(*ours.get(), m_scope, cause);
        // Its IDispatch is the 1.1 material's, for packages that call it late-bound.
        return FAILED(hr) ? hr : m_session.give(package, *face.get(), cause);
    }
    HRESULT hr = CMaterialView::create(material, phases, compounds, types, m_viewReference, m_view);
    if (FAILED(hr)) {
        cause.text = "the material cannot be shown to the package as a CAPE-OPEN 1.1 material";
        return hr;
    }
    // The limits are set before the package is given the view, so it cannot see the view without
    // them.
    m_view->allowPhases(terms.allowedPhases, terms.status);
    m_view->keepTwoPhaseValuesOn(terms.twoPhaseId);
    return m_session.give(package, *m_viewReference.get(), cause);
}

const CStringArray& MaterialRequest::presentLabels() const noexcept
{
    // The view exists only on the wrapped path; otherwise the labels are those copied into the
    // scope.
    return m_view ? m_view->presentLabels() : m_scope.presentLabels;
}

MaterialRequest::~MaterialRequest()
{
    // The package lets go first: it may still call the material while it does.
    m_session.end();
    if (m_view) m_view->release();
}

}  // namespace bridge
