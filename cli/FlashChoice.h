// Which flash the user asked for: the flash variables given on the command line, checked before
// any COM call is made.
#pragma once
#include <optional>

#include "FlashRun.h"

// Picks the flash from the variables given: exactly two, forming TP, PVF, TVF or PH, each in its
// range (T > 0, P > 0, 0 <= vapour fraction <= 1). Throws HostFailure (Usage) naming the options.
FlashConditions flashConditionsFrom(const std::optional<double>& temperature,
                                    const std::optional<double>& pressure,
                                    const std::optional<double>& vaporFraction,
                                    const std::optional<double>& enthalpy);
