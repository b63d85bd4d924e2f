#include "Stability.h"

#include <cmath>
#include <utility>

namespace thermo {
namespace {

constexpr int kMaxIterations = 500;
constexpr double kTolerance = 1e-10;  // in ln W
// tm below this is a split; above it round-off of a trial that reached the feed.
constexpr double kUnstable = -1e-9;
constexpr double kTrivialDistance = 1e-10;  // squared distance of a trial from the feed
constexpr double kRichFraction = 0.999;

struct TrialOutcome {
    double tm;
    double volume;
    int iterations;
};

// Storage of one trial's iterations, sized once per test.
struct TrialStorage {
    std::vector<double> w, x, next;  // amounts, mole fractions (the trial's composition), next w
    ResidualPhase phase;
};

// Successive substitution from the trial amounts s.w, until it converges or reaches the feed.
// The lowest tm on the way counts: any negative value proves instability.
TrialOutcome improveTrial(FlashWork& work, const std::vector<double>& d,
                          const std::vector<double>& z, TrialStorage& s, double t, double p)
{
    TrialOutcome outcome{0, 0, 0};
    for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
        normalizeInto(s.w, s.x);
        work.evaluate(t, p, s.x, RootChoice::LowestGibbs, s.phase);
        ++work.stats.stabilityIterations;
        const std::vector<double>& lnPhi = s.phase.lnPhi;
        double tm = 1, change = 0, distance = 0;
        for (std::size_t i = 0; i < s.w.size(); ++i) {
            distance += (s.x[i] - z[i]) * (s.x[i] - z[i]);
            s.next[i] = 0;
            if (z[i] == 0) continue;
            tm += s.w[i] * (std::log(s.w[i]) + lnPhi[i] - d[i] - 1);
            // Bounded so that a trial amount neither overflows nor vanishes.
            s.next[i] = std::exp(std::fmax(-700.0, std::fmin(700.0, d[i] - lnPhi[i])));
            change = std::fmax(change, std::fabs(std::log(s.next[i]) - std::log(s.w[i])));
        }
        outcome = {std::fmin(tm, outcome.tm), s.phase.volume, iteration};
        if (change < kTolerance || distance < kTrivialDistance) return outcome;
        std::swap(s.w, s.next);
    }
    return outcome;
}

}  // namespace

StabilityResult testStability(const EosMixture& mixture, const std::vector<double>& z, double t,
                              double p)
{
    FlashWork work(mixture);
    return testStability(work, z, t, p);
}

StabilityResult testStability(FlashWork& work, const std::vector<double>& z, double t, double p)
{
    const std::size_t size = z.size();
    TrialStorage storage{std::vector<double>(size), std::vector<double>(size),
                         std::vector<double>(size), ResidualPhase{}};
    work.evaluate(t, p, z, RootChoice::LowestGibbs, storage.phase);
    const double feedVolume = storage.phase.volume;
    std::vector<double> d(size, 0.0);
    std::size_t present = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (z[i] > 0) {
            d[i] = std::log(z[i]) + storage.phase.lnPhi[i];
            ++present;
        }

    StabilityResult result{true, 0, {}, false, 0};
    if (present < 2) return result;  // one substance: a trial is the feed itself
    std::vector<std::vector<double>> trials;
    const std::vector<double> logK = work.mixture().wilsonLogK(t, p);
    std::vector<double> vapor(size), liquid(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Bounded so that no trial amount overflows or vanishes.
        const double lnK = std::fmax(-50.0, std::fmin(50.0, logK[i]));
        vapor[i] = z[i] * std::exp(lnK);
        liquid[i] = z[i] * std::exp(-lnK);
    }
    trials.push_back(vapor);
    trials.push_back(liquid);
    if (present >= 2)
        for (std::size_t j = 0; j < size; ++j) {
            if (z[j] == 0) continue;
            std::vector<double> rich(size, 0.0);
            for (std::size_t i = 0; i < size; ++i)
                if (z[i] > 0)
                    rich[i] = i == j ? kRichFraction : (1 - kRichFraction) / (present - 1);
            trials.push_back(rich);
        }

    for (const std::vector<double>& trial : trials) {
        storage.w = trial;
        ++work.stats.stabilityTrials;
        const TrialOutcome outcome = improveTrial(work, d, z, storage, t, p);
        result.iterations += outcome.iterations;
        if (outcome.tm < kUnstable && outcome.tm < result.tangentPlaneDistance) {
            result.stable = false;
            result.tangentPlaneDistance = outcome.tm;
            result.trial = storage.x;
            result.trialIsLighter = outcome.volume > feedVolume;
        }
    }
    return result;
}

}  // namespace thermo
