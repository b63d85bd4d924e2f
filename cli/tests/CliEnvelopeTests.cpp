// thermo-cli's commands on the cubic models: the phase envelope against the thermodynamics' own
// bubble and dew points and against a published state, its SVG read back by the system's XML
// parser, kij and its sources, the user's databank folder of the installation, and the errors.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "CliTestSupport.h"
#include "Databank.h"
#include "EosFlash.h"

using namespace testsupport;

namespace {

struct EnvelopeCsv {
    std::string header;
    std::vector<std::pair<double, double>> bubble, dew;  // (T, P) in the file's units
    std::map<std::string, std::pair<double, double>> marked;
};

EnvelopeCsv readEnvelopeCsv(const std::wstring& path)
{
    std::istringstream lines(fileText(path));
    EnvelopeCsv csv;
    std::getline(lines, csv.header);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string point, t, p;
        std::getline(fields, point, ',');
        std::getline(fields, t, ',');
        std::getline(fields, p, ',');
        const std::pair<double, double> state{std::stod(t), std::stod(p)};
        if (point == "bubble")
            csv.bubble.push_back(state);
        else if (point == "dew")
            csv.dew.push_back(state);
        else
            csv.marked[point] = state;
    }
    return csv;
}

std::string lineStartingWith(const std::string& text, const std::string& start)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, start.size(), start) == 0) return line;
    return "";
}

// Where the branch crosses `value` of one coordinate (0: T, 1: P), the other coordinate,
// interpolated between the neighbouring points linearly in 1/T and ln P (along which a
// saturation curve is nearly straight); of several crossings the one nearest `closeTo`. NaN if
// it does not cross.
double branchAt(const std::vector<std::pair<double, double>>& branch, int given, double value,
                double closeTo)
{
    const auto coordinate = [](const std::pair<double, double>& s, int which) {
        return which == 0 ? 1 / s.first : std::log(s.second);
    };
    const auto back = [](double x, int which) { return which == 0 ? 1 / x : std::exp(x); };
    const double wanted = given == 0 ? 1 / value : std::log(value);
    double best = NAN;
    for (size_t i = 0; i + 1 < branch.size(); ++i) {
        const double a = coordinate(branch[i], given), b = coordinate(branch[i + 1], given);
        if ((a - wanted) * (b - wanted) > 0 || a == b) continue;
        const double s = (wanted - a) / (b - a);
        const double from = coordinate(branch[i], 1 - given);
        const double other =
            back(from + s * (coordinate(branch[i + 1], 1 - given) - from), 1 - given);
        if (!(std::fabs(best - closeTo) <= std::fabs(other - closeTo))) best = other;
    }
    return best;
}

// Each branch of the envelope thermo-cli writes passes through the bubble and dew temperatures
// that the thermodynamics' own saturation solver gives at a few pressures below the critical
// one (bundled data, bundled k_ij).
TEST_F(CliTest, EnvelopeBranchesPassThroughTheBubbleAndDewPoints)
{
    static const struct {
        const char* label;
        std::vector<std::wstring> args;
        thermo::CubicFamily family;
        std::vector<std::string> ids;
        std::vector<double> z;
        std::vector<double> pressures;  // Pa
    } cases[] = {
        {"methane/ethane, Peng-Robinson",
         {L"-z", L"methane=0.5,ethane=0.5"},
         thermo::CubicFamily::PengRobinson1976,
         {"methane", "ethane"},
         {0.5, 0.5},
         {2e5, 10e5, 30e5}},
        {"methane/n-butane, SRK, components named apart",
         {L"-c", L"methane,n-butane", L"-z", L"0.7,0.3", L"--model", L"srk"},
         thermo::CubicFamily::SoaveRedlichKwong,
         {"methane", "n-butane"},
         {0.7, 0.3},
         {5e5, 20e5}},
        {"natural gas, Peng-Robinson 1978",
         {L"-z",
          L"methane=0.85,ethane=0.07,propane=0.03,n-butane=0.02,nitrogen=0.02,carbon dioxide=0.01",
          L"--model", L"PengRobinson1978"},
         thermo::CubicFamily::PengRobinson1978,
         {"methane", "ethane", "propane", "n-butane", "nitrogen", "carbon dioxide"},
         {0.85, 0.07, 0.03, 0.02, 0.02, 0.01},
         {5e5, 20e5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::wstring> args{L"envelope", L"-o", L"branches"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = cli(args);
        ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
        const EnvelopeCsv csv = readEnvelopeCsv(workDir() + L"\\branches.csv");
        ASSERT_EQ("point,T_K,P_bar", csv.header);
        ASSERT_GT(csv.bubble.size(), 10u);
        ASSERT_GT(csv.dew.size(), 10u);
        const thermo::EosMixture mixture(thermo::bundledDatabank(), c.family, c.ids);
        for (double p : c.pressures) {
            SCOPED_TRACE(std::to_string(p) + " Pa");
            const double bubble = thermo::bubblePointTemperature(mixture, c.z, p);
            const double dew = thermo::dewPointTemperature(mixture, c.z, p);
            // Between neighbouring points the file's curve is interpolated: 0.02 K allows for that
            // (measured: at most 0.015 K).
            EXPECT_NEAR(bubble, branchAt(csv.bubble, 1, p / 1e5, bubble), 0.02);
            EXPECT_NEAR(dew, branchAt(csv.dew, 1, p / 1e5, dew), 0.02);
        }
        // The trace starts at the bubble point and ends at the dew point at 1 bar.
        EXPECT_NEAR(1.0, csv.bubble.front().second, 1e-6);
        EXPECT_NEAR(1.0, csv.dew.back().second, 1e-6);
        // The extremes bound every point.
        for (const auto* branch : {&csv.bubble, &csv.dew})
            for (const auto& [t, p] : *branch) {
                EXPECT_LE(p, csv.marked.at("cricondenbar").second * (1 + 1e-6));
                EXPECT_LE(t, csv.marked.at("cricondentherm").first * (1 + 1e-6));
            }
    }
}

// A person reads the diagram: title and mixture, axes in the units chosen, both branches
// meeting at the critical point, the three marked points labelled, a legend; the summary names
// the same points as the CSV.
TEST_F(CliTest, EnvelopeDiagramIsWellFormedAndMarksItsExtremes)
{
    const ProgramRun run = cli(
        {L"envelope", L"-z", L"methane=0.9,n-butane=0.1", L"--units", L"bar,C", L"-o", L"marked"});
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
    const std::wstring svg = workDir() + L"\\marked.svg";
    EXPECT_TRUE(
        contains(run.out, "Phase envelope of methane 0.9, n-butane 0.1 with PengRobinson, "))
        << run.out;
    EXPECT_TRUE(contains(run.out, "Phase envelope: " + narrow(svg) + "\n")) << run.out;
    EXPECT_TRUE(
        contains(run.out, "\nk_ij given for 1 of 1 pair (1 from the shipped kij_pr.csv).\n"))
        << run.out;

    const ComPtr<IXMLDOMDocument2> document = loadSvg(svg);
    ASSERT_TRUE(document) << "not well-formed XML";
    for (const wchar_t* part :
         {L"//svg:text[@id='title']", L"//svg:text[@id='mixture']", L"//svg:text[@id='x-label']",
          L"//svg:text[@id='y-label']", L"//svg:g[@id='axes']", L"//svg:g[@id='tick-labels']",
          L"//svg:g[@id='legend']", L"//svg:circle[@id='critical-point']",
          L"//svg:rect[@id='cricondenbar']", L"//svg:polygon[@id='cricondentherm']",
          L"//svg:text[@id='critical-point-label']", L"//svg:text[@id='cricondenbar-label']",
          L"//svg:text[@id='cricondentherm-label']", L"//svg:text[@id='region-two-phase']",
          L"//svg:text[@id='model']"})
        EXPECT_TRUE(hasNode(document.get(), part)) << narrow(part);
    const std::string text = fileText(svg);
    for (const char* part :
         {">P-T phase envelope, PengRobinson<", ">methane 0.9, n-butane 0.1<",
          ">Temperature [\xC2\xB0"
          "C]<",
          ">Pressure [bar]<", ">Critical point<", ">Cricondenbar<", ">Cricondentherm<",
          ">Bubble points (saturated liquid)<", ">Dew points (saturated vapour)<",
          ">Critical point: ", ">Cricondenbar: ", ">Cricondentherm: ",
          ">Model: PengRobinson, Peng-Robinson (1976)</text>"})
        EXPECT_TRUE(contains(text, part)) << part;

    // The bubble branch ends and the dew branch starts where the critical point is drawn.
    const auto bubble = curvePoints(document.get(), L"bubble-branch");
    const auto dew = curvePoints(document.get(), L"dew-branch");
    ASSERT_GT(bubble.size(), 10u);
    ASSERT_GT(dew.size(), 10u);
    EXPECT_EQ(bubble.back(), dew.front());
    // SVG y grows downwards: from 1 bar both branches rise towards the critical point.
    EXPECT_GT(bubble.front().second, bubble.back().second);
    EXPECT_GT(dew.back().second, dew.front().second);

    const EnvelopeCsv csv = readEnvelopeCsv(workDir() + L"\\marked.csv");
    EXPECT_EQ("point,T_C,P_bar", csv.header);
    for (const auto& [point, label] :
         {std::pair<const char*, const char*>{"critical", "  Critical point "},
          {"cricondenbar", "  Cricondenbar "},
          {"cricondentherm", "  Cricondentherm "}}) {
        SCOPED_TRACE(point);
        ASSERT_EQ(1u, csv.marked.count(point));
        const auto [t, p] = csv.marked.at(point);
        // "  Critical point   -80.123 °C   50.1234 bar"
        std::istringstream line(lineStartingWith(run.out, label).substr(strlen(label)));
        double shownT = NAN, shownP = NAN;
        std::string unit;
        line >> shownT >> unit >> shownP;
        EXPECT_NEAR(t, shownT, 1e-3);
        EXPECT_NEAR(p, shownP, 1e-4 * p);
    }
    // Methane with a little n-butane: the critical point lies between the components' own.
    EXPECT_GT(csv.marked.at("critical").first, 190.56 - 273.15);
    EXPECT_LT(csv.marked.at("critical").first, 425.12 - 273.15);
    EXPECT_GT(csv.marked.at("cricondenbar").second, csv.marked.at("critical").second - 1e-9);
}

// The user's files in <installation directory>\databank, removed again at the end.
class UserDatabankFolder {
public:
    explicit UserDatabankFolder(const std::wstring& installDir)
        : m_folder(installDir + L"\\databank")
    {
        CreateDirectoryW(m_folder.c_str(), nullptr);
    }
    ~UserDatabankFolder()
    {
        for (const wchar_t* name : {L"eos_components.csv", L"kij_pr.csv", L"kij_srk.csv"})
            DeleteFileW((m_folder + L"\\" + name).c_str());
        RemoveDirectoryW(m_folder.c_str());
    }
    const std::wstring& path() const { return m_folder; }
    void write(const wchar_t* name, const std::string& text) const
    {
        FILE* file = _wfopen((m_folder + L"\\" + name).c_str(), L"wb");
        ASSERT_NE(nullptr, file);
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }

private:
    std::wstring m_folder;
};

// kij names where its value comes from: the shipped table, the user's file (which also gives the
// pairs of the user's own compounds), or nowhere.
TEST_F(CliTest, UserDatabankFolderFeedsEnvelopeKijAndComponents)
{
    const ProgramRun shipped = cli({L"kij", L"methane,ethane"});
    EXPECT_EQ(0u, shipped.exitCode) << shipped.err;
    EXPECT_EQ("k_ij(methane, ethane) for PengRobinson = -0.0059\n"
              "Source: shipped table kij_pr.csv (ChemSep-PR)\n",
              shipped.out);

    const UserDatabankFolder folder(installDir());
    // The methane/hydrogen sulfide rows of a published Peng-Robinson example (thermo's
    // tests/test_eos_mix.py, test_PRMIX_quick): Tc, Pc, omega and k_ij = 0.083.
    folder.write(L"eos_components.csv", "name,tc_K,pc_Pa,omega\n"
                                        "methane-row,190.63,4617000,0.01\n"
                                        "H2S-row,373.55,9007000,0.1\n");
    folder.write(L"kij_pr.csv", "name_i,name_j,kij,source\n"
                                "methane-row,H2S-row,0.083,test_PRMIX_quick\n"
                                "ethane,methane,0.01,our fit\n");
    const std::string prFile = narrow(folder.path() + L"\\kij_pr.csv");
    static const struct {
        const char* label;
        std::vector<std::wstring> args;
        std::string out;
    } cases[] = {
        {"the user's pair replaces the shipped one",
         {L"kij", L"methane,ethane"},
         "k_ij(methane, ethane) for PengRobinson = 0.01\nSource: user file " + prFile + "\n"},
        {"the 1978 variant reads the same table",
         {L"kij", L"Ethane,Methane", L"--model", L"PengRobinson1978"},
         "k_ij(Ethane, Methane) for PengRobinson1978 = 0.01\nSource: user file " + prFile + "\n"},
        {"SRK has its own table",
         {L"kij", L"methane,ethane", L"--model", L"SRK"},
         "k_ij(methane, ethane) for SRK = -0.01\nSource: shipped table kij_srk.csv "
         "(ChemSep-SRK)\n"},
        {"a pair of the user's compounds",
         {L"kij", L"methane-row,H2S-row"},
         "k_ij(methane-row, H2S-row) for PengRobinson = 0.083\nSource: user file " + prFile + "\n"},
        {"a pair given nowhere",
         {L"kij", L"methane,acetone"},
         "k_ij(methane, acetone) for PengRobinson = 0\nSource: none given: 0 (neither the shipped "
         "kij_pr.csv nor " +
             prFile + " has the pair)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun run = cli(c.args);
        EXPECT_EQ(0u, run.exitCode) << run.err;
        EXPECT_EQ(c.out, run.out);
    }

    // The published liquid (x, 190 K, 40.53 bar) lies on the bubble branch of its own envelope,
    // traced with the user's compounds and pair; started at 40 bar, as below that the model
    // splits this liquid into two liquids.
    const ProgramRun envelope = cli({L"envelope", L"-z", L"methane-row=0.1164203,H2S-row=0.8835797",
                                     L"--start-pressure", L"40bar", L"-o", L"published"});
    ASSERT_EQ(0u, envelope.exitCode) << envelope.out << envelope.err;
    const EnvelopeCsv csv = readEnvelopeCsv(workDir() + L"\\published.csv");
    // The published pressure holds to 1e-4 (its x and y came with another gas constant); the
    // interpolation between the file's points adds about 3e-5.
    EXPECT_NEAR(40.53, branchAt(csv.bubble, 0, 190, 40.53), 1.5e-4 * 40.53);
    EXPECT_TRUE(contains(envelope.out, "\nk_ij given for 1 of 1 pair (1 from " + prFile + ").\n"))
        << envelope.out;

    const ProgramRun components = cli({L"components"});
    EXPECT_EQ(0u, components.exitCode) << components.err;
    EXPECT_TRUE(
        contains(components.out, "Components of the property package Ideal (16 components)"))
        << components.out;
    EXPECT_TRUE(contains(components.out, "\nYour compounds in " + narrow(folder.path()) +
                                             " (2 compounds), offered by the PengRobinson, "
                                             "PengRobinson1978 and SRK packages:\n"))
        << components.out;
    const std::string componentsFile = narrow(folder.path() + L"\\eos_components.csv");
    const std::string row = lineStartingWith(components.out, "methane-row ");
    for (const std::string& part : {std::string(" 190.63 "), std::string(" 4617000 "),
                                    std::string(" 0.010 "), "  " + componentsFile})
        EXPECT_TRUE(contains(row, part)) << part << "\n" << components.out;

    // A malformed file is refused, naming the file, the line and the field.
    folder.write(L"eos_components.csv", "name,tc_K,pc_Pa,omega\nmethane-row,15O,4617000,0.01\n");
    const ProgramRun refused = cli({L"kij", L"methane,ethane"});
    EXPECT_EQ(3u, refused.exitCode);
    EXPECT_EQ("", refused.out);
    EXPECT_TRUE(contains(refused.err, "thermo-cli: The user's databank cannot be read: " +
                                          componentsFile + ", line 2, field tc_K"))
        << refused.err;
}

TEST_F(CliTest, EnvelopeAndKijRefuseBadInput)
{
    static const struct {
        const char* label;
        std::vector<std::wstring> args;
        DWORD exitCode;
        const char* message;
    } cases[] = {
        {"no composition", {L"envelope", L"-c", L"methane,ethane"}, 2, "needs --composition"},
        {"plain fractions without components",
         {L"envelope", L"-z", L"0.5,0.5"},
         2,
         "give --components A,B or the composition as id=value"},
        {"unknown component",
         {L"envelope", L"-z", L"methane=0.5,ethan=0.5"},
         2,
         "The databank has no component 'ethan'; did you mean 'ethane'"},
        {"fractions not summing to 1",
         {L"envelope", L"-z", L"methane=0.5,ethane=0.6"},
         2,
         "the mole fractions sum to 1.1, not 1"},
        {"one component", {L"envelope", L"-z", L"methane=1"}, 2, "at least two components"},
        {"one substance present",
         {L"envelope", L"-z", L"methane=1,ethane=0"},
         2,
         "No phase envelope for this input: "},
        {"unknown model",
         {L"envelope", L"-z", L"methane=0.5,ethane=0.5", L"--model", L"Wilson"},
         2,
         "--model is PengRobinson, PengRobinson1978 or SRK, not 'Wilson'."},
        {"no bubble point at the start pressure",
         {L"envelope", L"-z", L"methane=0.5,ethane=0.5", L"--start-pressure", L"200bar"},
         1,
         "The phase envelope was not traced: "},
        {"unwritable output",
         {L"envelope", L"-z", L"methane=0.5,ethane=0.5", L"-o", L"no-such-dir\\out"},
         3,
         "Cannot write"},
        {"kij of one id", {L"kij", L"methane"}, 2, "'kij' needs one pair of components, A,B"},
        {"kij without a pair", {L"kij"}, 2, "'kij' needs one A,B."},
        {"kij of the same id twice", {L"kij", L"methane,Methane"}, 2, "names 'Methane' twice"},
        {"kij of an unknown id",
         {L"kij", L"methane,xenon"},
         2,
         "The databank has no component 'xenon'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun run = cli(c.args);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        EXPECT_EQ("", run.out);
    }
}

}  // namespace
