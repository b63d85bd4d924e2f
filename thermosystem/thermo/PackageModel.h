// What a property package calculates, whatever its model. Both CAPE-OPEN faces call only this:
// a PackageModel answers for the package's compounds before any material is seen, and makes a
// MixtureModel for the compounds of a material, which flashes and calculates the properties of
// a phase. Models: the ideal one (IdealPackageModel.h) and the cubic equations of state
// (CubicPackageModel.h). Every calculation throws ThermoError.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Flash.h"
#include "PhaseProperties.h"

namespace thermo {

// A compound as the component lists hand it out.
struct CompoundRecord {
    std::string id;  // also its name
    std::string formula;
    std::string cas;
    double normalBoilingPoint;  // K; NaN where the data give none
    double molecularWeight;     // g/mol; NaN where the data give none
};

// ln phi of every compound of one phase at T, P and the amounts given, with its derivatives.
struct LogFugacity {
    std::vector<double> lnPhi;
    std::vector<double> dT;  // at P and amounts [1/K]
    std::vector<double> dP;  // at T and amounts [1/Pa]
    std::vector<double> dn;  // d ln phi_i / d n_j, row i, column j, for the amounts given [1/mol]
};

// The state a validity check judges: T, and where the model asks for them P and the overall
// composition.
struct ValidityState {
    double temperature;                        // K
    double pressure;                           // Pa; 0 when not read
    std::vector<double> composition;           // empty when not read
};

class MixtureModel {
public:
    virtual ~MixtureModel() = default;
    virtual std::size_t size() const noexcept = 0;

    // The flashes of Flash.h / EosFlash.h on this model.
    virtual FlashResult flashTP(const std::vector<double>& z, double t, double p) const = 0;
    virtual FlashResult flashPVF(const std::vector<double>& z, double p, double vf) const = 0;
    virtual FlashResult flashTVF(const std::vector<double>& z, double t, double vf) const = 0;
    virtual FlashResult flashPH(const std::vector<double>& z, double p, double h) const = 0;
    virtual FlashResult flashPS(const std::vector<double>& z, double p, double s) const = 0;

    // As thermo::calculateProperty (PhaseProperties.h), for one of the package's properties.
    virtual std::vector<double> calculateProperty(const PropertyDefinition& property,
                                                  PhaseLabel phase, CalculationType type, double t,
                                                  double p, const std::vector<double>& x) const = 0;
    // property nullptr: one the package does not calculate.
    virtual Reliability reliability(const PropertyDefinition* property,
                                    const ValidityState& state) const = 0;
    // moles: one non-negative amount per compound, not all zero.
    virtual LogFugacity logFugacity(Phase phase, double t, double p,
                                    const std::vector<double>& moles) const = 0;
};

class PackageModel {
public:
    virtual ~PackageModel() = default;

    // How messages name the package: "the ideal package", "the SRK package".
    virtual const std::string& messageName() const noexcept = 0;

    // Every compound the package offers, in its order.
    virtual const std::vector<CompoundRecord>& compounds() const noexcept = 0;
    // Compared case-insensitively; nothing for a compound the package does not offer.
    std::optional<std::size_t> findCompound(std::string_view id) const noexcept;

    // Numeric compound constants by name (case-insensitive): the names in the order hosts are
    // told them, and a value (NaN where the data lack it).
    virtual const std::vector<std::string>& constantNames() const noexcept = 0;
    std::optional<std::size_t> findConstant(std::string_view name) const noexcept;
    virtual double constant(std::size_t constantIndex, std::size_t compound) const = 0;
    // The compound's vapour pressure [Pa] at t [K].
    virtual double vaporPressure(std::size_t compound, double t) const = 0;

    // The properties of a phase the package calculates, in the order it lists them.
    virtual PropertyRange properties() const noexcept = 0;
    const PropertyDefinition* findProperty(std::string_view name) const noexcept;

    // Whether a validity check needs the pressure and the overall composition besides T.
    virtual bool validityReadsState() const noexcept = 0;

    // The model of these compounds, in this order; ThermoError(InvalidInput) naming an id the
    // package does not offer.
    virtual std::unique_ptr<MixtureModel> mixture(const std::vector<std::string>& ids) const = 0;
};

}  // namespace thermo
