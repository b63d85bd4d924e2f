// txy: bubble and dew curves of a binary, written as SVG and CSV.
#include <windows.h>

#include <cstdio>

#include "BrokerSession.h"
#include "Commands.h"
#include "HostFailure.h"
#include "PackageChoice.h"
#include "TextInput.h"
#include "TxyCurve.h"
#include "TxySvg.h"
#include "Utf8.h"

namespace {

std::wstring fullPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH * 2];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, buffer, nullptr);
    return length && length < MAX_PATH * 2 ? std::wstring(buffer, length) : path;
}

void writeFile(const std::wstring& path, const std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = file && std::fclose(file) == 0;
    if (!written || !closed)
        throw HostFailure{ExitCode::Setup, L"Cannot write " + fullPath(path) + L"."};
}

int pointCount(const ParsedArguments& args)
{
    const double points = parseNumber(args.value(L"points", L"21"), L"points");
    if (points < 2 || points > 201 || points != static_cast<int>(points))
        throw usageError(L"--points must be a whole number from 2 to 201.");
    return static_cast<int>(points);
}

}  // namespace

int runTxy(const ParsedArguments& args)
{
    if (!args.has(L"pressure"))
        throw usageError(L"'txy' needs --pressure.\nRun 'thermo-cli txy --help' for its usage.");
    const double pressure = parseNumber(args.value(L"pressure"), L"pressure");
    if (pressure <= 0) throw usageError(L"--pressure must be above 0 Pa.");
    const int points = pointCount(args);
    const std::wstring prefix = args.value(L"output", L"txy");
    if (prefix.empty()) throw usageError(L"--output needs a file name prefix.");

    BrokerSession broker;
    const ChosenPackage package = choosePackage(broker, args);
    if (package.components.size() != 2)
        throw usageError(L"'txy' needs a binary mixture; package \"" + package.name + L"\" has " +
                         std::to_wstring(package.components.size()) + L" components (use --components A,B).");
    const auto curve =
        computeTxy([&broker] { return broker.newMaterial(); }, package.phases, pressure, points);

    const std::wstring svgPath = prefix + L".svg", csvPath = prefix + L".csv";
    writeFile(svgPath, txySvg(package.components, pressure, curve));
    writeFile(csvPath, txyCsv(package.components, curve));

    wchar_t summary[256];
    swprintf(summary, 256, L"Bubble and dew curves at %.0f Pa, %d points: %.2f K (pure %ls) to %.2f K (pure %ls).\n",
             pressure, points, curve.back().bubbleT, package.components[0].c_str(),
             curve.front().bubbleT, package.components[1].c_str());
    printOut(summary);
    printOut(L"T-x-y diagram: " + fullPath(svgPath) + L"\nPoints (CSV):  " + fullPath(csvPath) + L"\n");
    return 0;
}
