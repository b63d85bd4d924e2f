#include "TxySvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AxisTicks.h"
#include "Utf8.h"

namespace {

constexpr double kWidth = 720, kHeight = 500, kWarningLine = 18;
constexpr double kLeft = 80, kRight = 690, kTop = 80, kBottom = 430;  // plot area

std::string format(const char* pattern, double value)
{
    char text[64];
    snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string xmlText(const std::wstring& text)
{
    std::string escaped;
    for (char c : utf8(text)) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Temperatures arrive in K and are drawn in the unit chosen.
struct Scale {
    AxisTicks t;
    TemperatureUnit unit;
    double x(double fraction) const { return kLeft + fraction * (kRight - kLeft); }
    double y(double kelvin) const
    {
        return kBottom -
               (temperatureIn(unit, kelvin) - t.low) / (t.high - t.low) * (kBottom - kTop);
    }
    double yOfTick(double shown) const
    {
        return kBottom - (shown - t.low) / (t.high - t.low) * (kBottom - kTop);
    }
};

std::string line(double x1, double y1, double x2, double y2, const char* style)
{
    return "<line x1=\"" + format("%.2f", x1) + "\" y1=\"" + format("%.2f", y1) + "\" x2=\"" +
           format("%.2f", x2) + "\" y2=\"" + format("%.2f", y2) + "\" " + style + "/>\n";
}

std::string text(double x, double y, const char* anchor, const std::string& content,
                 const char* extra = "")
{
    return "<text x=\"" + format("%.2f", x) + "\" y=\"" + format("%.2f", y) + "\" text-anchor=\"" +
           anchor + "\"" + extra + ">" + content + "</text>\n";
}

std::string axes(const Scale& scale)
{
    std::string svg = "<g id=\"axes\" stroke=\"#000\" stroke-width=\"1\">\n";
    svg += line(kLeft, kBottom, kRight, kBottom, "");
    svg += line(kLeft, kTop, kLeft, kBottom, "");
    for (int i = 0; i <= 10; ++i)
        svg += line(scale.x(i / 10.0), kBottom, scale.x(i / 10.0), kBottom + 6, "");
    for (double t : scale.t.values)
        svg += line(kLeft - 6, scale.yOfTick(t), kLeft, scale.yOfTick(t), "");
    svg += "</g>\n<g id=\"grid\" stroke=\"#ddd\" stroke-width=\"1\">\n";
    for (int i = 1; i <= 10; ++i)
        svg += line(scale.x(i / 10.0), kTop, scale.x(i / 10.0), kBottom, "");
    for (double t : scale.t.values)
        if (t > scale.t.low) svg += line(kLeft, scale.yOfTick(t), kRight, scale.yOfTick(t), "");
    svg += "</g>\n<g id=\"tick-labels\" font-size=\"12\">\n";
    for (int i = 0; i <= 10; ++i)
        svg += text(scale.x(i / 10.0), kBottom + 20, "middle", format("%.1f", i / 10.0));
    const double step = scale.t.values.size() > 1 ? scale.t.values[1] - scale.t.values[0] : 1.0;
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    char pattern[16];
    snprintf(pattern, sizeof pattern, "%%.%df", decimals);
    for (double t : scale.t.values)
        svg += text(kLeft - 10, scale.yOfTick(t) + 4, "end", format(pattern, t));
    return svg + "</g>\n";
}

std::string polyline(const char* id, const char* colour, const std::vector<TxyPoint>& points,
                     const Scale& scale, double TxyPoint::*temperature)
{
    std::string svg = std::string("<polyline id=\"") + id + "\" fill=\"none\" stroke=\"" + colour +
                      "\" stroke-width=\"2\" points=\"";
    for (size_t i = 0; i < points.size(); ++i)
        svg += (i ? " " : "") + format("%.2f", scale.x(points[i].z)) + "," +
               format("%.2f", scale.y(points[i].*temperature));
    return svg + "\"/>\n";
}

// The stretches where either end point is extrapolated, drawn wide and pale under the curve.
std::string extrapolatedStretches(const char* curve, const std::vector<TxyPoint>& points,
                                  const Scale& scale, double TxyPoint::*temperature,
                                  bool TxyPoint::*flagged)
{
    std::string svg;
    for (size_t i = 0; i + 1 < points.size();) {
        if (!(points[i].*flagged || points[i + 1].*flagged)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end + 1 < points.size() && (points[end].*flagged || points[end + 1].*flagged)) ++end;
        svg += std::string("<polyline class=\"extrapolated\" data-curve=\"") + curve +
               "\" fill=\"none\" stroke=\"#f2b134\" stroke-opacity=\"0.6\" stroke-width=\"9\" "
               "points=\"";
        for (size_t k = i; k <= end; ++k)
            svg += (k > i ? " " : "") + format("%.2f", scale.x(points[k].z)) + "," +
                   format("%.2f", scale.y(points[k].*temperature));
        svg += "\"/>\n";
        i = end;
    }
    return svg;
}

// V above the dew curve, L below the bubble curve, V+L between them where they lie furthest apart.
std::string regionLabels(const std::vector<TxyPoint>& points, const Scale& scale)
{
    const TxyPoint& middle = points[points.size() / 2];
    size_t widest = 0;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].dewT - points[i].bubbleT > points[widest].dewT - points[widest].bubbleT)
            widest = i;
    const TxyPoint& w = points[widest];
    const double vapourY = (scale.y(middle.dewT) + kTop) / 2,
                 liquidY = (scale.y(middle.bubbleT) + kBottom) / 2;
    return "<g id=\"regions\" font-size=\"15\" font-weight=\"bold\" fill=\"#555\">\n" +
           text(scale.x(middle.z), vapourY + 5, "middle", "V", " id=\"region-vapor\"") +
           text(scale.x(middle.z), liquidY + 5, "middle", "L", " id=\"region-liquid\"") +
           text(scale.x(w.z), (scale.y(w.bubbleT) + scale.y(w.dewT)) / 2 + 5, "middle", "V+L",
                " id=\"region-two-phase\"") +
           "</g>\n";
}

std::string legendEntry(double x, const char* colour, const std::string& label)
{
    return line(x, 52, x + 30, 52,
                (std::string("stroke=\"") + colour + "\" stroke-width=\"2\"").c_str()) +
           text(x + 36, 56, "start", label);
}

}  // namespace

std::string txySvg(const std::vector<std::wstring>& components, const std::wstring& pressure,
                   const std::vector<TxyPoint>& points, TemperatureUnit unit,
                   const std::wstring& model, const std::vector<std::wstring>& warnings)
{
    double low = points.front().bubbleT, high = low;
    bool anyExtrapolated = false;
    for (const TxyPoint& p : points) {
        low = std::min({low, p.bubbleT, p.dewT});
        high = std::max({high, p.bubbleT, p.dewT});
        anyExtrapolated = anyExtrapolated || p.bubbleExtrapolated || p.dewExtrapolated;
    }
    const Scale scale{niceTicks(temperatureIn(unit, low), temperatureIn(unit, high), 7), unit};
    const std::string first = xmlText(components.at(0)), second = xmlText(components.at(1));
    const double height = kHeight + kWarningLine * static_cast<double>(warnings.size() + 1);

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      format("%.0f", kWidth) + "\" height=\"" + format("%.0f", height) +
                      "\" viewBox=\"0 0 " + format("%.0f", kWidth) + " " + format("%.0f", height) +
                      "\" font-family=\"sans-serif\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    svg += text(kWidth / 2, 28, "middle",
                "T-x-y diagram: " + first + " / " + second + " at " + xmlText(pressure),
                " font-size=\"16\" id=\"title\"");
    svg += axes(scale);
    svg += text((kLeft + kRight) / 2, kBottom + 45, "middle",
                "Mole fraction of " + first + " (x in the liquid, y in the vapour)",
                " font-size=\"13\" id=\"x-label\"");
    svg +=
        "<text id=\"y-label\" font-size=\"13\" text-anchor=\"middle\" transform=\"translate(24 " +
        format("%.2f", (kTop + kBottom) / 2) + ") rotate(-90)\">Temperature [" +
        xmlText(unitSymbol(unit)) + "]</text>\n";
    svg += extrapolatedStretches("bubble", points, scale, &TxyPoint::bubbleT,
                                 &TxyPoint::bubbleExtrapolated);
    svg += extrapolatedStretches("dew", points, scale, &TxyPoint::dewT, &TxyPoint::dewExtrapolated);
    svg += polyline("bubble-curve", "#1f5fbf", points, scale, &TxyPoint::bubbleT);
    svg += polyline("dew-curve", "#c8322d", points, scale, &TxyPoint::dewT);
    svg += regionLabels(points, scale);
    svg += "<g id=\"legend\" font-size=\"12\">\n";
    svg += legendEntry(kLeft + 10, "#1f5fbf", "Bubble curve T(x), saturated liquid");
    svg += legendEntry(kLeft + 260, "#c8322d", "Dew curve T(y), saturated vapour");
    if (anyExtrapolated)
        svg += line(kLeft + 500, 52, kLeft + 530, 52,
                    "stroke=\"#f2b134\" stroke-opacity=\"0.6\" stroke-width=\"9\"") +
               text(kLeft + 536, 56, "start", "extrapolated");
    svg += "</g>\n";
    svg += text(12, kHeight - 4, "start",
                "Model: " + xmlText(model.empty() ? L"not named by the package" : model),
                " id=\"model\" font-size=\"10\"");
    for (size_t i = 0; i < warnings.size(); ++i)
        svg += text(12, kHeight + kWarningLine * static_cast<double>(i + 1) - 4, "start",
                    (i == 0 ? "Warning: " : "") + xmlText(warnings[i]),
                    " class=\"warning\" font-size=\"10\"");
    svg += "</svg>\n";
    return svg;
}
