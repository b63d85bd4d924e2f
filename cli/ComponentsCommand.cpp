// components: what the property package knows, asked of the package itself: its component list
// (GetComponentList) and the constants of each component (GetComponentConstant), among them
// the temperature ranges of its correlations.
#include <algorithm>

#include "BrokerSession.h"
#include "Commands.h"
#include "HostFailure.h"
#include "NumberText.h"
#include "PackageChoice.h"
#include "TextInput.h"
#include "Units.h"
#include "Utf8.h"

namespace {

const std::vector<std::wstring> kConstants = {
    L"criticalTemperature",      L"criticalPressure",         L"vaporPressureTmin",
    L"vaporPressureTmax",        L"heatOfVaporizationTmin",   L"heatOfVaporizationTmax",
    L"idealGasHeatCapacityTmin", L"idealGasHeatCapacityTmax",
};

std::wstring padded(const std::wstring& text, size_t width, bool right)
{
    if (text.size() >= width) return text;
    const std::wstring pad(width - text.size(), L' ');
    return right ? pad + text : text + pad;
}

}  // namespace

int runComponents(const ParsedArguments& args)
{
    const Units units = args.has(L"units") ? parseUnits(args.value(L"units")) : Units{};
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
    if (constants && constants->size() != kConstants.size() * n) constants.reset();

    auto constant = [&](size_t c, size_t i) -> std::optional<double> {
        if (!constants) return std::nullopt;
        return (*constants)[c * n + i];
    };
    auto temperature = [&](std::optional<double> kelvin) {
        return kelvin ? formatNumber(temperatureIn(units.temperature, *kelvin), 2, 5)
                      : std::wstring(L"n/a");
    };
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
    std::vector<size_t> widths(header.size(), 0);
    for (const auto& r : rows)
        for (size_t c = 0; c < r.size(); ++c) widths[c] = std::max(widths[c], r[c].size());
    std::wstring text = L"Components of the property package " + package.propertyPackage + L" (" +
                        countOf(n, L"component") + L"):\n\n";
    for (const auto& r : rows) {
        std::wstring line;
        for (size_t c = 0; c < r.size(); ++c)
            line += (c ? L"  " : L"") + padded(r[c], widths[c], c >= 2);
        text += line.substr(0, line.find_last_not_of(L' ') + 1) + L"\n";
    }
    text += L"\nTb is the normal boiling point (n/a: none, the component sublimes); the ranges are "
            L"those\nthe vapour-pressure, heat-of-vaporisation and ideal-gas heat-capacity "
            L"correlations were fitted for.\n";
    printOut(text);
    return 0;
}
