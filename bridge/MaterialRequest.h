// One request of the adapter to a 1.1 package: the package is given the calling material
// (SetMaterial) for the request only, and lets go of it (UnsetMaterial) when the request ends,
// whatever happened. A material object of this module is given itself: it speaks the package's
// labels for the request (PackageScope). Any other 0.9.3 material, a host's own handed to the
// broker's package, is shown to the package through a 1.1 view (CMaterialView), released with
// the request. No reference between package, view and material outlives the request.
#pragma once
#include <windows.h>

#include <memory>

#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"

#include "CStringArray.h"
#include "ComPtr.h"
#include "FailureReport.h"
#include "MaterialView.h"
#include "PackageScope.h"

namespace bridge {

class MaterialRequest {
public:
    // What the package may use: these phases (package labels) with that status, and where the
    // values of two-phase properties go (one of our phase ids).
    struct Terms {
        const CStringArray& allowedPhases;
        LONG status;
        CString twoPhaseId;
    };

    MaterialRequest() = default;
    MaterialRequest(const MaterialRequest&) = delete;
    MaterialRequest& operator=(const MaterialRequest&) = delete;
    ~MaterialRequest();

    // Fails with the package's code (cause: what it said), ECapeBadInvOrder for a material
    // already given to a package, or E_OUTOFMEMORY.
    HRESULT begin(ICapeThermoMaterialContext& package, ICapeThermoMaterialObject& material,
                  const std::shared_ptr<const PackagePhases>& phases,
                  const std::shared_ptr<const PackageCompounds>& compounds,
                  const std::shared_ptr<const MaterialViewTypes>& types, const Terms& terms,
                  FailureCause& cause);

    // The phases the package left present (its labels); valid after a successful begin().
    const CStringArray& presentLabels() const noexcept;

private:
    PackageScope m_scope;
    ComPtr<IDispatch> m_viewReference;
    CMaterialView* m_view = nullptr;
    MaterialSession m_session;
};

}  // namespace bridge
