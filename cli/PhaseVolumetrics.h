// Compressibility factor and molar density of the phases a flash found, asked of the property
// package through the material object (CalcProp, then GetProp) when the package lists both
// properties (GetPropList). A package that does not list them gets no such rows (the ideal
// package has no compressibility factor).
#pragma once
#include <optional>
#include <vector>

#include "FlashRun.h"
#include "MaterialStream.h"

struct PhaseVolumetrics {
    std::optional<double> compressibilityFactor;
    std::optional<double> density;  // mol/m3
};

// One entry per phase of the outcome, in its order; nullopt when the package does not offer
// both properties. A phase the package cannot calculate them for gets empty values.
std::optional<std::vector<PhaseVolumetrics>> phaseVolumetrics(MaterialStream& material,
                                                              const FlashOutcome& outcome);
