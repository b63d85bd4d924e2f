#include "EosFlash.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// How far the vapour fraction of a TP flash at a saturation point may lie from the one asked
// for: the flash's own tolerance is far smaller, a spurious point lies far beyond.
constexpr double kSaturationFractionTolerance = 0.05;

std::vector<double> checkedFeed(const EosMixture& mixture, const std::vector<double>& feed)
{
    if (mixture.size() == 0) throw ThermoError(Failure::InvalidInput, "there are no components");
    return normalizedComposition(feed, mixture.size(), "overall composition");
}

FlashResult singlePhase(FlashWork& work, const std::vector<double>& z, double t, double p)
{
    ResidualPhase phase;
    work.evaluate(t, p, z, RootChoice::LowestGibbs, phase);
    const bool vapor = phase.phase == Phase::Vapor;
    return {t,
            p,
            vapor ? 1.0 : 0.0,
            !vapor,
            vapor,
            vapor ? std::vector<double>() : z,
            vapor ? z : std::vector<double>()};
}

// Two phases at T, P; the one of larger molar volume is the vapour.
FlashResult twoPhases(FlashWork& work, double t, double p, double beta, std::vector<double> x,
                      std::vector<double> y)
{
    ResidualPhase phase;
    work.evaluate(t, p, x, RootChoice::LowestGibbs, phase);
    const double vx = phase.volume;
    work.evaluate(t, p, y, RootChoice::LowestGibbs, phase);
    const double vy = phase.volume;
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

// The TP flash of a checked feed, counted in work.stats.
FlashResult equilibriumAt(FlashWork& work, const std::vector<double>& z, double t, double p)
{
    const EosMixture& mixture = work.mixture();
    const StabilityResult stability = testStability(work, z, t, p);
    if (stability.stable) return singlePhase(work, z, t, p);
    // ln K from the trial phase (it is the vapour if it is the lighter of the two); if the split
    // from there collapses, Wilson's K.
    std::vector<double> fromTrial(z.size(), 0.0);
    std::vector<double> wilson = mixture.wilsonLogK(t, p);
    for (double& lnK : wilson) lnK = std::clamp(lnK, -50.0, 50.0);
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (z[i] == 0 || stability.trial[i] == 0) {
            fromTrial[i] = wilson[i];
            continue;
        }
        const double ratio = std::log(stability.trial[i] / z[i]);
        fromTrial[i] = stability.trialIsLighter ? ratio : -ratio;
    }
    SplitResult split = splitTwoPhases(work, z, t, p, fromTrial);
    if (!(split.converged && split.twoPhases)) {
        SplitResult second = splitTwoPhases(work, z, t, p, wilson);
        if (second.converged && second.twoPhases) split = std::move(second);
    }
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
    return twoPhases(work, t, p, split.vaporFraction, split.liquid, split.vapor);
}

FlashResult equilibriumAt(const EosMixture& mixture, const std::vector<double>& z, double t,
                          double p)
{
    FlashWork work(mixture);
    return equilibriumAt(work, z, t, p);
}

// ln K of a two-phase result, or nothing for a single phase.
std::vector<double> logKOf(const FlashResult& split)
{
    std::vector<double> logK;
    if (!(split.liquidPresent && split.vaporPresent)) return logK;
    for (std::size_t i = 0; i < split.liquid.size(); ++i)
        logK.push_back(split.liquid[i] > 0 && split.vapor[i] > 0
                           ? std::log(split.vapor[i] / split.liquid[i])
                           : 0.0);
    return logK;
}

FlashResult flashAt(const EosMixture& mixture, const std::vector<double>& z,
                    SaturationUnknown unknown, double known, double value)
{
    return unknown == SaturationUnknown::Temperature ? equilibriumAt(mixture, z, value, known)
                                                     : equilibriumAt(mixture, z, known, value);
}

// A start for the saturation Newton from TP flashes, for when Wilson's start leads it astray
// (near a critical point it tends to the trivial solution). The stability test behind each flash
// says on which side of the wanted vapour fraction a value of the unknown lies; bisecting its
// logarithm until a two-phase result comes within 0.025 of that fraction gives K values close
// to the point's. Nothing when the bracket closes without such a result (no point exists there).
std::optional<SaturationStart> startFromFlashes(const EosMixture& mixture,
                                                const std::vector<double>& z, double beta,
                                                SaturationUnknown unknown, double known)
{
    const bool byT = unknown == SaturationUnknown::Temperature;
    const double lowest = std::log(byT ? kLowestSearchTemperature : 1.0);
    const double highest = std::log(byT ? kHighestSearchTemperature : 1e10);
    struct Probe {
        double excess;  // rises with ln S: the vapour fraction rises with T and falls with P
        FlashResult result;
    };
    // A flash that fails gives no direction: excess NaN ends the search.
    const auto probe = [&](double lnS) {
        FlashResult r;
        try {
            r = flashAt(mixture, z, unknown, known, std::exp(lnS));
        } catch (const ThermoError&) {
            return Probe{std::numeric_limits<double>::quiet_NaN(), FlashResult{}};
        }
        const bool split = r.liquidPresent && r.vaporPresent;
        const double fraction = split ? r.vaporFraction : (r.vaporPresent ? 1 + 1e-9 : -1e-9);
        return Probe{(fraction - beta) * (byT ? 1 : -1), std::move(r)};
    };
    const auto close = [&](const Probe& p) {
        return !logKOf(p.result).empty() &&
               std::fabs(p.result.vaporFraction - beta) < kSaturationFractionTolerance / 2;
    };
    double lo =
        std::clamp(std::log(wilsonEstimate(mixture, z, beta, unknown, known)), lowest, highest);
    double hi = lo;
    Probe pLo = probe(lo), pHi = pLo;
    // Within a factor of 16 of Wilson's estimate: beyond, the flashes leave the fluid's range.
    const double reach = 4 * std::log(2.0);
    const double first = lo;
    while (pLo.excess > 0 && lo > std::max(lowest, first - reach)) {
        hi = lo;
        pHi = std::move(pLo);
        lo = std::max(lo - std::log(2.0), lowest);
        pLo = probe(lo);
    }
    while (pHi.excess < 0 && hi < std::min(highest, first + reach)) {
        lo = hi;
        pLo = std::move(pHi);
        hi = std::min(hi + std::log(2.0), highest);
        pHi = probe(hi);
    }
    if (!(pLo.excess <= 0 && pHi.excess >= 0)) return std::nullopt;
    for (int step = 0; step < 100 && hi - lo > 1e-12; ++step) {
        for (const Probe* p : {&pLo, &pHi})
            if (close(*p))
                return SaturationStart{byT ? p->result.temperature : p->result.pressure,
                                       logKOf(p->result)};
        const double middle = 0.5 * (lo + hi);
        Probe p = probe(middle);
        if (std::isnan(p.excess)) return std::nullopt;
        if (p.excess > 0) {
            hi = middle;
            pHi = std::move(p);
        } else {
            lo = middle;
            pLo = std::move(p);
        }
    }
    return std::nullopt;
}

FlashResult saturationFlash(const EosMixture& mixture, const std::vector<double>& feed,
                            double vaporFraction, SaturationUnknown unknown, double known,
                            std::optional<double> estimate = std::nullopt)
{
    const bool byT = unknown == SaturationUnknown::Temperature;
    requirePositive(byT ? "pressure" : "temperature", known, byT ? "Pa" : "K");
    requireFraction("vapour fraction", vaporFraction);
    const std::vector<double> z = checkedFeed(mixture, feed);
    const auto resultOf = [&](const SaturationResult& s) {
        return FlashResult{s.temperature, s.pressure, vaporFraction, true, true, s.liquid, s.vapor};
    };
    // A solution of the saturation equations is the point only if the TP flash there agrees:
    // one phase, or two at about the vapour fraction asked for. Otherwise it is a spurious
    // stationary point of the tangent-plane distance inside the two-phase region, which Newton
    // can reach from a poor start. (A stability test of the phases would be stricter but also
    // rejects points of a region with a third phase, which this package does not compute.)
    const auto agreesWithFlash = [&](const SaturationResult& s) {
        const FlashResult r = flashAt(mixture, z, unknown, known, byT ? s.temperature : s.pressure);
        return !(r.liquidPresent && r.vaporPresent) ||
               std::fabs(r.vaporFraction - vaporFraction) < kSaturationFractionTolerance;
    };
    const auto spurious = [&](const SaturationResult& s) {
        return ThermoError(Failure::NoSolution,
                           "saturation point (vapour fraction " + formatNumber(vaporFraction) +
                               "): the solution at " + stateText(s.temperature, s.pressure) +
                               " is not a stable pair of phases");
    };
    if (estimate) {
        requirePositive(byT ? "temperature estimate" : "pressure estimate", *estimate,
                        byT ? "K" : "Pa");
        // Inside the two-phase region the split at the estimate gives K on the wanted branch.
        const SaturationStart start{*estimate,
                                    logKOf(flashAt(mixture, z, unknown, known, *estimate))};
        const SaturationResult s =
            saturationPoint(mixture, z, vaporFraction, unknown, known, start);
        if (!agreesWithFlash(s)) throw spurious(s);
        return resultOf(s);
    }
    std::string firstFailure;
    try {
        const SaturationResult s = saturationPoint(mixture, z, vaporFraction, unknown, known);
        if (agreesWithFlash(s)) return resultOf(s);
        firstFailure = spurious(s).what();
    } catch (const ThermoError& wilsonFailure) {
        if (wilsonFailure.failure() != Failure::NoSolution || mixture.isOneSubstance(z)) throw;
        firstFailure = wilsonFailure.what();
    }
    const std::optional<SaturationStart> start =
        startFromFlashes(mixture, z, vaporFraction, unknown, known);
    if (!start)
        throw ThermoError(Failure::NoSolution, firstFailure +
                                                   "; TP flashes found no two-phase state at "
                                                   "this vapour fraction either");
    const SaturationResult s = saturationPoint(mixture, z, vaporFraction, unknown, known, start);
    if (!agreesWithFlash(s)) throw spurious(s);
    return resultOf(s);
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

// The TP flashes of a temperature search at fixed P (PH, PS): after a two-phase result, the split
// at the next T starts from its ln K without a stability test. It is kept only if it converges to
// two phases away from a phase boundary (vapour fraction within [1e-3, 1 - 1e-3], where the phase
// count cannot change) with a Gibbs energy below the feed's, which proves the feed unstable.
// Otherwise, and after a single phase, the full flash.
class WarmStartedFlashes {
public:
    WarmStartedFlashes(const EosMixture& mixture, const std::vector<double>& z)
        : m_work(mixture), m_z(z)
    {
    }

    FlashResult at(double t, double p)
    {
        std::optional<FlashResult> result;
        if (!m_logK.empty()) result = warmSplit(t, p);
        if (!result) result = equilibriumAt(m_work, m_z, t, p);
        m_logK = logKOf(*result);
        return *result;
    }

private:
    std::optional<FlashResult> warmSplit(double t, double p)
    {
        const SplitResult split = splitTwoPhases(m_work, m_z, t, p, m_logK);
        if (!(split.converged && split.twoPhases && split.vaporFraction >= kWarmSplitMargin &&
              split.vaporFraction <= 1 - kWarmSplitMargin))
            return std::nullopt;
        const double beta = split.vaporFraction;
        const double splitGibbs =
            (1 - beta) * reducedGibbs(t, p, split.liquid) + beta * reducedGibbs(t, p, split.vapor);
        if (!(splitGibbs < reducedGibbs(t, p, m_z))) return std::nullopt;
        return twoPhases(m_work, t, p, beta, split.liquid, split.vapor);
    }

    // G/RT of one mole of x relative to its pure ideal gases: sum x_i (ln x_i + ln phi_i).
    double reducedGibbs(double t, double p, const std::vector<double>& x)
    {
        m_work.evaluate(t, p, x, RootChoice::LowestGibbs, m_phase);
        double g = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i] > 0) g += x[i] * (std::log(x[i]) + m_phase.lnPhi[i]);
        return g;
    }

    static constexpr double kWarmSplitMargin = 1e-3;
    FlashWork m_work;
    const std::vector<double>& m_z;
    std::vector<double> m_logK;  // of the last result; empty after a single phase
    ResidualPhase m_phase;
};

FlashResult flashAtPressure(const EosMixture& mixture, const std::vector<double>& feed, double p,
                            double target, const OverallQuantity& quantity)
{
    requirePositive("pressure", p, "Pa");
    requireFinite(quantity.name, target);
    const std::vector<double> z = checkedFeed(mixture, feed);
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0 && !mixture.component(i).heatCapacity)
            throw ThermoError(Failure::InvalidInput,
                              std::string(quantity.flash) + " flash: component '" +
                                  mixture.component(i).id +
                                  "' has no ideal-gas heat capacity in the databank");
    if (mixture.isOneSubstance(z))
        if (const std::optional<FlashResult> boiling =
                boilingState(mixture, z, p, target, quantity))
            return *boiling;

    WarmStartedFlashes flashes(mixture, z);
    const auto mismatch = [&](double t) {
        return overallQuantity(mixture, flashes.at(t, p), quantity) - target;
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
    return flashes.at(t, p);
}

}  // namespace

FlashResult flashTP(const EosMixture& mixture, const std::vector<double>& feed, double t, double p)
{
    FlashStats stats;
    return flashTP(mixture, feed, t, p, stats);
}

FlashResult flashTP(const EosMixture& mixture, const std::vector<double>& feed, double t, double p,
                    FlashStats& stats)
{
    requirePositive("temperature", t, "K");
    requirePositive("pressure", p, "Pa");
    FlashWork work(mixture);
    const FlashResult result = equilibriumAt(work, checkedFeed(mixture, feed), t, p);
    stats = work.stats;
    return result;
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
