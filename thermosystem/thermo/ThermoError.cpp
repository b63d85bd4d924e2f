/*
 * Turns a double into text for error messages.
 */
#include "ThermoError.h"

#include <cstdio>

namespace thermo {

std::string formatNumber(double value)
{
    // The longest result, such as -1.23456789e-308, takes 16 characters plus the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

}  // namespace thermo
