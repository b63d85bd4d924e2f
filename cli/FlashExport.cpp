// The flash result for programs: CSV and JSON with the numbers at full precision.
#include "FlashTable.h"

#include <cstdio>

#include "NumberText.h"
#include "Utf8.h"

namespace {

// Returns the text as UTF-8, quoted only when it holds a comma, a quote or a line break. Inner
// quotes are doubled, so a,"b" becomes "a,""b""" and reads back as one field.
std::string csvField(const std::wstring& text)
{
    // Searching bytes rather than characters is sound here: in UTF-8 the bytes of a non-ASCII
    // character are 0x80 or above, so none of them can pass for a comma or quote.
    const std::string bytes = utf8(text);
    if (bytes.find_first_of(",\"\r\n") == std::string::npos) return bytes;
    std::string quoted = "\"";
    for (char c : bytes) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Builds a complete JSON string literal, surrounding quotes included, so callers add none of their
// own.
std::string jsonString(const std::wstring& text)
{
    std::string out = "\"";
    // The byte must be unsigned: as a signed char, the bytes of non-ASCII characters would be
    // negative, pass the c < 0x20 test and be escaped instead of copied.
    for (unsigned char c : utf8(text)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// JSON keeps the member and writes null for a missing value, where the CSV leaves the field empty.
std::string optionalNumber(const std::optional<double>& value)
{
    return value ? exactNumber(*value) : "null";
}

}  // namespace

// The header is built first and each row must then append its fields in the same order, since only
// position ties a value to its heading.
std::string formatFlashCsv(const FlashReport& report)
{
    const Units& units = report.units;
    // The heading says K for anything but C, so it has to agree with the unit temperatureIn
    // converts to below.
    const std::wstring temperatureUnit = units.temperature == TemperatureUnit::C ? L"C" : L"K";
    std::string text = "phase,phase_fraction";
    // The prefix goes inside csvField so that an id with a comma is quoted as one whole field,
    // such as "x_a,b".
    for (const std::wstring& id : report.components) text += "," + csvField(L"x_" + id);
    text += ",enthalpy_J_per_mol";
    if (report.volumetrics) text += ",Z,density_mol_per_m3";
    text += "," + utf8(L"temperature_" + temperatureUnit) + "," +
            utf8(L"pressure_" + std::wstring(unitSymbol(units.pressure))) + "\n";
    // Temperature and pressure belong to the whole flash; they are converted once and repeated on
    // each row.
    const double t = temperatureIn(units.temperature, report.outcome.temperature);
    const double p = pressureIn(units.pressure, report.outcome.pressure);
    const auto optional = [](const std::optional<double>& value) {
        return value ? exactNumber(*value) : std::string();
    };
    for (const FlashColumn& row : flashColumns(report)) {
        text += csvField(row.label) + "," + exactNumber(row.amount);
        // One fraction per component is assumed: a list of another length would shift the later
        // fields away from their headings.
        for (double x : *row.fractions) text += "," + exactNumber(x);
        text += "," + optional(row.enthalpy);
        // The same test as for the header keeps the field counts equal. The Overall row has no
        // volumetrics and gets two empty fields here.
        if (report.volumetrics)
            text += "," + optional(row.volumetrics.compressibilityFactor) + "," +
                    optional(row.volumetrics.density);
        text += "," + exactNumber(t) + "," + exactNumber(p) + "\n";
    }
    return text;
}

std::string formatFlashJson(const FlashReport& report)
{
    const Units& units = report.units;
    std::string text = "{\n  \"flash\": " + jsonString(report.flashType) +
                       ",\n  \"package\": " + jsonString(report.packageName) +
                       ",\n  \"propertyPackage\": " + jsonString(report.propertyPackage) +
                       ",\n  \"model\": " + jsonString(report.model) + ",\n  \"components\": [";
    for (size_t i = 0; i < report.components.size(); ++i)
        text += (i ? ", " : "") + jsonString(report.components[i]);
    text += "],\n  \"temperature\": {\"value\": " +
            exactNumber(temperatureIn(units.temperature, report.outcome.temperature)) +
            ", \"unit\": " + jsonString(unitSymbol(units.temperature)) + "}";
    text += ",\n  \"pressure\": {\"value\": " +
            exactNumber(pressureIn(units.pressure, report.outcome.pressure)) +
            ", \"unit\": " + jsonString(unitSymbol(units.pressure)) + "}";
    text += ",\n  \"enthalpyUnit\": \"J/mol\",\n  \"phases\": [";
    const std::vector<FlashColumn> rows = flashColumns(report);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Separators go before an element, and the first gets none, which avoids a trailing comma
        // that JSON does not allow.
        text += std::string(r ? "," : "") + "\n    {\"phase\": " + jsonString(rows[r].label) +
                ", \"phaseFraction\": " + exactNumber(rows[r].amount) + ", \"moleFractions\": [";
        for (size_t k = 0; k < rows[r].fractions->size(); ++k)
            text += (k ? ", " : "") + exactNumber((*rows[r].fractions)[k]);
        text += "], \"enthalpy\": " + optionalNumber(rows[r].enthalpy);
        // Row 0 is Overall, which leaves these two members out altogether; a phase without a value
        // still has them, as null.
        if (report.volumetrics && r > 0)
            text += ", \"compressibilityFactor\": " +
                    optionalNumber(rows[r].volumetrics.compressibilityFactor) +
                    ", \"density\": " + optionalNumber(rows[r].volumetrics.density);
        text += "}";
    }
    text += "\n  ],\n  \"warnings\": [";
    for (size_t i = 0; i < report.warnings.size(); ++i)
        text += std::string(i ? "," : "") + "\n    " + jsonString(report.warnings[i]);
    // With no warnings the bracket closes at once, giving []; otherwise it stands on its own line
    // after the last warning.
    text += report.warnings.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}
