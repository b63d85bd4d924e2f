/*
 * Evaluates a cubic equation of state for a mixture given as temperature, volume or pressure, and
 * amounts. The constructor checks the input and reduces each component to a few
 * temperature-independent numbers, which the const methods combine with the amounts on each call.
 * residualInto takes a volume and gives the residual function F with its derivatives; volumeRoots
 * goes the other way, from a pressure to the possible volumes. The equation families share this
 * code and differ in their constants and in the slope from alphaSlope.
 */
#include "CubicEos.h"

#include <cmath>
#include <string>
#include <utility>

#include "Constants.h"
#include "CubicRoots.h"
#include "ThermoError.h"

namespace thermo {
namespace {

constexpr double kSqrt2 = 1.41421356237309504880;

// Omega values solve the critical conditions dP/dv = d2P/dv2 = 0 exactly (20 digits).
const CubicConstants kPengRobinson = {1 + kSqrt2, 1 - kSqrt2, 0.45723552892138218938,
                                      0.077796073903888455972};
// SRK: OmegaA = 1/(9 (2^(1/3) - 1)), OmegaB = (2^(1/3) - 1)/3.
const CubicConstants kSoaveRedlichKwong = {1, 0, 0.42748023354034140439, 0.086640349964957721589};

// The 1978 correlation, for heavy components.
constexpr double kHeavyAcentricFactor = 0.491;

void requireValid(const CriticalConstants& c, std::size_t index)
{
    if (!(std::isfinite(c.tc) && c.tc > 0 && std::isfinite(c.pc) && c.pc > 0 &&
          std::isfinite(c.omega)))
        throw ThermoError(Failure::InvalidInput,
                          "component " + std::to_string(index + 1) +
                              ": critical temperature and pressure must be positive and the "
                              "acentric factor a number");
}

// An empty matrix becomes all zeros. Symmetry is tested by exact equality, because residualInto
// relies on it when it doubles one-sided sums. Rows are size-checked in order, so row j < i is
// known to be long enough when kij[j][i] is read.
std::vector<std::vector<double>> checkedKij(std::vector<std::vector<double>> kij, std::size_t size)
{
    if (kij.empty()) return std::vector<std::vector<double>>(size, std::vector<double>(size, 0.0));
    bool valid = kij.size() == size;
    for (std::size_t i = 0; valid && i < size; ++i) {
        valid = kij[i].size() == size && kij[i][i] == 0;
        for (std::size_t j = 0; valid && j < i; ++j)
            valid = std::isfinite(kij[i][j]) && kij[i][j] == kij[j][i];
    }
    if (!valid)
        throw ThermoError(Failure::InvalidInput,
                          "the interaction parameters must form a symmetric matrix of finite "
                          "numbers with a zero diagonal, one row per component");
    return kij;
}

}  // namespace

const char* cubicFamilyName(CubicFamily family) noexcept
{
    switch (family) {
    case CubicFamily::PengRobinson1976: return "Peng-Robinson (1976)";
    case CubicFamily::PengRobinson1978: return "Peng-Robinson (1978)";
    case CubicFamily::SoaveRedlichKwong: return "Soave-Redlich-Kwong";
    }
    return "cubic";
}

const CubicConstants& cubicConstants(CubicFamily family) noexcept
{
    // Both Peng-Robinson variants share one set of constants; they differ only in alphaSlope.
    return family == CubicFamily::SoaveRedlichKwong ? kSoaveRedlichKwong : kPengRobinson;
}

// The 1978 form applies strictly above 0.491. At w = 0.5 it gives 1.0831 where the 1976 form gives
// 1.0783; at 0.491 itself both variants use the 1976 form.
double alphaSlope(CubicFamily family, double w) noexcept
{
    switch (family) {
    case CubicFamily::SoaveRedlichKwong: return 0.480 + w * (1.574 - 0.176 * w);
    case CubicFamily::PengRobinson1978:
        if (w > kHeavyAcentricFactor)
            return 0.379642 + w * (1.48503 + w * (-0.164423 + 0.016666 * w));
        break;
    case CubicFamily::PengRobinson1976: break;
    }
    return 0.37464 + w * (1.54226 - 0.26992 * w);
}

CubicEos::CubicEos(CubicFamily family, std::vector<CriticalConstants> components,
                   std::vector<std::vector<double>> kij)
    : m_constants(cubicConstants(family)), m_components(std::move(components))
{
    // Sized from m_components, as the parameter `components` has already been moved from.
    m_kij = checkedKij(std::move(kij), m_components.size());
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        const CriticalConstants& c = m_components[i];
        // Has to come before the divisions by pc and sqrt(tc) below.
        requireValid(c, i);
        const double rtc = kGasConstant * c.tc;
        m_b.push_back(m_constants.omegaB * rtc / c.pc);
        m_sqrtAc.push_back(std::sqrt(m_constants.omegaA * rtc * rtc / c.pc));
        m_m.push_back(alphaSlope(family, c.omega));
        // Reads the entries just appended to m_sqrtAc and m_m, so it must stay after them.
        m_alphaScale.push_back(m_sqrtAc.back() * m_m.back() / std::sqrt(c.tc));
    }
}

// Working with the square root lets a pair term be a plain product, q_i q_j (1 - k_ij), with no
// root per pair. At T = Tc_i the m_i parts cancel and sqrt(ac_i) remains.
double CubicEos::rootAttraction(std::size_t i, double alphaTerm) const
{
    return m_sqrtAc[i] * (1 + m_m[i]) - alphaTerm;
}

double CubicEos::covolume(const std::vector<double>& n) const
{
    double b = 0;
    for (std::size_t i = 0; i < size(); ++i) b += n.at(i) * m_b[i];
    return b;
}

// Quadratic in the amounts: doubling n makes D four times as large. Dividing by the total squared
// gives the a of one mole.
double CubicEos::attraction(double t, const std::vector<double>& n) const
{
    const double rootT = std::sqrt(t);
    double d = 0;
    for (std::size_t i = 0; i < size(); ++i)
        for (std::size_t j = 0; j < size(); ++j)
            d += n.at(i) * n.at(j) * rootAttraction(i, alphaTerm(i, rootT)) *
                 rootAttraction(j, alphaTerm(j, rootT)) * (1 - m_kij[i][j]);
    return d;
}

// Fills F(T, V, n) and its derivatives by the chain rule through B and D. The pressure follows as
// P = n R T / V - R T fV, which gives back the equation in the header. V must exceed the covolume
// and B must be positive, or the logarithms and divisions fail. The amounts n must not be one of
// r's own vectors, since those are overwritten while n is still being read.
void CubicEos::residualInto(double t, double v, const std::vector<double>& n,
                            ResidualDerivatives& r) const
{
    const std::size_t size = this->size();
    r.fN.resize(size);
    r.fTN.resize(size);
    r.fVN.resize(size);
    resizeSquare(r.fNN, size);
    // The n-vectors of the result first hold intermediate values, each replaced by its final
    // one below once nothing reads it: fVN the alpha terms c_i, fN and fTN the n derivatives
    // of D, D_i = 2 sum_j n_j a_ij and dD_i/dT.
    std::vector<double>&c = r.fVN, &dN = r.fN, &dTN = r.fTN;
    const double rootT = std::sqrt(t);
    for (std::size_t i = 0; i < size; ++i) c[i] = alphaTerm(i, rootT);
    double d = 0, dT = 0, dTT = 0, total = 0, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        total += n.at(i);
        b += n[i] * m_b[i];
        dN[i] = dTN[i] = 0;
        const double qi = rootAttraction(i, c[i]), qiT = -c[i] / (2 * t), qiTT = c[i] / (4 * t * t);
        for (std::size_t j = 0; j < size; ++j) {
            const double qj = rootAttraction(j, c[j]), qjT = -c[j] / (2 * t);
            const double qjTT = c[j] / (4 * t * t);
            const double one = 1 - m_kij[i][j];
            const double aij = qi * qj * one;
            const double aijT = (qiT * qj + qi * qjT) * one;
            const double aijTT = (qiTT * qj + 2 * qiT * qjT + qi * qjTT) * one;
            d += n[i] * n[j] * aij;
            dT += n[i] * n[j] * aijT;
            dTT += n[i] * n[j] * aijTT;
            // The factor 2 covers n_i appearing as either index of the double sum, which holds
            // because a_ij is symmetric.
            dN[i] += 2 * n[j] * aij;
            dTN[i] += 2 * n[j] * aijT;
            r.fNN[i][j] = 2 * aij;  // D_ij for now
        }
    }

    // F = -n g - D f / T, g = ln(1 - B/V), f = ln((V + d1 B)/(V + d2 B)) / (R B (d1 - d2)).
    const double d1 = m_constants.delta1, d2 = m_constants.delta2;
    const double w1 = v + d1 * b, w2 = v + d2 * b, vb = v - b;
    const double g = std::log(1 - b / v);
    // Written without the difference of 1/(V - B) and 1/V, which cancels in a dilute gas.
    const double gV = b / (v * vb), gB = -1 / vb;
    const double gVV = -b * (2 * v - b) / (v * v * vb * vb), gBV = 1 / (vb * vb), gBB = -gBV;
    const double gVVV = 2 / (vb * vb * vb) - 2 / (v * v * v);
    const double f = std::log(w1 / w2) / (kGasConstant * b * (d1 - d2));
    const double w12 = w1 * w2;
    const double fV = -1 / (kGasConstant * w12);
    const double fVV = (w1 + w2) / (kGasConstant * w12 * w12);
    const double fVVV = 2 * (w12 - (w1 + w2) * (w1 + w2)) / (kGasConstant * w12 * w12 * w12);
    // f is homogeneous of degree -1 in V and B, so V fV + B fB = -f by Euler's theorem; fV and fB
    // are of degree -2 and give the next two lines in the same way. Each line uses the ones before
    // it.
    const double fB = -(f + v * fV) / b;
    const double fBV = -(2 * fV + v * fVV) / b;
    const double fBB = -(2 * fB + v * fBV) / b;

    // Partial derivatives of F in (n, T, V, B, D).
    const double FB = -total * gB - d * fB / t, FD = -f / t;
    const double FnV = -gV, FnB = -gB;
    const double FBT = d * fB / (t * t), FDT = f / (t * t);
    const double FBV = -total * gBV - d * fBV / t, FBB = -total * gBB - d * fBB / t;
    const double FDV = -fV / t, FBD = -fB / t;

    r.f = -total * g - d * f / t;
    r.fT = d * f / (t * t) + FD * dT;
    r.fV = -total * gV - d * fV / t;
    // F is linear in D, so there is no second derivative in D, and the mixed term counts twice.
    r.fTT = -2 * d * f / (t * t * t) + 2 * FDT * dT + FD * dTT;
    r.fTV = d * fV / (t * t) + FDV * dT;
    r.fVV = -total * gVV - d * fVV / t;
    r.fVVV = -total * gVVV - d * fVVV / t;
    r.fTVV = (d / t - dT) * fVV / t;
    // Must run before the next loop, because it needs dN of both i and j while fN still holds D_i.
    // Each D_ij is read and replaced in the same statement.
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j) {
            const double bi = m_b[i], bj = m_b[j];
            r.fNN[i][j] = FnB * (bi + bj) + FBD * (bi * dN[j] + bj * dN[i]) + FBB * bi * bj +
                          FD * r.fNN[i][j];
        }
    // Each index reads only its own intermediate values from here on.
    for (std::size_t i = 0; i < size; ++i) {
        const double bi = m_b[i];
        r.fTN[i] = (FBT + FBD * dT) * bi + FDT * dN[i] + FD * dTN[i];
        r.fVN[i] = FnV + FBV * bi + FDV * dN[i];
        // Last in the loop: fN is the same storage as dN, which the two lines above still read.
        r.fN[i] = -g + FB * bi + FD * dN[i];
    }
}

// Solves the equation written in Z = P V / (n R T) and converts the roots back to total volumes.
// Needs a positive pressure, temperature and total amount. One mole at 300 K and 20 bar has R T /
// P = 1.2472e-3 m3, so Z = 0.9 means 1.1225e-3 m3.
VolumeRoots CubicEos::volumeRoots(double t, double p, const std::vector<double>& n) const
{
    double total = 0;
    for (double amount : n) total += amount;
    const double rt = kGasConstant * t;
    const double a = attraction(t, n) * p / (rt * rt * total * total);
    const double b = covolume(n) * p / (rt * total);
    const double d1 = m_constants.delta1, d2 = m_constants.delta2;
    // Peng-Robinson has sum 2 and product -1, Soave-Redlich-Kwong 1 and 0, so one set of
    // coefficients serves both.
    const double sum = d1 + d2, product = d1 * d2;
    // Z^3 + c2 Z^2 + c1 Z + c0 = 0; only roots Z > B are volumes above the covolume.
    const double c2 = (sum - 1) * b - 1;
    const double c1 = a + product * b * b - sum * b * (b + 1);
    const double c0 = -(a * b + product * b * b * (b + 1));
    const CubicRootsAbove roots = cubicRootsAbove(c2, c1, c0, b);
    VolumeRoots volumes{{}, roots.count};
    for (std::size_t k = 0; k < roots.count; ++k)
        volumes.volumes[k] = roots.values[k] * total * rt / p;
    // A caller gets at least one volume or this exception, never an empty result.
    if (volumes.count == 0)
        throw ThermoError(Failure::NotFinite, "the equation of state has no volume at " +
                                                  formatNumber(t) + " K and " + formatNumber(p) +
                                                  " Pa");
    return volumes;
}

}  // namespace thermo
