// The T-x-y diagram as a self-contained SVG document (UTF-8): axes with ticks and labels, a
// title, a legend, the bubble curve (polyline id "bubble-curve", T over the liquid's x) and the
// dew curve (id "dew-curve", T over the vapour's y).
#pragma once
#include <string>
#include <vector>

#include "TxyCurve.h"

std::string txySvg(const std::vector<std::wstring>& components, double pressure,
                   const std::vector<TxyPoint>& points);
