/*
 * Arranges a flash result as columns and prints them as an aligned text table. flashColumns puts
 * the feed before the phases, and the CSV and JSON writers call it too, so the three formats share
 * one order. formatFlashTable first measures labels and columns, then builds each table row by
 * applying a small cell function to every column. The columns point into the report's outcome, so
 * the report must outlive them.
 */
#include "FlashTable.h"

#include <algorithm>

#include "NumberText.h"

namespace {

// Text that is already wide enough is returned uncut. The test also keeps the unsigned subtraction
// from wrapping round to a huge padding.
std::wstring padLeft(const std::wstring& text, size_t width)
{
    return text.size() >= width ? text : std::wstring(width - text.size(), L' ') + text;
}

std::wstring padRight(const std::wstring& text, size_t width)
{
    return text.size() >= width ? text : text + std::wstring(width - text.size(), L' ');
}

}  // namespace

std::vector<FlashColumn> flashColumns(const FlashReport& report)
{
    const FlashOutcome& outcome = report.outcome;
    std::vector<FlashColumn> columns{{L"Overall", 1.0, &outcome.feed, outcome.enthalpy, {}}};
    for (size_t i = 0; i < outcome.phases.size(); ++i) {
        const PhaseState& phase = outcome.phases[i];
        // Volumetrics are matched to phases by index; at() throws if the list is shorter than the
        // phases.
        columns.push_back({phase.label, phase.amount, &phase.fractions, phase.enthalpy,
                           report.volumetrics ? report.volumetrics->at(i) : PhaseVolumetrics{}});
    }
    return columns;
}

std::wstring formatFlashTable(const FlashReport& report)
{
    const FlashOutcome& outcome = report.outcome;
    using Column = FlashColumn;
    const std::vector<Column> columns = flashColumns(report);

    // The longest fixed label has 16 characters, so with the gap of 2 the label column is at least
    // 18 wide.
    size_t labelWidth = std::wstring(L"Enthalpy [J/mol]").size();
    for (const std::wstring& id : report.components) labelWidth = std::max(labelWidth, id.size());
    labelWidth += 2;
    // All columns share one width: 12, or more if a label needs it. A label of 11 characters makes
    // it 13.
    size_t width = 12;
    for (const Column& column : columns) width = std::max(width, column.label.size() + 2);

    // Each cell function takes a column and returns its text; auto lets every row pass a different
    // lambda.
    auto row = [&](const std::wstring& label, auto cell) {
        std::wstring line = padRight(label, labelWidth);
        for (const Column& column : columns) line += padLeft(cell(column), width);
        return line + L"\n";
    };
    std::wstring text = report.heading + L"\n\n";
    text += row(L"", [](const Column& c) { return c.label; });
    text += row(L"Phase fraction", [](const Column& c) { return formatFraction(c.amount); });
    for (size_t k = 0; k < report.components.size(); ++k)
        text += row(report.components[k],
                    [k](const Column& c) { return formatFraction((*c.fractions)[k]); });
    text += row(L"Enthalpy [J/mol]", [](const Column& c) {
        return c.enthalpy ? formatNumber(*c.enthalpy, 1, 5) : std::wstring(L"n/a");
    });
    if (report.volumetrics) {
        const auto shown = [](const std::optional<double>& value, int decimals) {
            return value ? formatNumber(*value, decimals, 5) : std::wstring(L"n/a");
        };
        // Overall gets a blank cell because the value belongs to single phases; n/a marks a phase
        // whose value is missing.
        text += row(L"Z", [&](const Column& c) {
            return c.label == L"Overall" ? std::wstring()
                                         : shown(c.volumetrics.compressibilityFactor, 5);
        });
        text += row(L"Density [mol/m3]", [&](const Column& c) {
            return c.label == L"Overall" ? std::wstring() : shown(c.volumetrics.density, 1);
        });
    }
    text +=
        L"\nTemperature  " + temperatureText(outcome.temperature, report.units.temperature) + L"\n";
    text += L"Pressure     " + pressureText(outcome.pressure, report.units.pressure) + L"\n";
    if (!report.model.empty()) text += L"Model        " + report.model + L"\n";
    if (!outcome.enthalpyProblem.empty())
        text += L"\nNo enthalpies: " + outcome.enthalpyProblem + L"\n";
    // Only the first warning carries the heading; later ones are indented by two spaces beneath
    // it.
    for (size_t i = 0; i < report.warnings.size(); ++i)
        text += (i == 0 ? L"\nWarning: " : L"  ") + report.warnings[i] + L"\n";
    return text;
}
