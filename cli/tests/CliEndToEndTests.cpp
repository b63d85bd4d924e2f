// thermo-cli as a user runs it, on an installation made by thermo-setup in a private directory:
// each subcommand's output and exit code, usage errors (2), setup problems (3) and calculation
// failures (1), and the T-x-y files, the SVG read back by the system's XML parser.
#include <windows.h>
#include <msxml2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "Bstr.h"
#include "ComPtr.h"
#include "RunProgram.h"
#include "Variant.h"

using namespace testsupport;

namespace {

// IXMLDOMDocument2 (with XPath selection), which the import libraries do not define.
constexpr IID kIidXmlDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

class CliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_scratch = std::make_unique<ScratchDirectory>(L"thermo-cli-test");
        const ProgramRun run = runDistProgram(L"thermo-setup.exe", {L"install", L"--dir", installDir()});
        ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
    }
    static void TearDownTestSuite()
    {
        const ProgramRun run = runDistProgram(L"thermo-setup.exe", {L"uninstall", L"--dir", installDir()});
        EXPECT_EQ(0u, run.exitCode) << run.err;
        s_scratch.reset();
    }
    static std::wstring installDir() { return s_scratch->path() + L"\\installed"; }
    static std::wstring workDir() { return s_scratch->path(); }

    static ProgramRun cli(const std::vector<std::wstring>& args)
    {
        return runDistProgram(L"thermo-cli.exe", args, workDir());
    }

    static std::unique_ptr<ScratchDirectory> s_scratch;
};
std::unique_ptr<ScratchDirectory> CliTest::s_scratch;

// The numbers on the table row that starts with `label`, up to its unit if any.
std::vector<double> row(const std::string& table, const std::string& label)
{
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, label.size(), label) != 0 || line.size() == label.size() || line[label.size()] != ' ')
            continue;
        std::istringstream cells(line.substr(label.size()));
        std::vector<double> values;
        for (std::string cell; cells >> cell;) {
            char* end = nullptr;
            const double value = std::strtod(cell.c_str(), &end);
            if (cell == "n/a") values.push_back(NAN);
            else if (*end == '\0') values.push_back(value);
            else break;  // a unit
        }
        return values;
    }
    return {};
}

std::vector<std::string> columns(const std::string& table)
{
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // heading
    std::getline(lines, line);  // blank
    std::getline(lines, line);
    std::istringstream words(line);
    std::vector<std::string> result;
    for (std::string word; words >> word;) result.push_back(word);
    return result;
}

// One flash table checked for what holds for any correct result: each phase's fractions sum to
// 1, the phase amounts sum to 1, and every component balances between feed and phases.
void expectConsistentTable(const std::string& table, const std::vector<std::string>& components)
{
    const std::vector<double> amounts = row(table, "Phase fraction");
    ASSERT_GE(amounts.size(), 2u) << table;
    double amountSum = 0;
    for (size_t p = 1; p < amounts.size(); ++p) amountSum += amounts[p];
    EXPECT_NEAR(1.0, amountSum, 2e-6) << table;
    std::vector<double> phaseSums(amounts.size(), 0.0);
    for (const std::string& id : components) {
        const std::vector<double> x = row(table, id);
        ASSERT_EQ(amounts.size(), x.size()) << id << "\n" << table;
        double balance = 0;
        for (size_t p = 1; p < x.size(); ++p) balance += amounts[p] * x[p];
        EXPECT_NEAR(x[0], balance, 2e-6) << id << "\n" << table;
        for (size_t p = 0; p < x.size(); ++p) phaseSums[p] += x[p];
    }
    for (double sum : phaseSums) EXPECT_NEAR(1.0, sum, 2e-6) << table;
    const std::vector<double> enthalpy = row(table, "Enthalpy [J/mol]");
    ASSERT_EQ(amounts.size(), enthalpy.size()) << table;
    double mixed = 0;
    for (size_t p = 1; p < amounts.size(); ++p) mixed += amounts[p] * enthalpy[p];
    EXPECT_NEAR(enthalpy[0], mixed, 0.5) << table;
}

double scalarAfter(const std::string& table, const std::string& label)
{
    const std::vector<double> values = row(table, label);
    return values.empty() ? NAN : values.front();
}

TEST_F(CliTest, PackagesAndShowListTheInstalledDefault)
{
    const ProgramRun packages = cli({L"packages"});
    EXPECT_EQ(0u, packages.exitCode) << packages.err;
    EXPECT_EQ("Default\n", packages.out);

    const ProgramRun show = cli({L"show", L"Default"});
    EXPECT_EQ(0u, show.exitCode) << show.err;
    for (const char* expected : {"Package           Default\n", "Property server   Orvex.ReferenceThermoSystem.1\n",
                                 "Property package  Ideal\n", "Components        benzene, toluene\n",
                                 "Phases            Vapor, Liquid\n"})
        EXPECT_NE(std::string::npos, show.out.find(expected)) << show.out;
}

TEST_F(CliTest, FlashesPrintConsistentTables)
{
    static const struct {
        const char* label;
        std::vector<std::wstring> args;
        std::vector<std::string> phases;  // table columns after Overall
        double temperature, pressure;     // NAN: solved for, checked against the range below
        double vapor, enthalpy;           // NAN: not given
    } cases[] = {
        {"TP, two phases", {L"-T", L"368", L"-P", L"101325"}, {"Vapor", "Liquid"}, 368.0, 101325.0, NAN, NAN},
        {"TP, all liquid", {L"-T", L"300", L"-P", L"101325"}, {"Liquid"}, 300.0, 101325.0, NAN, NAN},
        {"TP, all vapour", {L"-T", L"420", L"-P", L"101325"}, {"Vapor"}, 420.0, 101325.0, NAN, NAN},
        {"PVF", {L"-P", L"101325", L"-V", L"0.5"}, {"Vapor", "Liquid"}, NAN, 101325.0, 0.5, NAN},
        {"TVF at the bubble point", {L"-T", L"368", L"--vapor-fraction=0"}, {"Vapor", "Liquid"}, 368.0, NAN, 0.0, NAN},
        {"PH", {L"-P", L"101325", L"-H", L"5000"}, {"Vapor", "Liquid"}, NAN, 101325.0, NAN, 5000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::wstring> args{L"flash", L"-z", L"benzene=0.5,toluene=0.5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = cli(args);
        ASSERT_EQ(0u, run.exitCode) << run.err;
        std::vector<std::string> expectedColumns{"Overall"};
        expectedColumns.insert(expectedColumns.end(), c.phases.begin(), c.phases.end());
        EXPECT_EQ(expectedColumns, columns(run.out)) << run.out;
        expectConsistentTable(run.out, {"benzene", "toluene"});
        const double t = scalarAfter(run.out, "Temperature"), p = scalarAfter(run.out, "Pressure");
        if (std::isnan(c.temperature)) {
            EXPECT_TRUE(t > 353.2 && t < 383.9) << t;  // between the boiling points
        } else {
            EXPECT_NEAR(c.temperature, t, 0.005);
        }
        if (std::isnan(c.pressure)) {
            EXPECT_GT(p, 101325.0);  // above the boiling pressure at 368 K
        } else {
            EXPECT_NEAR(c.pressure, p, 0.05);
        }
        if (!std::isnan(c.vapor)) {
            EXPECT_NEAR(c.vapor, row(run.out, "Phase fraction").at(1), 1e-6);
        }
        if (!std::isnan(c.enthalpy)) {
            EXPECT_NEAR(c.enthalpy, row(run.out, "Enthalpy [J/mol]").at(0), 0.5) << run.out;
        }
        if (c.phases.size() == 2) {  // benzene, the lighter component, is richer in the vapour
            const std::vector<double> benzene = row(run.out, "benzene");
            EXPECT_GT(benzene.at(1), benzene.at(2)) << run.out;
        }
    }
}

TEST_F(CliTest, DefineSavesPackagesThatFlashUses)
{
    static const struct {
        const char* label;
        std::vector<std::wstring> define;
        std::vector<std::wstring> flashExtra;
    } cases[] = {
        {"through the default thermo system",
         {L"define", L"Alcohols", L"--property-package", L"Ideal", L"-c", L"methanol,ethanol",
          L"--description", L"two alcohols"},
         {}},
        {"through a thermo system named by ProgID",
         {L"define", L"Named", L"--server", L"Orvex.ReferenceThermoSystem", L"--property-package", L"Ideal",
          L"-c", L"methanol,ethanol"},
         {}},
        {"stand-alone package",
         {L"define", L"Alone", L"--server", L"standalone", L"--property-package", L"Orvex.IdealPropertyPackage.1",
          L"-c", L"methanol,ethanol"},
         {L"--server", L"standalone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::wstring name = c.define.at(1);
        const ProgramRun defined = cli(c.define);
        ASSERT_EQ(0u, defined.exitCode) << defined.err;
        EXPECT_NE(std::string::npos, defined.out.find("Saved package \"" + narrow(name) + "\"")) << defined.out;
        EXPECT_NE(std::string::npos, cli({L"packages"}).out.find(narrow(name) + "\n"));
        const ProgramRun shown = cli({L"show", name});
        EXPECT_NE(std::string::npos, shown.out.find("Components        methanol, ethanol\n")) << shown.out;

        std::vector<std::wstring> flash{L"flash", L"-p", name, L"-z", L"0.4,0.6", L"-T", L"345", L"-P", L"101325"};
        flash.insert(flash.end(), c.flashExtra.begin(), c.flashExtra.end());
        const ProgramRun flashed = cli(flash);
        ASSERT_EQ(0u, flashed.exitCode) << flashed.err;
        expectConsistentTable(flashed.out, {"methanol", "ethanol"});
    }
}

TEST_F(CliTest, FailuresExitWithTheirCodeAndSayWhy)
{
    static const struct {
        const char* label;
        std::vector<std::wstring> args;
        DWORD exitCode;
        const char* message;
    } cases[] = {
        {"no command", {}, 2, "Usage: thermo-cli COMMAND"},
        {"unknown command", {L"frobnicate"}, 2, "Unknown command 'frobnicate'"},
        {"flash without composition", {L"flash", L"-T", L"368", L"-P", L"1e5"}, 2, "needs --composition"},
        {"flash with one variable", {L"flash", L"-z", L"0.5,0.5", L"-T", L"368"}, 2, "exactly two"},
        {"composition not summing to 1", {L"flash", L"-z", L"0.5,0.6", L"-T", L"368", L"-P", L"1e5"}, 2, "sum to 1.1"},
        {"unknown component in composition", {L"flash", L"-z", L"xenon=1", L"-T", L"368", L"-P", L"1e5"}, 2, "not one of"},
        {"package name with a path", {L"show", L"..\\Default"}, 2, "not a plain package name"},
        {"txy of three components", {L"txy", L"-P", L"1e5", L"-c", L"benzene,toluene,water"}, 2, "needs a binary"},
        {"txy with one point", {L"txy", L"-P", L"1e5", L"--points", L"1"}, 2, "from 2 to 201"},
        {"define without components", {L"define", L"X", L"--property-package", L"Ideal"}, 2, "needs --property-package and --components"},
        {"missing package", {L"show", L"Nope"}, 3, "There is no saved package named \"Nope\""},
        {"unknown property package", {L"flash", L"-z", L"1", L"-T", L"300", L"-P", L"1e5", L"--property-package", L"Nope", L"-c", L"water"},
         3, "there is no property package named 'Nope'"},
        {"unregistered thermo system", {L"define", L"X", L"--server", L"No.Such.Server", L"--property-package", L"Ideal", L"-c", L"water"},
         3, "SetPropertyServer(\"No.Such.Server\") failed with 0x800401F3"},
        {"component the package does not know", {L"flash", L"-z", L"0.5,0.5", L"-T", L"368", L"-P", L"1e5", L"-c", L"benzene,unobtainium"},
         1, "CalcEquilibrium(\"TP\") failed with 0x80040506 (CAPE-OPEN invalid argument).\n  The component says: "},
        {"flash type the package has no solution for", {L"flash", L"-z", L"0.5,0.5", L"-P", L"1e5", L"-H", L"1e12"},
         1, "CalcEquilibrium(\"PH\") failed with 0x8004"},
        {"unwritable output", {L"txy", L"-P", L"1e5", L"--points", L"2", L"-o", L"no-such-dir\\out"}, 3, "Cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun run = cli(c.args);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        EXPECT_NE(std::string::npos, (run.err + run.out).find(c.message)) << run.err;
        if (c.exitCode != 2) {
            EXPECT_EQ("", run.out);
        }
    }
}

TEST_F(CliTest, EveryCommandHasHelp)
{
    for (const wchar_t* command : {L"packages", L"show", L"define", L"flash", L"txy"}) {
        SCOPED_TRACE(narrow(command));
        const ProgramRun run = cli({command, L"--help"});
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(0u, run.out.find("Usage: thermo-cli " + narrow(command))) << run.out;
    }
    const ProgramRun overview = cli({L"--help"});
    EXPECT_EQ(0u, overview.exitCode);
    EXPECT_NE(std::string::npos, overview.out.find("Exit codes: 0 success, 1 calculation failed, 2 usage error"));
}

// The polyline's points in SVG coordinates.
std::vector<std::pair<double, double>> curvePoints(IXMLDOMDocument2* document, const wchar_t* id)
{
    ComPtr<IXMLDOMNode> node;
    Bstr query((std::wstring(L"//svg:polyline[@id='") + id + L"']").c_str());
    if (document->selectSingleNode(query.get(), node.put()) != S_OK) return {};
    ComPtr<IXMLDOMElement> element;
    node.queryInterface(IID_IXMLDOMElement, element);
    Variant points;
    Bstr name(L"points");
    element->getAttribute(name.get(), points.put());
    std::wistringstream text(points->bstrVal ? points->bstrVal : L"");
    std::vector<std::pair<double, double>> result;
    double x, y;
    wchar_t comma;
    while (text >> x >> comma >> y) result.push_back({x, y});
    return result;
}

TEST_F(CliTest, TxyWritesAWellFormedDiagramAndItsPoints)
{
    const ProgramRun run = cli({L"txy", L"-P", L"101325", L"-o", L"diagram"});
    ASSERT_EQ(0u, run.exitCode) << run.err;
    const std::wstring svg = workDir() + L"\\diagram.svg";
    EXPECT_NE(std::string::npos, run.out.find("T-x-y diagram: " + narrow(svg))) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("353.2")) << run.out;  // benzene boils at 353.2 K

    // The system's own XML parser, not ours: it judges whether the file is well-formed.
    CLSID parser;
    ASSERT_EQ(S_OK, CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &parser));
    ComPtr<IXMLDOMDocument2> document;
    ASSERT_EQ(S_OK, CoCreateInstance(parser, nullptr, CLSCTX_INPROC_SERVER, kIidXmlDocument2,
                                     document.putVoid()));
    document->put_async(VARIANT_FALSE);
    Variant file;
    file->vt = VT_BSTR;
    file->bstrVal = SysAllocString(svg.c_str());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    ASSERT_EQ(S_OK, document->load(*file.get(), &loaded));
    ASSERT_EQ(VARIANT_TRUE, loaded) << "not well-formed XML";
    Bstr language(L"SelectionLanguage"), namespaces(L"SelectionNamespaces");
    Variant xpath, svgNamespace;
    xpath->vt = VT_BSTR;
    xpath->bstrVal = SysAllocString(L"XPath");
    svgNamespace->vt = VT_BSTR;
    svgNamespace->bstrVal = SysAllocString(L"xmlns:svg='http://www.w3.org/2000/svg'");
    document->setProperty(language.get(), *xpath.get());
    document->setProperty(namespaces.get(), *svgNamespace.get());

    for (const wchar_t* part : {L"//svg:text[@id='title']", L"//svg:text[@id='x-label']", L"//svg:text[@id='y-label']",
                                L"//svg:g[@id='legend']", L"//svg:g[@id='axes']"}) {
        ComPtr<IXMLDOMNode> node;
        Bstr query(part);
        EXPECT_EQ(S_OK, document->selectSingleNode(query.get(), node.put())) << narrow(part);
    }
    const auto bubble = curvePoints(document.get(), L"bubble-curve");
    const auto dew = curvePoints(document.get(), L"dew-curve");
    ASSERT_EQ(21u, bubble.size());
    ASSERT_EQ(21u, dew.size());
    for (size_t i = 1; i < bubble.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(bubble[i].first, bubble[i - 1].first);
        // SVG y grows downwards: temperatures fall from pure toluene to pure benzene.
        EXPECT_GT(bubble[i].second, bubble[i - 1].second);
        EXPECT_GT(dew[i].second, dew[i - 1].second);
        if (i + 1 < bubble.size()) {
            EXPECT_LT(dew[i].second, bubble[i].second);  // dew above bubble inside
        }
    }

    std::string csv;
    if (FILE* f = _wfopen((workDir() + L"\\diagram.csv").c_str(), L"rb")) {
        char buffer[8192];
        csv.assign(buffer, fread(buffer, 1, sizeof buffer, f));
        fclose(f);
    }
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ("x_benzene,T_bubble_K,y_benzene_at_bubble,T_dew_K,x_benzene_at_dew", line);
    int count = 0;
    double z, tb, y, td, x;
    char c1, c2, c3, c4;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        ASSERT_TRUE(fields >> z >> c1 >> tb >> c2 >> y >> c3 >> td >> c4 >> x) << line;
        EXPECT_NEAR(count / 20.0, z, 1e-6);
        EXPECT_LE(tb, td + 1e-3);
        EXPECT_GE(y, z - 1e-6);  // the incipient vapour is richer in benzene
        EXPECT_LE(x, z + 1e-6);  // the incipient liquid poorer
        ++count;
    }
    EXPECT_EQ(21, count);
}

}  // namespace
