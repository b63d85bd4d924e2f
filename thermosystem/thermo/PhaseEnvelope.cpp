/*
 * Follows the saturation curve of a fixed feed from its bubble point at the start pressure, over
 * the critical point and back down to that pressure. tracePhaseEnvelope() checks the feed, lets a
 * Tracer collect the points, and reads the critical state and the extremes from curves through
 * them. The Tracer predicts the next point along the last tangent, solvePoint() corrects it with
 * the residuals and Jacobian of evaluate(), and tangentAt() reuses that Jacobian for the next
 * direction. The unknowns stay logarithms until a model call, a message or a result needs K and
 * Pa.
 */
#include "PhaseEnvelope.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "EosFlash.h"
#include "HermiteSegment.h"
#include "LinearSolve.h"
#include "StateChecks.h"
#include "TemperatureSearch.h"
#include "ThermoError.h"

namespace thermo {
namespace {

constexpr int kMaxPoints = 2000;
constexpr int kMaxNewtonSteps = 20;
constexpr double kTolerance = 1e-10;
constexpr double kMaxNewtonChange = 0.5;  // largest change of any unknown in one Newton step
constexpr double kFirstStep = 0.05;       // of the specified logarithm
constexpr double kLargestStep = 0.15;
constexpr double kSmallestStep = 1e-6;
// Largest |ln K| below which the trace steps across the critical point in one jump.
constexpr double kCriticalApproach = 0.05;
constexpr double kTrivialLogK = 1e-7;
constexpr double kHighestPressure = 1e9;  // Pa

// Unknowns: ln K_i for i < n, then ln T and ln P.
struct Unknowns {
    // For two components x[0] and x[1] are ln K, x[2] is ln T, x[3] is ln P and count() is 4.
    std::size_t n;
    std::size_t temperature() const { return n; }
    std::size_t pressure() const { return n + 1; }
    std::size_t count() const { return n + 2; }
};

// Rows 0 to n-1 are the fugacity equations, row n is the sum of w minus 1, and row n+1 is the
// specification; the columns follow the order of Unknowns.
struct Equations {
    std::vector<double> residual;
    std::vector<std::vector<double>> jacobian;
    std::vector<double> incipient;  // normalised w
};

// The feed is the liquid on the bubble branch and the vapour on the dew branch; each phase is
// evaluated at the root of its name, so the equations stay continuous up to the critical point.
Equations evaluate(const EosMixture& mixture, const std::vector<double>& z,
                   const std::vector<double>& x, bool feedIsLiquid, std::size_t spec, double value)
{
    const Unknowns u{z.size()};
    const std::size_t n = u.n;
    const double t = std::exp(x[u.temperature()]), p = std::exp(x[u.pressure()]);
    std::vector<double> w(n);
    double sumW = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // exp(700) is about 1e304, still a finite double, so a wild Newton step cannot overflow
        // here. A component with z = 0 gets w = 0 whatever its ln K.
        w[i] = z[i] * std::exp(std::clamp(x[i], -700.0, 700.0));
        sumW += w[i];
    }
    std::vector<double> normalised(w);
    // The sum of w is 1 only at a solution; before that the model still needs mole fractions.
    for (double& v : normalised) v /= sumW;
    const RootChoice feedRoot = feedIsLiquid ? RootChoice::Liquid : RootChoice::Vapor;
    const RootChoice incipientRoot = feedIsLiquid ? RootChoice::Vapor : RootChoice::Liquid;
    const ResidualPhase feed = mixture.phase(t, p, z, feedRoot).residual;
    const ResidualPhase inc = mixture.phase(t, p, normalised, incipientRoot).residual;

    Equations e{std::vector<double>(u.count(), 0.0),
                std::vector<std::vector<double>>(u.count(), std::vector<double>(u.count(), 0.0)),
                std::move(normalised)};
    // lnPhiN belongs to the normalised w, whose amounts sum to 1. ln phi does not change when all
    // amounts are scaled together, so its derivative for the unnormalised w is 1/sumW of that.
    for (std::size_t i = 0; i < n; ++i) {
        e.residual[i] = x[i] + inc.lnPhi[i] - feed.lnPhi[i];
        // ln phi of w depends on its amounts w_j = z_j K_j, d w_j / d ln K_j = w_j.
        for (std::size_t j = 0; j < n; ++j)
            e.jacobian[i][j] = (i == j ? 1.0 : 0.0) + inc.lnPhiN[i][j] * w[j] / sumW;
        // The unknowns are ln T and ln P, hence the factors: d/d ln T = T d/dT, and likewise for
        // P.
        e.jacobian[i][u.temperature()] = t * (inc.lnPhiT[i] - feed.lnPhiT[i]);
        e.jacobian[i][u.pressure()] = p * (inc.lnPhiP[i] - feed.lnPhiP[i]);
        e.residual[n] += w[i];
        e.jacobian[n][i] = w[i];
    }
    e.residual[n] -= 1;
    // The specification is the only equation that contains S, with derivative -1; this is why the
    // tangent's right-hand side is zero except for its last entry.
    e.residual[n + 1] = x[spec] - value;
    e.jacobian[n + 1][spec] = 1;
    return e;
}

double largestMagnitude(const std::vector<double>& v, std::size_t count)
{
    double largest = 0;
    for (std::size_t i = 0; i < count; ++i) largest = std::fmax(largest, std::fabs(v[i]));
    return largest;
}

// The component present whose ln K is farthest from 0.
std::size_t dominantLogK(const std::vector<double>& z, const std::vector<double>& x)
{
    std::size_t k = 0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0 && std::fabs(x[i]) > std::fabs(x[k])) k = i;
    return k;
}

struct Solution {
    int iterations;
    Equations equations;  // at the solution, for the tangent
};

// Newton's method from the prediction x (overwritten by the solution); nothing when it does not
// converge or reaches the trivial solution K = 1.
std::optional<Solution> solvePoint(const EosMixture& mixture, const std::vector<double>& z,
                                   std::vector<double>& x, bool feedIsLiquid, std::size_t spec,
                                   double value)
{
    // The count returned is the number of corrections made before the test passed: a prediction
    // that already meets the tolerance gives 0. The step control of trace() relies on it.
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        Equations e = evaluate(mixture, z, x, feedIsLiquid, spec, value);
        const double residual = largestMagnitude(e.residual, e.residual.size());
        if (!std::isfinite(residual)) return std::nullopt;
        if (residual < kTolerance) {
            // With w = z and both roots equal, K = 1 satisfies the equations at a T and P that
            // need not be on the envelope, so a small residual alone does not prove a saturation
            // point.
            if (std::fabs(x[dominantLogK(z, x)]) < kTrivialLogK) return std::nullopt;
            return Solution{step, std::move(e)};
        }
        std::vector<double> minus(e.residual), delta;
        for (double& r : minus) r = -r;
        if (!solveLinear(e.jacobian, minus, delta)) return std::nullopt;
        // All changes shrink by one factor, which keeps the Newton direction: if the largest
        // change is 2, the scale is 0.25 and that change becomes 0.5.
        const double scale =
            std::fmin(1.0, kMaxNewtonChange / largestMagnitude(delta, delta.size()));
        for (std::size_t i = 0; i < x.size(); ++i) x[i] += scale * delta[i];
    }
    return std::nullopt;
}

// The unit tangent dX/dS / |dX/dS| at a solution, J dX/dS = (0, ..., 0, 1).
std::optional<std::vector<double>> tangentAt(const Equations& e)
{
    // The Jacobian was evaluated at the accepted x, so the tangent costs one more linear solve and
    // no model call.
    std::vector<double> rhs(e.residual.size(), 0.0), v;
    rhs.back() = 1;
    if (!solveLinear(e.jacobian, rhs, v)) return std::nullopt;
    double norm = 0;
    for (double c : v) norm += c * c;
    norm = std::sqrt(norm);
    // The result points towards increasing X_spec, which may be against the direction of travel;
    // the caller turns it.
    for (double& c : v) c /= norm;
    return v;
}

struct TracedPoint {
    std::vector<double> x;
    std::vector<double> direction;  // unit tangent in the direction of travel
    bool feedIsLiquid;
    std::vector<double> incipient;
};

// State of one trace. start() must store the first point before anything else runs, since
// advance(), predicted(), failure() and checkRange() read the last point. trace() moves the points
// out at the end, so a Tracer serves for one call, and the mixture, held by reference, must
// outlive it.
class Tracer {
public:
    Tracer(const EosMixture& mixture, std::vector<double> z, double startPressure)
        : m_mixture(mixture), m_z(std::move(z)), m_u{m_z.size()}, m_lowest(std::log(startPressure))
    {
    }

    std::vector<TracedPoint> trace()
    {
        start();
        double step = kFirstStep;
        double approach = kCriticalApproach;
        bool crossed = false;
        while (m_points.size() < kMaxPoints) {
            // Valid only until advance() succeeds: appending a point may move the vector's
            // storage. After a failed advance() it can still be used.
            const TracedPoint& last = m_points.back();
            const std::size_t k = dominantLogK(m_z, last.x);
            // Opposite signs mean that |ln K| is shrinking, for instance ln K = 0.04 with
            // direction -0.3. The test also makes direction[k] nonzero, as the divisions by it
            // below need.
            const bool towardsCritical = last.x[k] * last.direction[k] < 0;
            if (towardsCritical && std::fabs(last.x[k]) < approach) {
                if (crossed) throw failure("a second critical point (not traced)");
                // From ln K = 0.04 the jump aims at -0.04 with the phase names exchanged, without
                // solving a point near K = 1. Beyond it ln K moves away from 0, so towardsCritical
                // turns false and ordinary steps resume.
                if (advance(k, -last.x[k], !last.feedIsLiquid)) {
                    crossed = true;
                    continue;
                }
                // Closer first, then try again.
                approach /= 2;
                // After a failed jump an ordinary step on the same branch follows, and the jump is
                // tried again once ln K is below the halved limit. From 0.05 the limit can be
                // halved twelve times; the thirteenth gives 6.1e-6, below 1e-5, and ends the
                // trace.
                if (approach < kTrivialLogK * 100)
                    throw failure("no step across the critical point");
            }
            std::size_t spec = mostSensitive(last.direction);
            // The cap below is a distance in ln K; the ratio of directions converts it to the
            // specified unknown. With ln K = 0.06, direction[k] = -0.2 and direction[spec] = 0.8
            // it is 0.5 * 0.06 * 4 = 0.12.
            double size = std::min(step, kLargestStep);
            // Towards the critical point cover at most half of the remaining distance in ln K.
            if (towardsCritical)
                size = std::min(size, 0.5 * std::fabs(last.x[k]) *
                                          std::fabs(last.direction[spec] / last.direction[k]));
            double value = last.x[spec] + std::copysign(size, last.direction[spec]);
            const bool falling = last.direction[m_u.pressure()] < 0;
            // When the tangent reaches or passes the start pressure, the step is respecified in ln
            // P, so that the last point lies exactly on that pressure. Pressure may fall before
            // the critical point too, but not back to the start.
            const bool finishing = falling && predicted(m_u.pressure(), spec, value) <= m_lowest;
            if (finishing) {
                if (!crossed)
                    throw failure("returned to the start pressure before a critical point");
                spec = m_u.pressure();
                value = m_lowest;
            }
            const std::optional<int> iterations = advance(spec, value, last.feedIsLiquid);
            if (!iterations) {
                // The next pass predicts again from the same point, and a shorter step may no
                // longer be a finishing one. Starting from 0.05, the sixteenth halving in a row
                // gives 7.6e-7 and gives up.
                step /= 2;
                if (step < kSmallestStep) throw failure("no convergence however short the step");
                continue;
            }
            if (finishing) return std::move(m_points);
            // A step of 0.1 becomes 0.15 after at most three Newton steps, stays after four or
            // five, and becomes 0.06 after six or more.
            step = *iterations <= 3 ? 1.5 * step : *iterations >= 6 ? 0.6 * step : step;
            checkRange();
        }
        throw failure("no return to the start pressure within " + std::to_string(kMaxPoints) +
                      " points");
    }

private:
    // The bubble point at the start pressure, from the saturation code.
    void start()
    {
        FlashResult bubble;
        try {
            bubble = flashPVF(m_mixture, m_z, std::exp(m_lowest), 0);
        } catch (const ThermoError& e) {
            // The kind of failure is kept; only the stage is put in front of the message.
            throw ThermoError(e.failure(), std::string("phase envelope start: ") + e.what());
        }
        const double t = bubble.temperature, p = bubble.pressure;
        const std::vector<double> lnPhiL =
            m_mixture.phase(t, p, bubble.liquid, RootChoice::Liquid).residual.lnPhi;
        const std::vector<double> lnPhiV =
            m_mixture.phase(t, p, bubble.vapor, RootChoice::Vapor).residual.lnPhi;
        std::vector<double> x(m_u.count());
        // Equal fugacities give K = phi_liquid / phi_vapour. Unlike the ratio of mole fractions,
        // this is also defined for a component whose amount is zero.
        for (std::size_t i = 0; i < m_u.n; ++i) x[i] = lnPhiL[i] - lnPhiV[i];
        x[m_u.temperature()] = std::log(t);
        x[m_u.pressure()] = m_lowest;
        // Solves the flash result again on the envelope equations at fixed pressure, which also
        // supplies the Jacobian for the first tangent.
        const std::optional<Solution> s =
            solvePoint(m_mixture, m_z, x, true, m_u.pressure(), m_lowest);
        const std::optional<std::vector<double>> tangent =
            s ? tangentAt(s->equations) : std::nullopt;
        if (!tangent)
            throw ThermoError(
                Failure::NoSolution,
                "phase envelope start: no bubble point on the envelope equations at " +
                    formatNumber(t) + " K, " + formatNumber(p) + " Pa");
        // Up in pressure from the start.
        std::vector<double> direction = *tangent;
        if (direction[m_u.pressure()] < 0)
            for (double& c : direction) c = -c;
        m_points.push_back({x, direction, true, s->equations.incipient});
    }

    // Where T or P turns, its tangent component is 0 and specifying it would make the Jacobian
    // singular. The largest component of a unit vector cannot be 0, so tracing passes through such
    // turns.
    std::size_t mostSensitive(const std::vector<double>& direction) const
    {
        std::size_t spec = 0;
        for (std::size_t i = 0; i < direction.size(); ++i)
            if (std::fabs(direction[i]) > std::fabs(direction[spec])) spec = i;
        return spec;
    }

    // Unknown `which` on the tangent line from the last point where unknown `spec` is `value`.
    double predicted(std::size_t which, std::size_t spec, double value) const
    {
        // direction[spec] must not be 0. This holds for the largest component, for ln P when it is
        // falling, and for the ln K of a jump, which is known to be shrinking.
        const TracedPoint& last = m_points.back();
        return last.x[which] +
               last.direction[which] / last.direction[spec] * (value - last.x[spec]);
    }

    // One point from the tangent prediction at X_spec = value; its Newton steps, or nothing
    // (the points unchanged) when it fails.
    std::optional<int> advance(std::size_t spec, double value, bool feedIsLiquid)
    {
        const TracedPoint& last = m_points.back();
        std::vector<double> x(m_u.count());
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = predicted(i, spec, value);
        const std::optional<Solution> s = solvePoint(m_mixture, m_z, x, feedIsLiquid, spec, value);
        if (!s) return std::nullopt;
        std::optional<std::vector<double>> tangent = tangentAt(s->equations);
        if (!tangent) return std::nullopt;
        double along = 0;
        // Compares the new tangent with the displacement just made. If ln P was specified and
        // fell, the solved tangent has ln P rising; a negative product turns all its signs, so the
        // trace does not run back.
        for (std::size_t i = 0; i < x.size(); ++i) along += (*tangent)[i] * (x[i] - last.x[i]);
        if (along < 0)
            for (double& c : *tangent) c = -c;
        m_points.push_back(
            {std::move(x), std::move(*tangent), feedIsLiquid, std::move(s->equations.incipient)});
        return s->iterations;
    }

    // Ends a trace whose branch climbs or drifts without closing, before it uses up the allowed
    // points.
    void checkRange() const
    {
        const std::vector<double>& x = m_points.back().x;
        const double t = std::exp(x[m_u.temperature()]), p = std::exp(x[m_u.pressure()]);
        if (p > kHighestPressure)
            throw failure("no critical point below " + formatNumber(kHighestPressure) + " Pa");
        if (t < kLowestSearchTemperature || t > kHighestSearchTemperature)
            throw failure("the temperature left " + formatNumber(kLowestSearchTemperature) +
                          " .. " + formatNumber(kHighestSearchTemperature) + " K");
    }

    // Needs at least one point. It reports the last accepted state, not the prediction that
    // failed, and returns the error for the caller to throw.
    ThermoError failure(const std::string& why) const
    {
        const std::vector<double>& x = m_points.back().x;
        return ThermoError(Failure::NoSolution,
                           "phase envelope trace: " + why + " after point " +
                               std::to_string(m_points.size()) + " at T " +
                               formatNumber(std::exp(x[m_u.temperature()])) + " K, P " +
                               formatNumber(std::exp(x[m_u.pressure()])) + " Pa");
    }

    const EosMixture& m_mixture;
    // Must stay declared before m_u, which is initialised from its size.
    const std::vector<double> m_z;
    const Unknowns m_u;
    const double m_lowest;  // ln of the start pressure
    std::vector<TracedPoint> m_points;
};

// T and P are interpolated as logarithms, so both come out positive.
EnvelopeState stateAt(const HermiteSegment& segment, const Unknowns& u, double position)
{
    return {std::exp(segment.value(u.temperature(), position)),
            std::exp(segment.value(u.pressure(), position))};
}

// Point i + 1 must exist.
HermiteSegment segmentAfter(const std::vector<TracedPoint>& points, std::size_t i)
{
    return {points[i].x, points[i].direction, points[i + 1].x, points[i + 1].direction};
}

// The highest value of unknown `which` on the curve through the points.
EnvelopeState highest(const std::vector<TracedPoint>& points, const Unknowns& u, std::size_t which)
{
    // Needs two points, which a completed trace has: the start, the jump and the finish at least.
    // A maximum may lie inside a segment, above both of its ends; of equal maxima the first is
    // kept.
    std::size_t best = 0;
    HermiteSegment::Extremum top = segmentAfter(points, 0).maximum(which);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const HermiteSegment::Extremum e = segmentAfter(points, i).maximum(which);
        if (e.value > top.value) {
            top = e;
            best = i;
        }
    }
    return stateAt(segmentAfter(points, best), u, top.u);
}

}  // namespace

PhaseEnvelope tracePhaseEnvelope(const EosMixture& mixture, const std::vector<double>& feed,
                                 double startPressure)
{
    requirePositive("start pressure", startPressure, "Pa");
    if (mixture.size() == 0) throw ThermoError(Failure::InvalidInput, "there are no components");
    std::vector<double> z = normalizedComposition(feed, mixture.size(), "overall composition");
    if (mixture.isOneSubstance(z))
        throw ThermoError(Failure::InvalidInput,
                          "phase envelope: the feed is one substance, whose envelope is its "
                          "vapour pressure curve");
    const Unknowns u{z.size()};
    const std::vector<TracedPoint> traced = Tracer(mixture, z, startPressure).trace();

    PhaseEnvelope envelope{};
    // The slope is a ratio of two tangent components, so neither the tangent's length nor the
    // direction of travel affects it.
    for (const TracedPoint& p : traced)
        envelope.points.push_back({std::exp(p.x[u.temperature()]), std::exp(p.x[u.pressure()]),
                                   p.feedIsLiquid ? 0.0 : 1.0,
                                   p.direction[u.pressure()] / p.direction[u.temperature()],
                                   p.incipient});
    // Exactly one pair differs: trace() fails on a second crossing and does not finish without a
    // first, so the critical state gets set once.
    for (std::size_t i = 0; i + 1 < traced.size(); ++i)
        if (traced[i].feedIsLiquid != traced[i + 1].feedIsLiquid) {
            const HermiteSegment jump = segmentAfter(traced, i);
            // The jump specified this same ln K at minus its value, so it changes sign within the
            // segment, say from 0.04 to -0.04, and has a zero to find.
            envelope.critical = stateAt(jump, u, jump.zeroOf(dominantLogK(z, traced[i].x)));
        }
    envelope.cricondenbar = highest(traced, u, u.pressure());
    envelope.cricondentherm = highest(traced, u, u.temperature());
    return envelope;
}

}  // namespace thermo
