// components: what the property package knows, asked of the package itself: its component list
// (GetComponentList) and the constants of each component (GetComponentConstant), among them
// the temperature ranges of its correlations; then the user's own compounds from the databank
// folder, which the cubic packages offer, with the file each comes from.
#include <algorithm>

#include "BrokerSession.h"
#include "Commands.h"
#include "HostFailure.h"
#include "NumberText.h"
#include "PackageChoice.h"
#include "TextInput.h"
#include "Units.h"
#include "UserDatabank.h"
#include "Utf8.h"

namespace {

// The order is part of the code below: runComponents addresses these by position, 0 and 1 for the
// critical point and then low/high pairs starting at 2, 4 and 6. New names belong at the end, or
// those positions must change too.
const std::vector<std::wstring> kConstants = {
    L"criticalTemperature",      L"criticalPressure",         L"vaporPressureTmin",
    L"vaporPressureTmax",        L"heatOfVaporizationTmin",   L"heatOfVaporizationTmax",
    L"idealGasHeatCapacityTmin", L"idealGasHeatCapacityTmax",
};

// Text that is already wide enough is returned uncut; the early return also keeps the unsigned
// subtraction below from wrapping round.
std::wstring padded(const std::wstring& text, size_t width, bool right)
{
    if (text.size() >= width) return text;
    const std::wstring pad(width - text.size(), L' ');
    return right ? pad + text : text + pad;
}

// Columns two spaces apart, those in [rightFrom, rightTo) aligned right, no trailing spaces.
std::wstring tableText(const std::vector<std::vector<std::wstring>>& rows, size_t rightFrom,
                       size_t rightTo)
{
    // The first row fixes the number of columns, so there must be at least one row and no later
    // row may have more cells than it.
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const auto& r : rows)
        for (size_t c = 0; c < r.size(); ++c) widths[c] = std::max(widths[c], r[c].size());
    std::wstring text;
    for (const auto& r : rows) {
        std::wstring line;
        for (size_t c = 0; c < r.size(); ++c)
            line += (c ? L"  " : L"") + padded(r[c], widths[c], c >= rightFrom && c < rightTo);
        // For a line of spaces only, find_last_not_of gives npos, and npos + 1 is 0, so the line
        // becomes empty.
        text += line.substr(0, line.find_last_not_of(L' ') + 1) + L"\n";
    }
    return text;
}

// The compounds of the user's eos_components.csv (new ones and those replacing a bundled
// record), or "" when there are none.
std::wstring userCompounds(const UserDatabank& databank, const Units& units)
{
    const std::wstring t = unitSymbol(units.temperature);
    std::vector<std::vector<std::wstring>> rows{
        {L"id", L"formula", L"M [g/mol]", L"Tc [" + t + L"]",
         L"Pc [" + std::wstring(unitSymbol(units.pressure)) + L"]", L"omega", L"source"}};
    for (const thermo::EosComponent& c : databank.data->components()) {
        if (c.source == "bundled") continue;
        // Looks the id up in the bundled data on its own, to tell a replaced record from a new
        // compound.
        const bool replaces = thermo::bundledDatabank()->findComponent(c.id) != nullptr;
        rows.push_back({fromUtf8(c.id), c.formula.empty() ? L"n/a" : fromUtf8(c.formula),
                        c.molecularWeight == c.molecularWeight
                            ? formatNumber(c.molecularWeight, 3, 5)
                            : L"n/a",
                        formatNumber(temperatureIn(units.temperature, c.criticalTemperature), 2, 5),
                        formatNumber(pressureIn(units.pressure, c.criticalPressure), 0, 4),
                        formatNumber(c.acentricFactor, 3, 1),
                        fromUtf8(c.source) + (replaces ? L" (replaces the bundled record)" : L"")});
    }
    // Just the header is left: no user compounds, so the whole section is dropped.
    if (rows.size() == 1) return L"";
    // The header row is not counted. Columns 2 to 5, molar mass to acentric factor, are numbers
    // and aligned right.
    return L"\nYour compounds in " + databank.folder + L" (" +
           countOf(rows.size() - 1, L"compound") +
           L"), offered by the PengRobinson, PengRobinson1978 and SRK packages:\n\n" +
           tableText(rows, 2, 6);
}

}  // namespace

// Takes the component list from the property package, asks for the constants of all components in
// one call and builds one table row for each. Units and the user databank are read first, so a
// failure there comes before a broker session is opened. A missing component list ends the
// command, while missing constants only turn their cells into n/a.
int runComponents(const ParsedArguments& args)
{
    const Units units = args.has(L"units") ? parseUnits(args.value(L"units")) : Units{};
    const UserDatabank databank = loadUserDatabank();
    BrokerSession broker;
    const ChosenPackage package = choosePackage(broker, args);
    PropertyPackage propertyPackage = broker.propertyPackageObject();
    const auto list = propertyPackage.components();
    if (!list)
        throw HostFailure{ExitCode::Setup,
                          L"The property package " + package.propertyPackage +
                              L" does not list its components (GetComponentList)."};

    // The constants are asked through a material object of all the package's components.
    broker.setComponents(list->ids);
    MaterialStream material = broker.newMaterial();
    auto constants = propertyPackage.componentConstants(material, kConstants);
    const size_t n = list->ids.size();
    // A result of the wrong length cannot be matched to names and components, so it is dropped
    // whole; this also keeps the indexing below within bounds.
    if (constants && constants->size() != kConstants.size() * n) constants.reset();

    // Values are grouped by constant, then by component. With two components there are 16 values,
    // and the critical pressure (1) of the second component (1) is at 1 * 2 + 1 = 3.
    auto constant = [&](size_t c, size_t i) -> std::optional<double> {
        if (!constants) return std::nullopt;
        return (*constants)[c * n + i];
    };
    auto temperature = [&](std::optional<double> kelvin) {
        return kelvin ? formatNumber(temperatureIn(units.temperature, *kelvin), 2, 5)
                      : std::wstring(L"n/a");
    };
    // `low` is the position of a Tmin in kConstants, and its Tmax must come right after it. Each
    // end is formatted separately, so a range without data reads "n/a-n/a".
    auto range = [&](size_t low, size_t i) {
        return temperature(constant(low, i)) + L"-" + temperature(constant(low + 1, i));
    };
    const std::wstring t = unitSymbol(units.temperature);
    const std::vector<std::wstring> header = {L"id",
                                              L"formula",
                                              L"M [g/mol]",
                                              L"Tb [" + t + L"]",
                                              L"Tc [" + t + L"]",
                                              L"Pc [" + std::wstring(unitSymbol(units.pressure)) +
                                                  L"]",
                                              L"Psat range [" + t + L"]",
                                              L"Hvap range [" + t + L"]",
                                              L"Cp range [" + t + L"]"};
    std::vector<std::vector<std::wstring>> rows{header};
    for (size_t i = 0; i < n; ++i) {
        const auto pc = constant(1, i);
        // An empty list means the package gave no such column, and its cells become n/a. A list
        // that is not empty is indexed by component and must have an entry for each id.
        rows.push_back({
            list->ids[i],
            list->formulae.empty() ? L"n/a" : list->formulae[i],
            list->molecularWeights.empty() ? L"n/a" : formatNumber(list->molecularWeights[i], 3, 5),
            list->boilingPoints.empty() ? L"n/a" : temperature(list->boilingPoints[i]),
            temperature(constant(0, i)),
            pc ? formatNumber(pressureIn(units.pressure, *pc), 0, 4) : L"n/a",
            range(2, i),
            range(4, i),
            range(6, i),
        });
    }
    // All columns from the third on are numbers or ranges and aligned right; id and formula stay
    // left.
    std::wstring text = L"Components of the property package " + package.propertyPackage + L" (" +
                        countOf(n, L"component") + L"):\n\n" + tableText(rows, 2, header.size());
    text += L"\nTb is the normal boiling point (n/a: none, the component sublimes); the ranges are "
            L"those\nthe vapour-pressure, heat-of-vaporisation and ideal-gas heat-capacity "
            L"correlations were fitted for.\n";
    // Everything is put together before the single print, so a failure while formatting leaves no
    // half table on stdout.
    printOut(text + userCompounds(databank, units));
    return 0;
}
