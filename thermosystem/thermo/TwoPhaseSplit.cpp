#include "TwoPhaseSplit.h"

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
    std::vector<double> x, y, lnPhiL, lnPhiV;
    std::vector<std::vector<double>> dLnPhiL, dLnPhiV;
    double gibbs;  // G/RT of the split per mole of feed
};

std::vector<double> normalized(std::vector<double> w)
{
    double sum = 0;
    for (double v : w) sum += v;
    for (double& v : w) v /= sum;
    return w;
}

SplitState stateOf(const EosMixture& mixture, const std::vector<double>& z, double t, double p,
                   double beta, std::vector<double> x, std::vector<double> y)
{
    const EosPhaseProperties liquid = mixture.phase(t, p, x, RootChoice::LowestGibbs);
    const EosPhaseProperties vapor = mixture.phase(t, p, y, RootChoice::LowestGibbs);
    double gibbs = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (x[i] > 0) gibbs += (1 - beta) * x[i] * (std::log(x[i]) + liquid.residual.lnPhi[i]);
        if (y[i] > 0) gibbs += beta * y[i] * (std::log(y[i]) + vapor.residual.lnPhi[i]);
    }
    return {beta,
            std::move(x),
            std::move(y),
            liquid.residual.lnPhi,
            vapor.residual.lnPhi,
            liquid.residual.lnPhiN,
            vapor.residual.lnPhiN,
            gibbs};
}

// The split of the K values ln K; nothing when Rachford-Rice has no root.
std::optional<SplitState> splitOf(const EosMixture& mixture, const std::vector<double>& z, double t,
                                  double p, const std::vector<double>& logK)
{
    std::vector<double> k(logK.size());
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = std::exp(std::fmax(-kLogKBound, std::fmin(kLogKBound, logK[i])));
    const std::optional<double> beta = rachfordRiceRoot(k, z);
    if (!beta) return std::nullopt;
    PhaseSplit split = splitPhases(k, z, *beta);
    return stateOf(mixture, z, t, p, *beta, normalized(split.liquid), normalized(split.vapor));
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
    std::vector<double> logRatio(z.size(), 0.0);
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0) logRatio[i] = std::log(s.y[i] / s.x[i]);
    const bool split = s.beta > 0 && s.beta < 1 && largestMagnitude(logRatio, z) > kTrivialLogK;
    return {converged, split, s.beta, s.x, s.y, iterations, residual};
}

// Newton's method on G in the vapour amounts of the components present. Returns the state
// and whether |ln f_V - ln f_L| fell below the tolerance.
bool newtonSplit(const EosMixture& mixture, const std::vector<double>& z, double t, double p,
                 SplitState& s, int& iterations, double& residual)
{
    std::vector<std::size_t> present;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0) present.push_back(i);
    const std::size_t m = present.size();
    std::vector<double> v(z.size(), 0.0);
    for (std::size_t i : present) v[i] = s.beta * s.y[i];
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        std::vector<double> gradient(m);
        for (std::size_t a = 0; a < m; ++a) {
            const std::size_t i = present[a];
            gradient[a] = std::log(s.y[i]) + s.lnPhiV[i] - std::log(s.x[i]) - s.lnPhiL[i];
        }
        residual = 0;
        for (double g : gradient) residual = std::fmax(residual, std::fabs(g));
        if (residual < kTolerance) return true;
        ++iterations;
        const double vaporAmount = s.beta, liquidAmount = 1 - s.beta;
        std::vector<std::vector<double>> hessian(m, std::vector<double>(m));
        for (std::size_t a = 0; a < m; ++a)
            for (std::size_t b = 0; b < m; ++b) {
                const std::size_t i = present[a], j = present[b];
                const double same = a == b ? 1.0 : 0.0;
                hessian[a][b] = (same / s.y[i] - 1 + s.dLnPhiV[i][j]) / vaporAmount +
                                (same / s.x[i] - 1 + s.dLnPhiL[i][j]) / liquidAmount;
            }
        for (double& g : gradient) g = -g;
        std::vector<double> delta;
        if (!solveLinear(hessian, gradient, delta)) return false;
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
        const auto stepped = [&](double f) {
            std::vector<double> vapor(z.size(), 0.0), liquid(z.size(), 0.0);
            double vaporTotal = 0;
            for (std::size_t a = 0; a < m; ++a) {
                const std::size_t i = present[a];
                vapor[i] = v[i] + f * delta[a];
                liquid[i] = z[i] - vapor[i];
                vaporTotal += vapor[i];
            }
            return std::make_pair(vapor, stateOf(mixture, z, t, p, vaporTotal, normalized(liquid),
                                                 normalized(vapor)));
        };
        auto next = stepped(scale);
        for (int halving = 0; halving < 30 && next.second.gibbs > s.gibbs + 1e-14; ++halving)
            next = stepped(scale /= 2);
        if (next.second.gibbs > s.gibbs + 1e-14) return false;
        v = std::move(next.first);
        s = std::move(next.second);
    }
    return false;
}

}  // namespace

SplitResult splitTwoPhases(const EosMixture& mixture, const std::vector<double>& z, double t,
                           double p, std::vector<double> logK)
{
    std::optional<SplitState> state = splitOf(mixture, z, t, p, logK);
    if (!state) return {true, false, 0, {}, {}, 0, 0};
    std::vector<double> lastChange;
    double change = 0;
    int iteration = 0;
    while (++iteration <= kMaxSubstitutions) {
        std::vector<double> next(z.size()), delta(z.size());
        for (std::size_t i = 0; i < z.size(); ++i) {
            next[i] = state->lnPhiL[i] - state->lnPhiV[i];
            delta[i] = next[i] - logK[i];
        }
        change = largestMagnitude(delta, z);
        logK = next;
        std::optional<SplitState> following = splitOf(mixture, z, t, p, logK);
        if (!following) return {true, false, 0, {}, {}, iteration, change};
        if (iteration % kAccelerationPeriod == 0 && !lastChange.empty()) {
            double dd = 0, dl = 0;
            for (std::size_t i = 0; i < z.size(); ++i) {
                dd += delta[i] * delta[i];
                dl += lastChange[i] * delta[i];
            }
            const double lambda = dd / dl;
            if (lambda > 0 && lambda < 1) {
                std::vector<double> extrapolated(logK);
                for (std::size_t i = 0; i < z.size(); ++i)
                    extrapolated[i] += delta[i] * lambda / (1 - lambda);
                std::optional<SplitState> jumped = splitOf(mixture, z, t, p, extrapolated);
                if (jumped && jumped->gibbs < following->gibbs) {
                    logK = extrapolated;
                    following = std::move(jumped);
                }
            }
        }
        state = std::move(following);
        lastChange = delta;
        if (change < kTolerance) return resultOf(*state, z, true, iteration, change);
        if (largestMagnitude(logK, z) < kTrivialLogK)
            return resultOf(*state, z, true, iteration, change);
        const bool inside = state->beta > 0 && state->beta < 1;
        if (inside && (change < kNewtonSwitch || iteration >= kSlowSubstitutions)) {
            SplitState newton = *state;
            double residual = change;
            if (newtonSplit(mixture, z, t, p, newton, iteration, residual))
                return resultOf(newton, z, true, iteration, residual);
        }
    }
    return resultOf(*state, z, false, iteration, change);
}

}  // namespace thermo
