// thermo-cli as a user runs it, on an installation made by thermo-setup in a private directory:
// each subcommand's output and exit code, usage errors (2), setup problems (3) and calculation
// failures (1), and the T-x-y files, the SVG read back by the system's XML parser.
#include <cmath>
#include <sstream>

#include "CliTestSupport.h"
#include "ServerModule.h"

using namespace testsupport;

namespace {

// The numbers on the table row that starts with `label`, up to its unit if any.
std::vector<double> row(const std::string& table, const std::string& label)
{
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        // The label must be followed by a space, so a component id does not pick up the row of a
        // longer name that starts with it. A line shorter than the label already fails the
        // comparison, and one of equal length is skipped before the character after the label is
        // read.
        if (line.compare(0, label.size(), label) != 0 || line.size() == label.size() ||
            line[label.size()] != ' ')
            continue;
        std::istringstream cells(line.substr(label.size()));
        std::vector<double> values;
        for (std::string cell; cells >> cell;) {
            char* end = nullptr;
            const double value = std::strtod(cell.c_str(), &end);
            // Kept as NaN instead of being skipped, so that the position of a value still tells
            // its column.
            if (cell == "n/a")
                values.push_back(NAN);
            else if (*end == '\0')
                values.push_back(value);
            else
                break;  // a unit
        }
        return values;
    }
    // A missing row gives an empty vector, so callers check the size, use at() or go through
    // scalarAfter before relying on a value.
    return {};
}

std::vector<std::string> columns(const std::string& table)
{
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // heading
    std::getline(lines, line);  // blank
    // The third line holds the column names, split at white space; a change in the number of lines
    // above it breaks each test that compares columns.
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
    // Element 0 is the Overall column and the phases follow, so a usable table has at least two
    // values here. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GE(amounts.size(), 2u) << table;
    double amountSum = 0;
    for (size_t p = 1; p < amounts.size(); ++p) amountSum += amounts[p];
    // The tolerance leaves room for the rounding of the printed figures, which adds up over the
    // phases.
    EXPECT_NEAR(1.0, amountSum, 2e-6) << table;
    std::vector<double> phaseSums(amounts.size(), 0.0);
    for (const std::string& id : components) {
        const std::vector<double> x = row(table, id);
        // Equal lengths are required before the loops below index amounts and phaseSums by this
        // row's columns.
        ASSERT_EQ(amounts.size(), x.size()) << id << "\n" << table;
        double balance = 0;
        // Material balance: the feed fraction must equal the sum of phase amount times fraction in
        // that phase. With a vapour amount of 0.4024 and a liquid amount of 0.5976, 0.4024 * y +
        // 0.5976 * x has to give back 0.5 for an equal feed.
        for (size_t p = 1; p < x.size(); ++p) balance += amounts[p] * x[p];
        EXPECT_NEAR(x[0], balance, 2e-6) << id << "\n" << table;
        // Starts at 0, unlike the balance above, because the Overall column's fractions have to
        // sum to 1 as well.
        for (size_t p = 0; p < x.size(); ++p) phaseSums[p] += x[p];
    }
    for (double sum : phaseSums) EXPECT_NEAR(1.0, sum, 2e-6) << table;
    const std::vector<double> enthalpy = row(table, "Enthalpy [J/mol]");
    ASSERT_EQ(amounts.size(), enthalpy.size()) << table;
    double mixed = 0;
    // The overall enthalpy must be the phase enthalpies weighted by the phase amounts. The wider
    // tolerance of 0.5 J/mol fits numbers that are far larger than fractions and printed with
    // fewer decimals.
    for (size_t p = 1; p < amounts.size(); ++p) mixed += amounts[p] * enthalpy[p];
    EXPECT_NEAR(enthalpy[0], mixed, 0.5) << table;
}

double scalarAfter(const std::string& table, const std::string& label)
{
    const std::vector<double> values = row(table, label);
    // NaN makes a missing row fail the caller's check, since a comparison with NaN, including the
    // one in EXPECT_NEAR, does not hold.
    return values.empty() ? NAN : values.front();
}

TEST_F(CliTest, PackagesAndShowListTheInstalledDefault)
{
    const ProgramRun packages = cli({L"packages"});
    EXPECT_EQ(0u, packages.exitCode) << packages.err;
    // The whole output is compared, so the test needs an installation in which Default is the only
    // saved package.
    EXPECT_EQ("Default\n", packages.out);

    const ProgramRun show = cli({L"show", L"Default"});
    EXPECT_EQ(0u, show.exitCode) << show.err;
    // Each expected text ends in its line feed, so extra words at the end of a line, such as a
    // third component, would be noticed. The spaces pin the column alignment too.
    for (const char* expected :
         {"Package           Default\n", "Property server   Orvex.ReferenceThermoSystem.1\n",
          "Property package  Ideal\n", "Components        benzene, toluene\n",
          "Phases            Vapor, Liquid\n"})
        EXPECT_NE(std::string::npos, show.out.find(expected)) << show.out;
}

TEST_F(CliTest, FlashesPrintConsistentTables)
{
    // Each case fixes two of temperature, pressure, vapour fraction and enthalpy, and the program
    // solves for the rest. NaN marks what the case does not fix; it has to be tested with isnan
    // because NaN does not compare equal to itself.
    static const struct {
        const char* label;
        std::vector<std::wstring> args;
        std::vector<std::string> phases;  // table columns after Overall
        double temperature, pressure;     // NAN: solved for, checked against the range below
        double vapor, enthalpy;           // NAN: not given
    } cases[] = {
        {"TP, two phases",
         {L"-T", L"368", L"-P", L"101325"},
         {"Vapor", "Liquid"},
         368.0,
         101325.0,
         NAN,
         NAN},
        {"TP, all liquid",
         {L"-T", L"300", L"-P", L"101325"},
         {"Liquid"},
         300.0,
         101325.0,
         NAN,
         NAN},
        {"TP, all vapour", {L"-T", L"420", L"-P", L"101325"}, {"Vapor"}, 420.0, 101325.0, NAN, NAN},
        {"PVF", {L"-P", L"101325", L"-V", L"0.5"}, {"Vapor", "Liquid"}, NAN, 101325.0, 0.5, NAN},
        {"TVF at the bubble point",
         {L"-T", L"368", L"--vapor-fraction=0"},
         {"Vapor", "Liquid"},
         368.0,
         NAN,
         0.0,
         NAN},
        {"PH", {L"-P", L"101325", L"-H", L"5000"}, {"Vapor", "Liquid"}, NAN, 101325.0, NAN, 5000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // An equal feed of benzene and toluene goes into each case; only the two fixed variables
        // differ.
        std::vector<std::wstring> args{L"flash", L"-z", L"benzene=0.5,toluene=0.5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = cli(args);
        ASSERT_EQ(0u, run.exitCode) << run.err;
        std::vector<std::string> expectedColumns{"Overall"};
        expectedColumns.insert(expectedColumns.end(), c.phases.begin(), c.phases.end());
        // Compares the phases found as well as their order. The bubble-point case expects a Vapor
        // column although its amount is 0, while the all-liquid case expects none.
        EXPECT_EQ(expectedColumns, columns(run.out)) << run.out;
        expectConsistentTable(run.out, {"benzene", "toluene"});
        const double t = scalarAfter(run.out, "Temperature"), p = scalarAfter(run.out, "Pressure");
        // A solved temperature is only bounded, which suits both the vapour-fraction and the
        // enthalpy case at this pressure; a given one must come back as typed.
        if (std::isnan(c.temperature)) {
            EXPECT_TRUE(t > 353.2 && t < 383.9) << t;  // between the boiling points
        } else {
            EXPECT_NEAR(c.temperature, t, 0.005);
        }
        // In the one case without a pressure, 368 K at the bubble point must need more than 1 atm,
        // because the same feed at 368 K and 101325 Pa is already partly vapour.
        if (std::isnan(c.pressure)) {
            EXPECT_GT(p, 101325.0);  // above the boiling pressure at 368 K
        } else {
            EXPECT_NEAR(c.pressure, p, 0.05);
        }
        if (!std::isnan(c.vapor)) {
            // Index 1 is the first phase after Overall, which is Vapor in the cases that give a
            // vapour fraction.
            EXPECT_NEAR(c.vapor, row(run.out, "Phase fraction").at(1), 1e-6);
        }
        if (!std::isnan(c.enthalpy)) {
            // Index 0 is the Overall value: the enthalpy given on the command line belongs to the
            // whole feed, not to one phase.
            EXPECT_NEAR(c.enthalpy, row(run.out, "Enthalpy [J/mol]").at(0), 0.5) << run.out;
        }
        if (c.phases.size() == 2) {  // benzene, the lighter component, is richer in the vapour
            const std::vector<double> benzene = row(run.out, "benzene");
            // Columns 1 and 2 are Vapor and Liquid, in the order the cases above require. This
            // would catch exchanged phase columns, which the balance alone would not, as it holds
            // either way when amounts and fractions are exchanged together.
            EXPECT_GT(benzene.at(1), benzene.at(2)) << run.out;
        }
    }
}

TEST_F(CliTest, DefineSavesPackagesThatFlashUses)
{
    // The ways to reach a property package are run through the same steps: define, list, show,
    // flash. flashExtra holds what the flash has to repeat, which is the stand-alone mode, since
    // the package file does not keep it. The case with a ProgID lacking its version expects the
    // one ending in .1 to be reported.
    static const struct {
        const char* label;
        std::vector<std::wstring> define;
        std::vector<std::wstring> flashExtra;
        const char* mode;  // what define and show say of the mode
    } cases[] = {
        {"through the default thermo system",
         {L"define", L"Alcohols", L"--property-package", L"Ideal", L"-c", L"methanol,ethanol",
          L"--description", L"two alcohols"},
         {},
         "through the thermo system Orvex.ReferenceThermoSystem.1"},
        {"through a thermo system named by ProgID",
         {L"define", L"Named", L"--server", L"Orvex.ReferenceThermoSystem", L"--property-package",
          L"Ideal", L"-c", L"methanol,ethanol"},
         {},
         "through the thermo system Orvex.ReferenceThermoSystem.1"},
        {"stand-alone package",
         {L"define", L"Alone", L"--server", L"standalone", L"--property-package",
          L"Orvex.IdealPropertyPackage.1", L"-c", L"methanol,ethanol"},
         {L"--server", L"standalone"},
         "stand-alone"},
        {"through a CAPE-OPEN 1.1 property package manager",
         {L"define", L"Modern", L"--server", L"Orvex.PropertyPackageManager.1",
          L"--property-package", L"Ideal", L"-c", L"methanol,ethanol"},
         {},
         "through the CAPE-OPEN 1.1 property package manager Orvex.PropertyPackageManager.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Element 0 of define is the subcommand and element 1 the package name, so new cases must
        // keep that order.
        const std::wstring name = c.define.at(1);
        const ProgramRun defined = cli(c.define);
        // Without a saved package the steps that follow could only fail, so the test ends here.
        ASSERT_EQ(0u, defined.exitCode) << defined.err;
        EXPECT_NE(std::string::npos, defined.out.find("Saved package \"" + narrow(name) + "\""))
            << defined.out;
        EXPECT_NE(std::string::npos, cli({L"packages"}).out.find(narrow(name) + "\n"));
        const ProgramRun shown = cli({L"show", name});
        EXPECT_NE(std::string::npos, shown.out.find("Components        methanol, ethanol\n"))
            << shown.out;
        // Only the start of the mode text is compared, both here and in the output of show. That
        // leaves room for the longer explanation that show prints after "stand-alone".
        EXPECT_NE(std::string::npos, defined.out.find(std::string("Mode: ") + c.mode))
            << defined.out;
        EXPECT_NE(std::string::npos, shown.out.find(std::string("Mode              ") + c.mode))
            << shown.out;

        // The bare fractions 0.4,0.6 carry no names and are matched by position: 0.4 goes to
        // methanol and 0.6 to ethanol, the order given to define.
        std::vector<std::wstring> flash{L"flash", L"-p",  name,  L"-z",    L"0.4,0.6",
                                        L"-T",    L"345", L"-P", L"101325"};
        flash.insert(flash.end(), c.flashExtra.begin(), c.flashExtra.end());
        const ProgramRun flashed = cli(flash);
        ASSERT_EQ(0u, flashed.exitCode) << flashed.err;
        // The table is checked for balance only, with no fixed numbers, so one check serves the
        // different servers.
        expectConsistentTable(flashed.out, {"methanol", "ethanol"});
    }
}

TEST_F(CliTest, FailuresExitWithTheirCodeAndSayWhy)
{
    // Expected codes are 2 for a wrong command line, 3 for a setup that does not fit and 1 for a
    // calculation without a solution. The message is a fragment that has to appear word for word;
    // where it shows an HRESULT, that number is part of what is tested.
    static const struct {
        const char* label;
        std::vector<std::wstring> args;
        DWORD exitCode;
        const char* message;
    } cases[] = {
        {"no command", {}, 2, "Usage: thermo-cli COMMAND"},
        {"unknown command", {L"frobnicate"}, 2, "Unknown command 'frobnicate'"},
        {"flash without composition",
         {L"flash", L"-T", L"368", L"-P", L"1e5"},
         2,
         "needs --composition"},
        {"flash with one variable", {L"flash", L"-z", L"0.5,0.5", L"-T", L"368"}, 2, "exactly two"},
        {"composition not summing to 1",
         {L"flash", L"-z", L"0.5,0.6", L"-T", L"368", L"-P", L"1e5"},
         2,
         "sum to 1.1"},
        {"unknown component in composition",
         {L"flash", L"-z", L"xenon=1", L"-T", L"368", L"-P", L"1e5"},
         2,
         "not one of"},
        {"package name with a path", {L"show", L"..\\Default"}, 2, "not a plain package name"},
        {"txy of three components",
         {L"txy", L"-P", L"1e5", L"-c", L"benzene,toluene,water"},
         2,
         "needs a binary"},
        {"txy with one point", {L"txy", L"-P", L"1e5", L"--points", L"1"}, 2, "from 2 to 201"},
        {"define without components",
         {L"define", L"X", L"--property-package", L"Ideal"},
         2,
         "needs --property-package and --components"},
        {"missing package", {L"show", L"Nope"}, 3, "There is no saved package named \"Nope\""},
        {"unknown property package",
         {L"flash", L"-z", L"1", L"-T", L"300", L"-P", L"1e5", L"--property-package", L"Nope",
          L"-c", L"water"},
         3,
         "there is no property package named 'Nope'"},
        {"unregistered thermo system",
         {L"define", L"X", L"--server", L"No.Such.Server", L"--property-package", L"Ideal", L"-c",
          L"water"},
         3,
         "SetPropertyServer(\"No.Such.Server\") failed with 0x800401F3"},
        {"component the package does not know",
         {L"flash", L"-z", L"0.5,0.5", L"-T", L"368", L"-P", L"1e5", L"-c", L"benzene,unobtainium"},
         2,
         "The property package Ideal has no component 'unobtainium'."},
        {"flash type the package has no solution for",
         {L"flash", L"-z", L"0.5,0.5", L"-P", L"1e5", L"-H", L"1e12"},
         1,
         "CalcEquilibrium(\"PH\") failed with 0x80040510 (CAPE-OPEN solving error).\n  The "
         "component says: "},
        {"unwritable output",
         {L"txy", L"-P", L"1e5", L"--points", L"2", L"-o", L"no-such-dir\\out"},
         3,
         "Cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun run = cli(c.args);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        // Both streams are searched, so a case does not depend on which of them carries the
        // message.
        EXPECT_NE(std::string::npos, (run.err + run.out).find(c.message)) << run.err;
        // A setup or calculation failure must leave standard output empty, so that a script
        // reading it cannot take a partial table for a result. Usage errors are exempt from this
        // check.
        if (c.exitCode != 2) {
            EXPECT_EQ("", run.out);
        }
    }
}

TEST_F(CliTest, EveryCommandHasHelp)
{
    for (const wchar_t* command : {L"packages", L"show", L"define", L"delete", L"components",
                                   L"flash", L"txy", L"envelope", L"kij"}) {
        SCOPED_TRACE(narrow(command));
        const ProgramRun run = cli({command, L"--help"});
        EXPECT_EQ(0u, run.exitCode);
        // A position of 0 means that the output begins with the usage line; npos, for a text not
        // found, fails the comparison as well.
        EXPECT_EQ(0u, run.out.find("Usage: thermo-cli " + narrow(command))) << run.out;
    }
    const ProgramRun overview = cli({L"--help"});
    EXPECT_EQ(0u, overview.exitCode);
    EXPECT_NE(std::string::npos,
              overview.out.find("Exit codes: 0 success, 1 calculation failed, 2 usage error"));
}

TEST_F(CliTest, TxyWritesAWellFormedDiagramAndItsPoints)
{
    const ProgramRun run = cli({L"txy", L"-P", L"101325", L"-o", L"diagram"});
    ASSERT_EQ(0u, run.exitCode) << run.err;
    const std::wstring svg = workDir() + L"\\diagram.svg";
    // The program is given only the base name "diagram"; it adds the extensions and reports the
    // full path in the working directory.
    EXPECT_NE(std::string::npos, run.out.find("T-x-y diagram: " + narrow(svg))) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("353.2")) << run.out;  // benzene boils at 353.2 K

    const ComPtr<IXMLDOMDocument2> document = loadSvg(svg);
    // A null document means that the parser refused the file. The checks below dereference it, so
    // the test must end here.
    ASSERT_TRUE(document) << "not well-formed XML";
    for (const wchar_t* part :
         {L"//svg:text[@id='title']", L"//svg:text[@id='x-label']", L"//svg:text[@id='y-label']",
          L"//svg:g[@id='legend']", L"//svg:g[@id='axes']"}) {
        EXPECT_TRUE(hasNode(document.get(), part)) << narrow(part);
    }
    const auto bubble = curvePoints(document.get(), L"bubble-curve");
    const auto dew = curvePoints(document.get(), L"dew-curve");
    // Both lengths are asserted because the loop below indexes dew with the size of bubble. 21
    // points are the count without --points, that is, feeds 0.05 apart.
    ASSERT_EQ(21u, bubble.size());
    ASSERT_EQ(21u, dew.size());
    for (size_t i = 1; i < bubble.size(); ++i) {
        SCOPED_TRACE(i);
        // Horizontal positions must rise strictly: a repeated point or one out of order would make
        // the line run back on itself.
        EXPECT_GT(bubble[i].first, bubble[i - 1].first);
        // SVG y grows downwards: temperatures fall from pure toluene to pure benzene.
        EXPECT_GT(bubble[i].second, bubble[i - 1].second);
        EXPECT_GT(dew[i].second, dew[i - 1].second);
        // Leaves out the last point, as starting at 1 leaves out the first: at the pure components
        // both curves meet at the boiling point, so no strict order holds there. Between them, the
        // dew point is the higher temperature and so has the smaller y.
        if (i + 1 < bubble.size()) {
            EXPECT_LT(dew[i].second, bubble[i].second);  // dew above bubble inside
        }
    }

    std::string csv;
    // If the file cannot be opened, csv stays empty and the header comparison below fails, so
    // there is no separate check.
    if (FILE* f = _wfopen((workDir() + L"\\diagram.csv").c_str(), L"rb")) {
        char buffer[8192];
        csv.assign(buffer, fread(buffer, 1, sizeof buffer, f));
        fclose(f);
    }
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ("x_benzene,T_bubble_K,y_benzene_at_bubble,T_dew_K,x_benzene_at_dew,bubble_"
              "extrapolated,dew_extrapolated",
              line);
    int count = 0;
    double z, tb, y, td, x;
    int bubbleFlag, dewFlag;
    // These take up the six commas between the seven columns. Extracting a double stops at the
    // comma, so without them the next column could not be read.
    char c1, c2, c3, c4, c5, c6;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        // A row with a missing column or with text in place of a number fails here and shows the
        // line. ASSERT keeps stale values from being compared.
        ASSERT_TRUE(fields >> z >> c1 >> tb >> c2 >> y >> c3 >> td >> c4 >> x >> c5 >> bubbleFlag >>
                    c6 >> dewFlag)
            << line;
        EXPECT_EQ(0, bubbleFlag + dewFlag)
            << "benzene/toluene at 1 atm lies inside every correlation's range";
        // With 21 rows the feed runs from 0 to 1 in twentieths: row 5 must hold 0.25.
        EXPECT_NEAR(count / 20.0, z, 1e-6);
        // The small tolerance matters at the two ends, where bubble and dew temperature are the
        // same boiling point and rounding may put either one first.
        EXPECT_LE(tb, td + 1e-3);
        EXPECT_GE(y, z - 1e-6);  // the incipient vapour is richer in benzene
        EXPECT_LE(x, z + 1e-6);  // the incipient liquid poorer
        ++count;
    }
    // Catches a file that ends early, which the loop alone would accept, and even one with no rows
    // at all.
    EXPECT_EQ(21, count);
}

// define checks what it saves against the property package and says what it replaces; delete
// removes a package; show tells the mode.
TEST_F(CliTest, DefineChecksComponentsAndPhasesAndDeleteRemoves)
{
    // Messages are compared including their line breaks, so each refusal is also tested for its
    // hint. Two unknown names must both be reported in one run, while only the one with a near
    // match gets a suggestion. "Benzene" after "benzene" counts as a repeat, so the comparison
    // ignores case.
    static const struct {
        const char* label;
        std::vector<std::wstring> components, phases;
        const char* message;
    } refused[] = {
        {"unknown component, with the nearest ids",
         {L"benzen", L"unobtainium"},
         {L"Vapor", L"Liquid"},
         "The property package Ideal has no component 'benzen'; did you mean 'benzene'?\n"
         "The property package Ideal has no component 'unobtainium'.\n"
         "Run 'thermo-cli components' for the components it knows."},
        {"component twice",
         {L"benzene", L"Benzene"},
         {L"Vapor", L"Liquid"},
         "--components names 'Benzene' twice."},
        {"unknown phase",
         {L"benzene"},
         {L"Vapor", L"Liquid", L"Solid"},
         "The property package Ideal has no phase 'Solid'.\nIts phases are: Vapor, Liquid."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.label);
        std::wstring components, phases;
        // Joins the names with commas in the form the option takes: the separator is left out
        // before the first, giving "benzen,unobtainium".
        for (const auto& id : c.components) components += (components.empty() ? L"" : L",") + id;
        for (const auto& id : c.phases) phases += (phases.empty() ? L"" : L",") + id;
        const ProgramRun run = cli({L"define", L"Refused", L"--property-package", L"Ideal", L"-c",
                                    components, L"--phases", phases});
        EXPECT_EQ(2u, run.exitCode) << run.out << run.err;
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        // A refused define must leave nothing behind, so the name may not turn up in the list of
        // saved packages.
        EXPECT_FALSE(contains(cli({L"packages"}).out, "Refused\n"));
    }

    const ProgramRun first = cli({L"define", L"Twice", L"--property-package", L"Ideal", L"-c",
                                  L"water,methanol", L"--description", L"first version"});
    ASSERT_EQ(0u, first.exitCode) << first.err;
    EXPECT_TRUE(
        contains(first.out, "Mode: through the thermo system Orvex.ReferenceThermoSystem.1.\n"))
        << first.out;
    // Saves again under the same name with other components and without --description. The output
    // must name the new contents and the replaced ones, and the earlier description must survive.
    const ProgramRun second =
        cli({L"define", L"Twice", L"--property-package", L"Ideal", L"-c", L"ethanol,water"});
    ASSERT_EQ(0u, second.exitCode) << second.err;
    EXPECT_TRUE(
        contains(second.out,
                 "Replaced package \"Twice\": property package Ideal, components ethanol, water"))
        << second.out;
    EXPECT_TRUE(contains(second.out, "  It was: Ideal: water, methanol; Vapor, Liquid.\n"))
        << second.out;
    EXPECT_TRUE(contains(second.out, "  Kept its description: first version\n")) << second.out;
    // Reads the package back in a new run, so the description is shown to be in the saved file and
    // not merely in the message of the second define.
    const ProgramRun shown = cli({L"show", L"Twice"});
    EXPECT_TRUE(contains(shown.out, "Description       first version\n")) << shown.exitCode << "\n"
                                                                          << shown.out << shown.err;

    const ProgramRun deleted = cli({L"delete", L"Twice"});
    EXPECT_EQ(0u, deleted.exitCode) << deleted.err;
    EXPECT_EQ("Deleted package \"Twice\".\n", deleted.out);
    EXPECT_FALSE(contains(cli({L"packages"}).out, "Twice\n"));
    // Deleting it once more is a setup failure, code 3, and not a silent success.
    const ProgramRun again = cli({L"delete", L"Twice"});
    EXPECT_EQ(3u, again.exitCode);
    EXPECT_TRUE(contains(again.err, "There is no saved package named \"Twice\"")) << again.err;

    // A package file that repeats a component (written by hand) is refused, not flashed with two
    // rows of one component.
    std::string repeated = fileText(installDir() + L"\\CapeOpen Property Packages\\Default.mm");
    // Searching with the line end finds the name where it ends a line; only its 7 letters are
    // replaced, so the CR LF stays. If the text is not found, replace throws for the position npos
    // and the test fails instead of going on with an unchanged file.
    repeated.replace(repeated.find("toluene\r\n"), 7, "benzene");
    // Binary mode writes the CR LF pairs as they were read; text mode would turn each LF into CR
    // LF and double the CR.
    if (FILE* f =
            _wfopen((installDir() + L"\\CapeOpen Property Packages\\Repeated.mm").c_str(), L"wb")) {
        fwrite(repeated.data(), 1, repeated.size(), f);
        fclose(f);
    }
    const ProgramRun flashed =
        cli({L"flash", L"-p", L"Repeated", L"-z", L"benzene=1", L"-T", L"368", L"-P", L"1e5"});
    // The repeated component is reported as a usage error, code 2, like a repeat in --components,
    // although it comes from the file.
    EXPECT_EQ(2u, flashed.exitCode) << flashed.out;
    EXPECT_TRUE(contains(flashed.err, "Package \"Repeated\" names 'benzene' twice."))
        << flashed.err;
    // Removes the handwritten file again and shows that a package refused for flashing can still
    // be deleted.
    EXPECT_EQ(0u, cli({L"delete", L"Repeated"}).exitCode);
}

// Package files do not keep stand-alone mode: show says which mode a package needs, and a
// flash without it says what to add.
TEST_F(CliTest, StandAlonePackagesAreNamedAsSuch)
{
    // Only the exit code matters here; the wording that define prints for this mode is compared in
    // DefineSavesPackagesThatFlashUses.
    ASSERT_EQ(0u, cli({L"define", L"Lonely", L"--server", L"standalone", L"--property-package",
                       L"Orvex.IdealPropertyPackage.1", L"-c", L"methanol,ethanol"})
                      .exitCode);
    const ProgramRun shown = cli({L"show", L"Lonely"});
    EXPECT_TRUE(contains(
        shown.out,
        "Mode              stand-alone: Orvex.IdealPropertyPackage.1 is created from its ProgID"))
        << shown.out;
    // The same kind of flash that works with --server standalone is run without it. It must end as
    // a setup failure, code 3, with a message that names the option to add.
    const ProgramRun flashed =
        cli({L"flash", L"-p", L"Lonely", L"-z", L"0.5,0.5", L"-T", L"340", L"-P", L"1e5"});
    EXPECT_EQ(3u, flashed.exitCode);
    EXPECT_TRUE(contains(
        flashed.err,
        "'Orvex.IdealPropertyPackage.1' is the ProgID of a stand-alone property "
        "package, and package files do not keep stand-alone mode: add --server standalone."))
        << flashed.err;
}

// What the installation registered, as hosts find it: the thermo system and the 1.1 manager with
// their packages, and the 0.9.3 package on its own for stand-alone mode.
TEST_F(CliTest, ServersListsTheInstalledServersByCategory)
{
    const ProgramRun servers = cli({L"servers"});
    EXPECT_EQ(0u, servers.exitCode) << servers.err;
    // Each block spans several lines and is compared as a whole, so a description or package list
    // printed under the wrong server would fail. The ProgID, class id, category, version and
    // packages are all pinned by it.
    for (const char* expected : {
             "Orvex.ReferenceThermoSystem.1 {7B4F05AB-1970-43BC-AF2F-FDD4D6227667}\n"
             "  CAPE-OPEN 0.9.3 thermo system: Reference thermo system (CapeVersion 1.0)\n"
             "  Packages: Ideal; PengRobinson; PengRobinson1978; SRK\n",
             "Orvex.PropertyPackageManager.1 {EE1A7E62-C20E-4D77-AAB2-0836B984A4A4}\n"
             "  CAPE-OPEN 1.1 property package manager: Reference property package manager "
             "(CapeVersion 1.1)\n"
             "  Packages: Ideal; PengRobinson; PengRobinson1978; SRK\n",
             "Orvex.IdealPropertyPackage.1 {B889C474-D8F7-4AA9-8059-F45EFD2D6336}\n"
             "  CAPE-OPEN 0.9.3 property package: Ideal (CapeVersion 1.0)\n"
             "  A package of its own: define --server standalone --property-package "
             "Orvex.IdealPropertyPackage.1\n",
         })
        EXPECT_TRUE(contains(servers.out, expected)) << servers.out;
    // Thermo systems come before managers, and stand-alone packages last.
    EXPECT_LT(servers.out.find("Orvex.ReferenceThermoSystem.1"),
              servers.out.find("Orvex.PropertyPackageManager.1"));
    // find gives the first mention, so comparing positions compares the order of the entries. The
    // blocks checked above make sure that the names are there, for a name not found would give
    // npos and pass as the larger side.
    EXPECT_LT(servers.out.find("Orvex.PropertyPackageManager.1"),
              servers.out.find("Orvex.IdealPropertyPackage.1"));
}

// A server registered in a category but not creatable (uninstalled without its registration,
// or of the other architecture) is listed with the reason; the listing still succeeds.
TEST_F(CliTest, ServersListsWhatCannotBeCreatedWithTheReason)
{
    // A class id that has only a category key: there is no ProgID and no server path. It is
    // therefore found by category, but creating it ends in 0x80040154, class not registered.
    const std::string key = "CLSID\\{5E6B1F0C-2D5A-4C84-9E3B-7A1D0C9F4B21}";
    HKEY created = nullptr;
    // One call creates the whole path including the missing parent keys. Failing here, for
    // instance for lack of rights, ends the test before the program runs.
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyA(HKEY_CLASSES_ROOT,
                            (key + "\\Implemented Categories\\{CF51E383-0110-4ED8-ACB7-"
                                   "B50CFDE6908E}")
                                .c_str(),
                            &created));
    RegCloseKey(created);
    const ProgramRun servers = cli({L"servers"});
    // Removed right after the run and before the first check, so a failing check cannot leave the
    // entry in the registry for other programs or tests. The tree version is needed because the
    // key has subkeys.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
    EXPECT_EQ(0u, servers.exitCode) << servers.err;
    // Without a ProgID the entry is headed by the class id alone, and the line for its packages
    // gives the reason in their place.
    EXPECT_TRUE(contains(servers.out, "{5E6B1F0C-2D5A-4C84-9E3B-7A1D0C9F4B21}\n"
                                      "  CAPE-OPEN 1.1 property package manager\n"
                                      "  Its packages cannot be listed: it cannot be created: "
                                      "CoCreateInstance failed with 0x80040154"))
        << servers.out;
}

// The components the package knows, from the package itself, and the list in docs/HOSTS.md is
// exactly this output.
TEST_F(CliTest, ComponentsComeFromThePackageAndTheDocumentShowsThem)
{
    const ProgramRun run = cli({L"components"});
    ASSERT_EQ(0u, run.exitCode) << run.err;
    // The count is part of the text, so adding a compound to the package means changing this line
    // and the list in the document.
    EXPECT_TRUE(contains(run.out, "Components of the property package Ideal (16 components):\n"))
        << run.out;
    // One full row pins the column widths, the decimals and the order of the columns at the same
    // time.
    EXPECT_TRUE(contains(run.out, "benzene         C6H6        78.114  353.24  562.05   4895000   "
                                  "278.68-562.05   278.68-562.05   50.00-1000.00\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "carbon dioxide")) << run.out;

    const std::string doc = fileText(testenv::windowsPath(SOURCE_DIR "/docs/HOSTS.md"));
    // The markers include the code fence and its line breaks, so what lies between them is the
    // bare listing. The listing ends in a line feed, which lets the closing fence stand on its own
    // line.
    const std::string begin = "<!-- components: begin -->\n```\n",
                      end = "```\n<!-- components: end -->";
    const size_t from = doc.find(begin), to = doc.find(end);
    // Both positions are needed for the substr below; with npos the start would be meaningless.
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos)
        << "docs/HOSTS.md lacks the component block";
    // The text starts behind the opening marker, and its length is the distance between the
    // markers less the length of the opening one. The comparison is exact, so even a changed space
    // calls for a new copy in the document.
    EXPECT_EQ(run.out, doc.substr(from + begin.size(), to - from - begin.size()))
        << "docs/HOSTS.md's component list differs from 'thermo-cli components'; paste this "
           "between the markers:\n"
        << run.out;
}

// A result the phase list cannot hold is refused, not printed with a wrong phase fraction and
// enthalpy; a phase the package does not have is refused before any flash.
TEST_F(CliTest, PhaseListsThatCannotHoldTheResultAreRefused)
{
    // At 368 K and 1 atm this feed splits into vapour and liquid, but only Liquid is allowed. The
    // liquid holds 0.597600 and the vapour 0.402400 of the feed, which together make 1.
    const ProgramRun liquidOnly =
        cli({L"flash", L"-z", L"0.5,0.5", L"-T", L"368", L"-P", L"101325", L"--phases", L"Liquid"});
    // This counts as a failed calculation, code 1: the phase name itself is valid, and only the
    // result shows that the list is too short.
    EXPECT_EQ(1u, liquidOnly.exitCode) << liquidOnly.out;
    EXPECT_EQ("", liquidOnly.out);
    EXPECT_TRUE(
        contains(liquidOnly.err, "The phases Liquid hold 0.597600 of the feed, not all of it"))
        << liquidOnly.err;
    EXPECT_TRUE(contains(liquidOnly.err, "found a Vapor phase (phase fraction 0.402400)"))
        << liquidOnly.err;
    // The hint repeats the user's list with the missing phase added, so that it can be typed as it
    // stands.
    EXPECT_TRUE(contains(liquidOnly.err, "--phases Liquid,Vapor")) << liquidOnly.err;

    // All liquid at 300 K: the one phase listed holds everything.
    const ProgramRun cold =
        cli({L"flash", L"-z", L"0.5,0.5", L"-T", L"300", L"-P", L"101325", L"--phases", L"Liquid"});
    EXPECT_EQ(0u, cold.exitCode) << cold.err;
    // The same phase list is accepted as soon as the listed phase holds the whole feed, so the
    // refusal depends on the result and not on the option.
    expectConsistentTable(cold.out, {"benzene", "toluene"});

    const ProgramRun solid = cli({L"flash", L"-z", L"0.5,0.5", L"-T", L"368", L"-P", L"101325",
                                  L"--phases", L"Vapor,Liquid,Solid"});
    // An unknown phase is a usage error, code 2, in contrast to the code 1 of the list that proved
    // too short above.
    EXPECT_EQ(2u, solid.exitCode);
    EXPECT_TRUE(contains(solid.err, "has no phase 'Solid'")) << solid.err;
}

// Results outside what the model can say carry the package's ValidityCheck and its causes.
TEST_F(CliTest, ExtrapolatedResultsCarryWarnings)
{
    // An empty list means that the output must hold no warning at all. The other cases go beyond
    // one limit each: above the critical temperatures, beyond 1000 K through a very large
    // enthalpy, and below the triple point of benzene at 250 K against 278.68 K.
    static const struct {
        const char* label;
        std::vector<std::wstring> args;
        std::vector<const char*> warnings;
    } cases[] = {
        {"inside every range", {L"-T", L"368", L"-P", L"101325"}, {}},
        {"supercritical methane and ethane",
         {L"-c", L"methane,ethane", L"-T", L"400", L"-P", L"44e6"},
         {"Warning: The property package extrapolates kvalues and enthalpy at 400.00 K "
          "(ValidityCheck).",
          "  methane is supercritical (above its critical temperature, 190.56 K)",
          "  ethane is supercritical (above its critical temperature, 305.32 K)"}},
        {"enthalpy far beyond the heat-capacity range",
         {L"-P", L"101325", L"-H", L"1e7"},
         {"Beyond the heat-capacity range of benzene (50.00 K to 1000.00 K); enthalpies are "
          "extrapolated.",
          "benzene is supercritical"}},
        {"below the triple point",
         {L"-T", L"250", L"-P", L"101325"},
         {"benzene is below its triple point, 278.68 K: it would be solid, which the model does "
          "not know."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The feed is given without names so that it fits both the default pair and the
        // methane/ethane case.
        std::vector<std::wstring> args{L"flash", L"-z", L"0.5,0.5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = cli(args);
        // Extrapolation is reported but is not a failure: the exit code stays 0 and the table is
        // still printed.
        ASSERT_EQ(0u, run.exitCode) << run.err;
        EXPECT_TRUE(contains(run.out, "Model        Ideal: Ideal vapour and liquid (Raoult's law) "
                                      "with DIPPR vapour pressures\n"))
            << run.out;
        // Compares two truths: a warning must appear exactly when the case lists one. This catches
        // a needless warning in the first case as well as a missing one in the others.
        EXPECT_EQ(c.warnings.empty(), !contains(run.out, "Warning:")) << run.out;
        for (const char* warning : c.warnings)
            EXPECT_TRUE(contains(run.out, warning)) << warning << "\n" << run.out;
    }
}

// What a person types and reads: units, normalisation, significant digits, names with a
// trailing CR, control characters shown escaped, LF line ends, the header naming the changes.
TEST_F(CliTest, InputAndOutputAPersonLikes)
{
    // The reference run in K and Pa; the runs with other units below must describe the same state
    // and so print the same phase fractions.
    const ProgramRun si = cli({L"flash", L"-z", L"0.5,0.5", L"-T", L"368", L"-P", L"101325"});
    // 94.85 C is 94.85 + 273.15 = 368 K, and 1.01325 bar is 1.01325 * 1e5 = 101325 Pa. The bare
    // numbers are read in the units that --units names, and the output uses them as well.
    const ProgramRun chosen = cli(
        {L"flash", L"-z", L"0.5,0.5", L"-T", L"94.85", L"-P", L"1.01325", L"--units", L"bar,C"});
    ASSERT_EQ(0u, chosen.exitCode) << chosen.err;
    EXPECT_EQ(row(si.out, "Phase fraction"), row(chosen.out, "Phase fraction"));
    // The degree sign is compared as its two UTF-8 bytes. The literal is split before the C, since
    // C is a hexadecimal digit and would otherwise be taken into the \xB0 escape.
    EXPECT_TRUE(contains(chosen.out, "Temperature  94.85 \xC2\xB0"
                                     "C\n"))
        << chosen.out;
    EXPECT_TRUE(contains(chosen.out, "Pressure     1.01325 bar\n")) << chosen.out;
    // Here the units are attached to the numbers and --units is absent, so the suffix alone has to
    // bring about the conversion: 101.325 kPa is again 101325 Pa.
    const ProgramRun suffixed =
        cli({L"flash", L"-z", L"0.5,0.5", L"-T", L"94.85C", L"-P", L"101.325kPa"});
    EXPECT_EQ(row(si.out, "Phase fraction"), row(suffixed.out, "Phase fraction")) << suffixed.err;

    // The fractions sum to 0.999999. They are not adjusted silently: the message gives the sum and
    // the option that would accept them.
    const ProgramRun refused =
        cli({L"flash", L"-z", L"0.333333,0.666666", L"-T", L"368", L"-P", L"101325"});
    EXPECT_EQ(2u, refused.exitCode);
    EXPECT_TRUE(contains(refused.err, "sum to 0.999999, not 1 (within 1e-6). Add --normalize"))
        << refused.err;
    // Amounts of 1 and 2 are divided by their sum 3, which makes the benzene fraction 1/3.
    const ProgramRun normalized =
        cli({L"flash", L"-z", L"1,2", L"--normalize", L"-T", L"368", L"-P", L"101325"});
    ASSERT_EQ(0u, normalized.exitCode) << normalized.err;
    EXPECT_NEAR(1.0 / 3.0, row(normalized.out, "benzene").at(0), 1e-6);

    const ProgramRun tiny = cli({L"flash", L"-z", L"0.5,0.5", L"-T", L"368", L"-P", L"1e-3"});
    ASSERT_EQ(0u, tiny.exitCode) << tiny.err;
    // A very low pressure must keep its digits: with one fixed decimal, 0.001 Pa would read as
    // 0.0.
    EXPECT_TRUE(contains(tiny.out, "Pressure     0.001 Pa\n")) << tiny.out;
    // The solver may end a hair below zero, and rounding would then print "-0.0". The output must
    // show a plain zero.
    const ProgramRun zero = cli({L"flash", L"-z", L"0.5,0.5", L"-P", L"101325", L"-H", L"0"});
    ASSERT_EQ(0u, zero.exitCode) << zero.err;
    EXPECT_FALSE(contains(zero.out, "-0.0")) << zero.out;
    EXPECT_NEAR(0.0, row(zero.out, "Enthalpy [J/mol]").at(0), 0.05) << zero.out;

    const ProgramRun changed = cli(
        {L"flash", L"-z", L"0.5,0.5", L"-T", L"340", L"-P", L"101325", L"-c", L"methanol,ethanol"});
    // Position 0 means that this is the first line. It says that the flash did not use the saved
    // package as it stands but one changed by --components.
    EXPECT_EQ(
        0u,
        changed.out.find(
            "Flash TP with package \"Default\" changed by --components (property package Ideal)\n"))
        << changed.out;
    const ProgramRun single = cli({L"txy", L"-P", L"1e5", L"-c", L"benzene"});
    // The hint names the option to use, since a diagram needs two components and this run gives
    // one.
    EXPECT_TRUE(contains(single.err, "has 1 component (use --components A,B)")) << single.err;

    // A name piped from a CR LF line works; output lines end in LF alone.
    const ProgramRun piped = cli({L"show", L"Default\r"});
    EXPECT_EQ(0u, piped.exitCode) << piped.err;
    EXPECT_FALSE(contains(piped.rawOut, "\r")) << "CR in the output";
    EXPECT_FALSE(contains(si.rawOut, "\r")) << "CR in the output";
    // \a is the bell character, code 7. It is not a valid part of a name, and the message must
    // show it as \x07 instead of sending it to the terminal.
    const ProgramRun bell = cli({L"show", L"De\afault"});
    EXPECT_EQ(2u, bell.exitCode);
    EXPECT_TRUE(contains(bell.err, "'De\\x07fault' is not a plain package name")) << bell.err;
}

// CSV and JSON carry the numbers of the table, at full precision.
TEST_F(CliTest, FlashFormatsCarryTheTablesNumbers)
{
    const std::vector<std::wstring> flash{L"flash", L"-z", L"0.5,0.5", L"-T",
                                          L"368",   L"-P", L"101325"};
    const ProgramRun table = cli(flash);
    // Repeats the same flash with only the format added, so any difference in the numbers comes
    // from the output and not from the calculation.
    auto with = [&](const wchar_t* format) {
        std::vector<std::wstring> args = flash;
        args.insert(args.end(), {L"--format", format});
        return cli(args);
    };
    const ProgramRun csv = with(L"csv"), json = with(L"json");
    ASSERT_EQ(0u, csv.exitCode) << csv.err;
    ASSERT_EQ(0u, json.exitCode) << json.err;

    std::istringstream lines(csv.out);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(
        "phase,phase_fraction,x_benzene,x_toluene,enthalpy_J_per_mol,temperature_K,pressure_Pa",
        header);
    const std::vector<double> amounts = row(table.out, "Phase fraction"),
                              benzene = row(table.out, "benzene"),
                              enthalpy = row(table.out, "Enthalpy [J/mol]");
    // The rows of the CSV follow the columns of the table, so index p means the same phase in
    // both.
    const std::vector<std::string> phases{"Overall", "Vapor", "Liquid"};
    for (size_t p = 0; p < phases.size(); ++p) {
        SCOPED_TRACE(phases[p]);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream fields(line);
        std::string name;
        std::getline(fields, name, ',');
        EXPECT_EQ(phases[p], name);
        std::vector<double> values;
        // What is left after the name is cut at the commas: phase fraction, two mole fractions,
        // enthalpy, temperature and pressure, six values in all.
        for (std::string field; std::getline(fields, field, ',');)
            values.push_back(std::strtod(field.c_str(), nullptr));
        ASSERT_EQ(6u, values.size()) << line;
        // The table is rounded and the CSV is not. 5e-7 is half a unit in the sixth decimal, the
        // largest difference that rounding the table can make.
        EXPECT_NEAR(amounts.at(p), values[0], 5e-7);
        EXPECT_NEAR(benzene.at(p), values[1], 5e-7);
        // Half a unit in the first decimal, in which the table prints enthalpies. Index 3 follows
        // the phase fraction and the two mole fractions.
        EXPECT_NEAR(enthalpy.at(p), values[3], 0.05);
        // Compared exactly: 368 and 101325 are whole numbers that a double holds without rounding,
        // and the CSV has to return them as they were given.
        EXPECT_EQ(368.0, values[4]);
        EXPECT_EQ(101325.0, values[5]);
    }

    // The JSON object names what was flashed and carries the same numbers.
    for (const char* part :
         {"\"flash\": \"TP\"", "\"package\": \"Default\"", "\"propertyPackage\": \"Ideal\"",
          "\"temperature\": {\"value\": 368, \"unit\": \"K\"}",
          "\"pressure\": {\"value\": 101325, \"unit\": \"Pa\"}", "\"warnings\": []"})
        EXPECT_TRUE(contains(json.out, part)) << part << "\n" << json.out;
    const size_t vapor = json.out.find("{\"phase\": \"Vapor\", \"phaseFraction\": ");
    ASSERT_NE(std::string::npos, vapor) << json.out;
    EXPECT_NEAR(amounts.at(1), std::strtod(json.out.c_str() + vapor + 37, nullptr), 5e-7)
        << json.out;
}

TEST_F(CliTest, BothProgramsTellTheirVersionAndHelp)
{
    const ProgramRun version = cli({L"--version"});
    EXPECT_EQ(0u, version.exitCode);
    // Position 0 makes sure that nothing precedes the name and version; the text after the bracket
    // is left open.
    EXPECT_EQ(0u, version.out.find("thermo-cli 11.1.0 (")) << version.out;
    const ProgramRun setupVersion = runDistProgram(L"thermo-setup.exe", {L"--version"});
    EXPECT_EQ(0u, setupVersion.exitCode);
    EXPECT_EQ(0u, setupVersion.out.find("thermo-setup 11.1.0 (")) << setupVersion.out;
    // A request for help wins over the command it stands with: "uninstall --dir X -h" must print
    // the usage text and do nothing else. Both -h and --help are covered, with and without a
    // command.
    for (const std::vector<std::wstring>& args :
         {std::vector<std::wstring>{L"install", L"--help"},
          std::vector<std::wstring>{L"uninstall", L"--dir", L"X", L"-h"},
          std::vector<std::wstring>{L"--help"}}) {
        const ProgramRun help = runDistProgram(L"thermo-setup.exe", args);
        EXPECT_EQ(0u, help.exitCode) << help.err;
        EXPECT_EQ(0u, help.out.find("Usage: thermo-setup install [--dir DIR]")) << help.out;
    }
    // The installed setup program is still there after the calls above, so the uninstall with -h
    // removed nothing.
    EXPECT_TRUE(fileExists(installDir() + L"\\thermo-setup.exe"));
}

// The diagram labels its regions and reads the pressure in a readable unit; where the package
// extrapolates (at 10 MPa benzene is supercritical near the top) the curves are marked and the
// warnings are printed and drawn.
TEST_F(CliTest, TxyLabelsRegionsAndMarksExtrapolation)
{
    const ProgramRun plain = cli({L"txy", L"-P", L"101325", L"-o", L"plain"});
    // Ends the test early, because the checks that follow read the file this run writes.
    ASSERT_EQ(0u, plain.exitCode) << plain.err;
    EXPECT_TRUE(contains(plain.out, "Bubble and dew curves at 101.325 kPa")) << plain.out;
    const std::string svg = fileText(workDir() + L"\\plain.svg");
    // The fragments join the end of an id or class to the text it holds, so the label V must sit
    // in the vapour region and not merely occur somewhere in the file.
    for (const char* part :
         {"id=\"region-vapor\">V<", "id=\"region-liquid\">L<", "id=\"region-two-phase\">V+L<",
          "at 101.325 kPa</text>", ">Model: Ideal: Ideal vapour and liquid (Raoult's law)"})
        EXPECT_TRUE(contains(svg, part)) << part;
    // The counterpart to the run at 10 MPa below: inside the valid ranges no stretch of a curve
    // may be marked.
    EXPECT_FALSE(contains(svg, "class=\"extrapolated\""));
    // Without --units the same pressure reads 101.325 kPa; naming SI counts as choosing pascals
    // and keeps 101325.0 Pa. Three points are enough, since only the heading is compared.
    const ProgramRun si =
        cli({L"txy", L"-P", L"101325", L"--points", L"3", L"--units", L"SI", L"-o", L"si"});
    EXPECT_TRUE(contains(si.out, "Bubble and dew curves at 101325.0 Pa")) << si.out << si.err;

    const ProgramRun high = cli({L"txy", L"-P", L"1e7", L"-o", L"high"});
    ASSERT_EQ(0u, high.exitCode) << high.err;
    EXPECT_TRUE(contains(high.out, "Bubble and dew curves at 10 MPa")) << high.out;
    EXPECT_TRUE(
        contains(high.out, "Warning: The property package extrapolates kvalues and enthalpy from "))
        << high.out;
    EXPECT_TRUE(
        contains(high.out, "benzene is supercritical (above its critical temperature, 562.05 K)"))
        << high.out;
    const std::string highSvg = fileText(workDir() + L"\\high.svg");
    EXPECT_TRUE(contains(highSvg, "class=\"extrapolated\"")) << highSvg;
    EXPECT_TRUE(contains(highSvg, "class=\"warning\"")) << highSvg;
    // The last two columns are the flags for the bubble and the dew side, so at least one row has
    // to have both set.
    EXPECT_TRUE(contains(fileText(workDir() + L"\\high.csv"), ",1,1\n"));

    // Methane/ethane bends strongly: points are added between the 21 evenly spaced feeds.
    const ProgramRun bent =
        cli({L"txy", L"-P", L"101325", L"-c", L"methane,ethane", L"-o", L"bent"});
    ASSERT_EQ(0u, bent.exitCode) << bent.err;
    // Only the first column, the feed, is of interest: strtod reads the number at the start of
    // each line and stops at the comma.
    std::istringstream csv(fileText(workDir() + L"\\bent.csv"));
    std::string line;
    std::getline(csv, line);
    std::vector<double> feeds;
    while (std::getline(csv, line)) feeds.push_back(std::strtod(line.c_str(), nullptr));
    EXPECT_GT(feeds.size(), 21u);
    // Strictly rising feeds show that the added points were put in their place between the regular
    // ones and that none occurs twice.
    for (size_t i = 1; i < feeds.size(); ++i) EXPECT_GT(feeds[i], feeds[i - 1]);
    // The count in the printed summary must include the added points and so agree with the rows of
    // the file.
    EXPECT_TRUE(contains(bent.out, ", " + std::to_string(feeds.size()) + " points:")) << bent.out;

    // At 1 Pa the mixture boils far below room temperature, which brings the curve under the
    // triple point of benzene; the diagram is still drawn and the cause is printed.
    const ProgramRun low = cli({L"txy", L"-P", L"1", L"-o", L"low"});
    ASSERT_EQ(0u, low.exitCode) << low.err;
    EXPECT_TRUE(contains(low.out, "benzene is below its triple point, 278.68 K")) << low.out;
}

}  // namespace
