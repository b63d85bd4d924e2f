// The properties the package calculates for a phase, by name, with their phase labels and
// calculation types. Units: J/mol (enthalpy), J/(mol K) (entropy, heatCapacity), Pa
// (vaporPressure), g/mol (molecularWeight), m3/mol (volume), mol/m3 (density); fugacity
// coefficients and K values are dimensionless. All on a mole basis.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "PhaseModel.h"

namespace thermo {

enum class PhaseLabel { Vapor, Liquid, Overall };
// "Vapor", "Liquid" or "Overall", compared case-insensitively.
std::optional<PhaseLabel> findPhaseLabel(std::string_view name) noexcept;
const char* phaseLabelName(PhaseLabel label) noexcept;

// "Pure": one value per component, each for the pure component. "Mixture": the phase's value.
enum class CalculationType { Mixture, Pure };

enum class PropertyId {
    Enthalpy,
    Entropy,
    HeatCapacity,
    FugacityCoefficient,
    LogFugacityCoefficient,
    KValues,
    VaporPressure,
    MolecularWeight,
    Volume,
    Density,
    // Of the cubic models only (CubicProperties.h).
    CompressibilityFactor,
    HeatCapacityCv,
    FugacityCoefficientDT,
    FugacityCoefficientDP,
    LogFugacityCoefficientDT,
    LogFugacityCoefficientDP,
};

struct PropertyDefinition {
    PropertyId id;
    const char* name;
    const char* basis;      // "mole", or nullptr where no basis applies
    bool perComponent;      // one value per component also in a mixture
    bool phaseIndependent;  // the same in every phase, so also answered for "Overall"
    bool readsComposition;  // a mixture value that depends on the phase's composition
    bool usesCorrelations;  // depends on the temperature-range-limited correlations
};

// Every property, in the order GetPropList reports them.
struct PropertyRange {
    const PropertyDefinition* first;
    std::size_t count;
    const PropertyDefinition* begin() const noexcept { return first; }
    const PropertyDefinition* end() const noexcept { return first + count; }
};
PropertyRange allProperties() noexcept;
// Compared case-insensitively; nullptr for a property the package does not calculate.
const PropertyDefinition* findProperty(std::string_view name) noexcept;

// Whether the calculation reads the phase's composition.
bool needsComposition(const PropertyDefinition& property, CalculationType type) noexcept;

// The property's values at t [K] and p [Pa]: one per component for Pure and for per-component
// properties, otherwise one. `x` is the phase composition, used (and checked) only where
// needsComposition says so. Throws ThermoError: InvalidInput for a bad state or "Overall" with
// a property that differs between phases, Unsupported for a property the phase does not have,
// NotFinite for a result that is not a finite number.
std::vector<double> calculateProperty(const IdealMixture& mixture,
                                      const PropertyDefinition& property, PhaseLabel phase,
                                      CalculationType type, double t, double p,
                                      const std::vector<double>& x);

// What every model's calculateProperty checks first: T and P positive, and "Overall" only for a
// property that is the same in every phase (ThermoError(InvalidInput)).
void requireCalculable(const PropertyDefinition& property, PhaseLabel phase, double t, double p);
// Throws ThermoError(NotFinite) naming the property, phase and state if a value is not finite.
void requireFiniteValues(const std::vector<double>& values, const PropertyDefinition& property,
                         PhaseLabel phase, double t, double p);

// How far a property's value at t can be trusted, as ValidityCheck reports it.
enum class Reliability {
    Valid = 0,         // inside the ranges of every correlation used
    Extrapolated = 1,  // some correlation is used outside its range
    Unavailable = 2,   // a property the package does not calculate
};
Reliability reliability(const IdealMixture& mixture, const PropertyDefinition* property, double t);

}  // namespace thermo
