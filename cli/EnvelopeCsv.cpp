/*
 * Turns a traced envelope into CSV text: a header naming the units, a row for each traced point in
 * the trace's order, then the three special states, all converted from kelvin and pascal by one
 * lambda.
 */
#include "EnvelopeFiles.h"

#include "NumberText.h"
#include "Utf8.h"

std::string envelopeCsv(const thermo::PhaseEnvelope& envelope, const EnvelopeDrawing& drawing)
{
    const auto line = [&](const char* point, double kelvin, double pascal) {
        return std::string(point) + "," +
               exactNumber(temperatureIn(drawing.temperatureUnit, kelvin)) + "," +
               exactNumber(pressureIn(drawing.pressureUnit, pascal)) + "\n";
    };
    std::string text = std::string("point,T_") +
                       (drawing.temperatureUnit == TemperatureUnit::C ? "C" : "K") + ",P_" +
                       utf8(unitSymbol(drawing.pressureUnit)) + "\n";
    // A vapour fraction of exactly 0 makes a bubble point; other values are labelled dew.
    for (const thermo::EnvelopePoint& p : envelope.points)
        text += line(p.vaporFraction == 0 ? "bubble" : "dew", p.temperature, p.pressure);
    text += line("critical", envelope.critical.temperature, envelope.critical.pressure);
    text += line("cricondenbar", envelope.cricondenbar.temperature, envelope.cricondenbar.pressure);
    text += line("cricondentherm", envelope.cricondentherm.temperature,
                 envelope.cricondentherm.pressure);
    return text;
}
