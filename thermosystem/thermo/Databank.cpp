/*
 * Builds component and interaction-parameter databanks from CSV text, one layer over another.
 * DatabankBuilder copies a base databank, then a layer adds or replaces components by name and
 * sets pair values. Components go first within a layer, because a pair row is accepted only if
 * both its names are already known. The bundled texts form one layer over an empty databank, kept
 * and shared for the whole process, and a user's files form a further layer over a copy of it.
 * Names are matched without regard to ASCII case.
 */
#include "Databank.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BundledDatabank.h"
#include "Constants.h"
#include "CsvTable.h"
#include "TextCompare.h"
#include "ThermoError.h"

namespace thermo {
namespace {

// Ordered by rising power of T: the position in this list is the index into the polynomial's
// coefficients.
const std::vector<std::string> kCpColumns = {"cprpp_A", "cprpp_B", "cprpp_C", "cprpp_D", "cprpp_E"};
const std::vector<std::string> kRequiredComponentColumns = {"name", "tc_K", "pc_Pa", "omega"};
// Given together or not at all: a component without them has no ideal-gas properties.
const std::vector<std::string> kCpGroup = {"cprpp_A", "cprpp_B",      "cprpp_C",     "cprpp_D",
                                           "cprpp_E", "cprpp_Tmin_K", "cprpp_Tmax_K"};
// Every column of the bundled file; the ones not required are optional, and those the model
// does not use (critical volume, the second Cp set, sources) are read by nobody.
const std::vector<std::string> kComponentColumns = {
    "name",        "cas",      "formula",        "mw_g_per_mol", "tb_K",      "tc_K",
    "pc_Pa",       "omega",    "vc_m3_per_kmol", "zc",           "src_const", "cpig_eqno",
    "cpig_A",      "cpig_B",   "cpig_C",         "cpig_D",       "cpig_E",    "cpig_Tmin_K",
    "cpig_Tmax_K", "src_cpig", "cprpp_eqno",     "cprpp_A",      "cprpp_B",   "cprpp_C",
    "cprpp_D",     "cprpp_E",  "cprpp_Tmin_K",   "cprpp_Tmax_K", "src_cprpp"};
const std::vector<std::string> kPairColumns = {"name_i", "name_j", "kij", "source", "note"};
const std::vector<std::string> kRequiredPairColumns = {"name_i", "name_j", "kij"};

// ChemSep equation numbers whose form is the quartic A + B T + C T^2 + D T^3 + E T^4.
bool isQuarticForm(const std::string& equation)
{
    // An empty equation number counts as quartic.
    return equation.empty() || equation == "4" || equation == "5" || equation == "100";
}

// CAS numbers are digits-2 digits-check digit, the check digit the weighted sum mod 10.
bool isValidCas(const std::string& cas)
{
    const std::size_t first = cas.find('-'), second = cas.rfind('-');
    // The first hyphen follows 2 to 7 digits, the last one comes exactly three places later, and
    // one character ends the text. A single hyphen fails, as both searches then find the same
    // place.
    if (first == std::string::npos || first < 2 || first > 7 || second != first + 3 ||
        cas.size() != second + 2)
        return false;
    int sum = 0, weight = 1;
    // Weights grow from right to left, starting just before the last hyphen, and hyphens use up no
    // weight. For 7732-18-5 the sum is 8*1 + 1*2 + 2*3 + 3*4 + 7*5 + 7*6 = 105, and 105 mod 10
    // matches the final 5.
    for (std::size_t k = cas.size() - 2; k-- > 0;) {
        if (cas[k] == '-') continue;
        if (cas[k] < '0' || cas[k] > '9') return false;
        sum += weight++ * (cas[k] - '0');
    }
    return cas.back() >= '0' && cas.back() <= '9' && sum % 10 == cas.back() - '0';
}

// Rejects empty names and ASCII control characters. The cast matters where char is signed: without
// it the bytes of non-ASCII letters would be negative and count as control characters.
bool isPlainId(const std::string& id)
{
    if (id.empty()) return false;
    for (char c : id)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) c = asciiLower(c);
    return lower;
}

EosComponent componentOf(const CsvTable& table, const CsvTable::Row& row, const std::string& source)
{
    EosComponent c;
    c.id = table.text(row, "name");
    if (!isPlainId(c.id)) table.fail(row, "name", "a component needs a name");
    c.cas = table.text(row, "cas");
    if (!c.cas.empty() && !isValidCas(c.cas))
        table.fail(row, "cas", "'" + c.cas + "' is not a valid CAS number");
    c.formula = table.text(row, "formula");
    // Written as a negated comparison so that NaN is rejected too.
    const auto positive = [&](const char* column) {
        const double value = table.number(row, column);
        if (!(value > 0)) table.fail(row, column, "must be positive");
        return value;
    };
    // NaN marks an empty optional field and is let through; only a given value has to be positive.
    c.molecularWeight = table.optionalNumber(row, "mw_g_per_mol");
    if (!std::isnan(c.molecularWeight) && !(c.molecularWeight > 0))
        table.fail(row, "mw_g_per_mol", "must be positive or empty");
    c.normalBoilingPoint = table.optionalNumber(row, "tb_K");
    if (!std::isnan(c.normalBoilingPoint) && !(c.normalBoilingPoint > 0))
        table.fail(row, "tb_K", "must be positive or empty");
    c.criticalTemperature = positive("tc_K");
    c.criticalPressure = positive("pc_Pa");
    c.acentricFactor = table.number(row, "omega");
    if (!isQuarticForm(table.text(row, "cprpp_eqno")))
        table.fail(row, "cprpp_eqno", "only the polynomial forms 4, 5 and 100 are read");
    // One filled field is enough to make the whole group compulsory, and a row with none of them
    // leaves heatCapacity unset.
    const bool anyCp = std::any_of(kCpGroup.begin(), kCpGroup.end(), [&](const std::string& col) {
        return !table.text(row, col).empty();
    });
    if (anyCp) {
        // The files give Cp in J/(kmol K); the records hold Cp/R. A missing field of the group
        // is an error here, naming it.
        HeatCapacityPolynomial cp;
        // The factor 1000 turns kmol into mol, so a constant term of 33258 J/(kmol K) is stored as
        // about 4.0.
        for (std::size_t k = 0; k < kCpColumns.size(); ++k)
            cp.a[k] = table.number(row, kCpColumns[k]) / (1000 * kGasConstant);
        cp.tMin = positive("cprpp_Tmin_K");
        cp.tMax = table.number(row, "cprpp_Tmax_K");
        if (!(cp.tMax > cp.tMin)) table.fail(row, "cprpp_Tmax_K", "must be above cprpp_Tmin_K");
        c.heatCapacity = cp;
    }
    c.source = source;
    return c;
}

}  // namespace

// Lays one layer after another over a databank, checking each row.
class DatabankBuilder {
public:
    // Works on its own copy, so the base databank stays unchanged.
    explicit DatabankBuilder(const Databank& base) : m_databank(std::make_shared<Databank>(base)) {}

    void addComponents(const DataText& file, const std::string& source)
    {
        const CsvTable table(file.name, *file.text, kComponentColumns, kRequiredComponentColumns);
        // Holds the names of this file only: a repeat within one file is an error, while a name
        // from an earlier layer is an override. Keys are in lower case, so "Water" and "water"
        // clash.
        std::vector<std::string> seen;
        for (const CsvTable::Row& row : table.rows()) {
            EosComponent component = componentOf(table, row, source);
            const std::string key = lowerCase(component.id);
            if (std::find(seen.begin(), seen.end(), key) != seen.end())
                table.fail(row, "name", "'" + component.id + "' appears twice in the file");
            seen.push_back(key);
            std::vector<EosComponent>& all = m_databank->m_components;
            const auto same = std::find_if(all.begin(), all.end(), [&](const EosComponent& c) {
                return equalsIgnoringCase(c.id, component.id);
            });
            // An override replaces the whole record at its old position. Fields left empty in the
            // new row are not filled from the old one, but pairs already stored under the name
            // stay in force.
            if (same == all.end())
                all.push_back(std::move(component));
            else
                *same = std::move(component);
        }
    }

    // source: the value for every row, or empty to take each row's source column.
    void addPairs(CubicFamily family, const DataText& file, const std::string& source)
    {
        const CsvTable table(file.name, *file.text, kPairColumns, kRequiredPairColumns);
        // Both Peng-Robinson families share one table, in step with Databank::table.
        Databank::PairTable& pairs = family == CubicFamily::SoaveRedlichKwong
                                         ? m_databank->m_soaveRedlichKwong
                                         : m_databank->m_pengRobinson;
        std::vector<Databank::PairKey> seen;
        for (const CsvTable::Row& row : table.rows()) {
            // The lookup covers the layers below and the components just added by this one, so a
            // user's pair may join a new compound with a bundled one.
            for (const char* column : {"name_i", "name_j"})
                if (!m_databank->findComponent(table.text(row, column)))
                    table.fail(row, column, "unknown component '" + table.text(row, column) + "'");
            const std::string& first = table.text(row, "name_i");
            const std::string& second = table.text(row, "name_j");
            if (equalsIgnoringCase(first, second))
                table.fail(row, "name_j", "a pair needs two different components");
            const double kij = table.number(row, "kij");
            if (!(std::fabs(kij) < 1)) table.fail(row, "kij", "must lie between -1 and 1");
            // The key ignores order and case, so listing a pair again with its names swapped is
            // also caught as a duplicate.
            const Databank::PairKey key = Databank::keyOf(first, second);
            if (std::find(seen.begin(), seen.end(), key) != seen.end())
                table.fail(row, "name_j", "the pair appears twice in the file");
            seen.push_back(key);
            pairs[key] = {kij, source.empty() ? table.text(row, "source") : source};
        }
    }

    // The flag only decides how origins are recorded. Bundled components are marked "bundled" and
    // bundled pairs keep the source column of their row, while user rows carry the name of their
    // file.
    void addLayer(const DatabankTexts& texts, bool bundled)
    {
        const auto sourceOf = [&](const DataText& file) {
            return bundled ? std::string() : file.name;
        };
        if (texts.components)
            addComponents(*texts.components, bundled ? "bundled" : texts.components->name);
        if (texts.pengRobinsonPairs)
            addPairs(CubicFamily::PengRobinson1976, *texts.pengRobinsonPairs,
                     sourceOf(*texts.pengRobinsonPairs));
        if (texts.soaveRedlichKwongPairs)
            addPairs(CubicFamily::SoaveRedlichKwong, *texts.soaveRedlichKwongPairs,
                     sourceOf(*texts.soaveRedlichKwongPairs));
    }

    // Gives the databank away and leaves the builder empty, so this must be the last call on it.
    std::shared_ptr<const Databank> build() { return std::move(m_databank); }

private:
    std::shared_ptr<Databank> m_databank;
};

// Sorts the lower-case names so that a pair has one key in either order: "Water" with "Ethane"
// gives {"ethane", "water"}. Pairs are stored and looked up through this same function.
Databank::PairKey Databank::keyOf(std::string_view first, std::string_view second)
{
    std::string a = lowerCase(first), b = lowerCase(second);
    if (b < a) std::swap(a, b);
    return {a, b};
}

const Databank::PairTable& Databank::table(CubicFamily family) const noexcept
{
    return family == CubicFamily::SoaveRedlichKwong ? m_soaveRedlichKwong : m_pengRobinson;
}

// Returns null for an unknown name. The pointer refers into this databank's own list, so it must
// not outlive the databank.
const EosComponent* Databank::findComponent(std::string_view id) const noexcept
{
    for (const EosComponent& c : m_components)
        if (equalsIgnoringCase(c.id, id)) return &c;
    return nullptr;
}

std::optional<InteractionParameter>
Databank::interaction(CubicFamily family, std::string_view first, std::string_view second) const
{
    const PairTable& pairs = table(family);
    const auto found = pairs.find(keyOf(first, second));
    // An empty result tells a pair without an entry apart from one stored with kij = 0.
    if (found == pairs.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<const Databank> Databank::withUserData(const Databank& bundled,
                                                       const DatabankTexts& user)
{
    DatabankBuilder builder(bundled);
    builder.addLayer(user, false);
    return builder.build();
}

std::shared_ptr<const Databank> bundledDatabank()
{
    // A local static is initialized once, even with concurrent first calls, and later calls share
    // the same databank. If building throws, the next call tries again.
    static const std::shared_ptr<const Databank> bundled = [] {
        const BundledTexts texts = bundledDatabankTexts();
        std::istringstream components{std::string(texts.components)};
        std::istringstream pr{std::string(texts.pengRobinsonPairs)};
        std::istringstream srk{std::string(texts.soaveRedlichKwongPairs)};
        DatabankBuilder builder{Databank()};
        builder.addLayer({DataText{"eos_components.csv", &components}, DataText{"kij_pr.csv", &pr},
                          DataText{"kij_srk.csv", &srk}},
                         true);
        return builder.build();
    }();
    return bundled;
}

std::shared_ptr<const Databank> databankWithUserDirectory(const std::string& directory)
{
    const std::filesystem::path folder(directory);
    // Declared outside the loop because the texts keep pointers to these streams until
    // withUserData has read them.
    std::ifstream streams[3];
    std::optional<DataText> texts[3];
    const char* names[3] = {"eos_components.csv", "kij_pr.csv", "kij_srk.csv"};
    for (int k = 0; k < 3; ++k) {
        const std::filesystem::path path = folder / names[k];
        std::error_code error;
        // Each file is optional, and a directory with none of them yields the bundled content.
        // With the error code passed, exists() does not throw, so a path that cannot be queried is
        // skipped as absent; a file that exists but does not open is an error.
        if (!std::filesystem::exists(path, error)) continue;
        streams[k].open(path, std::ios::binary);
        if (!streams[k])
            throw ThermoError(Failure::InvalidInput, path.string() + ": the file cannot be read");
        texts[k] = DataText{path.string(), &streams[k]};
    }
    return Databank::withUserData(*bundledDatabank(), {texts[0], texts[1], texts[2]});
}

}  // namespace thermo
