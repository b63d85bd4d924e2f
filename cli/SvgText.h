// The pieces every SVG document of thermo-cli is written with: numbers, escaped text, lines,
// labels, and the document's opening tag and white background.
#pragma once
#include <string>

// `pattern` takes one double, e.g. "%.2f".
std::string svgNumber(const char* pattern, double value);
// The text as UTF-8 with &, <, > and " escaped.
std::string xmlText(const std::wstring& text);
// `style`: further attributes, e.g. "stroke=\"#000\"".
std::string svgLine(double x1, double y1, double x2, double y2, const std::string& style);
// `content` is already escaped; `extra` holds further attributes with a leading space.
std::string svgText(double x, double y, const char* anchor, const std::string& content,
                    const std::string& extra = "");
// The XML declaration, the <svg> tag of the size given and a white background.
std::string svgOpening(double width, double height);
