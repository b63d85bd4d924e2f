#include "Flash.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "BracketedRoot.h"
#include "RachfordRice.h"
#include "StateChecks.h"
#include "TemperatureSearch.h"
#include "ThermoError.h"
#include "VaporPressure.h"

namespace thermo {
namespace {

constexpr double kLogPressureTolerance = 1e-13;  // in ln(P/Pa)
constexpr double kVaporFractionTolerance = 1e-15;

std::vector<double> checkedFeed(const IdealMixture& mixture, const std::vector<double>& feed)
{
    if (mixture.size() == 0) throw ThermoError(Failure::InvalidInput, "there are no components");
    return normalizedComposition(feed, mixture.size(), "overall composition");
}

FlashResult singlePhase(const std::vector<double>& z, double t, double p, Phase phase)
{
    const bool vapor = phase == Phase::Vapor;
    return {t,
            p,
            vapor ? 1.0 : 0.0,
            !vapor,
            vapor,
            vapor ? std::vector<double>() : z,
            vapor ? z : std::vector<double>()};
}

FlashResult twoPhase(const std::vector<double>& k, const std::vector<double>& z, double t, double p,
                     double beta)
{
    PhaseSplit split = splitPhases(k, z, beta);
    return {t, p, beta, true, true, std::move(split.liquid), std::move(split.vapor)};
}

// The TP flash of a checked feed.
FlashResult equilibriumAt(const IdealMixture& mixture, const std::vector<double>& z, double t,
                          double p)
{
    const std::vector<double> k = mixture.kValues(t, p);
    const double bubble = rachfordRice(k, z, 0), dew = rachfordRice(k, z, 1);
    if (bubble <= 0) return singlePhase(z, t, p, Phase::Liquid);
    if (dew >= 0) return singlePhase(z, t, p, Phase::Vapor);
    const double beta = findBracketedRoot([&](double b) { return rachfordRice(k, z, b); }, 0, 1,
                                          bubble, dew, kVaporFractionTolerance, "vapour fraction");
    return twoPhase(k, z, t, p, beta);
}

// Root of a rising function on [lo, hi], where it is known not to be negative at hi nor
// positive at lo; round-off that breaks that near a degenerate bracket gives the end point.
template <class Rising>
double rootOfRising(Rising f, double lo, double hi, double tolerance, const std::string& what)
{
    const double fLo = f(lo);
    if (fLo >= 0) return lo;
    const double fHi = f(hi);
    if (fHi <= 0) return hi;
    return findBracketedRoot(f, lo, hi, fLo, fHi, tolerance, what);
}

// The lowest and highest saturation temperature at p of the components present in the feed:
// at the first every K is at most 1, at the second at least 1.
std::pair<double, double> saturationRange(const IdealMixture& mixture, const std::vector<double>& z,
                                          double p)
{
    double lo = std::numeric_limits<double>::infinity(), hi = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (z[i] == 0) continue;
        const double t = saturationTemperature(mixture.component(i), p);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    return {lo, hi};
}

// ln of sum z exp(sign * lnPsat) over the components present, without overflow or underflow.
double logSumOfVaporPressures(const IdealMixture& mixture, const std::vector<double>& z, double t,
                              double sign)
{
    std::vector<double> terms;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0)
            terms.push_back(std::log(z[i]) + sign * logVaporPressure(mixture.component(i), t));
    const double largest = *std::max_element(terms.begin(), terms.end());
    double sum = 0;
    for (double term : terms) sum += std::exp(term - largest);
    return largest + std::log(sum);
}

// The substance of a feed whose components present are all the same record; nullptr otherwise.
const PureComponent* singleSubstance(const IdealMixture& mixture, const std::vector<double>& z)
{
    const PureComponent* substance = nullptr;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (z[i] == 0) continue;
        if (substance && substance != &mixture.component(i)) return nullptr;
        substance = &mixture.component(i);
    }
    return substance;
}

// What a flash at given pressure and one overall quantity (enthalpy, entropy) solves for: the
// quantity of a pure substance in one phase at t and p, and of an equilibrium state. Both rise
// with T at fixed P; a pure substance's jumps at its boiling point.
struct OverallQuantity {
    const char* name;  // in messages
    const char* unit;
    const char* flash;  // "PH", "PS"
    double (*pure)(const PureComponent& component, Phase phase, double t, double p);
    double (*overall)(const IdealMixture& mixture, const FlashResult& state);
};

const OverallQuantity kEnthalpy = {
    "enthalpy", "J/mol", "PH",
    [](const PureComponent& c, Phase phase, double t, double) { return pureEnthalpy(c, phase, t); },
    &overallEnthalpy};
const OverallQuantity kEntropy = {"entropy", "J/(mol K)", "PS", &pureEntropy, &overallEntropy};

// A feed of one substance whose target lies inside the jump at its boiling point: the boiling
// point, with the vapour fraction from the balance of the quantity. Nothing otherwise.
std::optional<FlashResult> boilingState(const PureComponent& substance,
                                        const std::vector<double>& z, double p, double target,
                                        const OverallQuantity& quantity)
{
    if (p >= vaporPressureLimit(substance)) return std::nullopt;
    const double t = saturationTemperature(substance, p);
    const double liquid = quantity.pure(substance, Phase::Liquid, t, p);
    const double vapor = quantity.pure(substance, Phase::Vapor, t, p);
    if (!(target >= liquid && target <= vapor && vapor > liquid)) return std::nullopt;
    return FlashResult{t, p, (target - liquid) / (vapor - liquid), true, true, z, z};
}

// The equilibrium at p whose overall quantity is the target: T found after doubling/halving a
// bracket from 300 K within the search range.
FlashResult flashAtPressure(const IdealMixture& mixture, const std::vector<double>& feed, double p,
                            double target, const OverallQuantity& quantity)
{
    requirePositive("pressure", p, "Pa");
    requireFinite(quantity.name, target);
    const std::vector<double> z = checkedFeed(mixture, feed);

    if (const PureComponent* substance = singleSubstance(mixture, z))
        if (const std::optional<FlashResult> boiling =
                boilingState(*substance, z, p, target, quantity))
            return *boiling;

    const auto mismatch = [&](double t) {
        return quantity.overall(mixture, equilibriumAt(mixture, z, t, p)) - target;
    };
    const auto outOfRange = [&](const char* side, double t) {
        return ThermoError(Failure::NoSolution, "the " + std::string(quantity.name) + " " +
                                                    formatNumber(target) + " " + quantity.unit +
                                                    " lies " + side + " that of the feed at " +
                                                    formatNumber(t) + " K");
    };
    const double t = findRootOfRising(
        mismatch, kSearchStartTemperature, kLowestSearchTemperature, kHighestSearchTemperature,
        kTemperatureTolerance, std::string("temperature of the ") + quantity.flash + " flash",
        outOfRange);
    return equilibriumAt(mixture, z, t, p);
}

}  // namespace

FlashResult flashTP(const IdealMixture& mixture, const std::vector<double>& feed, double t,
                    double p)
{
    requirePositive("temperature", t, "K");
    requirePositive("pressure", p, "Pa");
    return equilibriumAt(mixture, checkedFeed(mixture, feed), t, p);
}

FlashResult flashPVF(const IdealMixture& mixture, const std::vector<double>& feed, double p,
                     double vaporFraction)
{
    requirePositive("pressure", p, "Pa");
    requireFraction("vapour fraction", vaporFraction);
    const std::vector<double> z = checkedFeed(mixture, feed);
    const auto [lo, hi] = saturationRange(mixture, z, p);
    const double t = rootOfRising(
        [&](double T) { return rachfordRice(mixture.kValues(T, p), z, vaporFraction); }, lo, hi,
        kTemperatureTolerance, "temperature of the PVF flash");
    return twoPhase(mixture.kValues(t, p), z, t, p, vaporFraction);
}

FlashResult flashTVF(const IdealMixture& mixture, const std::vector<double>& feed, double t,
                     double vaporFraction)
{
    requirePositive("temperature", t, "K");
    requireFraction("vapour fraction", vaporFraction);
    const std::vector<double> z = checkedFeed(mixture, feed);
    const double logDew = -logSumOfVaporPressures(mixture, z, t, -1);
    const double logBubble = logSumOfVaporPressures(mixture, z, t, +1);
    // The residual falls as P rises; its negative rises.
    const double logP = rootOfRising(
        [&](double lnP) {
            return -rachfordRice(mixture.kValues(t, std::exp(lnP)), z, vaporFraction);
        },
        logDew, logBubble, kLogPressureTolerance, "pressure of the TVF flash");
    const double p = std::exp(logP);
    if (!(p > 0 && std::isfinite(p)))
        throw ThermoError(Failure::NotFinite, "the pressure of the TVF flash at " +
                                                  formatNumber(t) + " K is out of range");
    return twoPhase(mixture.kValues(t, p), z, t, p, vaporFraction);
}

FlashResult flashPH(const IdealMixture& mixture, const std::vector<double>& feed, double p,
                    double h)
{
    return flashAtPressure(mixture, feed, p, h, kEnthalpy);
}

FlashResult flashPS(const IdealMixture& mixture, const std::vector<double>& feed, double p,
                    double s)
{
    return flashAtPressure(mixture, feed, p, s, kEntropy);
}

double overallEnthalpy(const IdealMixture& mixture, const FlashResult& state)
{
    double h = 0;
    if (state.liquidPresent)
        h += (1 - state.vaporFraction) *
             mixture.enthalpy(Phase::Liquid, state.temperature, state.liquid);
    if (state.vaporPresent)
        h += state.vaporFraction * mixture.enthalpy(Phase::Vapor, state.temperature, state.vapor);
    return h;
}

double overallEntropy(const IdealMixture& mixture, const FlashResult& state)
{
    double s = 0;
    if (state.liquidPresent)
        s += (1 - state.vaporFraction) *
             mixture.entropy(Phase::Liquid, state.temperature, state.pressure, state.liquid);
    if (state.vaporPresent)
        s += state.vaporFraction *
             mixture.entropy(Phase::Vapor, state.temperature, state.pressure, state.vapor);
    return s;
}

}  // namespace thermo
