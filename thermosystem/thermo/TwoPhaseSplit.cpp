#include "TwoPhaseSplit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "LinearSolve.h"
#include "RachfordRice.h"

namespace thermo {
namespace {

constexpr int kMaxSubstitutions = 2000;  // slow only near a critical point
constexpr int kMaxNewtonSteps = 50;
constexpr int kAccelerationPeriod = 5;
constexpr double kTolerance = 1e-10;    // in ln K, and in ln f_V - ln f_L
constexpr double kNewtonSwitch = 1e-3;  // Newton takes over below this change of ln K
constexpr int kSlowSubstitutions = 30;  // ... or after this many steps
constexpr double kTrivialLogK = 1e-6;   // |ln K| below this everywhere: the phases are one
constexpr double kLogKBound = 700;      // keeps every K finite and non-zero

struct SplitState {
    double beta;
    std::vector<double> x, y;  // mole fractions
    ResidualPhase liquid, vapor;
    double gibbs;  // G/RT of the split per mole of feed
};

// Storage of a split's iterations, sized once per split: states are swapped, never rebuilt.
struct SplitStorage {
    explicit SplitStorage(std::size_t n)
        : k(n), next(n), delta(n), lastChange(n), extrapolated(n), vaporAmounts(n), trialVapor(n),
          trialLiquid(n), gradient(n), hessian(n, std::vector<double>(n))
    {
        for (SplitState* s : {&current, &following, &jumped, &newton, &stepped}) {
            s->x.resize(n);
            s->y.resize(n);
        }
        present.reserve(n);
    }
    std::vector<double> k, next, delta, lastChange, extrapolated;
    std::vector<double> vaporAmounts, trialVapor, trialLiquid, gradient;
    std::vector<std::vector<double>> hessian;
    std::vector<std::size_t> present;
    SplitState current, following, jumped, newton, stepped;
};

// Completes a state whose beta, x and y are set: both phases at their lowest-Gibbs root.
void evaluateState(FlashWork& work, const std::vector<double>& z, double t, double p, SplitState& s)
{
    work.evaluate(t, p, s.x, RootChoice::LowestGibbs, s.liquid);
    work.evaluate(t, p, s.y, RootChoice::LowestGibbs, s.vapor);
    s.gibbs = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (s.x[i] > 0) s.gibbs += (1 - s.beta) * s.x[i] * (std::log(s.x[i]) + s.liquid.lnPhi[i]);
        if (s.y[i] > 0) s.gibbs += s.beta * s.y[i] * (std::log(s.y[i]) + s.vapor.lnPhi[i]);
    }
}

// The split of the K values ln K into `out`; false when Rachford-Rice has no root.
bool splitInto(FlashWork& work, const std::vector<double>& z, double t, double p,
               const std::vector<double>& logK, std::vector<double>& k, SplitState& out)
{
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = std::exp(std::fmax(-kLogKBound, std::fmin(kLogKBound, logK[i])));
    const std::optional<double> beta = rachfordRiceRoot(k, z);
    if (!beta) return false;
    out.beta = *beta;
    for (std::size_t i = 0; i < z.size(); ++i) {
        out.x[i] = z[i] / (1 + *beta * (k[i] - 1));
        out.y[i] = k[i] * out.x[i];
    }
    normalizeInto(out.x, out.x);
    normalizeInto(out.y, out.y);
    evaluateState(work, z, t, p, out);
    return true;
}

double largestMagnitude(const std::vector<double>& v, const std::vector<double>& z)
{
    double largest = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (z[i] > 0) largest = std::fmax(largest, std::fabs(v[i]));
    return largest;
}

SplitResult resultOf(const SplitState& s, const std::vector<double>& z, bool converged,
                     int iterations, double residual)
{
    double largestLogRatio = 0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0)
            largestLogRatio = std::fmax(largestLogRatio, std::fabs(std::log(s.y[i] / s.x[i])));
    const bool split = s.beta > 0 && s.beta < 1 && largestLogRatio > kTrivialLogK;
    return {converged, split, s.beta, s.x, s.y, iterations, residual};
}

// Newton's method on G in the vapour amounts of the components present, from and into
// storage.newton. Returns whether |ln f_V - ln f_L| fell below the tolerance.
bool newtonSplit(FlashWork& work, const std::vector<double>& z, double t, double p,
                 SplitStorage& storage, int& iterations, double& residual)
{
    SplitState& s = storage.newton;
    std::vector<std::size_t>& present = storage.present;
    present.clear();
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0) present.push_back(i);
    const std::size_t m = present.size();
    std::vector<double>& v = storage.vaporAmounts;
    std::vector<double>& gradient = storage.gradient;
    std::vector<std::vector<double>>& hessian = storage.hessian;
    std::fill(v.begin(), v.end(), 0.0);
    for (std::size_t i : present) v[i] = s.beta * s.y[i];
    gradient.resize(m);
    resizeSquare(hessian, m);
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        for (std::size_t a = 0; a < m; ++a) {
            const std::size_t i = present[a];
            gradient[a] =
                std::log(s.y[i]) + s.vapor.lnPhi[i] - std::log(s.x[i]) - s.liquid.lnPhi[i];
        }
        residual = 0;
        for (double g : gradient) residual = std::fmax(residual, std::fabs(g));
        if (residual < kTolerance) return true;
        ++iterations;
        ++work.stats.splitIterations;
        const double vaporAmount = s.beta, liquidAmount = 1 - s.beta;
        for (std::size_t a = 0; a < m; ++a)
            for (std::size_t b = 0; b < m; ++b) {
                const std::size_t i = present[a], j = present[b];
                const double same = a == b ? 1.0 : 0.0;
                hessian[a][b] = (same / s.y[i] - 1 + s.vapor.lnPhiN[i][j]) / vaporAmount +
                                (same / s.x[i] - 1 + s.liquid.lnPhiN[i][j]) / liquidAmount;
            }
        for (double& g : gradient) g = -g;
        if (!solveLinearInPlace(hessian, gradient)) return false;
        const std::vector<double>& delta = gradient;
        // Halve the step until every amount stays inside (0, z_i).
        double scale = 1;
        const auto inside = [&](double f) {
            for (std::size_t a = 0; a < m; ++a) {
                const double next = v[present[a]] + f * delta[a];
                if (!(next > 0 && next < z[present[a]])) return false;
            }
            return true;
        };
        for (int halving = 0; halving < 60 && !inside(scale); ++halving) scale /= 2;
        if (!inside(scale)) return false;
        // ... and then until the Gibbs energy falls: near a critical point the Hessian is
        // nearly singular and a full step overshoots.
        SplitState& next = storage.stepped;
        const auto takeStep = [&](double f) {
            std::fill(storage.trialVapor.begin(), storage.trialVapor.end(), 0.0);
            std::fill(storage.trialLiquid.begin(), storage.trialLiquid.end(), 0.0);
            double vaporTotal = 0;
            for (std::size_t a = 0; a < m; ++a) {
                const std::size_t i = present[a];
                storage.trialVapor[i] = v[i] + f * delta[a];
                storage.trialLiquid[i] = z[i] - storage.trialVapor[i];
                vaporTotal += storage.trialVapor[i];
            }
            next.beta = vaporTotal;
            normalizeInto(storage.trialLiquid, next.x);
            normalizeInto(storage.trialVapor, next.y);
            evaluateState(work, z, t, p, next);
        };
        takeStep(scale);
        for (int halving = 0; halving < 30 && next.gibbs > s.gibbs + 1e-14; ++halving)
            takeStep(scale /= 2);
        if (next.gibbs > s.gibbs + 1e-14) return false;
        std::swap(v, storage.trialVapor);
        std::swap(s, next);
    }
    return false;
}

}  // namespace

SplitResult splitTwoPhases(const EosMixture& mixture, const std::vector<double>& z, double t,
                           double p, std::vector<double> logK)
{
    FlashWork work(mixture);
    return splitTwoPhases(work, z, t, p, std::move(logK));
}

SplitResult splitTwoPhases(FlashWork& work, const std::vector<double>& z, double t, double p,
                           std::vector<double> logK)
{
    SplitStorage storage(z.size());
    SplitState& state = storage.current;
    if (!splitInto(work, z, t, p, logK, storage.k, state)) return {true, false, 0, {}, {}, 0, 0};
    std::vector<double>&next = storage.next, &delta = storage.delta;
    bool haveLastChange = false;
    double change = 0;
    int iteration = 0;
    // Newton's method is tried again only after kSlowSubstitutions more substitutions: where it
    // failed once (a nearly singular Hessian near a critical point, whose steps the
    // line search cuts to nothing), trying it after every substitution costs its 50 steps each.
    int newtonFrom = 0;
    while (++iteration <= kMaxSubstitutions) {
        ++work.stats.splitIterations;
        for (std::size_t i = 0; i < z.size(); ++i) {
            next[i] = state.liquid.lnPhi[i] - state.vapor.lnPhi[i];
            delta[i] = next[i] - logK[i];
        }
        change = largestMagnitude(delta, z);
        std::swap(logK, next);
        SplitState& following = storage.following;
        if (!splitInto(work, z, t, p, logK, storage.k, following))
            return {true, false, 0, {}, {}, iteration, change};
        if (iteration % kAccelerationPeriod == 0 && haveLastChange) {
            double dd = 0, dl = 0;
            for (std::size_t i = 0; i < z.size(); ++i) {
                dd += delta[i] * delta[i];
                dl += storage.lastChange[i] * delta[i];
            }
            const double lambda = dd / dl;
            if (lambda > 0 && lambda < 1) {
                std::vector<double>& extrapolated = storage.extrapolated;
                for (std::size_t i = 0; i < z.size(); ++i)
                    extrapolated[i] = logK[i] + delta[i] * lambda / (1 - lambda);
                if (splitInto(work, z, t, p, extrapolated, storage.k, storage.jumped) &&
                    storage.jumped.gibbs < following.gibbs) {
                    std::swap(logK, extrapolated);
                    std::swap(following, storage.jumped);
                }
            }
        }
        std::swap(state, following);
        std::swap(storage.lastChange, delta);
        haveLastChange = true;
        if (change < kTolerance) return resultOf(state, z, true, iteration, change);
        if (largestMagnitude(logK, z) < kTrivialLogK)
            return resultOf(state, z, true, iteration, change);
        const bool inside = state.beta > 0 && state.beta < 1;
        if (inside && iteration >= newtonFrom &&
            (change < kNewtonSwitch || iteration >= kSlowSubstitutions)) {
            storage.newton = state;
            double residual = change;
            if (newtonSplit(work, z, t, p, storage, iteration, residual))
                return resultOf(storage.newton, z, true, iteration, residual);
            newtonFrom = iteration + kSlowSubstitutions;
        }
    }
    return resultOf(state, z, false, iteration, change);
}

}  // namespace thermo
