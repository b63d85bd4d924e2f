// The generic two-parameter cubic equation of state with the van der Waals one-fluid rule:
//   P = R T / (v - b) - a(T) / ((v + d1 b)(v + d2 b))
//   a_i = OmegaA (R Tc_i)^2 / Pc_i * (1 + m_i (1 - sqrt(T/Tc_i)))^2,   b_i = OmegaB R Tc_i / Pc_i
//   a = sum_ij x_i x_j sqrt(a_i a_j) (1 - k_ij),   b = sum_i x_i b_i
// Peng-Robinson and Soave-Redlich-Kwong differ only in d1, d2, OmegaA, OmegaB and m(omega), held
// as full-precision data: OmegaA and OmegaB are exact from the critical conditions, not the
// rounded 0.45724 / 0.07780 of the papers.
#pragma once
#include <vector>

#include "ResidualModel.h"

namespace thermo {

enum class CubicFamily {
    PengRobinson1976,   // m = 0.37464 + 1.54226 w - 0.26992 w^2
    PengRobinson1978,   // the 1976 m, but for w > 0.491 the 1978 cubic in w
    SoaveRedlichKwong,  // m = 0.480 + 1.574 w - 0.176 w^2
};
const char* cubicFamilyName(CubicFamily family) noexcept;

struct CubicConstants {
    double delta1, delta2;
    double omegaA, omegaB;
};
const CubicConstants& cubicConstants(CubicFamily family) noexcept;
double alphaSlope(CubicFamily family, double acentricFactor) noexcept;  // m(omega)

struct CriticalConstants {
    double tc;     // K
    double pc;     // Pa
    double omega;  // -
};

class CubicEos final : public ResidualModel {
public:
    // kij: square and symmetric, zero diagonal, or empty for all zero. Throws ThermoError
    // (InvalidInput) otherwise or for constants that are not finite and positive.
    CubicEos(CubicFamily family, std::vector<CriticalConstants> components,
             std::vector<std::vector<double>> kij);

    std::size_t size() const noexcept override { return m_components.size(); }
    void residualInto(double t, double v, const std::vector<double>& n,
                      ResidualDerivatives& out) const override;
    VolumeRoots volumeRoots(double t, double p, const std::vector<double>& n) const override;

    // Mixture parameters at T of the amounts n: D = sum n_i n_j a_ij [Pa m6], B = sum n_i b_i [m3].
    double attraction(double t, const std::vector<double>& n) const;
    double covolume(const std::vector<double>& n) const;

private:
    // sqrt(a_i) = sqrt(ac_i) (1 + m_i) - c_i with c_i = sqrt(ac_i) m_i sqrt(T / Tc_i): its T
    // derivatives follow from c_i alone, -c_i / 2T and c_i / 4T^2.
    double alphaTerm(std::size_t i, double rootT) const { return m_alphaScale[i] * rootT; }
    double rootAttraction(std::size_t i, double alphaTerm) const;

    CubicConstants m_constants;
    std::vector<CriticalConstants> m_components;
    std::vector<double> m_b, m_sqrtAc, m_m;
    std::vector<double> m_alphaScale;  // sqrt(ac_i) m_i / sqrt(Tc_i)
    std::vector<std::vector<double>> m_kij;
};

}  // namespace thermo
