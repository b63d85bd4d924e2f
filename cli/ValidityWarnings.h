// Why a result may not be trusted: the property package's own ValidityCheck at the material's
// state, and, to name the cause, the constants of the components that the package gives
// (critical and triple-point temperatures, the ranges its correlations were fitted for).
// ValidityCheck is asked of the package the broker resolved, with the material object, which a
// host can do with any CAPE-OPEN package; a package that answers neither gives no warnings.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "MaterialStream.h"
#include "PropertyPackage.h"
#include "Units.h"

// What the package says about one state.
struct Validity {
    std::wstring extrapolated;         // the properties it extrapolates, "" when none
    std::vector<std::wstring> causes;  // why, one sentence each, without the temperature
};

class ValidityWarnings {
public:
    // Reads the constants of `components` (in the broker's order) once, through `material`.
    ValidityWarnings(PropertyPackage& package, MaterialStream& material,
                     std::vector<std::wstring> components, TemperatureUnit unit);

    // After a calculation on `material`, whose temperature is t [K]: nothing extrapolated when
    // the package calls every property the result rests on valid (or does not say).
    Validity check(MaterialStream& material, double t);
    // The same as lines to print under a flash result: a headline naming the temperature, then
    // the causes.
    std::vector<std::wstring> flashWarnings(MaterialStream& material, double t);

private:
    std::vector<std::wstring> causes(double t) const;

    PropertyPackage& m_package;
    std::vector<std::wstring> m_components;
    TemperatureUnit m_unit;
    std::optional<std::vector<double>> m_constants;  // constant-major, see kConstantNames
};
