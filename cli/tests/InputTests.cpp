// What thermo-cli accepts from its command line before it calls COM: options, numbers, lists,
// compositions, package names and the choice of flash. Wrong input is a usage error that names
// the problem.
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "FlashChoice.h"
#include "HostFailure.h"
#include "NameChecks.h"
#include "TextInput.h"
#include "Units.h"
#include "Utf8.h"

namespace {

// Fills the handler slot of the two commands below. The tests hand those commands to
// parseArguments alone and check nothing that depends on this result.
int noRun(const ParsedArguments&)
{
    return 0;
}

// The null after the name means the command takes no positional argument, which the "stray
// argument" case relies on. Two options have a short form and a value; normalize has null for
// both.
const CommandInfo kFlashCommand{L"flash",
                                nullptr,
                                L"summary",
                                {{L"temperature", L"T", L"K", L"t"},
                                 {L"composition", L"z", L"FRACTIONS", L"z"},
                                 {L"normalize", nullptr, nullptr, L"flag"}},
                                nullptr,
                                noRun};
// The opposite case: no options, and exactly one positional NAME.
const CommandInfo kNamed{L"show", L"NAME", L"summary", {}, nullptr, noRun};

// Runs `body`, expecting a usage error whose message contains `fragment`.
template <class Body>
void expectUsageError(Body body, const wchar_t* fragment)
{
    // Returning normally is a failure, and so is a HostFailure with another exit code or message.
    // An exception of a different type is not caught here and reaches GoogleTest, which reports it
    // against the test.
    try {
        body();
        ADD_FAILURE() << "no usage error";
    } catch (const HostFailure& failure) {
        EXPECT_EQ(ExitCode::Usage, failure.code);
        EXPECT_NE(std::wstring::npos, failure.message.find(fragment)) << utf8(failure.message);
    }
}

TEST(CommandLineTest, AcceptsLongShortAndEqualsForms)
{
    const ParsedArguments parsed =
        parseArguments(kFlashCommand, {L"-T", L"-5.5", L"--composition=a=1"});
    EXPECT_EQ(L"-5.5", parsed.value(L"temperature"));  // a negative number is a value
    // Only the first equals sign separates option from value; compositions contain equals signs of
    // their own.
    EXPECT_EQ(L"a=1", parsed.value(L"composition"));
    EXPECT_FALSE(parsed.help);
    // Help is accepted without the NAME that this command otherwise insists on.
    EXPECT_TRUE(parseArguments(kNamed, {L"--help"}).help);
    EXPECT_EQ(L"Default", parseArguments(kNamed, {L"Default"}).positional.at(0));
}

TEST(CommandLineTest, RejectsWhatTheCommandDoesNotTake)
{
    // In "option twice" the short and the long form are mixed, so the duplicate is found by option
    // and not by spelling. In "value missing" -T is the last argument, with nothing after it to
    // take.
    static const struct {
        const char* label;
        const CommandInfo* info;
        std::vector<std::wstring> args;
        const wchar_t* fragment;
    } cases[] = {
        {"unknown option", &kFlashCommand, {L"--pressure", L"1"}, L"Unknown option '--pressure'"},
        {"unknown short option", &kFlashCommand, {L"-Q", L"1"}, L"Unknown option '-Q'"},
        {"value missing", &kFlashCommand, {L"-T"}, L"needs a value"},
        {"option twice", &kFlashCommand, {L"-T", L"1", L"--temperature", L"2"}, L"given twice"},
        {"stray argument", &kFlashCommand, {L"extra"}, L"takes no argument 'extra'"},
        {"name missing", &kNamed, {}, L"needs one NAME"},
        {"two names", &kNamed, {L"a", L"b"}, L"needs one NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expectUsageError([&] { parseArguments(*c.info, c.args); }, c.fragment);
    }
}

TEST(TextInputTest, NumbersAndLists)
{
    // Blanks around the number are ignored and exponents are accepted: 1.01325 times 10^5 is
    // 101325.
    EXPECT_DOUBLE_EQ(101325.0, parseNumber(L" 1.01325e5 ", L"pressure"));
    EXPECT_EQ((std::vector<std::wstring>{L"benzene", L"toluene"}),
              parseList(L" benzene , toluene", L"c"));
    // 1e999 is beyond the range of a double, and nan would slip through later range comparisons,
    // since every ordered comparison with it is false. "368K" fails because parseNumber takes no
    // unit; parseTemperature does.
    static const struct {
        const char* label;
        const wchar_t* text;
    } badNumbers[] = {{"empty", L""},
                      {"word", L"hot"},
                      {"trailing text", L"368K"},
                      {"infinite", L"1e999"},
                      {"nan", L"nan"}};
    for (const auto& c : badNumbers) {
        SCOPED_TRACE(c.label);
        expectUsageError([&] { parseNumber(c.text, L"temperature"); },
                         L"--temperature needs a number");
    }
    expectUsageError([] { parseList(L"a,,b", L"components"); }, L"without empty entries");
    // Empty text counts as a list with one empty entry, not as a list of none.
    expectUsageError([] { parseList(L"", L"components"); }, L"without empty entries");
}

TEST(TextInputTest, CompositionsInComponentOrder)
{
    const std::vector<std::wstring> components{L"benzene", L"toluene", L"water"};
    // Results follow the order of `components`, not of the text, and ids left out get 0:
    // "WATER=0.5,benzene=0.5" gives {0.5, 0, 0.5}.
    static const struct {
        const char* label;
        const wchar_t* text;
        std::vector<double> expected;
    } cases[] = {
        {"by position", L"0.2,0.3,0.5", {0.2, 0.3, 0.5}},
        {"by id, any order and case", L"WATER=0.5,benzene=0.5", {0.5, 0.0, 0.5}},
        {"one component", L"toluene=1", {0.0, 1.0, 0.0}},
        {"sum within tolerance",
         L"0.3333333,0.3333333,0.3333334",
         {0.3333333, 0.3333333, 0.3333334}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Compared exactly, not approximately: without normalizing, the fractions must come back
        // as typed, with no rescaling.
        EXPECT_EQ(c.expected, parseComposition(c.text, components, false));
    }
    // Several rows add up to 1 so that the sum check cannot be what refuses them: -0.5 + 1 + 0.5
    // is 1, and only the range rule catches it. Three times 0.333333 is 0.999999, which is already
    // too far from 1.
    static const struct {
        const char* label;
        const wchar_t* text;
        const wchar_t* fragment;
    } bad[] = {
        {"too few values", L"0.5,0.5", L"2 values for 3 components"},
        {"unknown id", L"benzene=0.5,ethanol=0.5", L"'ethanol', which is not one of"},
        {"id twice", L"benzene=0.5,benzene=0.5", L"gives 'benzene' twice"},
        {"mixed forms", L"benzene=0.5,0.5", L"mixes"},
        {"negative", L"-0.5,1,0.5", L"outside 0..1"},
        {"sum not 1", L"0.5,0.6,0", L"sum to 1.1"},
        {"sum off by 1e-6 points to --normalize", L"0.333333,0.333333,0.333333",
         L"Add --normalize"},
        {"not a number", L"a,b,c", L"needs a number"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.label);
        expectUsageError([&] { parseComposition(c.text, components, false); }, c.fragment);
    }
}

TEST(TextInputTest, NormalizeScalesAmountsToOne)
{
    const std::vector<std::wstring> components{L"benzene", L"toluene", L"water"};
    // The same text that is refused above without normalizing: each value is divided by the sum,
    // 0.333333 / 0.999999 = 1/3.
    const std::vector<double> thirds =
        parseComposition(L"0.333333,0.333333,0.333333", components, true);
    for (double x : thirds) EXPECT_DOUBLE_EQ(1.0 / 3.0, x);
    // Amounts may exceed 1 here. The sum is 4, so 1 and 3 become 0.25 and 0.75, and toluene, not
    // mentioned, stays 0.
    EXPECT_EQ((std::vector<double>{0.25, 0.0, 0.75}),
              parseComposition(L"benzene=1,water=3", components, true));
    // A sum of zero leaves nothing to divide by.
    expectUsageError([&] { parseComposition(L"0,0,0", components, true); }, L"sum to 0");
    // These amounts sum to 1, so the negative one has to be found by looking at each value.
    expectUsageError([&] { parseComposition(L"1,-1,1", components, true); }, L"negative");
}

// Ids given twice are refused; unknown ones are named with the nearest ids the package knows.
TEST(NameChecksTest, DuplicatesAndNearestIds)
{
    const std::vector<std::wstring> known{L"benzene", L"toluene", L"n-butane", L"n-pentane",
                                          L"water"};
    expectUsageError(
        [] {
            // Case is ignored when comparing, and the message quotes the repeated entry as the
            // user spelled it.
            refuseDuplicates({L"benzene", L"Benzene"}, L"--components");
        },
        L"'Benzene' twice");
    EXPECT_NO_THROW(refuseDuplicates({L"benzene", L"toluene"}, L"--components"));
    EXPECT_EQ((std::vector<std::wstring>{L"benzene"}), nearestIds(L"benzen", known));
    // A bare prefix is enough, although three letters are missing.
    EXPECT_EQ((std::vector<std::wstring>{L"benzene"}), nearestIds(L"benz", known));
    // The missing "n-" does not hide the match, and n-pentane, which also ends in "tane", is not
    // offered.
    EXPECT_EQ((std::vector<std::wstring>{L"n-butane"}), nearestIds(L"butane", known));
    // With nothing close, the result is empty rather than the least distant id.
    EXPECT_TRUE(nearestIds(L"unobtainium", known).empty());
    expectUsageError(
        [&] {
            // The first id is known, so the error must concern the second. It keeps the user's
            // spelling and suggests the package's.
            requireKnown({L"benzene", L"Tolune"}, known, L"component",
                         L"The property package Ideal", L"see");
        },
        L"The property package Ideal has no component 'Tolune'; did you mean 'toluene'?");
    EXPECT_NO_THROW(
        requireKnown({L"BENZENE"}, known, L"component", L"The property package Ideal", L"see"));
}

TEST(UnitsTest, QuantitiesWithAndWithoutUnits)
{
    // The units chosen here apply to plain numbers only; a suffix on the quantity wins, as the two
    // "overrides" rows below show.
    const Units si = parseUnits(L"SI");
    const Units barC = parseUnits(L"bar,C");
    static const struct {
        const char* label;
        const wchar_t* text;
        const Units* units;
        bool pressure;
        double expected;  // Pa or K
    } cases[] = {
        {"plain pascal", L"101325", &si, true, 101325.0},
        {"kPa suffix", L"101.325kPa", &si, true, 101325.0},
        {"bar with a space", L"1.5 bar", &si, true, 1.5e5},
        {"MPa", L"2MPa", &si, true, 2e6},
        {"plain number in bar", L"2", &barC, true, 2e5},
        {"Pa suffix overrides --units", L"10Pa", &barC, true, 10.0},
        {"plain kelvin", L"368", &si, false, 368.0},
        {"celsius suffix", L"95C", &si, false, 368.15},
        {"degree sign", L"95\u00B0C", &si, false, 368.15},
        {"plain number in celsius", L"-10", &barC, false, 263.15},
        {"K overrides --units", L"300K", &barC, false, 300.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const double value = c.pressure ? parsePressure(c.text, L"pressure", *c.units)
                                        : parseTemperature(c.text, L"temperature", *c.units);
        // The tolerance is relative, to allow for rounding in the conversion: about 0.0001 Pa at
        // 101325 Pa. Each expected value is positive, so it never turns negative.
        EXPECT_NEAR(c.expected, value, 1e-9 * c.expected);
    }
    expectUsageError([&] { parsePressure(L"3 psi", L"pressure", si); },
                     L"'psi' is not a pressure unit");
    // The limit applies after conversion: -300 + 273.15 is -26.85 K. A negative Celsius number
    // alone is fine, as the -10 row shows.
    expectUsageError([&] { parseTemperature(L"-300C", L"temperature", si); }, L"above 0 K");
    // Zero itself is refused, not just values below it.
    expectUsageError([&] { parsePressure(L"0bar", L"pressure", si); }, L"above 0 Pa");
    // Two pressure units and no temperature unit, unlike the accepted "bar,C".
    expectUsageError([] { parseUnits(L"bar,kPa"); }, L"--units takes");
    EXPECT_EQ(L"101.325 kPa", pressureText(101325.0, readablePressureUnit(101325.0)));
    EXPECT_EQ(L"101325.0 Pa", pressureText(101325.0, PressureUnit::Pa));
    // 368 - 273.15 = 94.85, printed with two decimals.
    EXPECT_EQ(L"94.85 \u00B0C", temperatureText(368.0, TemperatureUnit::C));
}

TEST(TextInputTest, PackageNamesArePlainFileTitles)
{
    // Spaces, dots, hyphens and underscores are fine inside a name; the rows below refuse a space
    // or dot at its edges.
    for (const wchar_t* good : {L"Default", L"My package 2", L"benzene-toluene_1.1"}) {
        SCOPED_TRACE(utf8(good));
        EXPECT_NO_THROW(checkPackageName(good));
    }
    // Windows drops trailing dots and spaces from file names, so "name." and "name" would mean the
    // same file. The names are std::wstring because the 101-letter one is built at run time.
    static const struct {
        const char* label;
        std::wstring name;
    } bad[] = {
        {"empty", L""},
        {"parent directory", L".."},
        {"path", L"..\\..\\Windows\\evil"},
        {"forward slash", L"a/b"},
        {"drive", L"C:x"},
        {"wildcard", L"*"},
        {"trailing space, trimmed by the broker", L"name "},
        {"leading space", L" name"},
        {"trailing dot", L"name."},
        {"control character", L"a\tb"},
        {"too long", std::wstring(101, L'a')},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.label);
        expectUsageError([&] { checkPackageName(c.name); }, L"not a plain package name");
    }
}

TEST(FlashConditionsTest, TwoVariablesPickTheFlash)
{
    const std::optional<double> none;
    // An optional keeps a value of zero apart from one not given: the vapour fraction 0.0 still
    // selects TVF. Enthalpy may be negative, unlike temperature and pressure.
    static const struct {
        const char* label;
        std::optional<double> t, p, vf, h;
        FlashKind kind;
    } cases[] = {
        {"T and P", 368.0, 101325.0, std::nullopt, std::nullopt, FlashKind::TP},
        {"P and vapour fraction", std::nullopt, 101325.0, 0.5, std::nullopt, FlashKind::PVF},
        {"T and vapour fraction", 368.0, std::nullopt, 0.0, std::nullopt, FlashKind::TVF},
        {"P and enthalpy", std::nullopt, 101325.0, std::nullopt, -5000.0, FlashKind::PH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.kind, flashConditionsFrom(c.t, c.p, c.vf, c.h).kind);
    }
    // T with H is refused although two variables are given, because not every pair makes a flash;
    // its enthalpy of 0.0 counts as given. The last three rows hold an accepted pair, so it is the
    // range of a value that fails.
    static const struct {
        const char* label;
        std::optional<double> t, p, vf, h;
        const wchar_t* fragment;
    } bad[] = {
        {"one variable", 368.0, none, none, none, L"exactly two"},
        {"three variables", 368.0, 101325.0, 0.5, none, L"exactly two"},
        {"T and H", 368.0, none, none, 0.0, L"exactly two"},
        {"zero temperature", 0.0, 101325.0, none, none, L"above 0 K"},
        {"negative pressure", 368.0, -1.0, none, none, L"above 0 Pa"},
        {"vapour fraction above 1", none, 101325.0, 1.5, none, L"between 0 and 1"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.label);
        expectUsageError([&] { flashConditionsFrom(c.t, c.p, c.vf, c.h); }, c.fragment);
    }
}

}  // namespace
