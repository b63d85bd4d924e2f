// How a 1.1 package of the bridge and this module's material objects meet without a go-between.
// While a 1.1 package is set on one of our materials (SetMaterial), the material's 1.1 face speaks
// the package's phase labels: the scope says which they are, which phases the package may use and
// where two-phase values go. Outside a scope the material speaks the broker's phase ids.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <memory>
#include <vector>

#include "CapeOpen11_h.h"

#include "CString.h"
#include "CStringArray.h"
#include "ComPtr.h"
#include "FailureReport.h"
#include "MaterialValues11.h"
#include "PackageCompounds.h"
#include "PackagePhases.h"

namespace bridge {

// One request of a 1.1 package on a material: set up by whoever gives the package the material,
// read and written by the material while the package calls it.
struct PackageScope {
    std::shared_ptr<const PackagePhases> phases;
    std::shared_ptr<const PackageCompounds> compounds;
    // The phases the package may use when the request begins, and those it left present: the
    // package's labels with their 1.1 status.
    CStringArray presentLabels;
    std::vector<LONG> presentStatus;
    // Our phase id two-phase values are kept on.
    CString twoPhaseId = kOverallPhase;
};

// Answered by this module's material objects only (never registered, never marshalled).
struct IScopedMaterial : IUnknown {
    // The material speaks the scope's labels until leaveScope(); `scope` outlives that. Fails
    // with ECapeBadInvOrder while another scope is on.
    virtual HRESULT enterScope(PackageScope& scope) noexcept = 0;
    virtual void leaveScope() noexcept = 0;
};
extern const IID IID_IScopedMaterial;

// Answered by the bridge's adapter only: the 1.1 package behind it, for a material of ours that
// calls it directly.
struct IBridgedPackage : IUnknown {
    // One of the package's interfaces; a reference for the caller.
    virtual HRESULT queryPackage(REFIID iid, void** object) noexcept = 0;
    // Its phases (with our phase id of each) and its compounds, read when it was adapted.
    virtual std::shared_ptr<const PackagePhases> packagePhases() noexcept = 0;
    virtual std::shared_ptr<const PackageCompounds> packageCompounds() noexcept = 0;
};
extern const IID IID_IBridgedPackage;

// A package holding a material for one request: the material's scope is entered, the package
// given the material (SetMaterial); when the session ends, whatever happened, the package lets go
// of it (UnsetMaterial) and the scope is left. No reference outlives the session.
class MaterialSession {
public:
    MaterialSession() = default;
    MaterialSession(const MaterialSession&) = delete;
    MaterialSession& operator=(const MaterialSession&) = delete;
    ~MaterialSession() { end(); }

    // Optional, before give(): the material speaks `scope` for the session.
    HRESULT enter(IScopedMaterial& material, PackageScope& scope, FailureCause& cause);
    // SetMaterial; fails with the package's code (cause: what it said).
    HRESULT give(ICapeThermoMaterialContext& package, IDispatch& material, FailureCause& cause);
    void end() noexcept;

private:
    ComPtr<ICapeThermoMaterialContext> m_package;
    ComPtr<IScopedMaterial> m_scoped;
};

}  // namespace bridge
