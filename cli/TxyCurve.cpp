#include "TxyCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "FlashRun.h"
#include "HostFailure.h"
#include "Utf8.h"

namespace {

// Limits of the refinement: a few rounds of halving, never more points than this in all.
constexpr int kMaxRefinementRounds = 4;
constexpr size_t kMaxPoints = 401;
// A midpoint this far off the chord (relative to the whole temperature span) gets drawn.
constexpr double kBendTolerance = 0.002;

struct Saturation {
    double temperature;
    double incipient;  // first component's fraction in the incipient phase, NaN if not given
    bool extrapolated;
};

// One saturation point: the feed flashed at vapour fraction vf (0 or 1); the incipient phase is
// the one present with amount 0.
Saturation saturation(MaterialStream material, const std::vector<std::wstring>& phaseIds,
                      double pressure, double z, double vf, const ExtrapolationProbe& extrapolated)
{
    const FlashConditions conditions{FlashKind::PVF, 0.0, pressure, vf, 0.0};
    FlashOutcome outcome;
    try {
        outcome = runFlash(material, phaseIds, {z, 1.0 - z}, conditions);
    } catch (HostFailure& failure) {
        wchar_t feed[96];
        swprintf(feed, 96, L"At feed %.4f, vapour fraction %g: ", z, vf);
        failure.message = feed + failure.message;
        throw;
    }
    double incipient = std::numeric_limits<double>::quiet_NaN();
    for (const PhaseState& phase : outcome.phases)
        if (phase.amount == 0.0) incipient = phase.fractions.front();
    return {outcome.temperature, incipient, extrapolated(material, outcome.temperature)};
}

TxyPoint pointAt(const std::function<MaterialStream()>& newMaterial,
                 const std::vector<std::wstring>& phaseIds, double pressure, double z,
                 const ExtrapolationProbe& extrapolated)
{
    const Saturation bubble = saturation(newMaterial(), phaseIds, pressure, z, 0.0, extrapolated);
    const Saturation dew = saturation(newMaterial(), phaseIds, pressure, z, 1.0, extrapolated);
    return {z,
            bubble.temperature,
            bubble.incipient,
            dew.temperature,
            dew.incipient,
            bubble.extrapolated,
            dew.extrapolated};
}

double offChord(const TxyPoint& a, const TxyPoint& mid, const TxyPoint& b)
{
    return std::max(std::fabs(mid.bubbleT - (a.bubbleT + b.bubbleT) / 2),
                    std::fabs(mid.dewT - (a.dewT + b.dewT) / 2));
}

// A CSV field: empty for a value the package did not give.
std::string number(const char* format, double value)
{
    if (std::isnan(value)) return "";
    char text[64];
    snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::vector<TxyPoint> computeTxy(const std::function<MaterialStream()>& newMaterial,
                                 const std::vector<std::wstring>& phaseIds, double pressure,
                                 int points, const ExtrapolationProbe& extrapolated)
{
    std::vector<TxyPoint> curve;
    for (int i = 0; i < points; ++i)
        curve.push_back(pointAt(newMaterial, phaseIds, pressure,
                                static_cast<double>(i) / (points - 1), extrapolated));
    double low = curve.front().bubbleT, high = low;
    for (const TxyPoint& p : curve) {
        low = std::min({low, p.bubbleT, p.dewT});
        high = std::max({high, p.bubbleT, p.dewT});
    }
    const double tolerance = std::max(kBendTolerance * (high - low), 1e-3);
    // Each round tries the middle of every interval that the previous round found bent (all of
    // them at first) and keeps the midpoints that lie off their chord.
    std::vector<bool> bent(curve.size() - 1, true);
    for (int round = 0; round < kMaxRefinementRounds; ++round) {
        std::vector<TxyPoint> refined{curve.front()};
        std::vector<bool> nextBent;
        for (size_t i = 0; i + 1 < curve.size(); ++i) {
            if (bent[i] && refined.size() + (curve.size() - i) < kMaxPoints) {
                const TxyPoint mid = pointAt(newMaterial, phaseIds, pressure,
                                             (curve[i].z + curve[i + 1].z) / 2, extrapolated);
                if (offChord(curve[i], mid, curve[i + 1]) > tolerance) {
                    refined.push_back(mid);
                    nextBent.insert(nextBent.end(), {true, true});
                    refined.push_back(curve[i + 1]);
                    continue;
                }
            }
            nextBent.push_back(false);
            refined.push_back(curve[i + 1]);
        }
        const bool changed = refined.size() != curve.size();
        curve = std::move(refined);
        bent = std::move(nextBent);
        if (!changed) break;
    }
    return curve;
}

std::string txyCsv(const std::vector<std::wstring>& components, const std::vector<TxyPoint>& points)
{
    const std::string first = utf8(components.at(0));
    std::string text = "x_" + first + ",T_bubble_K,y_" + first + "_at_bubble,T_dew_K,x_" + first +
                       "_at_dew,bubble_extrapolated,dew_extrapolated\n";
    for (const TxyPoint& p : points) {
        text += number("%.6f", p.z) + "," + number("%.4f", p.bubbleT) + "," +
                number("%.6f", p.bubbleY) + "," + number("%.4f", p.dewT) + "," +
                number("%.6f", p.dewX) + "," + (p.bubbleExtrapolated ? "1" : "0") + "," +
                (p.dewExtrapolated ? "1" : "0") + "\n";
    }
    return text;
}
