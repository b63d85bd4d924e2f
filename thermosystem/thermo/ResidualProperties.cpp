/*
 * Turns a model's reduced Helmholtz energy and its derivatives into the properties of one mole of
 * a phase. The volume root is chosen first, the model is evaluated there, and every property
 * follows from that single set of derivatives. residualPhase wraps residualPhaseInto with fresh
 * storage, while repeated callers pass their own.
 */
#include "ResidualProperties.h"

#include <cmath>

#include "Constants.h"
#include "ThermoError.h"

namespace thermo {
namespace {

// G^R/RT at T, P of one mole at volume v with reduced Helmholtz energy f.
double reducedResidualGibbs(double f, double z)
{
    return f + z - 1 - std::log(z);
}

// The phase identification parameter is above 1 for a liquid-like state.
Phase namedByCriterion(const ResidualDerivatives& r, double t, double v)
{
    const double rt = kGasConstant * t;
    const double p = rt * (1 / v - r.fV);
    const double pV = rt * (-1 / (v * v) - r.fVV);
    const double pVV = rt * (2 / (v * v * v) - r.fVVV);
    const double pT = p / t - rt * r.fTV;
    const double pTV = pV / t - rt * r.fTVV;
    // For an ideal gas the two quotients are -1/v and -2/v, so the parameter is exactly 1; the
    // strict comparison below names that state a vapour.
    const double pi = v * (pTV / pT - pVV / pV);
    return pi > 1 ? Phase::Liquid : Phase::Vapor;
}

}  // namespace

ResidualPhase residualPhase(const ResidualModel& model, double t, double p,
                            const std::vector<double>& x, RootChoice choice)
{
    ResidualDerivatives scratch;
    ResidualPhase phase;
    residualPhaseInto(model, t, p, x, choice, scratch, phase);
    return phase;
}

void residualPhaseInto(const ResidualModel& model, double t, double p, const std::vector<double>& x,
                       RootChoice choice, ResidualDerivatives& r, ResidualPhase& phase)
{
    const VolumeRoots roots = model.volumeRoots(t, p, x);
    const double rt = kGasConstant * t;
    const double smallest = roots.volumes[0], largest = roots.volumes[roots.count - 1];
    double v = choice == RootChoice::Liquid ? smallest : largest;
    // Only the outer roots compete, since a middle root is mechanically unstable. On equal Gibbs
    // energies the largest volume stays.
    if (choice == RootChoice::LowestGibbs && roots.count > 1) {
        const auto gibbs = [&](double volume) {
            model.residualInto(t, volume, x, r);
            return reducedResidualGibbs(r.f, p * volume / rt);
        };
        if (gibbs(smallest) < gibbs(largest)) v = smallest;
    }
    // Needed even after the comparison above, because r then holds the derivatives of whichever
    // root was evaluated last, not necessarily the chosen one.
    model.residualInto(t, v, x, r);
    const double z = p * v / rt;
    // Checked before the logarithm of z is taken and before anything is written to phase, so this
    // error leaves the caller's previous result intact.
    if (!(std::isfinite(r.f) && std::isfinite(r.fT) && z > 0))
        throw ThermoError(Failure::NotFinite, "the equation of state gives no finite state at " +
                                                  formatNumber(t) + " K and " + formatNumber(p) +
                                                  " Pa");

    phase.onlyRoot = roots.count == 1;
    phase.phase =
        phase.onlyRoot ? namedByCriterion(r, t, v) : (v == smallest ? Phase::Liquid : Phase::Vapor);
    phase.volume = v;
    phase.compressibility = z;
    phase.dPdV = rt * (-1 / (v * v) - r.fVV);
    phase.dPdT = p / t - rt * r.fTV;
    const std::size_t size = x.size();
    const double logZ = std::log(z);
    phase.lnPhi.resize(size);
    phase.lnPhiT.resize(size);
    phase.lnPhiP.resize(size);
    resizeSquare(phase.lnPhiN, size);
    // dP/dn_i at T, V and the partial molar volume of i.
    const auto pN = [&](std::size_t i) { return rt * (1 / v - r.fVN[i]); };
    for (std::size_t i = 0; i < size; ++i) {
        // The partial molar volume, from the triple product rule. For an ideal gas it equals v,
        // which makes lnPhiP zero as it should be.
        const double vN = -pN(i) / phase.dPdV;
        phase.lnPhi[i] = r.fN[i] - logZ;
        phase.lnPhiT[i] = r.fTN[i] + 1 / t - vN * phase.dPdT / rt;
        phase.lnPhiP[i] = vN / rt - 1 / p;
    }
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j)
            phase.lnPhiN[i][j] = r.fNN[i][j] + 1 + pN(i) * pN(j) / (rt * phase.dPdV);
    const double pv = p * v;
    phase.enthalpy = -rt * t * r.fT + pv - rt;
    phase.entropy = kGasConstant * (-t * r.fT - r.f + logZ);
    phase.gibbs = rt * reducedResidualGibbs(r.f, z);
    phase.heatCapacityV = -rt * t * r.fTT - 2 * rt * r.fT;
    // The last term removes the ideal gas's own Cp - Cv = R, so that the residual vanishes for an
    // ideal gas. Near a point where dPdV goes to zero this value grows without bound.
    phase.heatCapacityP =
        phase.heatCapacityV - t * phase.dPdT * phase.dPdT / phase.dPdV - kGasConstant;
}

}  // namespace thermo
