// envelope: the P-T phase envelope of a mixture, traced with the cubic models directly (no
// property package is involved), written as SVG and CSV, its extremes printed.
#include <cwchar>

#include "Commands.h"
#include "CubicModels.h"
#include "EnvelopeFiles.h"
#include "HostFailure.h"
#include "NameChecks.h"
#include "OutputFiles.h"
#include "TextInput.h"
#include "ThermoError.h"
#include "UserDatabank.h"
#include "Utf8.h"

namespace {

// -c, or the ids of an "id=value" composition.
std::vector<std::wstring> componentsOf(const ParsedArguments& args)
{
    // --components wins when given. Otherwise the ids come from the composition:
    // "methane=0.9,ethane=0.1" gives methane and ethane, and one item without '=' refuses the
    // whole list.
    if (args.has(L"components")) return parseList(args.value(L"components"), L"components");
    std::vector<std::wstring> ids;
    for (const std::wstring& item : parseList(args.value(L"composition"), L"composition")) {
        const size_t equals = item.find(L'=');
        if (equals == std::wstring::npos)
            throw usageError(L"'envelope' needs the components: give --components A,B or the "
                             L"composition as id=value,id=value.");
        ids.push_back(trimmed(item.substr(0, equals)));
    }
    return ids;
}

// ids and z run in parallel, so z needs at least as many entries as ids. Six significant digits
// keep each fraction short: 1/3 prints as 0.333333, well inside the 32 characters of the buffer.
std::wstring mixtureText(const std::vector<std::wstring>& ids, const std::vector<double>& z)
{
    std::wstring text;
    for (size_t i = 0; i < ids.size(); ++i) {
        wchar_t fraction[32];
        swprintf(fraction, 32, L"%.6g", z[i]);
        text += (i ? L", " : L"") + ids[i] + L" " + fraction;
    }
    return text;
}

// How many pairs have a k_ij and from where: "k_ij given for 14 of 15 pairs (14 from the shipped
// kij_pr.csv); the others are 0".
std::wstring pairsText(const UserDatabank& databank, const CubicModel& model,
                       const std::vector<std::wstring>& ids)
{
    // j starts at i + 1, so each unordered pair is looked up once: 6 components give 5 + 4 + 3 + 2
    // + 1 = 15 pairs. The comparisons below add 0 or 1 to their counter.
    size_t shipped = 0, user = 0, pairs = 0;
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j, ++pairs) {
            const auto from = pairParameter(databank, model.family, ids[i], ids[j]).from;
            shipped += from == PairParameter::From::ShippedTable;
            user += from == PairParameter::From::UserFile;
        }
    if (shipped + user == 0)
        return L"No k_ij given for the " + countOf(pairs, L"pair") + L": all 0";
    // Names just the sources that supplied something. With 14 shipped values and 1 of the user's
    // for 15 pairs, both counts appear, separated by a comma, and the remark about the others
    // drops out.
    std::wstring from;
    if (shipped) from = std::to_wstring(shipped) + L" from the shipped " + model.pairFile;
    if (user)
        from += (from.empty() ? L"" : L", ") + std::to_wstring(user) + L" from " + databank.folder +
                L"\\" + model.pairFile;
    return L"k_ij given for " + std::to_wstring(shipped + user) + L" of " +
           countOf(pairs, L"pair") + L" (" + from + L")" +
           (shipped + user < pairs ? L"; the others are 0" : L"");
}

// Runs the trace and turns a ThermoError into a failure of the command: InvalidInput becomes a
// usage error, other kinds become CalculationFailed with a hint on the start pressure. The mixture
// is built inside the try as well, so errors thrown there are translated the same way.
thermo::PhaseEnvelope traced(const UserDatabank& databank, const CubicModel& model,
                             const std::vector<std::wstring>& ids, const std::vector<double>& feed,
                             double startPressure)
{
    std::vector<std::string> narrowIds;
    for (const std::wstring& id : ids) narrowIds.push_back(utf8(id));
    try {
        const thermo::EosMixture mixture(databank.data, model.family, narrowIds);
        return thermo::tracePhaseEnvelope(mixture, feed, startPressure);
    } catch (const thermo::ThermoError& error) {
        const std::wstring why = fromUtf8(error.what());
        if (error.failure() == thermo::Failure::InvalidInput)
            throw usageError(L"No phase envelope for this input: " + why);
        throw HostFailure{ExitCode::CalculationFailed,
                          L"The phase envelope was not traced: " + why +
                              L"\nA higher --start-pressure may help where the mixture has no "
                              L"bubble point at the start pressure."};
    }
}

}  // namespace

// Checks the options first, then loads the databank and traces. The files are written after the
// trace has succeeded, so a failed trace leaves earlier output files untouched.
int runEnvelope(const ParsedArguments& args)
{
    if (!args.has(L"composition"))
        throw usageError(
            L"'envelope' needs --composition.\nRun 'thermo-cli envelope --help' for its usage.");
    const Units units = args.has(L"units") ? parseUnits(args.value(L"units")) : Units{};
    const CubicModel& model = chosenModel(args);
    // Held in Pa whatever unit the result is shown in; the default of 1e5 Pa is 1 bar.
    const double startPressure =
        args.has(L"start-pressure")
            ? parsePressure(args.value(L"start-pressure"), L"start-pressure", units)
            : 1e5;
    const std::wstring prefix = args.value(L"output", L"envelope");
    // The default covers a missing --output; an empty one would give files called ".svg" and
    // ".csv".
    if (prefix.empty()) throw usageError(L"--output needs a file name prefix.");
    const std::vector<std::wstring> ids = componentsOf(args);
    refuseDuplicates(ids, args.has(L"components") ? L"--components" : L"--composition");
    if (ids.size() < 2) throw usageError(L"'envelope' needs a mixture of at least two components.");
    // ids fixes the order of the feed, and the mixture is built from the same ids, so fraction i
    // belongs to component i throughout.
    const std::vector<double> feed =
        parseComposition(args.value(L"composition"), ids, args.has(L"normalize"));

    const UserDatabank databank = loadUserDatabank();
    requireInDatabank(databank, ids);
    const thermo::PhaseEnvelope envelope = traced(databank, model, ids, feed, startPressure);

    // The printed states, the SVG and the CSV take their units from this one drawing, with bar
    // unless a pressure unit was chosen. The model must stay the first note, since the SVG gives
    // that one the id "model".
    const EnvelopeDrawing drawing{L"P-T phase envelope, " + std::wstring(model.name),
                                  mixtureText(ids, feed),
                                  {L"Model: " + std::wstring(model.name) + L", " +
                                       fromUtf8(thermo::cubicFamilyName(model.family)),
                                   pairsText(databank, model, ids),
                                   L"Traced from the bubble point at " +
                                       pressureText(startPressure, PressureUnit::bar) +
                                       L" through the critical point to the dew point there"},
                                  units.temperature,
                                  units.pressureChosen ? units.pressure : PressureUnit::bar};
    const std::wstring svgPath = prefix + L".svg", csvPath = prefix + L".csv";
    writeFile(svgPath, envelopeSvg(envelope, drawing));
    writeFile(csvPath, envelopeCsv(envelope, drawing));

    // Padding to 19 characters lines up the values: the longest labels have 16, so at least three
    // spaces follow. A label longer than 19 would be cut.
    const auto state = [&](const wchar_t* label, const thermo::EnvelopeState& s) {
        std::wstring line = label;
        line.resize(19, L' ');
        return line + temperatureText(s.temperature, drawing.temperatureUnit) + L"   " +
               pressureText(s.pressure, drawing.pressureUnit) + L"\n";
    };
    std::wstring text = L"Phase envelope of " + drawing.mixture + L" with " + model.name + L", " +
                        countOf(envelope.points.size(), L"point") + L":\n" +
                        state(L"  Critical point", envelope.critical) +
                        state(L"  Cricondenbar", envelope.cricondenbar) +
                        state(L"  Cricondentherm", envelope.cricondentherm);
    for (const std::wstring& note : drawing.notes) text += note + L".\n";
    printOut(text + L"Phase envelope: " + fullPath(svgPath) + L"\nPoints (CSV):   " +
             fullPath(csvPath) + L"\n");
    return 0;
}
