// The cubic equations of state against published numbers. Every row carries its own constants
// (critical point, acentric factor, k_ij) and is fed through the user-data files, the path a user
// takes to reproduce a source; the label names the source. Tolerances are 1e-6 relative or
// tighter where the source gives the digits, looser where it rounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Constants.h"
#include "Databank.h"
#include "EosFlash.h"
#include "EosPhaseModel.h"
#include "PhaseEnvelope.h"

namespace thermo {
namespace {

struct Compound {
    double tc, pc, omega;
};

struct Pair {
    std::size_t i, j;
    double kij;
};

// A mixture of the row's compounds, named "c1", "c2"..., with the row's k_ij, through the user
// layer of the databank.
EosMixture rowMixture(CubicFamily family, const std::vector<Compound>& compounds,
                      const std::vector<Pair>& pairs = {})
{
    std::ostringstream components, kij;
    // Only what an equation-of-state row needs: no molecular weight, no heat capacity.
    components << "name,tc_K,pc_Pa,omega\n";
    components.precision(17);
    std::vector<std::string> ids;
    for (std::size_t k = 0; k < compounds.size(); ++k) {
        ids.push_back("c" + std::to_string(k + 1));
        components << ids.back() << ',' << compounds[k].tc << ',' << compounds[k].pc << ','
                   << compounds[k].omega << '\n';
    }
    kij << "name_i,name_j,kij\n";
    for (const Pair& p : pairs) kij << ids[p.i] << ',' << ids[p.j] << ',' << p.kij << '\n';
    std::istringstream componentText(components.str()), kijText(kij.str());
    DatabankTexts texts;
    texts.components = DataText{"row components", &componentText};
    const DataText pairsFile{"row kij", &kijText};
    if (family == CubicFamily::SoaveRedlichKwong)
        texts.soaveRedlichKwongPairs = pairsFile;
    else
        texts.pengRobinsonPairs = pairsFile;
    return EosMixture(Databank::withUserData(*bundledDatabank(), texts), family, ids);
}

void expectRelative(double expected, double actual, double tolerance, const char* what)
{
    EXPECT_NEAR(expected, actual, tolerance * std::fabs(expected)) << what;
}

// Pure-component volume, departures and fugacity coefficient at T, P on the given root.
// NaN: the source gives no value.
struct PureRow {
    const char* source;
    CubicFamily family;
    Compound compound;
    double t, p;
    RootChoice root;
    double volume, enthalpyDeparture, entropyDeparture, fugacityCoefficient;
    double tolerance;
};

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

const PureRow kPureRows[] = {
    // CalebBell/thermo tests/test_eos.py, test_PR_quick (n-hexane constants, R = 8.314462618).
    {"thermo test_PR_quick hexane liquid",
     CubicFamily::PengRobinson1976,
     {507.6, 3025000, 0.2975},
     299,
     1e6,
     RootChoice::Liquid,
     0.00013022212513965863,
     -31134.750843460362,
     -72.475619319576,
     0.022212524527244346,
     1e-9},
    // The same test, against Elliott & Lira, Introductory Chemical Engineering Thermodynamics
    // (2012), spreadsheet Preos.xlsx: propane at 298 K and 1 bar.
    {"Elliott-Lira Preos propane vapour",
     CubicFamily::PengRobinson1976,
     {369.8, 4.249e6, 0.152},
     298,
     1e5,
     RootChoice::Vapor,
     0.024366034151169353,
     -111.99060081493053,
     -0.23863903817819482,
     kNone,
     1e-9},
    {"Elliott-Lira Preos propane liquid root",
     CubicFamily::PengRobinson1976,
     {369.8, 4.249e6, 0.152},
     298,
     1e5,
     RootChoice::Liquid,
     8.681724253858589e-05,
     kNone,
     kNone,
     kNone,
     1e-9},
    // thermo test_PR78 (furfuryl alcohol constants, omega > 0.491).
    {"thermo test_PR78 furfuryl alcohol liquid",
     CubicFamily::PengRobinson1978,
     {632, 5350000, 0.734},
     299,
     1e6,
     RootChoice::Liquid,
     8.35196289693885e-05,
     -63764.67109328409,
     -130.7371532254518,
     kNone,
     1e-9},
    // thermo test_SRK_quick.
    {"thermo test_SRK_quick hexane liquid",
     CubicFamily::SoaveRedlichKwong,
     {507.6, 3025000, 0.2975},
     299,
     1e6,
     RootChoice::Liquid,
     0.0001468210773547258,
     kNone,
     kNone,
     kNone,
     1e-9},
    // Gmehling, Kolbe, Kleiber, Rarey, Chemical Thermodynamics for Process Simulation (2012),
    // example 5.11: liquid volume of cyclohexane at its normal boiling point, 5 digits.
    {"Gmehling ex. 5.11 cyclohexane liquid",
     CubicFamily::PengRobinson1976,
     {553.60, 40.750e5, 0.2092},
     353.85,
     101325,
     RootChoice::Liquid,
     0.00011087,
     kNone,
     kNone,
     kNone,
     5e-5},
};

class PublishedPureValues : public ::testing::TestWithParam<PureRow> {};

TEST_P(PublishedPureValues, AreReproduced)
{
    const PureRow& row = GetParam();
    const EosMixture m = rowMixture(row.family, {row.compound});
    const EosPhaseProperties phase = m.phase(row.t, row.p, {1}, row.root);
    expectRelative(row.volume, phase.volume, row.tolerance, "volume");
    if (!std::isnan(row.enthalpyDeparture))
        expectRelative(row.enthalpyDeparture, phase.residual.enthalpy, row.tolerance, "H - H_ig");
    if (!std::isnan(row.entropyDeparture))
        expectRelative(row.entropyDeparture, phase.residual.entropy, row.tolerance, "S - S_ig");
    if (!std::isnan(row.fugacityCoefficient))
        expectRelative(row.fugacityCoefficient, std::exp(phase.residual.lnPhi[0]), row.tolerance,
                       "phi");
}

std::string labelOf(const char* source)
{
    std::string name = source;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cubic, PublishedPureValues, ::testing::ValuesIn(kPureRows),
                         [](const auto& info) { return labelOf(info.param.source); });

// Fugacity coefficients of a mixture phase.
struct MixtureRow {
    const char* source;
    std::vector<Compound> compounds;
    std::vector<Pair> pairs;
    std::vector<double> x;
    double t, p;
    RootChoice root;
    double volume;
    std::vector<double> fugacityCoefficients;
    double tolerance;
};

const MixtureRow kMixtureRows[] = {
    // thermo tests/test_eos_mix.py, test_PRMIX_quick: nitrogen/methane at 115 K and 1 MPa.
    {"thermo test_PRMIX_quick N2-CH4 liquid",
     {{126.1, 33.94e5, 0.04}, {190.6, 46.04e5, 0.011}},
     {},
     {0.5, 0.5},
     115,
     1e6,
     RootChoice::Liquid,
     3.6257362939705926e-05,
     {1.5877216764229214, 0.14693710450607678},
     1e-6},
    {"thermo test_PRMIX_quick N2-CH4 vapour",
     {{126.1, 33.94e5, 0.04}, {190.6, 46.04e5, 0.011}},
     {},
     {0.5, 0.5},
     115,
     1e6,
     RootChoice::Vapor,
     0.0007006659231347702,
     {0.8730618494018239, 0.7162292765506479},
     1e-6},
    {"thermo test_PRMIX_quick N2-CH4 gas at 300 K 10 MPa",
     {{126.1, 33.94e5, 0.04}, {190.6, 46.04e5, 0.011}},
     {},
     {0.5, 0.5},
     300,
     1e7,
     RootChoice::Vapor,
     kNone,
     {0.9855336740251448, 0.8338953860988254},
     1e-6},
    // The same test against Elliott & Lira's PrFug.xlsx: pentane/hexane/heptane with k_ij.
    {"Elliott-Lira PrFug C5-C6-C7 vapour with kij",
     {{469.7, 3.369e6, 0.249}, {507.4, 3.012e6, 0.305}, {540.3, 2.736e6, 0.349}},
     {{0, 1, 0.00076}, {0, 2, 0.00171}, {1, 2, 0.00061}},
     {0.8168, 0.1501, 0.0331},
     322.29,
     101325,
     RootChoice::Vapor,
     0.025451314884217785,
     {0.966475030274237, 0.953292801077091, 0.940728104174207},
     // The spreadsheet's phi carry its own rounding: 3e-8 from thermo's own result.
     1e-7},
    {"Elliott-Lira PrFug C5-C6-C7 liquid root with kij",
     {{469.7, 3.369e6, 0.249}, {507.4, 3.012e6, 0.305}, {540.3, 2.736e6, 0.349}},
     {{0, 1, 0.00076}, {0, 2, 0.00171}, {1, 2, 0.00061}},
     {0.8168, 0.1501, 0.0331},
     322.29,
     101325,
     RootChoice::Liquid,
     0.00012128151502941696,
     {},
     1e-9},
};

class PublishedMixtureValues : public ::testing::TestWithParam<MixtureRow> {};

TEST_P(PublishedMixtureValues, AreReproduced)
{
    const MixtureRow& row = GetParam();
    const EosMixture m = rowMixture(CubicFamily::PengRobinson1976, row.compounds, row.pairs);
    const EosPhaseProperties phase = m.phase(row.t, row.p, row.x, row.root);
    if (!std::isnan(row.volume)) expectRelative(row.volume, phase.volume, row.tolerance, "volume");
    for (std::size_t i = 0; i < row.fugacityCoefficients.size(); ++i)
        expectRelative(row.fugacityCoefficients[i], std::exp(phase.residual.lnPhi[i]),
                       row.tolerance, "phi");
}

INSTANTIATE_TEST_SUITE_P(Cubic, PublishedMixtureValues, ::testing::ValuesIn(kMixtureRows),
                         [](const auto& info) { return labelOf(info.param.source); });

// Methane/hydrogen sulfide with k_ij = 0.083 at 190 K and 40.53 bar: a two-phase TP flash and
// the bubble and dew points at high pressure that it implies (the liquid is at its bubble point,
// the vapour at its dew point). Source: thermo tests/test_eos_mix.py, test_PRMIX_quick, whose
// comment gives VF = 0.44424170, x and y to 7 digits, "accurate to within a gas constant": they
// were computed with another R, which moves x and y by 6e-6, hence 1e-5 here and 1e-4 in the
// pressure, whose slope in x is steep.
class MethaneHydrogenSulfide : public ::testing::Test {
protected:
    const EosMixture m =
        rowMixture(CubicFamily::PengRobinson1976, {{190.63, 46.17e5, 0.01}, {373.55, 90.07e5, 0.1}},
                   {{0, 1, 0.083}});
    const double t = 190, p = 40.53e5;
    const std::vector<double> x = {0.1164203, 0.8835797}, y = {0.9798684, 0.0201315};
    const double vaporFraction = 0.44424170;
};

TEST_F(MethaneHydrogenSulfide, TPFlashReproducesThePublishedSplit)
{
    const std::vector<double> z = {0.5, 0.5};
    const FlashResult r = flashTP(m, z, t, p);
    ASSERT_TRUE(r.liquidPresent && r.vaporPresent);
    EXPECT_NEAR(vaporFraction, r.vaporFraction, 1e-5);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(x[i], r.liquid[i], 1e-5);
        EXPECT_NEAR(y[i], r.vapor[i], 1e-5);
    }
}

TEST_F(MethaneHydrogenSulfide, BubbleAndDewPressuresAreThePublishedPressure)
{
    EXPECT_NEAR(p, bubblePointPressure(m, x, t), 1e-4 * p);
    EXPECT_NEAR(t, bubblePointTemperature(m, x, p), 2e-2);
    // The vapour lies in its retrograde range: it has a second dew pressure near 21 bar, which
    // Wilson's start finds; a start inside the two-phase region near 40 bar gives the upper one.
    EXPECT_NEAR(p, dewPointPressure(m, y, t, 38e5), 3e-4 * p);
    EXPECT_LT(dewPointPressure(m, y, t), 0.6 * p);
    EXPECT_NEAR(t, dewPointTemperature(m, y, p, 189.5), 2e-2);
}

// The envelope's pressure at T on a branch, on the cubic through the neighbouring points' ln P
// and slopes in ln T; of several crossings the one nearest `near`.
double envelopePressureAt(const PhaseEnvelope& e, double vaporFraction, double t, double near)
{
    double best = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i + 1 < e.points.size(); ++i) {
        const EnvelopePoint &a = e.points[i], &b = e.points[i + 1];
        if (a.vaporFraction != vaporFraction || b.vaporFraction != vaporFraction ||
            (a.temperature - t) * (b.temperature - t) > 0)
            continue;
        const double h = std::log(b.temperature / a.temperature);
        const double s = std::log(t / a.temperature) / h;
        const double lnP = (2 * s * s * s - 3 * s * s + 1) * std::log(a.pressure) +
                           (s * s * s - 2 * s * s + s) * h * a.slope +
                           (-2 * s * s * s + 3 * s * s) * std::log(b.pressure) +
                           (s * s * s - s * s) * h * b.slope;
        const double pressure = std::exp(lnP);
        if (!(std::fabs(best - near) <= std::fabs(pressure - near))) best = pressure;
    }
    return best;
}

// The published liquid lies on the bubble branch of its own envelope. The trace starts at 40
// bar, just below the state: at lower pressures the bubble point solver finds no start for this
// liquid (at 10 bar, near 126 K, the model splits it into two liquids). The published vapour's
// dew point lies against this H2S-rich liquid, off the envelope traced from its own bubble point,
// which stays near the methane-rich critical point (about 195 K, 49 bar), so it is not compared.
TEST_F(MethaneHydrogenSulfide, LiquidsEnvelopePassesThroughThePublishedState)
{
    EXPECT_NEAR(p, envelopePressureAt(tracePhaseEnvelope(m, x, 40e5), 0, t, p), 1e-4 * p);
}

}  // namespace
}  // namespace thermo
