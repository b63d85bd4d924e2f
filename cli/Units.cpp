/*
 * Converts pressures and temperatures between what a user types or reads and the Pa and K used for
 * calculation. parseUnits turns the --units choice into a Units value, which the two value parsers
 * then take as the default for a bare number; a unit written after the number wins over it. Both
 * parsers go through splitQuantity and then the name lookups, which ignore case. The pressure
 * table serves both directions: its factor multiplies on input and divides on output, and its
 * names double as the printed symbols.
 */
#include "Units.h"

#include <cmath>
#include <cwchar>

#include "HostFailure.h"
#include "NumberText.h"
#include "TextInput.h"

namespace {

struct PressureName {
    const wchar_t* name;
    PressureUnit unit;
    double pascals;
};
// Each unit needs a row: unitSymbol prints the name as spelled here, and a unit without a row
// would be handled as plain Pa. For example 1.2 bar becomes 1.2 * 1e5 = 120000 Pa.
const PressureName kPressures[] = {
    {L"Pa", PressureUnit::Pa, 1.0},        {L"kPa", PressureUnit::kPa, 1e3},
    {L"bar", PressureUnit::bar, 1e5},      {L"MPa", PressureUnit::MPa, 1e6},
    {L"atm", PressureUnit::atm, 101325.0},
};

struct TemperatureName {
    const wchar_t* name;
    TemperatureUnit unit;
};
const TemperatureName kTemperatures[] = {
    {L"K", TemperatureUnit::K},
    {L"C", TemperatureUnit::C},
    {L"\u00B0C", TemperatureUnit::C},
    {L"degC", TemperatureUnit::C},
};

constexpr double kCelsiusZero = 273.15;

const PressureName* findPressure(const std::wstring& name)
{
    for (const PressureName& p : kPressures)
        if (_wcsicmp(p.name, name.c_str()) == 0) return &p;
    return nullptr;
}

const TemperatureName* findTemperature(const std::wstring& name)
{
    for (const TemperatureName& t : kTemperatures)
        if (_wcsicmp(t.name, name.c_str()) == 0) return &t;
    return nullptr;
}

// The number and the unit text after it.
std::pair<double, std::wstring> splitQuantity(const std::wstring& text, const wchar_t* option,
                                              const wchar_t* units)
{
    const std::wstring t = trimmed(text);
    wchar_t* end = nullptr;
    const double value = t.empty() ? 0.0 : std::wcstod(t.c_str(), &end);
    // An empty text is tested first because end is then still null. An end equal to the start
    // means no number was read, and the finite test refuses "inf", "nan" and overflowing input
    // such as "1e999".
    if (t.empty() || end == t.c_str() || !std::isfinite(value))
        throw usageError(L"--" + std::wstring(option) +
                         L" needs a number, optionally with a unit (" + units + L"), not '" + text +
                         L"'.");
    return {value, trimmed(end)};
}

}  // namespace

Units parseUnits(const std::wstring& text)
{
    Units units;
    // The defaults already are Pa and K, so only the flag changes: it tells an explicit wish for
    // Pa from no choice at all.
    if (_wcsicmp(trimmed(text).c_str(), L"SI") == 0) {
        units.pressureChosen = true;
        return units;
    }
    bool pressure = false, temperature = false;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(L',', start);
        // Without a further comma the count is npos minus start, which substr cuts to the rest of
        // the text.
        const std::wstring name = trimmed(text.substr(start, comma - start));
        // A second unit of the same kind matches neither branch and ends in the error, so "bar,Pa"
        // is refused, as is the empty item in "bar,".
        if (const PressureName* p = findPressure(name); p && !pressure) {
            units.pressure = p->unit;
            units.pressureChosen = pressure = true;
        } else if (const TemperatureName* t = findTemperature(name); t && !temperature) {
            units.temperature = t->unit;
            temperature = true;
        } else {
            throw usageError(
                L"--units takes SI, or one pressure unit (Pa, kPa, bar, MPa, atm) and/or "
                L"one temperature unit (K, C), comma-separated; not '" +
                text + L"'.");
        }
        if (comma == std::wstring::npos) return units;
        start = comma + 1;
    }
}

double parseTemperature(const std::wstring& text, const wchar_t* option, const Units& units)
{
    const auto [value, unitText] = splitQuantity(text, option, L"K or C");
    TemperatureUnit unit = units.temperature;
    if (!unitText.empty()) {
        const TemperatureName* named = findTemperature(unitText);
        if (!named)
            throw usageError(L"--" + std::wstring(option) + L": '" + unitText +
                             L"' is not a temperature unit (K or C).");
        unit = named->unit;
    }
    const double kelvin = unit == TemperatureUnit::C ? value + kCelsiusZero : value;
    // Tested after the conversion, so -10C passes as 263.15 K while -300C, at -26.85 K, is
    // refused.
    if (!(kelvin > 0)) throw usageError(L"--" + std::wstring(option) + L" must be above 0 K.");
    return kelvin;
}

double parsePressure(const std::wstring& text, const wchar_t* option, const Units& units)
{
    const auto [value, unitText] = splitQuantity(text, option, L"Pa, kPa, bar, MPa or atm");
    double factor = 1.0;
    // Factor for a bare number, replaced below when the text names its own unit.
    for (const PressureName& p : kPressures)
        if (p.unit == units.pressure) factor = p.pascals;
    if (!unitText.empty()) {
        const PressureName* named = findPressure(unitText);
        if (!named)
            throw usageError(L"--" + std::wstring(option) + L": '" + unitText +
                             L"' is not a pressure unit (Pa, kPa, bar, MPa, atm).");
        factor = named->pascals;
    }
    const double pascal = value * factor;
    if (!(pascal > 0)) throw usageError(L"--" + std::wstring(option) + L" must be above 0 Pa.");
    return pascal;
}

const wchar_t* unitSymbol(PressureUnit unit)
{
    for (const PressureName& p : kPressures)
        if (p.unit == unit) return p.name;
    return L"Pa";
}

const wchar_t* unitSymbol(TemperatureUnit unit)
{
    return unit == TemperatureUnit::C ? L"\u00B0C" : L"K";
}

double pressureIn(PressureUnit unit, double pascal)
{
    for (const PressureName& p : kPressures)
        if (p.unit == unit) return pascal / p.pascals;
    return pascal;
}

double temperatureIn(TemperatureUnit unit, double kelvin)
{
    return unit == TemperatureUnit::C ? kelvin - kCelsiusZero : kelvin;
}

PressureUnit readablePressureUnit(double pascal)
{
    // A limit belongs to the larger unit: exactly 1e4 Pa gives kPa and exactly 1e6 Pa gives MPa.
    if (pascal < 1e4) return PressureUnit::Pa;
    if (pascal < 1e6) return PressureUnit::kPa;
    return PressureUnit::MPa;
}

std::wstring pressureText(double pascal, PressureUnit unit)
{
    // One decimal in Pa (as always shown), six significant digits in any unit.
    return formatNumber(pressureIn(unit, pascal), unit == PressureUnit::Pa ? 1 : 0, 6) + L" " +
           unitSymbol(unit);
}

std::wstring temperatureText(double kelvin, TemperatureUnit unit)
{
    return formatNumber(temperatureIn(unit, kelvin), 2, 5) + L" " + unitSymbol(unit);
}
