// The phase envelope as files: the P-T diagram as a self-contained SVG document (UTF-8) and its
// points as CSV. The SVG has a title (text id "title") and the mixture below it (id "mixture"),
// axes with ticks in the units chosen (g ids "axes", "tick-labels"; text ids "x-label",
// "y-label"), the bubble branch (polyline id "bubble-branch") and the dew branch (id
// "dew-branch") meeting at the critical point, the critical point, cricondenbar and
// cricondentherm marked (ids "critical-point", "cricondenbar", "cricondentherm") and labelled
// (ids with "-label"), the two-phase region labelled (id "region-two-phase"), a legend with the
// marked points' temperature and pressure (g id "legend") and below the plot the model and the notes (text class "note", the first with id
// "model").
#pragma once
#include <string>
#include <vector>

#include "PhaseEnvelope.h"
#include "Units.h"

struct EnvelopeDrawing {
    std::wstring title;    // "P-T phase envelope, PengRobinson"
    std::wstring mixture;  // "methane 0.9, ethane 0.1"
    // The model first ("Model: PengRobinson, Peng-Robinson (1976)"), then where its k_ij and the
    // trace come from, one line each.
    std::vector<std::wstring> notes;
    TemperatureUnit temperatureUnit;
    PressureUnit pressureUnit;
};

std::string envelopeSvg(const thermo::PhaseEnvelope& envelope, const EnvelopeDrawing& drawing);

// One line per point: "bubble" or "dew", T and P in the drawing's units (named in the header),
// then the lines "critical", "cricondenbar" and "cricondentherm".
std::string envelopeCsv(const thermo::PhaseEnvelope& envelope, const EnvelopeDrawing& drawing);
