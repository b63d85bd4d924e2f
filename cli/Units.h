// Pressure and temperature units for input and output. Values inside the host stay SI (Pa, K);
// they are converted only where the user types or reads them.
#pragma once
#include <string>

enum class PressureUnit { Pa, kPa, bar, MPa, atm };
enum class TemperatureUnit { K, C };

struct Units {
    PressureUnit pressure = PressureUnit::Pa;
    TemperatureUnit temperature = TemperatureUnit::K;
    bool pressureChosen = false;  // false: output picks a readable pressure unit where it may
                                  // (no --units, or --units naming a temperature unit only)
};

// --units: "SI", or one pressure unit and/or one temperature unit, comma-separated ("bar,C").
// Throws HostFailure (Usage).
Units parseUnits(const std::wstring& text);

// A value typed on the command line: a number, optionally followed by its unit ("95C", "1.2 bar",
// "368K"); a bare number is in `units`. Returns K or Pa; throws HostFailure (Usage) naming the
// option for anything else, or for a temperature at or below 0 K or a pressure at or below 0.
double parseTemperature(const std::wstring& text, const wchar_t* option, const Units& units);
double parsePressure(const std::wstring& text, const wchar_t* option, const Units& units);

const wchar_t* unitSymbol(PressureUnit unit);
const wchar_t* unitSymbol(TemperatureUnit unit);
double pressureIn(PressureUnit unit, double pascal);
double temperatureIn(TemperatureUnit unit, double kelvin);

// The unit a pressure reads best in: Pa below 10 kPa, kPa below 1 MPa, else MPa.
PressureUnit readablePressureUnit(double pascal);

// "101325.0 Pa", "1.01325 bar", "95.00 °C": the value in the unit with its symbol.
std::wstring pressureText(double pascal, PressureUnit unit);
std::wstring temperatureText(double kelvin, TemperatureUnit unit);
