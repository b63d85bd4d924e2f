/*
 * Builds the SVG text of the phase diagram by appending pieces in painting order, so later pieces
 * lie over earlier ones. envelopeSvg first finds the ranges and makes a Scale, through which the
 * axes, branches and marks turn temperatures and pressures into SVG coordinates. The outline of
 * the traced points in those coordinates gives a centroid, which places the two-phase label and
 * tells the mark labels which side is outside. The trace must hold at least one point, because the
 * ranges start from the first.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "AxisTicks.h"
#include "EnvelopeFiles.h"
#include "SvgText.h"

namespace {

// kHeight is also the baseline of the first note, and each note adds kNoteLine to the height:
// three notes have baselines at 515, 529 and 543 in a drawing 557 high.
constexpr double kWidth = 780, kHeight = 515, kNoteLine = 14;
constexpr double kLeft = 90, kRight = 750, kTop = 70, kBottom = 450;  // plot area
constexpr char kBubbleColour[] = "#1f5fbf", kDewColour[] = "#c8322d";

// States arrive in K and Pa and are drawn in the units chosen.
struct Scale {
    AxisTicks t, p;
    // A copy of the whole drawing, of which just the two units are used here.
    EnvelopeDrawing units;
    double x(double kelvin) const { return xOfTick(temperatureIn(units.temperatureUnit, kelvin)); }
    double y(double pascal) const { return yOfTick(pressureIn(units.pressureUnit, pascal)); }
    // Takes a value already in the shown unit, as ticks are, whereas x() converts from kelvin
    // first. The axis runs linearly from low at 90 to high at 750, so its middle falls at 420; low
    // and high must differ.
    double xOfTick(double shown) const
    {
        return kLeft + (shown - t.low) / (t.high - t.low) * (kRight - kLeft);
    }
    // Subtracts from kBottom because y grows downwards in SVG: the lowest pressure sits at 450,
    // the highest at 70.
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
    // The grid is painted after the axes, so a line at the lowest tick would cover the black axis
    // with grey; that tick is skipped in both directions.
    for (double t : scale.t.values)
        if (t > scale.t.low) svg += svgLine(scale.xOfTick(t), kTop, scale.xOfTick(t), kBottom, "");
    for (double p : scale.p.values)
        if (p > scale.p.low) svg += svgLine(kLeft, scale.yOfTick(p), kRight, scale.yOfTick(p), "");
    svg += "</g>\n<g id=\"tick-labels\" font-size=\"12\">\n";
    for (double t : scale.t.values)
        svg += svgText(scale.xOfTick(t), kBottom + 20, "middle", tickLabel(scale.t, t));
    // The y of SVG text is its baseline, so 4 px more centres the 12 px label on its tick.
    for (double p : scale.p.values)
        svg += svgText(kLeft - 10, scale.yOfTick(p) + 4, "end", tickLabel(scale.p, p));
    svg += "</g>\n";
    svg += svgText((kLeft + kRight) / 2, kBottom + 45, "middle",
                   "Temperature [" + xmlText(unitSymbol(scale.units.temperatureUnit)) + "]",
                   " font-size=\"13\" id=\"x-label\"");
    // The translation puts the origin at the label's middle, (70 + 450) / 2 = 260 down, and the
    // rotation then turns the text about that point. In the opposite order the offset itself would
    // be rotated.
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
    // The fraction is compared exactly, so callers pass the same 0 or 1 that the trace stores.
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
    // The switch handles each enumerator; this return serves a value outside them.
    return "";
}

struct MarkedPoint {
    const char* id;
    const char* name;
    Mark mark;
    const char* colour;
    thermo::EnvelopeState state;
};

// The diagram and the legend both draw from this list, which keeps their shapes and colours the
// same. Its order is also the order of the legend rows.
std::vector<MarkedPoint> markedPoints(const thermo::PhaseEnvelope& envelope)
{
    return {
        {"critical-point", "Critical point", Mark::Circle, "#000", envelope.critical},
        {"cricondenbar", "Cricondenbar", Mark::Square, "#2a8a3e", envelope.cricondenbar},
        {"cricondentherm", "Cricondentherm", Mark::Triangle, "#8a4fbf", envelope.cricondentherm},
    };
}

struct Point {
    double x, y;
};

// The envelope in SVG coordinates, and the centroid of the region it encloses with the start
// pressure's line.
struct Outline {
    std::vector<Point> points;
    Point centroid;
};

// Sums over the polygon's edges with the shoelace formula. It relies on the points being in trace
// order, one branch after the other; sorting them would make the edges cross.
Outline outlineOf(const thermo::PhaseEnvelope& envelope, const Scale& scale)
{
    Outline outline;
    for (const thermo::EnvelopePoint& p : envelope.points)
        outline.points.push_back({scale.x(p.temperature), scale.y(p.pressure)});
    double area = 0, cx = 0, cy = 0;
    const std::vector<Point>& points = outline.points;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo closes the polygon: with 4 points the last edge runs from point 3 back to
        // point 0.
        const Point &a = points[i], &b = points[(i + 1) % points.size()];
        const double cross = a.x * b.y - b.x * a.y;
        area += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    // area holds twice the signed area, so the usual divisor of 6 areas becomes 3 * area. For the
    // unit square area is 2 and cx is 3, giving 3 / 6 = 0.5. The sign cancels, so the direction of
    // the trace does not matter. With no area, the first point stands in and avoids a division by
    // zero.
    outline.centroid = area != 0 ? Point{cx / (3 * area), cy / (3 * area)} : points.front();
    return outline;
}

// A mark's label sits off the curve along its normal, on the outside where it fits in the
// drawing, else on the inside: a label along the curve would cross it.
std::string markLabel(const MarkedPoint& m, const Point& at, const Outline& outline)
{
    // The marked state need not be one of the traced points, so the curve's direction is taken at
    // the point closest to it on the drawing.
    size_t nearest = 0;
    for (size_t i = 1; i < outline.points.size(); ++i)
        if (std::hypot(outline.points[i].x - at.x, outline.points[i].y - at.y) <
            std::hypot(outline.points[nearest].x - at.x, outline.points[nearest].y - at.y))
            nearest = i;
    // At either end of the trace the missing neighbour is replaced by the end point itself, which
    // keeps both indices in range.
    const Point& before = outline.points[nearest > 0 ? nearest - 1 : 0];
    const Point& after = outline.points[std::min(nearest + 1, outline.points.size() - 1)];
    // The step from before to after, turned by a right angle: a step of (10, 0) gives (0, 10),
    // which is (0, 1) once divided by its length.
    double nx = before.y - after.y, ny = after.x - before.x;
    const double length = std::hypot(nx, ny);
    if (length > 0) {
        nx /= length;
        ny /= length;
    } else {
        // Coinciding neighbours have no direction, so the label goes straight up.
        nx = 0;
        ny = -1;
    }
    // A negative dot product with the direction from centroid to mark means the normal points
    // inwards, so it is reversed.
    if (nx * (at.x - outline.centroid.x) + ny * (at.y - outline.centroid.y) < 0) {
        nx = -nx;
        ny = -ny;
    }
    // About 0.55 em per character of 12 px sans-serif.
    const double width = 6.6 * static_cast<double>(std::char_traits<char>::length(m.name));
    // (sx, sy) is a unit vector, and the label starts 12 px along it. Beyond 0.4 sideways the text
    // is anchored at the end nearest the mark, else centred. The extra 9, 0 or 4 px make up for y
    // being the baseline: below the mark the text needs its own height, above it nothing, level
    // with it about half.
    const auto placed = [&](double sx, double sy, bool check) -> std::string {
        const char* anchor = sx > 0.4 ? "start" : sx < -0.4 ? "end" : "middle";
        const double x = at.x + 12 * sx, y = at.y + 12 * sy + (sy > 0.4 ? 9 : sy < -0.4 ? 0 : 4);
        const double left = sx > 0.4 ? x : sx < -0.4 ? x - width : x - width / 2;
        // Tests the estimated box against the plot's left and top edges, but on the right against
        // the drawing's edge, since the margin there is free. "Critical point" has 14 characters,
        // about 92 px, so anchored at its start it fits up to x = 683. An empty result means that
        // it did not fit.
        if (check && (left < kLeft || left + width > kWidth - 4 || y - 10 < kTop)) return "";
        return svgText(x, y, anchor, m.name, std::string(" id=\"") + m.id + "-label\"");
    };
    const std::string outside = placed(nx, ny, true);
    // The inner side is taken without a check, so each mark gets a label.
    return outside.empty() ? placed(-nx, -ny, false) : outside;
}

std::string marks(const thermo::PhaseEnvelope& envelope, const Scale& scale, const Outline& outline)
{
    std::string svg = "<g id=\"marks\" font-size=\"12\">\n";
    for (const MarkedPoint& m : markedPoints(envelope)) {
        const Point at{scale.x(m.state.temperature), scale.y(m.state.pressure)};
        svg += markShape(m.mark, at.x, at.y,
                         std::string(" id=\"") + m.id + "\" fill=\"" + m.colour + "\"");
        svg += markLabel(m, at, outline);
    }
    return svg + "</g>\n";
}

std::string twoPhaseLabel(const Outline& outline)
{
    // Lowering the baseline by 5 px centres the 15 px letters on the centroid.
    return svgText(outline.centroid.x, outline.centroid.y + 5, "middle", "V+L",
                   " id=\"region-two-phase\" font-size=\"15\" font-weight=\"bold\" fill=\"#555\"");
}

// In the plot's upper left corner, which lies above the bubble branch: the branches, and the
// marked points with their temperature and pressure.
std::string legend(const thermo::PhaseEnvelope& envelope, const Scale& scale)
{
    constexpr double row = 17, x = kLeft + 12;
    const std::vector<MarkedPoint> points = markedPoints(envelope);
    std::vector<std::string> labels = {"Bubble points (saturated liquid)",
                                       "Dew points (saturated vapour)"};
    for (const MarkedPoint& m : points)
        labels.push_back(std::string(m.name) + ": " +
                         xmlText(temperatureText(m.state.temperature, scale.units.temperatureUnit) +
                                 L", " + pressureText(m.state.pressure, scale.units.pressureUnit)));
    // size() counts bytes of the escaped text, so a character that takes several bytes makes the
    // box a little wider than its text.
    size_t longest = 0;
    for (const std::string& label : labels) longest = std::max(longest, label.size());
    std::string svg = "<g id=\"legend\" font-size=\"12\">\n";
    // The factor 5 is the two branches plus the three marked points and must change with them. The
    // box spans 74 to 169, and the row baselines run from 91 to 159.
    svg += "<rect x=\"" + svgNumber("%.2f", kLeft + 4) + "\" y=\"" + svgNumber("%.2f", kTop + 4) +
           "\" width=\"" + svgNumber("%.2f", 46 + 6.6 * static_cast<double>(longest)) +
           "\" height=\"" + svgNumber("%.2f", row * 5 + 10) +
           "\" fill=\"#fff\" fill-opacity=\"0.9\" stroke=\"#bbb\"/>\n";
    const char* const colours[] = {kBubbleColour, kDewColour};
    double y = kTop + 4 + row;
    for (size_t i = 0; i < labels.size(); ++i, y += row) {
        // The first two labels belong to the branches and index colours; from the third on, i - 2
        // indexes the marked points.
        svg += i < 2 ? svgLine(x, y - 4, x + 26, y - 4,
                               std::string("stroke=\"") + colours[i] + "\" stroke-width=\"2\"")
                     : markShape(points[i - 2].mark, x + 13, y - 4,
                                 std::string(" fill=\"") + points[i - 2].colour + "\"");
        svg += svgText(x + 34, y, "start", labels[i]);
    }
    return svg + "</g>\n";
}

}  // namespace

std::string envelopeSvg(const thermo::PhaseEnvelope& envelope, const EnvelopeDrawing& drawing)
{
    // pHigh can start at 0 because the pressure axis does, while the temperatures need a real
    // point to start from.
    double tLow = envelope.points.front().temperature, tHigh = tLow, pHigh = 0;
    for (const thermo::EnvelopePoint& p : envelope.points) {
        tLow = std::min(tLow, p.temperature);
        tHigh = std::max(tHigh, p.temperature);
        pHigh = std::max(pHigh, p.pressure);
    }
    // The extremes are stored apart from the points and may lie beyond them, so they widen the
    // ranges too. The margin of 4 % of the span is taken in kelvin but added in the shown unit,
    // which works because a difference in K and in °C is the same number.
    tHigh = std::max(tHigh, envelope.cricondentherm.temperature);
    // With a cricondenbar of 100 bar, the ticks are asked to reach 125 bar.
    pHigh = std::max(pHigh, envelope.cricondenbar.pressure);
    // Pressure from 0, room above the cricondenbar for its label and the legend, and beside the
    // cricondentherm for its mark.
    const Scale scale{
        niceTicks(temperatureIn(drawing.temperatureUnit, tLow),
                  temperatureIn(drawing.temperatureUnit, tHigh) + 0.04 * (tHigh - tLow), 9),
        niceTicks(0, pressureIn(drawing.pressureUnit, pHigh) * 1.25, 8), drawing};

    const double height = kHeight + kNoteLine * static_cast<double>(drawing.notes.size());
    std::string svg = svgOpening(kWidth, height);
    svg +=
        svgText(kWidth / 2, 26, "middle", xmlText(drawing.title), " font-size=\"16\" id=\"title\"");
    svg += svgText(kWidth / 2, 46, "middle", xmlText(drawing.mixture),
                   " font-size=\"12\" id=\"mixture\"");
    svg += axes(scale);
    const Outline outline = outlineOf(envelope, scale);
    svg += branch("bubble-branch", kBubbleColour, envelope, 0, scale);
    svg += branch("dew-branch", kDewColour, envelope, 1, scale);
    svg += twoPhaseLabel(outline);
    svg += marks(envelope, scale, outline);
    svg += legend(envelope, scale);
    for (size_t i = 0; i < drawing.notes.size(); ++i)
        svg += svgText(
            12, kHeight + kNoteLine * static_cast<double>(i), "start", xmlText(drawing.notes[i]),
            std::string(i == 0 ? " id=\"model\"" : "") + " class=\"note\" font-size=\"11\"");
    return svg + "</svg>\n";
}
