/*
 * Builds SVG fragments as UTF-8 strings that a caller joins in drawing order. Coordinates and
 * sizes go through svgNumber for fixed decimals. xmlText makes wide text fit for element content
 * or a double-quoted attribute, but svgText inserts its content untouched, so text must be escaped
 * exactly once, before that call.
 */
#include "SvgText.h"

#include <cstdio>

#include "Utf8.h"

std::string svgNumber(const char* pattern, double value)
{
    char text[64];
    snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string xmlText(const std::wstring& text)
{
    std::string escaped;
    // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are 0x80 or above
    // and match none of these ASCII cases.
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

std::string svgLine(double x1, double y1, double x2, double y2, const std::string& style)
{
    return "<line x1=\"" + svgNumber("%.2f", x1) + "\" y1=\"" + svgNumber("%.2f", y1) + "\" x2=\"" +
           svgNumber("%.2f", x2) + "\" y2=\"" + svgNumber("%.2f", y2) + "\" " + style + "/>\n";
}

std::string svgText(double x, double y, const char* anchor, const std::string& content,
                    const std::string& extra)
{
    return "<text x=\"" + svgNumber("%.2f", x) + "\" y=\"" + svgNumber("%.2f", y) +
           "\" text-anchor=\"" + anchor + "\"" + extra + ">" + content + "</text>\n";
}

std::string svgOpening(double width, double height)
{
    // The same rounded strings give the size and the viewBox, so one drawing unit is one pixel.
    const std::string w = svgNumber("%.0f", width), h = svgNumber("%.0f", height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"sans-serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
}
