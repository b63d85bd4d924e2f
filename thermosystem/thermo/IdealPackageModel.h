// The ideal model (PhaseModel.h, Flash.h, PhaseProperties.h) as a package model, over the
// components of the generated table (PureComponent.h); it reads no databank.
#pragma once
#include <memory>
#include <string>

#include "PackageModel.h"

namespace thermo {

// One model serves every ideal package: it holds nothing that changes. The arguments of a package
// table's factory are not used: its messages say "the ideal package" and it reads no databank.
std::shared_ptr<const PackageModel> idealPackageModel(const std::string& packageName = {},
                                                      const std::string& userDatabankDirectory = {});

}  // namespace thermo
