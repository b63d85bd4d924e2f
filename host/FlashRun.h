// One flash through a material object: the host sets the feed and the two given variables,
// asks the property package for the equilibrium, then reads back every phase it found and the
// phases' enthalpies.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "MaterialStream.h"

enum class FlashKind { TP, PVF, TVF, PH };

// The two given variables; the other two fields are unused for a given kind.
struct FlashConditions {
    FlashKind kind;
    double temperature;    // K
    double pressure;       // Pa
    double vaporFraction;  // mol vapour / mol feed
    double enthalpy;       // J/mol
};

// The CAPE-OPEN flash type text ("TP", "PVF", "TVF", "PH").
const wchar_t* flashTypeName(FlashKind kind);

struct PhaseState {
    std::wstring label;
    double amount;                   // phase fraction, mol/mol feed
    std::vector<double> fractions;   // mole fractions, broker component order
    std::optional<double> enthalpy;  // J/mol
};

struct FlashOutcome {
    double temperature;
    double pressure;
    std::vector<double> feed;
    std::vector<PhaseState> phases;  // in the broker's phase order, present phases only
    std::optional<double> enthalpy;  // overall, J/mol
    std::wstring enthalpyProblem;    // why the enthalpies are missing, when they are
};

FlashOutcome runFlash(MaterialStream& material, const std::vector<std::wstring>& phaseIds,
                      const std::vector<double>& feed, const FlashConditions& conditions);
