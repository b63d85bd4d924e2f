// flash: one equilibrium calculation, printed as a table, CSV or JSON.
#include <optional>

#include "Commands.h"
#include "FlashChoice.h"
#include "FlashRun.h"
#include "FlashTable.h"
#include "HostFailure.h"
#include "PackageChoice.h"
#include "PhaseVolumetrics.h"
#include "TextInput.h"
#include "Units.h"
#include "Utf8.h"
#include "ValidityWarnings.h"

namespace {

enum class OutputFormat { Table, Csv, Json };

// The names are matched exactly, so "CSV" is refused, unlike --model, which ignores case.
OutputFormat formatOption(const ParsedArguments& args)
{
    const std::wstring format = args.value(L"format", L"table");
    if (format == L"table") return OutputFormat::Table;
    if (format == L"csv") return OutputFormat::Csv;
    if (format == L"json") return OutputFormat::Json;
    throw usageError(L"--format is table, csv or json, not '" + format + L"'.");
}

// An empty optional keeps "not given" apart from a given 0, which matters because --vapor-fraction
// 0 is a valid request for a bubble point.
template <class Parse>
std::optional<double> quantityOption(const ParsedArguments& args, const wchar_t* name, Parse parse)
{
    if (!args.has(name)) return std::nullopt;
    return parse(args.value(name), name);
}

}  // namespace

// Units, format, flash variables and the presence of a composition are checked before the session
// opens, so such mistakes are reported without it. The composition can be parsed only once the
// package is chosen, because its fractions are matched to the package's components.
int runFlash(const ParsedArguments& args)
{
    const Units units = args.has(L"units") ? parseUnits(args.value(L"units")) : Units{};
    const OutputFormat format = formatOption(args);
    const FlashConditions conditions =
        flashConditionsFrom(quantityOption(args, L"temperature",
                                           [&](const std::wstring& text, const wchar_t* name) {
                                               return parseTemperature(text, name, units);
                                           }),
                            quantityOption(args, L"pressure",
                                           [&](const std::wstring& text, const wchar_t* name) {
                                               return parsePressure(text, name, units);
                                           }),
                            quantityOption(args, L"vapor-fraction", parseNumber),
                            quantityOption(args, L"enthalpy", parseNumber));
    if (!args.has(L"composition"))
        throw usageError(
            L"'flash' needs --composition.\nRun 'thermo-cli flash --help' for its usage.");

    // Declared before the material and the property package, so it is destroyed after them: locals
    // go in reverse order.
    BrokerSession broker;
    const ChosenPackage package = choosePackage(broker, args);
    const std::vector<double> feed =
        parseComposition(args.value(L"composition"), package.components, args.has(L"normalize"));
    MaterialStream material = broker.newMaterial();
    PropertyPackage propertyPackage = broker.propertyPackageObject();

    FlashReport report;
    // Calls the overload that takes a material, not this function again. It must come before the
    // volumetrics, which need its outcome as well as the material.
    report.outcome = runFlash(material, package.phases, feed, conditions);
    report.volumetrics = phaseVolumetrics(material, report.outcome);
    report.flashType = flashTypeName(conditions.kind);
    report.heading = L"Flash " + report.flashType + L" with " + package.describe();
    report.packageName = package.name;
    report.propertyPackage = package.propertyPackage;
    report.model = propertyPackage.identity();
    report.components = package.components;
    report.units = units;
    ValidityWarnings validity(propertyPackage, material, package.components, units.temperature);
    // Uses the temperature of the outcome, because for a PVF or PH flash the temperature is a
    // result and the one in conditions is just 0.
    report.warnings = validity.flashWarnings(material, report.outcome.temperature);

    switch (format) {
    case OutputFormat::Table: printOut(formatFlashTable(report)); break;
    case OutputFormat::Csv:
        printOut(fromUtf8(formatFlashCsv(report)));
        // The CSV text is printed without the warnings, which go through printError so that they
        // do not mix with the rows. The first carries the prefix and later ones are indented; the
        // other two formats receive them inside the report.
        for (size_t i = 0; i < report.warnings.size(); ++i)
            printError((i == 0 ? L"Warning: " : L"  ") + report.warnings[i] + L"\n");
        break;
    case OutputFormat::Json: printOut(fromUtf8(formatFlashJson(report))); break;
    }
    return 0;
}
