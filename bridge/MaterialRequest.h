// One request of the adapter to a 1.1 package: the package is given a view of the calling
// material (SetMaterial), the phases allowed are set on the view, and when the request ends the
// package lets go of the material (UnsetMaterial) and the view of the material, whatever
// happened. No reference between package, view and material outlives the request.
#pragma once
#include <windows.h>

#include <memory>

#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"

#include "CStringArray.h"
#include "ComPtr.h"
#include "FailureReport.h"
#include "MaterialView.h"

namespace bridge {

class MaterialRequest {
public:
    MaterialRequest() = default;
    MaterialRequest(const MaterialRequest&) = delete;
    MaterialRequest& operator=(const MaterialRequest&) = delete;
    ~MaterialRequest();

    // Fails with the package's code (cause: what it said) or with E_OUTOFMEMORY.
    HRESULT begin(ICapeThermoMaterialContext& package, ICapeThermoMaterialObject& material,
                  const std::shared_ptr<const PackagePhases>& phases,
                  const std::shared_ptr<const PackageCompounds>& compounds,
                  const std::shared_ptr<const MaterialViewTypes>& types,
                  const CStringArray& allowedPhases, LONG status, FailureCause& cause);

    // Valid after a successful begin().
    CMaterialView& view() const noexcept { return *m_view; }

private:
    ComPtr<ICapeThermoMaterialContext> m_package;
    ComPtr<IDispatch> m_viewReference;
    CMaterialView* m_view = nullptr;
};

}  // namespace bridge
