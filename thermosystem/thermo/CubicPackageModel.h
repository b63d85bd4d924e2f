// The cubic equations of state (CubicEos.h) as package models, over every compound of a databank
// snapshot taken when the model is made: the bundled data with the user's files of
// `userDatabankDirectory` over them (Databank.h), or the bundled data alone when it is empty.
// Messages name the package "the <packageName> package". A malformed user file throws
// ThermoError(InvalidInput) naming file, line and field, and no model is made.
#pragma once
#include <memory>
#include <string>

#include "CubicEos.h"
#include "Databank.h"
#include "PackageModel.h"

namespace thermo {

std::shared_ptr<const PackageModel> cubicPackageModel(CubicFamily family,
                                                      std::shared_ptr<const Databank> databank,
                                                      const std::string& packageName);

// The three families with the databank of the directory, as a package table makes them.
std::shared_ptr<const PackageModel> pengRobinson1976Model(const std::string& packageName,
                                                          const std::string& userDatabankDirectory);
std::shared_ptr<const PackageModel> pengRobinson1978Model(const std::string& packageName,
                                                          const std::string& userDatabankDirectory);
std::shared_ptr<const PackageModel> soaveRedlichKwongModel(
    const std::string& packageName, const std::string& userDatabankDirectory);

}  // namespace thermo
