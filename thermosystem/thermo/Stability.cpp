#include "Stability.h"

#include <cmath>

namespace thermo {
namespace {

constexpr int kMaxIterations = 500;
constexpr double kTolerance = 1e-10;  // in ln W
// tm below this is a split; above it round-off of a trial that reached the feed.
constexpr double kUnstable = -1e-9;
constexpr double kTrivialDistance = 1e-10;  // squared distance of a trial from the feed
constexpr double kRichFraction = 0.999;

std::vector<double> normalized(const std::vector<double>& w)
{
    double sum = 0;
    for (double v : w) sum += v;
    std::vector<double> x(w);
    for (double& v : x) v /= sum;
    return x;
}

struct TrialOutcome {
    double tm;
    std::vector<double> composition;
    double volume;
    int iterations;
};

// Successive substitution from the trial amounts w, until it converges or reaches the feed. The
// lowest tm on the way counts: any negative value proves instability.
TrialOutcome improveTrial(const EosMixture& mixture, const std::vector<double>& d,
                          const std::vector<double>& z, std::vector<double> w, double t, double p)
{
    TrialOutcome outcome{0, {}, 0, 0};
    for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
        const std::vector<double> x = normalized(w);
        const EosPhaseProperties phase = mixture.phase(t, p, x, RootChoice::LowestGibbs);
        const std::vector<double>& lnPhi = phase.residual.lnPhi;
        double tm = 1, change = 0, distance = 0;
        std::vector<double> next(w.size(), 0.0);
        for (std::size_t i = 0; i < w.size(); ++i) {
            distance += (x[i] - z[i]) * (x[i] - z[i]);
            if (z[i] == 0) continue;
            tm += w[i] * (std::log(w[i]) + lnPhi[i] - d[i] - 1);
            // Bounded so that a trial amount neither overflows nor vanishes.
            next[i] = std::exp(std::fmax(-700.0, std::fmin(700.0, d[i] - lnPhi[i])));
            change = std::fmax(change, std::fabs(std::log(next[i]) - std::log(w[i])));
        }
        outcome = {std::fmin(tm, outcome.tm), x, phase.volume, iteration};
        if (change < kTolerance || distance < kTrivialDistance) return outcome;
        w = std::move(next);
    }
    return outcome;
}

}  // namespace

StabilityResult testStability(const EosMixture& mixture, const std::vector<double>& z, double t,
                              double p)
{
    const std::size_t size = z.size();
    const EosPhaseProperties feed = mixture.phase(t, p, z, RootChoice::LowestGibbs);
    std::vector<double> d(size, 0.0);
    std::size_t present = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (z[i] > 0) {
            d[i] = std::log(z[i]) + feed.residual.lnPhi[i];
            ++present;
        }

    StabilityResult result{true, 0, {}, false, 0};
    if (present < 2) return result;  // one substance: a trial is the feed itself
    std::vector<std::vector<double>> trials;
    const std::vector<double> logK = mixture.wilsonLogK(t, p);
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
        const TrialOutcome outcome = improveTrial(mixture, d, z, trial, t, p);
        result.iterations += outcome.iterations;
        if (outcome.tm < kUnstable && outcome.tm < result.tangentPlaneDistance) {
            result.stable = false;
            result.tangentPlaneDistance = outcome.tm;
            result.trial = outcome.composition;
            result.trialIsLighter = outcome.volume > feed.volume;
        }
    }
    return result;
}

}  // namespace thermo
