// txy: bubble and dew curves of a binary, written as SVG and CSV.
#include <algorithm>

#include "BrokerSession.h"
#include "Commands.h"
#include "HostFailure.h"
#include "OutputFiles.h"
#include "PackageChoice.h"
#include "TextInput.h"
#include "TxyCurve.h"
#include "TxySvg.h"
#include "Units.h"
#include "Utf8.h"
#include "ValidityWarnings.h"

namespace {

int pointCount(const ParsedArguments& args)
{
    // parseNumber has already refused NaN and infinity. The range is tested before the cast, so
    // the cast sees only values from 2 to 201; 21.5 becomes 21, differs and is refused.
    const double points = parseNumber(args.value(L"points", L"21"), L"points");
    if (points < 2 || points > 201 || points != static_cast<int>(points))
        throw usageError(L"--points must be a whole number from 2 to 201.");
    return static_cast<int>(points);
}

}  // namespace

int runTxy(const ParsedArguments& args)
{
    if (!args.has(L"pressure"))
        throw usageError(L"'txy' needs --pressure.\nRun 'thermo-cli txy --help' for its usage.");
    // Units come before the pressure because parsePressure needs them to read its value.
    const Units units = args.has(L"units") ? parseUnits(args.value(L"units")) : Units{};
    const double pressure = parsePressure(args.value(L"pressure"), L"pressure", units);
    const int points = pointCount(args);
    const std::wstring prefix = args.value(L"output", L"txy");
    if (prefix.empty()) throw usageError(L"--output needs a file name prefix.");

    // The session is opened only after the option values above have been checked, so a mistyped
    // number is reported without it.
    BrokerSession broker;
    const ChosenPackage package = choosePackage(broker, args);
    // Past this check components[0] and components[1] both exist, which the diagram and the
    // summary below rely on.
    if (package.components.size() != 2)
        throw usageError(L"'txy' needs a binary mixture; " + package.describe() + L" has " +
                         countOf(package.components.size(), L"component") +
                         L" (use --components A,B).");
    PropertyPackage propertyPackage = broker.propertyPackageObject();
    MaterialStream probe = broker.newMaterial();
    ValidityWarnings validity(propertyPackage, probe, package.components, units.temperature);
    // Every cause once, and the temperatures where the package extrapolates.
    std::vector<std::wstring> causes;
    std::wstring extrapolatedProperties;
    double coldest = 0, hottest = 0;
    // computeTxy calls this after each saturation flash. It returns the flag stored with the point
    // and, through its captured references, also gathers the temperature range and the distinct
    // causes for the warnings.
    const auto extrapolated = [&](MaterialStream& material, double t) {
        const Validity v = validity.check(material, t);
        if (v.extrapolated.empty()) return false;
        // The string is empty only until the first hit, so this test must precede the assignment
        // below. The first hit sets both ends of the range; otherwise the initial 0 would count as
        // the coldest temperature.
        if (extrapolatedProperties.empty()) coldest = hottest = t;
        extrapolatedProperties = v.extrapolated;
        coldest = std::min(coldest, t);
        hottest = std::max(hottest, t);
        for (const std::wstring& cause : v.causes)
            if (std::find(causes.begin(), causes.end(), cause) == causes.end())
                causes.push_back(cause);
        return true;
    };
    // The warnings can be put together only after this returns, since the run fills the captured
    // variables. A failed flash throws from here, before either output file is written.
    const auto curve = computeTxy([&broker] { return broker.newMaterial(); }, package.phases,
                                  pressure, points, extrapolated);
    std::vector<std::wstring> warnings;
    if (!extrapolatedProperties.empty()) {
        warnings.push_back(L"The property package extrapolates " + extrapolatedProperties +
                           L" from " + temperatureText(coldest, units.temperature) + L" to " +
                           temperatureText(hottest, units.temperature) +
                           L" (ValidityCheck; marked on the curves).");
        // The causes follow the summary line, so the first entry introduces the others both in the
        // diagram and on the console.
        warnings.insert(warnings.end(), causes.begin(), causes.end());
    }

    const PressureUnit shownUnit =
        units.pressureChosen ? units.pressure : readablePressureUnit(pressure);
    const std::wstring pressureShown = pressureText(pressure, shownUnit);
    const std::wstring svgPath = prefix + L".svg", csvPath = prefix + L".csv";
    writeFile(svgPath, txySvg(package.components, pressureShown, curve, units.temperature,
                              propertyPackage.identity(), warnings));
    // txyCsv takes no unit: its temperatures stay in K whatever --units says, while the diagram
    // uses the chosen unit.
    writeFile(csvPath, txyCsv(package.components, curve));

    // The curve is ordered by the fraction of components[0], from 0 to 1. Its last point is
    // therefore pure components[0] and its first pure components[1].
    printOut(L"Bubble and dew curves at " + pressureShown + L", " +
             countOf(curve.size(), L"point") + L": " +
             temperatureText(curve.back().bubbleT, units.temperature) + L" (pure " +
             package.components[0] + L") to " +
             temperatureText(curve.front().bubbleT, units.temperature) + L" (pure " +
             package.components[1] + L").\n");
    for (size_t i = 0; i < warnings.size(); ++i)
        printOut((i == 0 ? L"Warning: " : L"  ") + warnings[i] + L"\n");
    printOut(L"T-x-y diagram: " + fullPath(svgPath) + L"\nPoints (CSV):  " + fullPath(csvPath) +
             L"\n");
    return 0;
}
