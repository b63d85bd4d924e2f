#include "Stability.h"

#include <cmath>
#include <utility>

#include "LinearSolve.h"

namespace thermo {
namespace {

constexpr int kMaxIterations = 500;
constexpr double kTolerance = 1e-10;  // in ln W
// tm below this is a split; above it round-off of a trial that reached the feed.
constexpr double kUnstable = -1e-9;
constexpr double kTrivialDistance = 1e-10;  // squared distance of a trial from the feed
constexpr double kRichFraction = 0.999;
constexpr int kSubstitutionsFirst = 3;  // substitution steps before Newton's take over
constexpr double kTmRoundOff = 1e-12;

struct TrialOutcome {
    double tm;
    double volume;
    int iterations;
};

// Storage of one trial's iterations, sized once per test.
struct TrialStorage {
    std::vector<double> w, x, next;  // amounts, mole fractions (the trial's composition), next w
    ResidualPhase phase;
    std::vector<std::size_t> present;          // the components of the feed
    std::vector<double> step;                  // gradient, then the Newton step in alpha
    std::vector<std::vector<double>> hessian;  // over the present components
};

// Newton's step on tm in alpha_i = 2 sqrt(W_i) (Michelsen and Mollerup, Thermodynamic Models:
// Fundamentals and Computational Aspects, 2nd ed., ch. 10), from the evaluation at s.w, into
// s.next. e_i = ln W_i + ln phi_i(W) - d_i is dtm/dW_i; the gradient in alpha is sqrt(W_i) e_i
// and the Hessian delta_ij + sqrt(W_i W_j) dln phi_i/dW_j (the term e_i/2 on the diagonal, zero
// at the solution, left out: it keeps the matrix positive definite near a minimum). False when
// the matrix is singular or the step would take an amount through zero; then the caller
// substitutes instead.
bool newtonStep(const std::vector<double>& d, TrialStorage& s)
{
    const std::size_t m = s.present.size();
    double total = 0;
    for (std::size_t i : s.present) total += s.w[i];
    for (std::size_t a = 0; a < m; ++a) {
        const std::size_t i = s.present[a];
        const double root = std::sqrt(s.w[i]);
        s.step[a] = -root * (std::log(s.w[i]) + s.phase.lnPhi[i] - d[i]);
        for (std::size_t b = 0; b < m; ++b) {
            const std::size_t j = s.present[b];
            // lnPhiN is for one mole of the trial's composition: scaled to its amount.
            s.hessian[a][b] =
                (a == b ? 1.0 : 0.0) + root * std::sqrt(s.w[j]) * s.phase.lnPhiN[i][j] / total;
        }
    }
    if (!solveLinearInPlace(s.hessian, s.step)) return false;
    for (std::size_t a = 0; a < m; ++a) {
        const std::size_t i = s.present[a];
        const double alpha = 2 * std::sqrt(s.w[i]) + s.step[a];
        if (!(alpha > 0) || !std::isfinite(alpha)) return false;
        s.next[i] = alpha * alpha / 4;
    }
    return true;
}

// From the trial amounts s.w until it converges or reaches the feed: a few steps of successive
// substitution, ln W_i = d_i - ln phi_i(W), then Newton's steps while they lower tm, which
// converge in a few iterations where substitution crawls (near a critical point, and towards
// the feed itself when it is stable). The lowest tm on the way counts: any negative value
// proves instability.
TrialOutcome improveTrial(FlashWork& work, const std::vector<double>& d,
                          const std::vector<double>& z, TrialStorage& s, double t, double p)
{
    TrialOutcome outcome{0, 0, 0};
    bool newton = true;
    double previousTm = HUGE_VAL;
    for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
        normalizeInto(s.w, s.x);
        work.evaluate(t, p, s.x, RootChoice::LowestGibbs, s.phase);
        ++work.stats.stabilityIterations;
        const std::vector<double>& lnPhi = s.phase.lnPhi;
        double tm = 1, distance = 0;
        for (std::size_t i = 0; i < s.w.size(); ++i) {
            distance += (s.x[i] - z[i]) * (s.x[i] - z[i]);
            s.next[i] = 0;
            if (z[i] == 0) continue;
            tm += s.w[i] * (std::log(s.w[i]) + lnPhi[i] - d[i] - 1);
        }
        outcome = {std::fmin(tm, outcome.tm), s.phase.volume, iteration};
        if (distance < kTrivialDistance) return outcome;
        // A Newton step that raised tm is not trusted again for this trial.
        if (iteration > kSubstitutionsFirst + 1 && tm > previousTm + kTmRoundOff) newton = false;
        previousTm = tm;
        bool newtonStepped = false;
        if (newton && iteration > kSubstitutionsFirst) newton = newtonStepped = newtonStep(d, s);
        if (!newtonStepped)
            for (std::size_t i : s.present)  // bounded: an amount neither overflows nor vanishes
                s.next[i] = std::exp(std::fmax(-700.0, std::fmin(700.0, d[i] - lnPhi[i])));
        double change = 0;
        for (std::size_t i : s.present)
            change = std::fmax(change, std::fabs(std::log(s.next[i]) - std::log(s.w[i])));
        if (change < kTolerance) return outcome;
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
    TrialStorage storage{std::vector<double>(size),
                         std::vector<double>(size),
                         std::vector<double>(size),
                         ResidualPhase{},
                         {},
                         {},
                         {}};
    for (std::size_t i = 0; i < size; ++i)
        if (z[i] > 0) storage.present.push_back(i);
    storage.step.resize(storage.present.size());
    resizeSquare(storage.hessian, storage.present.size());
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
