// The flash result as the user reads it: the table (one column per phase, Overall first; rows
// for the phase fraction, each component's mole fraction and the molar enthalpy, and the
// compressibility factor and molar density where the package offers them; then
// temperature, pressure, the model and any warnings), or the same numbers as CSV or JSON.
#pragma once
#include <string>
#include <vector>

#include "FlashRun.h"
#include "PhaseVolumetrics.h"
#include "Units.h"

struct FlashReport {
    std::wstring heading;    // what was flashed with what, one line
    std::wstring flashType;  // "TP", "PVF", ...
    std::wstring packageName;
    std::wstring propertyPackage;
    std::wstring model;  // the package's name and description, or empty
    std::vector<std::wstring> components;
    FlashOutcome outcome;
    // One per phase of the outcome where the package offers Z and density; then the table has
    // rows, the CSV columns and the JSON members for them.
    std::optional<std::vector<PhaseVolumetrics>> volumetrics;
    std::vector<std::wstring> warnings;
    Units units;
};

// The columns of every format: Overall (the feed, amount 1) first, then each phase found.
struct FlashColumn {
    std::wstring label;
    double amount;
    const std::vector<double>* fractions;  // points into the outcome
    std::optional<double> enthalpy;
    PhaseVolumetrics volumetrics;  // empty for Overall and where the package has none
};
std::vector<FlashColumn> flashColumns(const FlashReport& report);

std::wstring formatFlashTable(const FlashReport& report);
// One line per phase (Overall first): phase, phase fraction, mole fractions, enthalpy,
// temperature and pressure, the units in the header. Warnings are not part of it.
std::string formatFlashCsv(const FlashReport& report);
std::string formatFlashJson(const FlashReport& report);
