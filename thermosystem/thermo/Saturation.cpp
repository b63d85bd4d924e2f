#include "Saturation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "BracketedRoot.h"
#include "LinearSolve.h"
#include "RachfordRice.h"
#include "TemperatureSearch.h"
#include "ThermoError.h"

namespace thermo {
namespace {

constexpr int kMaxNewtonSteps = 100;
constexpr double kTolerance = 1e-11;
constexpr double kTrivialLogK = 1e-5;
constexpr double kMaxLogStep = 0.1;   // largest Newton change of ln T or ln P
constexpr double kMaxLogKStep = 1.0;  // ... and of any ln K
constexpr int kSubstitutions = 50;
constexpr double kSubstitutionTolerance = 1e-4;

// The unknown's logarithm, found between the values where the Wilson K of the components present
// are all >= 1 or <= 1.
double logWilsonEstimate(const EosMixture& mixture, const std::vector<double>& z, double beta,
                         SaturationUnknown unknown, double known)
{
    const bool pressure = unknown == SaturationUnknown::Pressure;
    const auto logK = [&](double lnS) {
        return pressure ? mixture.wilsonLogK(known, std::exp(lnS))
                        : mixture.wilsonLogK(std::exp(lnS), known);
    };
    // Rising in ln S: K falls with P and rises with T.
    const auto balance = [&](double lnS) {
        std::vector<double> k = logK(lnS);
        for (double& v : k) v = std::exp(std::clamp(v, -700.0, 700.0));
        const double value = rachfordRice(k, z, beta);
        return pressure ? -value : value;
    };
    double lo = pressure ? std::log(1e-3) : std::log(kLowestSearchTemperature);
    double hi = pressure ? std::log(1e10) : std::log(kHighestSearchTemperature);
    double fLo = balance(lo), fHi = balance(hi);
    if (fLo >= 0) return lo;
    if (fHi <= 0) return hi;
    return findBracketedRoot(balance, lo, hi, fLo, fHi, 1e-12, "Wilson estimate");
}

// Successive substitution towards the point: K = phi_L / phi_V at the current estimate, then the
// unknown moved so that the split of those K closes, taking ln K linear in ln P (K ~ 1/P) or in
// 1/T with Wilson's slope. Stops early once ln K changes little, where Newton takes over.
void substitute(const EosMixture& mixture, const std::vector<double>& z, double beta,
                SaturationUnknown unknown, double known, std::vector<double>& logK, double& lnS)
{
    const bool byT = unknown == SaturationUnknown::Temperature;
    for (int step = 0; step < kSubstitutions; ++step) {
        const double s = std::exp(lnS);
        const double t = byT ? s : known, p = byT ? known : s;
        std::vector<double> k(z.size()), x(z.size()), y(z.size());
        for (std::size_t i = 0; i < z.size(); ++i)
            k[i] = std::exp(std::clamp(logK[i], -700.0, 700.0));
        const PhaseSplit split = splitPhases(k, z, beta);
        double sumX = 0, sumY = 0;
        for (std::size_t i = 0; i < z.size(); ++i) {
            sumX += split.liquid[i];
            sumY += split.vapor[i];
        }
        for (std::size_t i = 0; i < z.size(); ++i) {
            x[i] = split.liquid[i] / sumX;
            y[i] = split.vapor[i] / sumY;
        }
        const std::vector<double> lnPhiL =
            mixture.phase(t, p, x, RootChoice::Liquid).residual.lnPhi;
        const std::vector<double> lnPhiV = mixture.phase(t, p, y, RootChoice::Vapor).residual.lnPhi;
        std::vector<double> next(z.size()), slope(z.size());
        double change = 0;
        for (std::size_t i = 0; i < z.size(); ++i) {
            next[i] = lnPhiL[i] - lnPhiV[i];
            if (z[i] > 0) change = std::fmax(change, std::fabs(next[i] - logK[i]));
            const EosComponent& c = mixture.component(i);
            // d ln K / d ln S
            slope[i] = byT ? 5.373 * (1 + c.acentricFactor) * c.criticalTemperature / t : -1.0;
        }
        logK = next;
        if (!std::isfinite(change)) return;
        const auto balance = [&](double shift) {
            std::vector<double> shifted(z.size());
            for (std::size_t i = 0; i < z.size(); ++i)
                shifted[i] = std::exp(std::clamp(next[i] + slope[i] * shift, -700.0, 700.0));
            return rachfordRice(shifted, z, beta) * (byT ? 1 : -1);
        };
        const double lo = -kMaxLogStep, hi = kMaxLogStep;
        const double fLo = balance(lo), fHi = balance(hi);
        const double shift =
            fLo >= 0   ? lo
            : fHi <= 0 ? hi
                       : findBracketedRoot(balance, lo, hi, fLo, fHi, 1e-12, "saturation estimate");
        for (std::size_t i = 0; i < z.size(); ++i) logK[i] += slope[i] * shift;
        lnS += shift;
        if (change < kSubstitutionTolerance) return;
    }
}

struct Evaluation {
    std::vector<double> residual;
    std::vector<std::vector<double>> jacobian;
    std::vector<double> x, y;
};

Evaluation evaluate(const EosMixture& mixture, const std::vector<double>& z, double beta,
                    SaturationUnknown unknown, double known, const std::vector<double>& logK,
                    double lnS)
{
    const std::size_t n = z.size();
    const double s = std::exp(lnS);
    const double t = unknown == SaturationUnknown::Temperature ? s : known;
    const double p = unknown == SaturationUnknown::Pressure ? s : known;
    std::vector<double> x(n), y(n), dx(n), dy(n);
    double sumX = 0, sumY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double k = std::exp(std::clamp(logK[i], -700.0, 700.0));
        const double denominator = 1 + beta * (k - 1);
        x[i] = z[i] / denominator;
        y[i] = k * x[i];
        dx[i] = -beta * k * x[i] / denominator;  // d x_i / d ln K_i
        dy[i] = y[i] * (1 - beta) / denominator;
        sumX += x[i];
        sumY += y[i];
    }
    std::vector<double> xn(x), yn(y);
    for (double& v : xn) v /= sumX;
    for (double& v : yn) v /= sumY;
    const EosPhaseProperties liquid = mixture.phase(t, p, xn, RootChoice::Liquid);
    const EosPhaseProperties vapor = mixture.phase(t, p, yn, RootChoice::Vapor);
    const ResidualPhase& l = liquid.residual;
    const ResidualPhase& v = vapor.residual;
    const bool byT = unknown == SaturationUnknown::Temperature;

    Evaluation e{std::vector<double>(n + 1),
                 std::vector<std::vector<double>>(n + 1, std::vector<double>(n + 1, 0.0)), xn, yn};
    for (std::size_t i = 0; i < n; ++i) {
        e.residual[i] = logK[i] + v.lnPhi[i] - l.lnPhi[i];
        for (std::size_t j = 0; j < n; ++j)
            e.jacobian[i][j] = (i == j ? 1.0 : 0.0) + v.lnPhiN[i][j] / sumY * dy[j] -
                               l.lnPhiN[i][j] / sumX * dx[j];
        e.jacobian[i][n] = s * (byT ? v.lnPhiT[i] - l.lnPhiT[i] : v.lnPhiP[i] - l.lnPhiP[i]);
        e.residual[n] += y[i] - x[i];
        e.jacobian[n][i] = dy[i] - dx[i];
    }
    return e;
}

double largestMagnitude(const std::vector<double>& v)
{
    double largest = 0;
    for (double value : v) largest = std::fmax(largest, std::fabs(value));
    return largest;
}

// A pure fluid has x = y = z whatever K is: its saturation point is where the liquid and vapour
// roots have the same fugacity, ln phi_L = ln phi_V, found by Newton in ln S, safeguarded by a
// bracket. Where only one root exists the step goes towards the region of three roots: a lone
// vapour root means T too high or P too low, a lone liquid root the opposite.
SaturationResult
pureSaturation(const EosMixture& mixture, const std::vector<double>& z, SaturationUnknown unknown,
               double known, double lnS,
               const std::function<ThermoError(const std::string&, int, double, double)>& fail)
{
    const bool byT = unknown == SaturationUnknown::Temperature;
    double residual = std::numeric_limits<double>::infinity();
    // ln S known to lie above lo and below hi, narrowed at every step: Newton steps that leave
    // the bracket, and steps from a lone root, are replaced by its midpoint once it is closed.
    double lo = -std::numeric_limits<double>::infinity(), hi = -lo;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double s = std::exp(lnS);
        const double t = byT ? s : known, p = byT ? known : s;
        const EosPhaseProperties liquid = mixture.phase(t, p, z, RootChoice::Liquid);
        const EosPhaseProperties vapor = mixture.phase(t, p, z, RootChoice::Vapor);
        bool up;  // whether the solution lies above ln S
        double next;
        if (liquid.residual.onlyRoot) {
            up = (liquid.phase() == Phase::Liquid) == byT;
            next = lnS + (up ? 1 : -1) * kMaxLogStep / 2;
        } else {
            double g = 0, slope = 0;
            for (std::size_t i = 0; i < z.size(); ++i) {
                g += z[i] * (liquid.residual.lnPhi[i] - vapor.residual.lnPhi[i]);
                slope += z[i] * s *
                         (byT ? liquid.residual.lnPhiT[i] - vapor.residual.lnPhiT[i]
                              : liquid.residual.lnPhiP[i] - vapor.residual.lnPhiP[i]);
            }
            residual = std::fabs(g);
            if (residual < kTolerance) {
                if (std::fabs(liquid.volume - vapor.volume) < kTrivialLogK * vapor.volume)
                    throw fail("the phases became identical (trivial solution)", step, residual,
                               lnS);
                return {t, p, z, z};
            }
            // The liquid is the stable root (g < 0) below the saturation T, above its P.
            up = (g < 0) == byT;
            next = lnS - std::clamp(g / slope, -kMaxLogStep, kMaxLogStep);
        }
        (up ? lo : hi) = lnS;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (!(hi - lo > 1e-14 * std::fabs(lnS)))
            throw fail("no two-phase state (above the critical point?)", step, residual, lnS);
        lnS = next;
    }
    throw fail("no convergence", kMaxNewtonSteps, residual, lnS);
}

}  // namespace

double wilsonEstimate(const EosMixture& mixture, const std::vector<double>& z, double beta,
                      SaturationUnknown unknown, double known)
{
    return std::exp(logWilsonEstimate(mixture, z, beta, unknown, known));
}

SaturationResult saturationPoint(const EosMixture& mixture, const std::vector<double>& z,
                                 double beta, SaturationUnknown unknown, double known,
                                 const std::optional<SaturationStart>& start)
{
    const std::size_t n = z.size();
    double lnS =
        start ? std::log(start->value) : logWilsonEstimate(mixture, z, beta, unknown, known);
    std::vector<double> logK = unknown == SaturationUnknown::Pressure
                                   ? mixture.wilsonLogK(known, std::exp(lnS))
                                   : mixture.wilsonLogK(std::exp(lnS), known);
    const bool givenK = start && start->logK.size() == n;
    if (givenK) logK = start->logK;
    const auto fail = [&](const std::string& why, int steps, double residual, double lnS) {
        const double s = std::exp(lnS);
        const bool byT = unknown == SaturationUnknown::Temperature;
        return ThermoError(Failure::NoSolution,
                           "saturation point (vapour fraction " + formatNumber(beta) + "): " + why +
                               " after " + std::to_string(steps) + " Newton steps, residual " +
                               formatNumber(residual) + ", T " + formatNumber(byT ? s : known) +
                               " K, P " + formatNumber(byT ? known : s) + " Pa");
    };
    if (mixture.isOneSubstance(z)) return pureSaturation(mixture, z, unknown, known, lnS, fail);
    if (!givenK) substitute(mixture, z, beta, unknown, known, logK, lnS);
    double residual = std::numeric_limits<double>::infinity();
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        Evaluation e = evaluate(mixture, z, beta, unknown, known, logK, lnS);
        residual = largestMagnitude(e.residual);
        if (!std::isfinite(residual)) throw fail("no finite state", step, residual, lnS);
        if (residual < kTolerance) {
            if (largestMagnitude(logK) < kTrivialLogK)
                throw fail("the phases became identical (trivial solution)", step, residual, lnS);
            const double s = std::exp(lnS);
            const bool byT = unknown == SaturationUnknown::Temperature;
            return {byT ? s : known, byT ? known : s, std::move(e.x), std::move(e.y)};
        }
        for (double& r : e.residual) r = -r;
        std::vector<double> delta;
        if (!solveLinear(e.jacobian, e.residual, delta))
            throw fail("the Jacobian is singular", step, residual, lnS);
        // Scale the whole step so that ln S and every ln K move by a bounded amount.
        double scale = 1;
        for (std::size_t i = 0; i < n; ++i)
            scale = std::fmin(scale, kMaxLogKStep / std::fmax(std::fabs(delta[i]), 1e-300));
        scale = std::fmin(scale, kMaxLogStep / std::fmax(std::fabs(delta[n]), 1e-300));
        for (std::size_t i = 0; i < n; ++i) logK[i] += scale * delta[i];
        lnS += scale * delta[n];
    }
    throw fail("no convergence", kMaxNewtonSteps, residual, lnS);
}

}  // namespace thermo
