#include "TxyCurve.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "FlashRun.h"
#include "HostFailure.h"
#include "Utf8.h"

namespace {

// One saturation point: the feed flashed at vapour fraction vf (0 or 1); returns T and the first
// component's fraction in the incipient phase, the one present with amount 0 (NaN when the
// package did not write it).
std::pair<double, double> saturation(MaterialStream material, const std::vector<std::wstring>& phaseIds,
                                     double pressure, double z, double vf)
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
    return {outcome.temperature, incipient};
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
                                 int points)
{
    std::vector<TxyPoint> curve;
    for (int i = 0; i < points; ++i) {
        const double z = static_cast<double>(i) / (points - 1);
        const auto bubble = saturation(newMaterial(), phaseIds, pressure, z, 0.0);
        const auto dew = saturation(newMaterial(), phaseIds, pressure, z, 1.0);
        curve.push_back({z, bubble.first, bubble.second, dew.first, dew.second});
    }
    return curve;
}

std::string txyCsv(const std::vector<std::wstring>& components, const std::vector<TxyPoint>& points)
{
    const std::string first = utf8(components.at(0));
    std::string text = "x_" + first + ",T_bubble_K,y_" + first + "_at_bubble,T_dew_K,x_" + first +
                       "_at_dew\n";
    for (const TxyPoint& p : points) {
        text += number("%.6f", p.z) + "," + number("%.4f", p.bubbleT) + "," +
                number("%.6f", p.bubbleY) + "," + number("%.4f", p.dewT) + "," +
                number("%.6f", p.dewX) + "\n";
    }
    return text;
}
