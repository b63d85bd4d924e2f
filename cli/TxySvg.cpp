/*
 * Draws the bubble and dew curves of a binary as one SVG document, returned as a string. txySvg
 * takes the temperature range over both curves, derives a Scale from it and hands that Scale to
 * the helpers, so axes, bands, curves and region labels share one mapping. SVG paints elements in
 * document order, so the order of the appends is the layering: grid first, then the extrapolation
 * bands, then the curves and the labels over them. Warnings add lines below the fixed drawing area
 * and make the document taller.
 */
#include "TxySvg.h"

#include <algorithm>

#include "AxisTicks.h"
#include "SvgText.h"

namespace {

// kHeight is the drawing without its warnings; each warning line adds kWarningLine below it.
constexpr double kWidth = 720, kHeight = 500, kWarningLine = 18;
constexpr double kLeft = 80, kRight = 690, kTop = 80, kBottom = 430;  // plot area

// Temperatures arrive in K and are drawn in the unit chosen.
struct Scale {
    AxisTicks t;
    TemperatureUnit unit;
    // Fraction 0 lands at 80, 0.5 at 385 and 1 at 690.
    double x(double fraction) const { return kLeft + fraction * (kRight - kLeft); }
    double y(double kelvin) const
    {
        // SVG y grows downwards, so the height is subtracted from kBottom: t.low lands at 430,
        // t.high at 80 and the value halfway between at 255. The division needs t.high to differ
        // from t.low.
        return kBottom -
               (temperatureIn(unit, kelvin) - t.low) / (t.high - t.low) * (kBottom - kTop);
    }
    // Ticks are already in the drawn unit; sending them through y() would convert them a second
    // time.
    double yOfTick(double shown) const
    {
        return kBottom - (shown - t.low) / (t.high - t.low) * (kBottom - kTop);
    }
};

std::string axes(const Scale& scale)
{
    std::string svg = "<g id=\"axes\" stroke=\"#000\" stroke-width=\"1\">\n";
    svg += svgLine(kLeft, kBottom, kRight, kBottom, "");
    svg += svgLine(kLeft, kTop, kLeft, kBottom, "");
    for (int i = 0; i <= 10; ++i)
        svg += svgLine(scale.x(i / 10.0), kBottom, scale.x(i / 10.0), kBottom + 6, "");
    for (double t : scale.t.values)
        svg += svgLine(kLeft - 6, scale.yOfTick(t), kLeft, scale.yOfTick(t), "");
    svg += "</g>\n<g id=\"grid\" stroke=\"#ddd\" stroke-width=\"1\">\n";
    // Starts at 1 because the line at 0 would cover the temperature axis. The tick at t.low is
    // left out below for the same reason, as it lies on the composition axis.
    for (int i = 1; i <= 10; ++i)
        svg += svgLine(scale.x(i / 10.0), kTop, scale.x(i / 10.0), kBottom, "");
    for (double t : scale.t.values)
        if (t > scale.t.low) svg += svgLine(kLeft, scale.yOfTick(t), kRight, scale.yOfTick(t), "");
    svg += "</g>\n<g id=\"tick-labels\" font-size=\"12\">\n";
    for (int i = 0; i <= 10; ++i)
        svg += svgText(scale.x(i / 10.0), kBottom + 20, "middle", svgNumber("%.1f", i / 10.0));
    // The extra 4 lowers the text baseline so that the label sits roughly centred on its tick.
    for (double t : scale.t.values)
        svg += svgText(kLeft - 10, scale.yOfTick(t) + 4, "end", tickLabel(scale.t, t));
    return svg + "</g>\n";
}

// The member pointer chooses bubbleT or dewT, so both curves share this code and the same x
// values.
std::string polyline(const char* id, const char* colour, const std::vector<TxyPoint>& points,
                     const Scale& scale, double TxyPoint::*temperature)
{
    std::string svg = std::string("<polyline id=\"") + id + "\" fill=\"none\" stroke=\"" + colour +
                      "\" stroke-width=\"2\" points=\"";
    for (size_t i = 0; i < points.size(); ++i)
        svg += (i ? " " : "") + svgNumber("%.2f", scale.x(points[i].z)) + "," +
               svgNumber("%.2f", scale.y(points[i].*temperature));
    return svg + "\"/>\n";
}

// The stretches where either end point is extrapolated, drawn wide and pale under the curve.
std::string extrapolatedStretches(const char* curve, const std::vector<TxyPoint>& points,
                                  const Scale& scale, double TxyPoint::*temperature,
                                  bool TxyPoint::*flagged)
{
    std::string svg;
    // The step is taken in the body, since a drawn stretch skips several points. With five points
    // and only point 2 flagged, segment 0-1 is passed over, segments 1-2 and 2-3 merge into one
    // stretch over points 1 to 3, and 3-4 is passed over.
    for (size_t i = 0; i + 1 < points.size();) {
        if (!(points[i].*flagged || points[i + 1].*flagged)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end + 1 < points.size() && (points[end].*flagged || points[end + 1].*flagged)) ++end;
        // One polyline per stretch matters because the stroke is translucent: separate segments
        // would overlap at the bends and look darker there.
        svg += std::string("<polyline class=\"extrapolated\" data-curve=\"") + curve +
               "\" fill=\"none\" stroke=\"#f2b134\" stroke-opacity=\"0.6\" stroke-width=\"9\" "
               "points=\"";
        for (size_t k = i; k <= end; ++k)
            svg += (k > i ? " " : "") + svgNumber("%.2f", scale.x(points[k].z)) + "," +
                   svgNumber("%.2f", scale.y(points[k].*temperature));
        svg += "\"/>\n";
        // Point end may be shared with the next segment, so the scan resumes there and not after
        // it. end is at least i + 1, so the loop still advances.
        i = end;
    }
    return svg;
}

// V above the dew curve, L below the bubble curve, V+L between them where they lie furthest apart.
std::string regionLabels(const std::vector<TxyPoint>& points, const Scale& scale)
{
    // The middle is taken by index, not by composition; where refinement added points on one side,
    // it moves away from fraction 0.5.
    const TxyPoint& middle = points[points.size() / 2];
    size_t widest = 0;
    // The curves meet at the pure components, where a label would sit on the lines, so the widest
    // gap is searched for. On a tie the first point stays.
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].dewT - points[i].bubbleT > points[widest].dewT - points[widest].bubbleT)
            widest = i;
    const TxyPoint& w = points[widest];
    // V is centred between the dew curve and the top of the plot, L between the bubble curve and
    // the bottom. A dew point drawn at 200 puts V around 140, before the 5 that lowers the
    // baseline.
    const double vapourY = (scale.y(middle.dewT) + kTop) / 2,
                 liquidY = (scale.y(middle.bubbleT) + kBottom) / 2;
    return "<g id=\"regions\" font-size=\"15\" font-weight=\"bold\" fill=\"#555\">\n" +
           svgText(scale.x(middle.z), vapourY + 5, "middle", "V", " id=\"region-vapor\"") +
           svgText(scale.x(middle.z), liquidY + 5, "middle", "L", " id=\"region-liquid\"") +
           svgText(scale.x(w.z), (scale.y(w.bubbleT) + scale.y(w.dewT)) / 2 + 5, "middle", "V+L",
                   " id=\"region-two-phase\"") +
           "</g>\n";
}

std::string legendEntry(double x, const char* colour, const std::string& label)
{
    // The sample line at 52 and the text baseline at 56 both lie above kTop, so the legend stays
    // clear of the plot.
    return svgLine(x, 52, x + 30, 52, std::string("stroke=\"") + colour + "\" stroke-width=\"2\"") +
           svgText(x + 36, 56, "start", label);
}

}  // namespace

std::string txySvg(const std::vector<std::wstring>& components, const std::wstring& pressure,
                   const std::vector<TxyPoint>& points, TemperatureUnit unit,
                   const std::wstring& model, const std::vector<std::wstring>& warnings)
{
    // points must not be empty: front() here and the indexing in regionLabels need at least one.
    double low = points.front().bubbleT, high = low;
    bool anyExtrapolated = false;
    for (const TxyPoint& p : points) {
        low = std::min({low, p.bubbleT, p.dewT});
        high = std::max({high, p.bubbleT, p.dewT});
        anyExtrapolated = anyExtrapolated || p.bubbleExtrapolated || p.dewExtrapolated;
    }
    // The range is converted before the ticks are chosen, so that they are picked in the unit
    // shown and not in K.
    const Scale scale{niceTicks(temperatureIn(unit, low), temperatureIn(unit, high), 7), unit};
    const std::string first = xmlText(components.at(0)), second = xmlText(components.at(1));
    // One line more than there are warnings leaves a margin: without warnings the height is 518,
    // with two it is 554 and the last baseline is at 532.
    const double height = kHeight + kWarningLine * static_cast<double>(warnings.size() + 1);

    std::string svg = svgOpening(kWidth, height);
    svg += svgText(kWidth / 2, 28, "middle",
                   "T-x-y diagram: " + first + " / " + second + " at " + xmlText(pressure),
                   " font-size=\"16\" id=\"title\"");
    svg += axes(scale);
    svg += svgText((kLeft + kRight) / 2, kBottom + 45, "middle",
                   "Mole fraction of " + first + " (x in the liquid, y in the vapour)",
                   " font-size=\"13\" id=\"x-label\"");
    // The rotation turns the text about the translated origin, so it is centred on the plot's
    // height and needs no x or y.
    svg +=
        "<text id=\"y-label\" font-size=\"13\" text-anchor=\"middle\" transform=\"translate(24 " +
        svgNumber("%.2f", (kTop + kBottom) / 2) + ") rotate(-90)\">Temperature [" +
        xmlText(unitSymbol(unit)) + "]</text>\n";
    // The bands are 9 wide and the curves 2, so they must come first or they would tint the lines.
    svg += extrapolatedStretches("bubble", points, scale, &TxyPoint::bubbleT,
                                 &TxyPoint::bubbleExtrapolated);
    svg += extrapolatedStretches("dew", points, scale, &TxyPoint::dewT, &TxyPoint::dewExtrapolated);
    svg += polyline("bubble-curve", "#1f5fbf", points, scale, &TxyPoint::bubbleT);
    svg += polyline("dew-curve", "#c8322d", points, scale, &TxyPoint::dewT);
    svg += regionLabels(points, scale);
    svg += "<g id=\"legend\" font-size=\"12\">\n";
    svg += legendEntry(kLeft + 10, "#1f5fbf", "Bubble curve T(x), saturated liquid");
    svg += legendEntry(kLeft + 260, "#c8322d", "Dew curve T(y), saturated vapour");
    // The sample appears only when some point is flagged. Its colour, opacity and width repeat
    // those in extrapolatedStretches and must change with them.
    if (anyExtrapolated)
        svg += svgLine(kLeft + 500, 52, kLeft + 530, 52,
                       "stroke=\"#f2b134\" stroke-opacity=\"0.6\" stroke-width=\"9\"") +
               svgText(kLeft + 536, 56, "start", "extrapolated");
    svg += "</g>\n";
    svg += svgText(12, kHeight - 4, "start",
                   "Model: " + xmlText(model.empty() ? L"not named by the package" : model),
                   " id=\"model\" font-size=\"10\"");
    // The first warning's baseline is at 514, one line below the model text at 496, and each
    // further one is 18 lower.
    for (size_t i = 0; i < warnings.size(); ++i)
        svg += svgText(12, kHeight + kWarningLine * static_cast<double>(i + 1) - 4, "start",
                       (i == 0 ? "Warning: " : "") + xmlText(warnings[i]),
                       " class=\"warning\" font-size=\"10\"");
    svg += "</svg>\n";
    return svg;
}
