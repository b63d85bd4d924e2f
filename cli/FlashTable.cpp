#include "FlashTable.h"

#include <algorithm>
#include <cstdio>

namespace {

std::wstring fixed(double value, int decimals)
{
    wchar_t text[64];
    swprintf(text, 64, L"%.*f", decimals, value);
    return text;
}

std::wstring padLeft(const std::wstring& text, size_t width)
{
    return text.size() >= width ? text : std::wstring(width - text.size(), L' ') + text;
}

std::wstring padRight(const std::wstring& text, size_t width)
{
    return text.size() >= width ? text : text + std::wstring(width - text.size(), L' ');
}

}  // namespace

std::wstring formatFlashTable(const std::wstring& heading, const std::vector<std::wstring>& components,
                              const FlashOutcome& outcome)
{
    struct Column {
        std::wstring label;
        double amount;
        const std::vector<double>* fractions;
        std::optional<double> enthalpy;
    };
    std::vector<Column> columns{{L"Overall", 1.0, &outcome.feed, outcome.enthalpy}};
    for (const PhaseState& phase : outcome.phases)
        columns.push_back({phase.label, phase.amount, &phase.fractions, phase.enthalpy});

    size_t labelWidth = std::wstring(L"Enthalpy [J/mol]").size();
    for (const std::wstring& id : components) labelWidth = std::max(labelWidth, id.size());
    labelWidth += 2;
    size_t width = 12;
    for (const Column& column : columns) width = std::max(width, column.label.size() + 2);

    auto row = [&](const std::wstring& label, auto cell) {
        std::wstring line = padRight(label, labelWidth);
        for (const Column& column : columns) line += padLeft(cell(column), width);
        return line + L"\n";
    };
    std::wstring text = heading + L"\n\n";
    text += row(L"", [](const Column& c) { return c.label; });
    text += row(L"Phase fraction", [](const Column& c) { return fixed(c.amount, 6); });
    for (size_t k = 0; k < components.size(); ++k)
        text += row(components[k], [k](const Column& c) { return fixed((*c.fractions)[k], 6); });
    text += row(L"Enthalpy [J/mol]", [](const Column& c) {
        return c.enthalpy ? fixed(*c.enthalpy, 1) : std::wstring(L"n/a");
    });
    text += L"\nTemperature  " + fixed(outcome.temperature, 2) + L" K\n";
    text += L"Pressure     " + fixed(outcome.pressure, 1) + L" Pa\n";
    if (!outcome.enthalpyProblem.empty())
        text += L"\nNo enthalpies: " + outcome.enthalpyProblem + L"\n";
    return text;
}
