// The T-x-y diagram as a self-contained SVG document (UTF-8): axes with ticks and labels, a
// title, a legend, the bubble curve (polyline id "bubble-curve", T over the liquid's x) and the
// dew curve (id "dew-curve", T over the vapour's y), the regions labelled V, L and V+L (text ids
// "region-vapor", "region-liquid", "region-two-phase"), the stretches the property package
// extrapolates marked (polylines of class "extrapolated"), and below the plot the model (text id
// "model") and the warnings (text class "warning").
#pragma once
#include <string>
#include <vector>

#include "TxyCurve.h"
#include "Units.h"

// `pressure` as it is to be read in the title, e.g. "101.325 kPa".
std::string txySvg(const std::vector<std::wstring>& components, const std::wstring& pressure,
                   const std::vector<TxyPoint>& points, TemperatureUnit unit,
                   const std::wstring& model, const std::vector<std::wstring>& warnings);
