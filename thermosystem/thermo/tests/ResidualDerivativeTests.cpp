// Every analytic derivative of the cubic's F against a second route: F written once more below as
// a template, differentiated by complex step (first derivatives, exact to rounding), and centred
// differences of the analytic first derivatives (second and third).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "Constants.h"
#include "CubicEos.h"

namespace thermo {
namespace {

// Compares the derivatives returned by CubicEos::residual with values obtained by two other
// routes. reducedResidualHelmholtz evaluates F for real or complex arguments, and complexStep
// reads first derivatives from its imaginary part. centred differences the analytic results one
// order lower, so the second test relies on what the first has checked: an error in fT would carry
// over into the value expected for fTT. Both select the variable by the same index, 0 for T, 1 for
// V and 2+i for n_i. Each entry of kCases runs through both tests.
struct ModelCase {
    const char* label;
    CubicFamily family;
    std::vector<CriticalConstants> components;
    std::vector<std::vector<double>> kij;
    double t;               // K
    double v;               // m3 for the amounts n
    std::vector<double> n;  // mol
};

const CriticalConstants kMethane{190.56, 4599000, 0.011};
const CriticalConstants kCarbonDioxide{304.21, 7383000, 0.223621};
const CriticalConstants kDecane{617.7, 2110000, 0.49};
const CriticalConstants kHeavy{700, 1500000, 0.75};  // exercises the 1978 branch
// Rows and columns follow the order methane, carbon dioxide, decane, so a case using this matrix
// must list its components in that order. It is symmetric with a zero diagonal.
const std::vector<std::vector<double>> kTernaryKij = {
    {0, 0.09, 0.04}, {0.09, 0, 0.11}, {0.04, 0.11, 0}};

// Each v must exceed the co-volume b of its amounts, or log(1 - b/v) is undefined. The dense
// decane case comes close: b is about 1.89e-4 m3 against v = 2.2e-4, so b/v is about 0.86.
const ModelCase kCases[] = {
    {"PR76 dilute methane", CubicFamily::PengRobinson1976, {kMethane}, {}, 300, 1.0, {1}},
    {"PR76 dense decane liquid", CubicFamily::PengRobinson1976, {kDecane}, {}, 350, 2.2e-4, {1}},
    {"PR76 near-critical CO2",
     CubicFamily::PengRobinson1976,
     {kCarbonDioxide},
     {},
     305,
     9.4e-5,
     {1}},
    {"PR76 ternary with kij",
     CubicFamily::PengRobinson1976,
     {kMethane, kCarbonDioxide, kDecane},
     kTernaryKij,
     320,
     4e-4,
     {0.5, 0.8, 0.7}},
    {"PR76 trace component",
     CubicFamily::PengRobinson1976,
     {kMethane, kDecane},
     {},
     400,
     3e-4,
     {1e-9, 1}},
    {"PR78 heavy component",
     CubicFamily::PengRobinson1978,
     {kMethane, kHeavy},
     {},
     450,
     1e-3,
     {0.3, 0.7}},
    {"SRK ternary with kij",
     CubicFamily::SoaveRedlichKwong,
     {kMethane, kCarbonDioxide, kDecane},
     kTernaryKij,
     260,
     2e-3,
     {0.2, 0.3, 0.5}},
    {"SRK above 10 Tc", CubicFamily::SoaveRedlichKwong, {kMethane}, {}, 2500, 1e-3, {1}},
};

// F = A^r/RT of the cubic, written independently of CubicEos for any scalar type.
template <class Scalar>
Scalar reducedResidualHelmholtz(const ModelCase& c, Scalar t, Scalar v,
                                const std::vector<Scalar>& n)
{
    // The family constants and the alpha slope come from the library, so this route tests the
    // formula and its derivatives, not those numbers.
    const CubicConstants& k = cubicConstants(c.family);
    const std::size_t size = c.components.size();
    std::vector<Scalar> q(size);
    // The literals must be doubles: std::complex<double> has no mixed arithmetic with int.
    Scalar b = 0.0, total = 0.0;
    for (std::size_t i = 0; i < size; ++i) {
        const CriticalConstants& cc = c.components[i];
        const double rtc = kGasConstant * cc.tc;
        const double m = alphaSlope(c.family, cc.omega);
        // q keeps its sign. For SRK methane at 2500 K, m is about 0.497 and sqrt(t/tc) about 3.62,
        // so the bracket is about -0.30. Taking the root of a squared value would lose that sign,
        // which matters in products of different components.
        q[i] = std::sqrt(k.omegaA * rtc * rtc / cc.pc) * (1.0 + m * (1.0 - std::sqrt(t / cc.tc)));
        b += n[i] * (k.omegaB * rtc / cc.pc);
        total += n[i];
    }
    Scalar d = 0.0;
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j)
            d += n[i] * n[j] * q[i] * q[j] * (1.0 - (c.kij.empty() ? 0.0 : c.kij[i][j]));
    return -total * std::log(1.0 - b / v) - d / (kGasConstant * t * b * (k.delta1 - k.delta2)) *
                                                std::log((v + k.delta1 * b) / (v + k.delta2 * b));
}

using Complex = std::complex<double>;

// d/dx of F by complex step: the variable is selected by `which` (0: T, 1: V, 2+i: n_i).
double complexStep(const ModelCase& c, std::size_t which)
{
    Complex t = c.t, v = c.v;
    std::vector<Complex> n(c.n.begin(), c.n.end());
    Complex* variable = which == 0 ? &t : which == 1 ? &v : &n[which - 2];
    // The derivative is imag/h with an error of order h squared and no subtraction, so h can be
    // far below rounding level. The variable must not be zero, or h would be 0 and the quotient
    // NaN.
    const double h = 1e-40 * std::fabs(variable->real());
    *variable += Complex(0, h);
    return reducedResidualHelmholtz(c, t, v, n).imag() / h;
}

// Centred difference of an analytic quantity g(T, V, n) in the variable `which`.
double centred(const ModelCase& c, std::size_t which,
               const std::function<double(const ResidualDerivatives&)>& g)
{
    const CubicEos eos(c.family, c.components, c.kij);
    double t = c.t, v = c.v;
    std::vector<double> n = c.n;
    // A reference to one of the local copies, so that assigning it changes the arguments of both
    // residual calls below.
    double& variable = which == 0 ? t : which == 1 ? v : n[which - 2];
    double total = 0;
    for (double amount : n) total += amount;
    // A trace amount is stepped on the scale of the whole, or rounding swamps the difference.
    const double x = variable, h = 1e-5 * (which >= 2 ? total : std::fabs(x));
    variable = x + h;
    const double up = g(eos.residual(t, v, n));
    // For the trace component x = 1e-9 and h is about 1e-5, so this amount is slightly negative.
    // The check needs residual to evaluate it all the same.
    variable = x - h;
    const double down = g(eos.residual(t, v, n));
    return (up - down) / (2 * h);
}

void expectClose(double expected, double actual, double relative, double absolute,
                 const std::string& what)
{
    // The two tolerances add up, so an expected value near zero still has the absolute part as a
    // floor.
    EXPECT_NEAR(expected, actual, relative * std::fabs(expected) + absolute) << what;
}

class ResidualDerivativeTest : public ::testing::TestWithParam<ModelCase> {};

// 1e-11: F_V of a dilute gas is a difference of repulsion and attraction, and loses digits.
TEST_P(ResidualDerivativeTest, FirstDerivativesEqualTheComplexStep)
{
    const ModelCase& c = GetParam();
    const ResidualDerivatives r = CubicEos(c.family, c.components, c.kij).residual(c.t, c.v, c.n);
    std::vector<Complex> n(c.n.begin(), c.n.end());
    // Naming the template argument lets the plain doubles c.t and c.v convert to Complex;
    // deduction would find conflicting types.
    expectClose(reducedResidualHelmholtz<Complex>(c, c.t, c.v, n).real(), r.f, 1e-13, 1e-300, "F");
    expectClose(complexStep(c, 0), r.fT, 1e-11, 1e-300, "F_T");
    expectClose(complexStep(c, 1), r.fV, 1e-11, 1e-300, "F_V");
    for (std::size_t i = 0; i < c.n.size(); ++i)
        expectClose(complexStep(c, 2 + i), r.fN[i], 1e-11, 1e-14, "F_n" + std::to_string(i));
}

TEST_P(ResidualDerivativeTest, SecondAndThirdDerivativesEqualCentredDifferences)
{
    const ModelCase& c = GetParam();
    const ResidualDerivatives r = CubicEos(c.family, c.components, c.kij).residual(c.t, c.v, c.n);
    constexpr double tol = 2e-7;
    // Floor for derivatives that happen to be near zero, scaled by the natural size of the
    // quantity. Rounding in a difference with a step of 1e-5 is about 1e-11 of that size, well
    // below 1e-9.
    const auto scale = [&](double value) { return 1e-9 * std::fabs(value); };
    expectClose(centred(c, 0, [](auto& d) { return d.fT; }), r.fTT, tol, scale(r.fT / c.t), "F_TT");
    expectClose(centred(c, 1, [](auto& d) { return d.fT; }), r.fTV, tol, scale(r.fT / c.v), "F_TV");
    expectClose(centred(c, 1, [](auto& d) { return d.fV; }), r.fVV, tol, scale(r.fV / c.v), "F_VV");
    // Both third derivatives are differences of fVV, which the line before has just checked.
    expectClose(centred(c, 1, [](auto& d) { return d.fVV; }), r.fVVV, tol, scale(r.fVV / c.v),
                "F_VVV");
    expectClose(centred(c, 0, [](auto& d) { return d.fVV; }), r.fTVV, tol, scale(r.fVV / c.t),
                "F_TVV");
    for (std::size_t i = 0; i < c.n.size(); ++i) {
        const std::string index = std::to_string(i);
        // F_T is not divided by an amount because the totals in kCases lie between 1 and 2 mol.
        expectClose(centred(c, 0, [i](auto& d) { return d.fN[i]; }), r.fTN[i], tol, scale(r.fT),
                    "F_Tn" + index);
        expectClose(centred(c, 1, [i](auto& d) { return d.fN[i]; }), r.fVN[i], tol, scale(r.fV),
                    "F_Vn" + index);
        for (std::size_t j = 0; j < c.n.size(); ++j) {
            expectClose(centred(c, 2 + j, [i](auto& d) { return d.fN[i]; }), r.fNN[i][j], tol, 1e-7,
                        "F_n" + index + "n" + std::to_string(j));
            // Exact on purpose: both triangles must hold the same bits, so computing them
            // separately with different rounding would fail.
            EXPECT_EQ(r.fNN[i][j], r.fNN[j][i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cubic, ResidualDerivativeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             // Test names may hold only letters, digits and underscores: "SRK
                             // above 10 Tc" becomes "SRK_above_10_Tc". Labels must still differ
                             // after this replacement.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace thermo
