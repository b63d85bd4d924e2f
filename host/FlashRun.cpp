#include "FlashRun.h"

#include <cmath>
#include <cwchar>

#include "HostFailure.h"
#include "NumberText.h"

const wchar_t* flashTypeName(FlashKind kind)
{
    switch (kind) {
    case FlashKind::TP: return L"TP";
    case FlashKind::PVF: return L"PVF";
    case FlashKind::TVF: return L"TVF";
    case FlashKind::PH: return L"PH";
    }
    return L"";
}

namespace {

// Phase amounts are fractions of the feed and must add up to 1; packages write them to about
// 1e-9, our own check of compositions allows 1e-6.
constexpr double kAmountTolerance = 1e-6;

// The phase labels a material object keeps besides those a package lists (Vapor and Liquid in
// any case); a package may have written one of them whatever the broker's phase list says.
const wchar_t* const kOtherPhaseLabels[] = {L"Vapor", L"Liquid", L"Liquid2"};

// A phase outside `phaseIds` that the package wrote a positive amount for, with that amount.
std::optional<std::pair<std::wstring, double>>
unlistedPhase(MaterialStream& material, const std::vector<std::wstring>& phaseIds)
{
    for (const wchar_t* label : kOtherPhaseLabels) {
        bool listed = false;
        for (const std::wstring& id : phaseIds) listed = listed || _wcsicmp(id.c_str(), label) == 0;
        if (listed) continue;
        const auto amount = material.find(L"phaseFraction", label, nullptr, L"mole");
        if (amount && amount->size() == 1 && amount->front() > 0)
            return std::make_pair(std::wstring(label), amount->front());
    }
    return std::nullopt;
}

void setGivenVariables(MaterialStream& material, const FlashConditions& conditions)
{
    switch (conditions.kind) {
    case FlashKind::TP:
        material.setIndependentVar(L"Temperature", conditions.temperature);
        material.setIndependentVar(L"Pressure", conditions.pressure);
        break;
    case FlashKind::PVF:
        material.setIndependentVar(L"Pressure", conditions.pressure);
        material.setIndependentVar(L"PhaseFraction", conditions.vaporFraction);
        break;
    case FlashKind::TVF:
        material.setIndependentVar(L"Temperature", conditions.temperature);
        material.setIndependentVar(L"PhaseFraction", conditions.vaporFraction);
        break;
    case FlashKind::PH:
        material.setIndependentVar(L"Pressure", conditions.pressure);
        material.setOverallEnthalpy(conditions.enthalpy);
        break;
    }
}

// A phase is present when the package wrote its composition; its amount may still be 0 (the
// incipient phase at a bubble or dew point).
std::vector<PhaseState> phasesFound(MaterialStream& material,
                                    const std::vector<std::wstring>& phaseIds, size_t components)
{
    std::vector<PhaseState> phases;
    for (const std::wstring& label : phaseIds) {
        const auto fractions = material.find(L"fraction", label, nullptr, L"mole");
        if (!fractions) continue;
        if (fractions->size() != components)
            throw HostFailure{ExitCode::CalculationFailed,
                              L"The " + label + L" composition has " +
                                  std::to_wstring(fractions->size()) + L" values for " +
                                  std::to_wstring(components) + L" components."};
        const double amount = material.value(L"phaseFraction", label, nullptr, L"mole");
        phases.push_back({label, amount, *fractions, std::nullopt});
    }
    if (phases.empty() && !unlistedPhase(material, phaseIds))
        throw HostFailure{ExitCode::CalculationFailed,
                          L"The property package reported success but wrote no phase composition "
                          L"into the material object."};
    return phases;
}

// The phases read must hold the whole feed; a phase the package found but the phase list does not
// name would otherwise vanish from the result and from its enthalpy.
void requireWholeFeed(MaterialStream& material, const std::vector<std::wstring>& phaseIds,
                      const std::vector<PhaseState>& phases)
{
    double held = 0.0;
    for (const PhaseState& phase : phases) held += phase.amount;
    if (std::fabs(held - 1.0) <= kAmountTolerance) return;
    std::wstring listed;
    for (const std::wstring& label : phaseIds) listed += (listed.empty() ? L"" : L",") + label;
    std::wstring message = L"The phases " + listed + L" hold " + formatFraction(held) +
                           L" of the feed, not all of it, so the result cannot be shown.";
    if (const auto missing = unlistedPhase(material, phaseIds))
        message += L"\nThe property package also found a " + missing->first +
                   L" phase (phase fraction " + formatFraction(missing->second) +
                   L"), which the phase list does not name: add it, "
                   L"e.g. --phases " +
                   listed + L"," + missing->first + L".";
    throw HostFailure{ExitCode::CalculationFailed, message};
}

// Phase enthalpies through CalcProp; a package without enthalpies still gives a flash result.
void addEnthalpies(MaterialStream& material, FlashOutcome& outcome,
                   const FlashConditions& conditions)
{
    std::vector<std::wstring> labels;
    for (const PhaseState& phase : outcome.phases) labels.push_back(phase.label);
    try {
        material.calcProp(L"enthalpy", labels, L"Mixture");
        double overall = 0.0;
        for (PhaseState& phase : outcome.phases) {
            phase.enthalpy = material.value(L"enthalpy", phase.label, L"Mixture", L"mole");
            overall += phase.amount * *phase.enthalpy;
        }
        outcome.enthalpy = overall;
    } catch (const HostFailure& failure) {
        outcome.enthalpyProblem = failure.message;
    }
    if (!outcome.enthalpy && conditions.kind == FlashKind::PH)
        outcome.enthalpy = conditions.enthalpy;
}

}  // namespace

FlashOutcome runFlash(MaterialStream& material, const std::vector<std::wstring>& phaseIds,
                      const std::vector<double>& feed, const FlashConditions& conditions)
{
    material.setOverallFractions(feed);
    setGivenVariables(material, conditions);
    material.calcEquilibrium(flashTypeName(conditions.kind));

    FlashOutcome outcome;
    outcome.feed = feed;
    outcome.temperature = material.value(L"temperature", L"Overall", nullptr, nullptr);
    outcome.pressure = material.value(L"pressure", L"Overall", nullptr, nullptr);
    outcome.phases = phasesFound(material, phaseIds, feed.size());
    requireWholeFeed(material, phaseIds, outcome.phases);
    addEnthalpies(material, outcome, conditions);
    return outcome;
}
