#include <algorithm>
#include <utility>

#include "AxisTicks.h"
#include "EnvelopeFiles.h"
#include "SvgText.h"

namespace {

constexpr double kWidth = 780, kHeight = 545, kNoteLine = 14;
constexpr double kLeft = 90, kRight = 750, kTop = 100, kBottom = 480;  // plot area
constexpr char kBubbleColour[] = "#1f5fbf", kDewColour[] = "#c8322d";

// States arrive in K and Pa and are drawn in the units chosen.
struct Scale {
    AxisTicks t, p;
    EnvelopeDrawing units;
    double x(double kelvin) const { return xOfTick(temperatureIn(units.temperatureUnit, kelvin)); }
    double y(double pascal) const { return yOfTick(pressureIn(units.pressureUnit, pascal)); }
    double xOfTick(double shown) const
    {
        return kLeft + (shown - t.low) / (t.high - t.low) * (kRight - kLeft);
    }
    double yOfTick(double shown) const
    {
        return kBottom - (shown - p.low) / (p.high - p.low) * (kBottom - kTop);
    }
    std::string at(double kelvin, double pascal) const
    {
        return svgNumber("%.2f", x(kelvin)) + "," + svgNumber("%.2f", y(pascal));
    }
};

std::string axes(const Scale& scale)
{
    std::string svg = "<g id=\"axes\" stroke=\"#000\" stroke-width=\"1\">\n";
    svg += svgLine(kLeft, kBottom, kRight, kBottom, "");
    svg += svgLine(kLeft, kTop, kLeft, kBottom, "");
    for (double t : scale.t.values)
        svg += svgLine(scale.xOfTick(t), kBottom, scale.xOfTick(t), kBottom + 6, "");
    for (double p : scale.p.values)
        svg += svgLine(kLeft - 6, scale.yOfTick(p), kLeft, scale.yOfTick(p), "");
    svg += "</g>\n<g id=\"grid\" stroke=\"#ddd\" stroke-width=\"1\">\n";
    for (double t : scale.t.values)
        if (t > scale.t.low) svg += svgLine(scale.xOfTick(t), kTop, scale.xOfTick(t), kBottom, "");
    for (double p : scale.p.values)
        if (p > scale.p.low) svg += svgLine(kLeft, scale.yOfTick(p), kRight, scale.yOfTick(p), "");
    svg += "</g>\n<g id=\"tick-labels\" font-size=\"12\">\n";
    for (double t : scale.t.values)
        svg += svgText(scale.xOfTick(t), kBottom + 20, "middle", tickLabel(scale.t, t));
    for (double p : scale.p.values)
        svg += svgText(kLeft - 10, scale.yOfTick(p) + 4, "end", tickLabel(scale.p, p));
    svg += "</g>\n";
    svg += svgText((kLeft + kRight) / 2, kBottom + 45, "middle",
                   "Temperature [" + xmlText(unitSymbol(scale.units.temperatureUnit)) + "]",
                   " font-size=\"13\" id=\"x-label\"");
    svg +=
        "<text id=\"y-label\" font-size=\"13\" text-anchor=\"middle\" transform=\"translate(28 " +
        svgNumber("%.2f", (kTop + kBottom) / 2) + ") rotate(-90)\">Pressure [" +
        xmlText(unitSymbol(scale.units.pressureUnit)) + "]</text>\n";
    return svg;
}

// A branch from the trace's points of that vapour fraction, joined to the critical point (the
// bubble branch ends there, the dew branch starts there).
std::string branch(const char* id, const char* colour, const thermo::PhaseEnvelope& envelope,
                   double vaporFraction, const Scale& scale)
{
    std::vector<std::string> points;
    for (const thermo::EnvelopePoint& p : envelope.points)
        if (p.vaporFraction == vaporFraction) points.push_back(scale.at(p.temperature, p.pressure));
    const std::string critical =
        scale.at(envelope.critical.temperature, envelope.critical.pressure);
    if (vaporFraction == 0)
        points.push_back(critical);
    else
        points.insert(points.begin(), critical);
    std::string svg = std::string("<polyline id=\"") + id + "\" fill=\"none\" stroke=\"" + colour +
                      "\" stroke-width=\"2\" points=\"";
    for (size_t i = 0; i < points.size(); ++i) svg += (i ? " " : "") + points[i];
    return svg + "\"/>\n";
}

enum class Mark { Circle, Square, Triangle };

std::string markShape(Mark mark, double x, double y, const std::string& attributes)
{
    switch (mark) {
    case Mark::Circle:
        return "<circle cx=\"" + svgNumber("%.2f", x) + "\" cy=\"" + svgNumber("%.2f", y) +
               "\" r=\"5\"" + attributes + "/>\n";
    case Mark::Square:
        return "<rect x=\"" + svgNumber("%.2f", x - 5) + "\" y=\"" + svgNumber("%.2f", y - 5) +
               "\" width=\"10\" height=\"10\"" + attributes + "/>\n";
    case Mark::Triangle:
        return "<polygon points=\"" + svgNumber("%.2f", x) + "," + svgNumber("%.2f", y - 6) + " " +
               svgNumber("%.2f", x - 6) + "," + svgNumber("%.2f", y + 5) + " " +
               svgNumber("%.2f", x + 6) + "," + svgNumber("%.2f", y + 5) + "\"" + attributes +
               "/>\n";
    }
    return "";
}

struct MarkedPoint {
    const char* id;
    const char* name;
    Mark mark;
    const char* colour;
    thermo::EnvelopeState state;
    bool labelLeft;  // where the label goes if it fits there, else to the other side
    double dy;       // label baseline below the mark
};

std::vector<MarkedPoint> markedPoints(const thermo::PhaseEnvelope& envelope)
{
    return {
        {"critical-point", "Critical point", Mark::Circle, "#000", envelope.critical, true, -8},
        {"cricondenbar", "Cricondenbar", Mark::Square, "#2a8a3e", envelope.cricondenbar, false,
         -10},
        {"cricondentherm", "Cricondentherm", Mark::Triangle, "#8a4fbf", envelope.cricondentherm,
         true, 20},
    };
}

std::string marks(const thermo::PhaseEnvelope& envelope, const Scale& scale)
{
    std::string svg = "<g id=\"marks\" font-size=\"12\">\n";
    for (const MarkedPoint& m : markedPoints(envelope)) {
        const double x = scale.x(m.state.temperature), y = scale.y(m.state.pressure);
        svg +=
            markShape(m.mark, x, y, std::string(" id=\"") + m.id + "\" fill=\"" + m.colour + "\"");
        const std::wstring where =
            temperatureText(m.state.temperature, scale.units.temperatureUnit) + L", " +
            pressureText(m.state.pressure, scale.units.pressureUnit);
        const std::string label = std::string(m.name) + " (" + xmlText(where) + ")";
        // About 0.55 em per character of 12 px sans-serif.
        const double width = 6.6 * static_cast<double>(label.size());
        const bool left = m.labelLeft ? x - 10 - width >= 0 : x + 10 + width > kWidth;
        svg += svgText(left ? x - 10 : x + 10, y + m.dy, left ? "end" : "start", label,
                       std::string(" id=\"") + m.id + "-label\"");
    }
    return svg + "</g>\n";
}

// "V+L" at the centroid of the region the envelope encloses with the start pressure's line.
std::string twoPhaseLabel(const thermo::PhaseEnvelope& envelope, const Scale& scale)
{
    double area = 0, cx = 0, cy = 0;
    const auto& points = envelope.points;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        const double xa = scale.x(a.temperature), ya = scale.y(a.pressure);
        const double xb = scale.x(b.temperature), yb = scale.y(b.pressure);
        const double cross = xa * yb - xb * ya;
        area += cross;
        cx += (xa + xb) * cross;
        cy += (ya + yb) * cross;
    }
    if (area == 0) return "";
    cx /= 3 * area;
    cy /= 3 * area;
    return svgText(cx, cy + 5, "middle", "V+L",
                   " id=\"region-two-phase\" font-size=\"15\" font-weight=\"bold\" fill=\"#555\"");
}

std::string legend(const thermo::PhaseEnvelope& envelope)
{
    constexpr double y = 74;
    std::string svg = "<g id=\"legend\" font-size=\"12\">\n";
    double x = kLeft;
    for (const auto& [colour, label] :
         {std::pair<const char*, const char*>{kBubbleColour, "bubble points (saturated liquid)"},
          {kDewColour, "dew points (saturated vapour)"}}) {
        svg += svgLine(x, y - 4, x + 26, y - 4,
                       std::string("stroke=\"") + colour + "\" stroke-width=\"2\"") +
               svgText(x + 31, y, "start", label);
        x += 215;
    }
    x = kLeft;
    for (const MarkedPoint& m : markedPoints(envelope)) {
        svg += markShape(m.mark, x + 13, y + 14, std::string(" fill=\"") + m.colour + "\"") +
               svgText(x + 31, y + 18, "start", m.name);
        x += 140;
    }
    return svg + "</g>\n";
}

}  // namespace

std::string envelopeSvg(const thermo::PhaseEnvelope& envelope, const EnvelopeDrawing& drawing)
{
    double tLow = envelope.points.front().temperature, tHigh = tLow, pHigh = 0;
    for (const thermo::EnvelopePoint& p : envelope.points) {
        tLow = std::min(tLow, p.temperature);
        tHigh = std::max(tHigh, p.temperature);
        pHigh = std::max(pHigh, p.pressure);
    }
    tHigh = std::max(tHigh, envelope.cricondentherm.temperature);
    pHigh = std::max(pHigh, envelope.cricondenbar.pressure);
    // Pressure from 0, room above the cricondenbar for its label and beside the cricondentherm
    // for its mark.
    const Scale scale{
        niceTicks(temperatureIn(drawing.temperatureUnit, tLow),
                  temperatureIn(drawing.temperatureUnit, tHigh) + 0.04 * (tHigh - tLow), 9),
        niceTicks(0, pressureIn(drawing.pressureUnit, pHigh) * 1.08, 8), drawing};

    const double height = kHeight + kNoteLine * static_cast<double>(drawing.notes.size());
    std::string svg = svgOpening(kWidth, height);
    svg +=
        svgText(kWidth / 2, 26, "middle", xmlText(drawing.title), " font-size=\"16\" id=\"title\"");
    svg += svgText(kWidth / 2, 46, "middle", xmlText(drawing.mixture),
                   " font-size=\"12\" id=\"mixture\"");
    svg += axes(scale);
    svg += branch("bubble-branch", kBubbleColour, envelope, 0, scale);
    svg += branch("dew-branch", kDewColour, envelope, 1, scale);
    svg += twoPhaseLabel(envelope, scale);
    svg += marks(envelope, scale);
    svg += legend(envelope);
    for (size_t i = 0; i < drawing.notes.size(); ++i)
        svg += svgText(
            12, kHeight + kNoteLine * static_cast<double>(i), "start", xmlText(drawing.notes[i]),
            std::string(i == 0 ? " id=\"model\"" : "") + " class=\"note\" font-size=\"11\"");
    return svg + "</svg>\n";
}
