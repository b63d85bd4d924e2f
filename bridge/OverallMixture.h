// Overall values a 1.1 package does not calculate: a 1.1 package has no "Overall" phase, so the
// molar properties of the whole material are mixed from those of its phases, each weighted by its
// phase fraction, as a 0.9.3 package answers CalcProp for "Overall".
#pragma once
#include <windows.h>

#include <vector>

#include "CapeOpen_h.h"

#include "CString.h"
#include "FailureReport.h"
#include "PackagePhases.h"

namespace bridge {

// Whether the property of the whole material is the phase-fraction-weighted sum of its phases'.
bool isMixedFromPhases(const CString& property);

struct MixedPhase {
    const PackagePhase* phase;
    double fraction;
};

// The package's phases that hold material: a phase fraction above 0 on the material.
HRESULT phasesWithMaterial(ICapeThermoMaterialObject& material, const PackagePhases& phases,
                           FailureReport& failures, std::vector<MixedPhase>& mixed);

// Writes the Overall value of `property`, mixed from the phases' values on the material.
HRESULT storeOverallMixture(ICapeThermoMaterialObject& material, const CString& property,
                            const std::vector<MixedPhase>& mixed, FailureReport& failures);

}  // namespace bridge
