// From a caller's property list to the SetProp calls that store calculated values, shared by
// CalcProp and the properties CalcEquilibrium is asked for.
#pragma once
#include <windows.h>

#include <vector>

#include "MaterialAccess.h"
#include "PackageModel.h"
#include "PhaseProperties.h"

// The properties a caller's list names; CapeError(not implemented) at one the package does not
// calculate.
std::vector<const thermo::PropertyDefinition*> requestedProperties(
    const thermo::PackageModel& model, const VARIANT& props);

// The SetProp that stores one property's values for a phase, with the property's basis.
MaterialWrite propertyWrite(const thermo::PropertyDefinition& property, thermo::PhaseLabel phase,
                            thermo::CalculationType type, std::vector<double> values);
