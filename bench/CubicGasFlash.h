// Peng-Robinson TP flashes of a ten-component natural gas: the thermodynamics' own flash, what it
// costs in fugacity evaluations and stability trials, and the same flash through the broker's
// material object, asked through CAPE-OPEN 0.9.3 (CalcEquilibrium "TP") and through 1.1
// (ICapeThermoEquilibriumRoutine). The broker resolves the package "PengRobinson" of the
// reference thermo system.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "BenchScenarios.h"
#include "CapeOpen11_h.h"
#include "EosFlash.h"

struct GasCondition {
    const char* label;
    double temperature;  // K
    double pressure;     // Pa
};

// Two-phase, single-phase (above the cricondentherm) and near the critical point (1 K above it,
// 1 % below its pressure, still two-phase).
extern const GasCondition kGasConditions[3];

class CubicGasFlash {
public:
    CubicGasFlash(BenchSession& session, const GasCondition& condition);

    void direct();
    void through093();
    void through11();
    // What one flash costs, counted by the thermodynamics.
    thermo::FlashStats statsPerFlash() const;
    const GasCondition& condition() const noexcept { return m_condition; }

private:
    GasCondition m_condition;
    thermo::EosMixture m_mixture;
    std::vector<double> m_feed;
    ComPtr<IThermoBroker> m_broker;
    ComPtr<ICapeThermoMaterialObject> m_material;
    ComPtr<ICapeThermoEquilibriumRoutine> m_routine;
    Variant m_state, m_stateNames, m_temperatureCondition, m_pressureCondition;
    Bstr m_flashType, m_solutionType;
};

// The four-component case a public flash library reports a time for (isobutane, n-butane,
// n-pentane, n-hexane, 0.25 each, 303.15 K, 1 bar): the direct flash only.
class FourComponentFlash {
public:
    FourComponentFlash();
    void direct();

private:
    thermo::EosMixture m_mixture;
    std::vector<double> m_feed;
};
