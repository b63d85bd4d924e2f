// Identities every equation-of-state phase must satisfy, one TEST_P per identity over cubic
// models x labelled states. They catch faults in ln phi, its derivatives and the departures
// without published numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Constants.h"
#include "Databank.h"
#include "EosPhaseModel.h"

namespace thermo {
namespace {

// Compares the properties that EosMixture::phase returns with one another, so that a wrong
// derivative shows up as a broken identity. The table of states is crossed with the cubic
// families, and the fixture turns one such pair into a mixture and evaluates it at the state
// itself or a small step away in T or P. Some tests use analytic values from a single result,
// others difference two neighbouring results or feed the volume back into the model. The fixture
// keeps no results between calls. Two plain tests at the end cover the critical point and the
// mixing rule.
struct State {
    const char* label;
    std::vector<std::string> ids;
    std::vector<double> x;
    double t, p;
    RootChoice root;
};

// In a row, ids and x run in parallel and x sums to 1. The root choice is used with all the
// families, so a new row needs one that suits each of them.
const State kStates[] = {
    {"dilute methane", {"methane"}, {1}, 300, 1e4, RootChoice::Vapor},
    {"dense decane liquid", {"n-decane"}, {1}, 350, 1e6, RootChoice::Liquid},
    {"near-critical CO2", {"carbon dioxide"}, {1}, 305, 7.4e6, RootChoice::Vapor},
    {"gas with kij",
     {"methane", "carbon dioxide", "n-decane"},
     {0.7, 0.25, 0.05},
     320,
     5e6,
     RootChoice::Vapor},
    {"liquid with kij",
     {"methane", "carbon dioxide", "n-decane"},
     {0.1, 0.1, 0.8},
     320,
     5e6,
     RootChoice::Liquid},
    {"trace nitrogen in water",
     {"nitrogen", "water"},
     {1e-7, 1 - 1e-7},
     350,
     2e5,
     RootChoice::Liquid},
};

const CubicFamily kFamilies[] = {CubicFamily::PengRobinson1976, CubicFamily::PengRobinson1978,
                                 CubicFamily::SoaveRedlichKwong};

struct Case {
    CubicFamily family;
    State state;
};

// Gives 3 families x 6 states = 18 cases. Each case holds its own copy of the state.
std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (CubicFamily family : kFamilies)
        for (const State& state : kStates) cases.push_back({family, state});
    return cases;
}

class EosConsistencyTest : public ::testing::TestWithParam<Case> {
protected:
    const State& state() const { return GetParam().state; }
    EosMixture mixture() const
    {
        return EosMixture(bundledDatabank(), GetParam().family, state().ids);
    }
    // Only T and P vary; composition and root choice stay those of the case, so both sides of a
    // difference ask for the same root.
    EosPhaseProperties at(double t, double p) const
    {
        return mixture().phase(t, p, state().x, state().root);
    }
    EosPhaseProperties here() const { return at(state().t, state().p); }
    // Centred difference of a property in T (at P) or in P (at T), with steps small enough for
    // the curvature near the critical point.
    double dT(const std::function<double(const EosPhaseProperties&)>& g) const
    {
        // The step scales with T: at 300 K it is 6e-4 K, so g is taken at 300.0006 and 299.9994 K.
        const double h = 2e-6 * state().t;
        return (g(at(state().t + h, state().p)) - g(at(state().t - h, state().p))) / (2 * h);
    }
    double dP(const std::function<double(const EosPhaseProperties&)>& g) const
    {
        const double h = 2e-6 * state().p;
        return (g(at(state().t, state().p + h)) - g(at(state().t, state().p - h))) / (2 * h);
    }
};

// The absolute part keeps the tolerance above zero when the expected value is close to zero, where
// a relative one alone would vanish.
void expectRelative(double expected, double actual, double relative, double absolute,
                    const char* what)
{
    EXPECT_NEAR(expected, actual, relative * std::fabs(expected) + absolute) << what;
}

// The identity is sum x_i ln phi_i = g_res/(RT), which ties the separately reported coefficients
// to the residual Gibbs energy.
TEST_P(EosConsistencyTest, LogFugacityCoefficientsSumToTheResidualGibbsEnergy)
{
    const EosPhaseProperties phase = here();
    double sum = 0;
    for (std::size_t i = 0; i < state().x.size(); ++i)
        sum += state().x[i] * phase.residual.lnPhi[i];
    expectRelative(phase.residual.gibbs / (kGasConstant * state().t), sum, 1e-10, 1e-13,
                   "sum x ln phi");
}

// Gibbs-Duhem requires sum_i x_i d[i][j] = 0 for each j, and d[i][j] = d[j][i] because both are
// second derivatives of one Gibbs function. For a pure fluid the sum is the single term d[0][0],
// which must therefore vanish itself.
TEST_P(EosConsistencyTest, CompositionDerivativesObeyGibbsDuhemAndSymmetry)
{
    const EosPhaseProperties phase = here();
    const auto& d = phase.residual.lnPhiN;
    for (std::size_t j = 0; j < state().x.size(); ++j) {
        double sum = 0, scale = 0;
        for (std::size_t i = 0; i < state().x.size(); ++i) {
            sum += state().x[i] * d[i][j];
            // The terms cancel in the sum, so its rounding error is judged against the sum of
            // their magnitudes, not against the result near zero.
            scale += std::fabs(state().x[i] * d[i][j]);
            EXPECT_NEAR(d[i][j], d[j][i], 1e-10 * std::fabs(d[i][j]) + 1e-12);
        }
        EXPECT_NEAR(0, sum, 1e-12 * scale + 1e-12) << "component " << j;
    }
}

TEST_P(EosConsistencyTest, PressureAndTemperatureDerivativesSumToVolumeAndEnthalpy)
{
    const EosPhaseProperties phase = here();
    const double t = state().t, p = state().p;
    double sumP = 0, sumT = 0;
    for (std::size_t i = 0; i < state().x.size(); ++i) {
        sumP += state().x[i] * phase.residual.lnPhiP[i];
        sumT += state().x[i] * phase.residual.lnPhiT[i];
    }
    // The mole-fraction average of d ln phi/dP is (Z - 1)/P and that of d ln phi/dT is
    // -H_res/(RT^2). The first is divided by a pressure in Pa and is tiny, hence its much smaller
    // absolute tolerance.
    expectRelative((phase.residual.compressibility - 1) / p, sumP, 1e-9, 1e-20, "d/dP");
    expectRelative(-phase.residual.enthalpy / (kGasConstant * t * t), sumT, 1e-9, 1e-14, "d/dT");
}

TEST_P(EosConsistencyTest, AnalyticDerivativesEqualCentredDifferences)
{
    const EosPhaseProperties phase = here();
    for (std::size_t i = 0; i < state().x.size(); ++i) {
        const auto lnPhi = [i](const EosPhaseProperties& s) { return s.residual.lnPhi[i]; };
        expectRelative(dT(lnPhi), phase.residual.lnPhiT[i], 1e-5, 1e-9, "d ln phi/dT");
        expectRelative(dP(lnPhi), phase.residual.lnPhiP[i], 1e-5, 1e-13, "d ln phi/dP");
    }
    const auto enthalpy = [](const EosPhaseProperties& s) { return s.enthalpy; };
    expectRelative(dT(enthalpy), phase.heatCapacityP, 1e-5, 1e-6, "cp = dh/dT");
    expectRelative(dP(enthalpy), phase.enthalpyP, 1e-5, 1e-11, "dh/dP");
    const auto entropy = [](const EosPhaseProperties& s) { return s.entropy; };
    const auto volume = [](const EosPhaseProperties& s) { return s.volume; };
    // Both sides are numerical differences here, so this checks that entropy and volume agree with
    // each other without using any analytic derivative.
    expectRelative(-dT(volume), dP(entropy), 1e-5, 1e-13, "Maxwell (ds/dP)_T = -(dv/dT)_P");
    const auto gibbs = [](const EosPhaseProperties& s) { return s.gibbs; };
    expectRelative(-phase.entropy, dT(gibbs), 1e-5, 1e-6, "s = -(dg/dT)_P");
}

TEST_P(EosConsistencyTest, HeatCapacitiesDifferByTheThermalPressureTerm)
{
    const EosPhaseProperties phase = here();
    const ResidualPhase& r = phase.residual;
    // cp - cv = -T (dP/dT)^2 / (dP/dV). For an ideal gas dP/dT = R/V and dP/dV = -RT/V^2, which
    // gives R. The difference is positive only while dP/dV is negative, as on a mechanically
    // stable root.
    expectRelative(-state().t * r.dPdT * r.dPdT / r.dPdV, phase.heatCapacityP - phase.heatCapacityV,
                   1e-10, 1e-12, "cp - cv");
    EXPECT_GT(phase.heatCapacityV, 0);
    EXPECT_GT(phase.heatCapacityP, phase.heatCapacityV);
}

TEST_P(EosConsistencyTest, TheVolumeRootGivesBackThePressure)
{
    const EosPhaseProperties phase = here();
    const EosMixture m = mixture();
    // This goes the opposite way to phase(): volume in, pressure out, through P = RT/v - RT fV.
    const ResidualDerivatives r = m.model().residual(state().t, phase.volume, state().x);
    const double ideal = kGasConstant * state().t / phase.volume;
    // A liquid's P is a small difference of large terms: compare on the scale of RT/v.
    expectRelative(state().p, ideal - kGasConstant * state().t * r.fV, 0, 1e-13 * ideal, "P(T, v)");
}

TEST_P(EosConsistencyTest, TheIdealGasLimitHasNoResidual)
{
    // The vapour root replaces the state's own choice, since a liquid root stays dense at low
    // pressure and its residuals would not vanish.
    const EosPhaseProperties phase = mixture().phase(state().t, 1e-6, state().x, RootChoice::Vapor);
    EXPECT_NEAR(1, phase.residual.compressibility, 1e-9);
    EXPECT_NEAR(0, phase.residual.enthalpy, 1e-5);
    for (double lnPhi : phase.residual.lnPhi) EXPECT_NEAR(0, lnPhi, 1e-9);
}

TEST_P(EosConsistencyTest, TheLowestGibbsRootIsChosen)
{
    const EosMixture m = mixture();
    const EosPhaseProperties stable =
        m.phase(state().t, state().p, state().x, RootChoice::LowestGibbs);
    // There is no tolerance, so LowestGibbs must give a value no higher, even in the last digit,
    // than either root requested by name.
    for (RootChoice root : {RootChoice::Liquid, RootChoice::Vapor})
        EXPECT_LE(stable.gibbs, m.phase(state().t, state().p, state().x, root).gibbs);
}

INSTANTIATE_TEST_SUITE_P(Cubic, EosConsistencyTest, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                             std::string name = std::string(cubicFamilyName(info.param.family)) +
                                                "_" + info.param.state.label;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so two labels must differ in more than
                             // punctuation. "gas with kij" becomes "gas_with_kij".
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A pure cubic fluid's critical point is its own Tc and Pc: there the three roots meet at Zc.
TEST(CubicCriticalPoint, PureFluidHasItsCriticalCompressibilityAtTcAndPc)
{
    const struct {
        CubicFamily family;
        double zc;  // from the cubic's critical conditions
    } rows[] = {{CubicFamily::PengRobinson1976, 0.30740130869870386},
                {CubicFamily::SoaveRedlichKwong, 1.0 / 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(cubicFamilyName(row.family));
        const EosMixture methane(bundledDatabank(), row.family, {"methane"});
        const EosComponent& c = methane.component(0);
        const EosPhaseProperties phase =
            methane.phase(c.criticalTemperature, c.criticalPressure, {1}, RootChoice::LowestGibbs);
        // The tolerance is loose because the root is triple: near it (Z - Zc)^3 is proportional to
        // the error in the cubic, so an error of 1e-12 already moves Z by about 1e-4.
        EXPECT_NEAR(row.zc, phase.residual.compressibility, 1e-4);
    }
}

// Two copies of one component, or the components in another order, are the same fluid.
TEST(CubicMixtureRule, CopiesAndOrderChangeNothing)
{
    const auto db = bundledDatabank();
    const EosMixture pure(db, CubicFamily::PengRobinson1976, {"propane"});
    const EosMixture copies(db, CubicFamily::PengRobinson1976, {"propane", "propane"});
    const auto one = pure.phase(300, 2e6, {1}, RootChoice::LowestGibbs);
    const auto two = copies.phase(300, 2e6, {0.3, 0.7}, RootChoice::LowestGibbs);
    // Either copy must have the pure fluid's ln phi whatever its share, as a quadratic rule gives
    // (0.3 + 0.7)^2 a = a and a linear one (0.3 + 0.7) b = b.
    EXPECT_NEAR(one.residual.lnPhi[0], two.residual.lnPhi[1], 1e-12);
    EXPECT_NEAR(one.enthalpy, two.enthalpy, 1e-8);
    EXPECT_NEAR(one.volume, two.volume, 1e-18);

    const EosMixture forward(db, CubicFamily::SoaveRedlichKwong, {"methane", "carbon dioxide"});
    const EosMixture backward(db, CubicFamily::SoaveRedlichKwong, {"carbon dioxide", "methane"});
    const auto f = forward.phase(250, 3e6, {0.4, 0.6}, RootChoice::LowestGibbs);
    const auto b = backward.phase(250, 3e6, {0.6, 0.4}, RootChoice::LowestGibbs);
    // The indices cross because methane is component 0 in one mixture and component 1 in the
    // other; the mole fractions were swapped to match.
    EXPECT_NEAR(f.residual.lnPhi[0], b.residual.lnPhi[1], 1e-12);
    EXPECT_NEAR(f.residual.lnPhi[1], b.residual.lnPhi[0], 1e-12);
}

}  // namespace
}  // namespace thermo
