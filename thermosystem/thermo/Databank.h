// The data of the equation-of-state packages: component records and one table of binary
// interaction parameters per cubic family (the Peng-Robinson table serves both PR variants),
// each entry with its source. Two layers: the bundled data, compiled in from
// thermosystem/data/{eos_components,kij_pr,kij_srk}.csv, and a user's files of the same format
// (docs/THERMODYNAMICS.md). A user's component with a bundled id replaces it; a user's pair
// replaces the bundled value; pairs given nowhere have k_ij = 0.
// A Databank is immutable: a package holds a std::shared_ptr<const Databank>, so reading new files
// never changes a calculation that is running.
#pragma once
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CubicEos.h"
#include "PureComponent.h"

namespace thermo {

struct EosComponent {
    std::string id;  // unique, compared case-insensitively
    std::string cas;
    std::string formula;
    double molecularWeight;      // g/mol; NaN where none is given
    double normalBoilingPoint;   // K; NaN where none is given
    double criticalTemperature;  // K
    double criticalPressure;     // Pa
    double acentricFactor;
    // Ideal gas, Cp/R; none for a component given without it (then its enthalpy, entropy and heat
    // capacities are not available, only volumes and fugacities).
    std::optional<HeatCapacityPolynomial> heatCapacity;
    std::string source;  // "bundled" or the user's file name
};

struct InteractionParameter {
    double kij;
    std::string source;  // the source column of the row, or the user's file name
};

// The tables a layer is read from, each a stream with the name used in messages. A table that
// is absent is an empty optional.
struct DataText {
    std::string name;
    std::istream* text;
};
struct DatabankTexts {
    std::optional<DataText> components;              // eos_components.csv format
    std::optional<DataText> pengRobinsonPairs;       // kij_pr.csv format
    std::optional<DataText> soaveRedlichKwongPairs;  // kij_srk.csv format
};

class Databank {
public:
    // The bundled layer with the given layer over it. Throws ThermoError(InvalidInput) naming the
    // file, line and field of the first malformed value; then no databank is made.
    static std::shared_ptr<const Databank> withUserData(const Databank& bundled,
                                                        const DatabankTexts& user);

    const std::vector<EosComponent>& components() const noexcept { return m_components; }
    // Compared case-insensitively (ASCII); nullptr if none.
    const EosComponent* findComponent(std::string_view id) const noexcept;
    // The stored parameter of the pair, in either order; nothing if neither layer gives one.
    std::optional<InteractionParameter> interaction(CubicFamily family, std::string_view first,
                                                    std::string_view second) const;

private:
    using PairKey = std::pair<std::string, std::string>;  // lower-case ids, ordered
    using PairTable = std::map<PairKey, InteractionParameter>;
    friend class DatabankBuilder;
    static PairKey keyOf(std::string_view first, std::string_view second);
    const PairTable& table(CubicFamily family) const noexcept;

    std::vector<EosComponent> m_components;
    PairTable m_pengRobinson, m_soaveRedlichKwong;
};

// The bundled layer, parsed once from the compiled-in files.
std::shared_ptr<const Databank> bundledDatabank();

// The bundled layer with the files eos_components.csv, kij_pr.csv and kij_srk.csv of the
// directory over it; a file that does not exist is no layer. Throws ThermoError(InvalidInput)
// for a file that exists but cannot be read or is malformed.
std::shared_ptr<const Databank> databankWithUserDirectory(const std::string& directory);

}  // namespace thermo
