#include "EosFlash.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "BracketedRoot.h"
#include "Saturation.h"
#include "Stability.h"
#include "StateChecks.h"
#include "TemperatureSearch.h"
#include "ThermoError.h"
#include "TwoPhaseSplit.h"

namespace thermo {
namespace {

std::vector<double> checkedFeed(const EosMixture& mixture, const std::vector<double>& feed)
{
    if (mixture.size() == 0) throw ThermoError(Failure::InvalidInput, "there are no components");
    return normalizedComposition(feed, mixture.size(), "overall composition");
}

FlashResult singlePhase(const EosMixture& mixture, const std::vector<double>& z, double t, double p)
{
    const bool vapor = mixture.phase(t, p, z, RootChoice::LowestGibbs).phase() == Phase::Vapor;
    return {t,
            p,
            vapor ? 1.0 : 0.0,
            !vapor,
            vapor,
            vapor ? std::vector<double>() : z,
            vapor ? z : std::vector<double>()};
}

// Two phases at T, P; the one of larger molar volume is the vapour.
FlashResult twoPhases(const EosMixture& mixture, double t, double p, double beta,
                      std::vector<double> x, std::vector<double> y)
{
    const double vx = mixture.phase(t, p, x, RootChoice::LowestGibbs).volume;
    const double vy = mixture.phase(t, p, y, RootChoice::LowestGibbs).volume;
    if (vy < vx) {
        std::swap(x, y);
        beta = 1 - beta;
    }
    return {t, p, beta, true, true, std::move(x), std::move(y)};
}

std::string stateText(double t, double p)
{
    return formatNumber(t) + " K and " + formatNumber(p) + " Pa";
}

// The TP flash of a checked feed.
FlashResult equilibriumAt(const EosMixture& mixture, const std::vector<double>& z, double t,
                          double p)
{
    const StabilityResult stability = testStability(mixture, z, t, p);
    if (stability.stable) return singlePhase(mixture, z, t, p);
    // ln K from the trial phase: it is the vapour if it is the lighter of the two.
    std::vector<double> logK(z.size(), 0.0);
    const std::vector<double> estimate = mixture.wilsonLogK(t, p);
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (z[i] == 0 || stability.trial[i] == 0) {
            logK[i] = std::clamp(estimate[i], -50.0, 50.0);
            continue;
        }
        const double ratio = std::log(stability.trial[i] / z[i]);
        logK[i] = stability.trialIsLighter ? ratio : -ratio;
    }
    const SplitResult split = splitTwoPhases(mixture, z, t, p, logK);
    if (!split.converged)
        throw ThermoError(Failure::NoSolution,
                          "TP flash: the two-phase split did not converge in " +
                              std::to_string(split.iterations) + " iterations, residual " +
                              formatNumber(split.residual) + ", at " + stateText(t, p));
    if (!split.twoPhases)
        throw ThermoError(Failure::NoSolution,
                          "TP flash: the stability test found a second phase (tangent-plane "
                          "distance " +
                              formatNumber(stability.tangentPlaneDistance) +
                              ") but the split reached a single phase after " +
                              std::to_string(split.iterations) + " iterations, at " +
                              stateText(t, p));
    return twoPhases(mixture, t, p, split.vaporFraction, split.liquid, split.vapor);
}

FlashResult saturationFlash(const EosMixture& mixture, const std::vector<double>& feed,
                            double vaporFraction, SaturationUnknown unknown, double known,
                            std::optional<double> estimate = std::nullopt)
{
    requirePositive(unknown == SaturationUnknown::Temperature ? "pressure" : "temperature", known,
                    unknown == SaturationUnknown::Temperature ? "Pa" : "K");
    requireFraction("vapour fraction", vaporFraction);
    const std::vector<double> z = checkedFeed(mixture, feed);
    std::optional<SaturationStart> start;
    if (estimate) {
        const bool byT = unknown == SaturationUnknown::Temperature;
        requirePositive(byT ? "temperature estimate" : "pressure estimate", *estimate,
                        byT ? "K" : "Pa");
        // Inside the two-phase region the split at the estimate gives K on the wanted branch.
        start = SaturationStart{*estimate, {}};
        const FlashResult split = byT ? equilibriumAt(mixture, z, *estimate, known)
                                      : equilibriumAt(mixture, z, known, *estimate);
        if (split.liquidPresent && split.vaporPresent)
            for (std::size_t i = 0; i < z.size(); ++i)
                start->logK.push_back(split.liquid[i] > 0 && split.vapor[i] > 0
                                          ? std::log(split.vapor[i] / split.liquid[i])
                                          : 0.0);
    }
    const SaturationResult s = saturationPoint(mixture, z, vaporFraction, unknown, known, start);
    return {s.temperature, s.pressure, vaporFraction, true, true, s.liquid, s.vapor};
}

struct OverallQuantity {
    const char* name;
    const char* unit;
    const char* flash;
    double EosPhaseProperties::*property;
};
const OverallQuantity kEnthalpy = {"enthalpy", "J/mol", "PH", &EosPhaseProperties::enthalpy};
const OverallQuantity kEntropy = {"entropy", "J/(mol K)", "PS", &EosPhaseProperties::entropy};

double overallQuantity(const EosMixture& mixture, const FlashResult& state,
                       const OverallQuantity& quantity)
{
    double sum = 0;
    const double t = state.temperature, p = state.pressure;
    if (state.liquidPresent)
        sum += (1 - state.vaporFraction) *
               (mixture.phase(t, p, state.liquid, RootChoice::LowestGibbs).*quantity.property);
    if (state.vaporPresent)
        sum += state.vaporFraction *
               (mixture.phase(t, p, state.vapor, RootChoice::LowestGibbs).*quantity.property);
    return sum;
}

// A feed of one substance whose target lies inside the jump at its boiling point: the boiling
// point, with the vapour fraction from the balance. Nothing otherwise (also above the critical
// pressure, where the saturation Newton finds no boiling point).
std::optional<FlashResult> boilingState(const EosMixture& mixture, const std::vector<double>& z,
                                        double p, double target, const OverallQuantity& quantity)
{
    SaturationResult saturation;
    try {
        saturation = saturationPoint(mixture, z, 0, SaturationUnknown::Temperature, p);
    } catch (const ThermoError&) {
        return std::nullopt;
    }
    const double t = saturation.temperature;
    const double liquid = mixture.phase(t, p, z, RootChoice::Liquid).*quantity.property;
    const double vapor = mixture.phase(t, p, z, RootChoice::Vapor).*quantity.property;
    if (!(target >= liquid && target <= vapor && vapor > liquid)) return std::nullopt;
    return FlashResult{t, p, (target - liquid) / (vapor - liquid), true, true, z, z};
}

FlashResult flashAtPressure(const EosMixture& mixture, const std::vector<double>& feed, double p,
                            double target, const OverallQuantity& quantity)
{
    requirePositive("pressure", p, "Pa");
    if (!std::isfinite(target))
        throw ThermoError(Failure::InvalidInput, std::string(quantity.name) +
                                                     " must be a number, not " +
                                                     formatNumber(target));
    const std::vector<double> z = checkedFeed(mixture, feed);
    if (mixture.isOneSubstance(z))
        if (const std::optional<FlashResult> boiling =
                boilingState(mixture, z, p, target, quantity))
            return *boiling;

    const auto mismatch = [&](double t) {
        return overallQuantity(mixture, equilibriumAt(mixture, z, t, p), quantity) - target;
    };
    const auto outOfRange = [&](const char* side, double t) {
        return ThermoError(Failure::NoSolution,
                           std::string(quantity.flash) + " flash: the " + quantity.name + " " +
                               formatNumber(target) + " " + quantity.unit + " lies " + side +
                               " that of the feed at " + formatNumber(t) + " K");
    };
    const double t = findRootOfRising(
        mismatch, kSearchStartTemperature, kLowestSearchTemperature, kHighestSearchTemperature,
        kTemperatureTolerance, std::string("temperature of the ") + quantity.flash + " flash",
        outOfRange);
    return equilibriumAt(mixture, z, t, p);
}

}  // namespace

FlashResult flashTP(const EosMixture& mixture, const std::vector<double>& feed, double t, double p)
{
    requirePositive("temperature", t, "K");
    requirePositive("pressure", p, "Pa");
    return equilibriumAt(mixture, checkedFeed(mixture, feed), t, p);
}

FlashResult flashPVF(const EosMixture& mixture, const std::vector<double>& feed, double p,
                     double vaporFraction)
{
    return saturationFlash(mixture, feed, vaporFraction, SaturationUnknown::Temperature, p);
}

FlashResult flashTVF(const EosMixture& mixture, const std::vector<double>& feed, double t,
                     double vaporFraction)
{
    return saturationFlash(mixture, feed, vaporFraction, SaturationUnknown::Pressure, t);
}

FlashResult flashPH(const EosMixture& mixture, const std::vector<double>& feed, double p, double h)
{
    return flashAtPressure(mixture, feed, p, h, kEnthalpy);
}

FlashResult flashPS(const EosMixture& mixture, const std::vector<double>& feed, double p, double s)
{
    return flashAtPressure(mixture, feed, p, s, kEntropy);
}

double bubblePointTemperature(const EosMixture& mixture, const std::vector<double>& feed, double p,
                              std::optional<double> estimate)
{
    return saturationFlash(mixture, feed, 0, SaturationUnknown::Temperature, p, estimate)
        .temperature;
}

double dewPointTemperature(const EosMixture& mixture, const std::vector<double>& feed, double p,
                           std::optional<double> estimate)
{
    return saturationFlash(mixture, feed, 1, SaturationUnknown::Temperature, p, estimate)
        .temperature;
}

double bubblePointPressure(const EosMixture& mixture, const std::vector<double>& feed, double t,
                           std::optional<double> estimate)
{
    return saturationFlash(mixture, feed, 0, SaturationUnknown::Pressure, t, estimate).pressure;
}

double dewPointPressure(const EosMixture& mixture, const std::vector<double>& feed, double t,
                        std::optional<double> estimate)
{
    return saturationFlash(mixture, feed, 1, SaturationUnknown::Pressure, t, estimate).pressure;
}

double overallEnthalpy(const EosMixture& mixture, const FlashResult& state)
{
    return overallQuantity(mixture, state, kEnthalpy);
}

double overallEntropy(const EosMixture& mixture, const FlashResult& state)
{
    return overallQuantity(mixture, state, kEntropy);
}

}  // namespace thermo
