// A model of the non-ideal part of a fluid: the reduced residual Helmholtz energy
// F = A^r(T, V, n) / (R T) and its derivatives (Michelsen-Mollerup names, SI units: T in K,
// V in m3, n in mol). Everything else (pressure, ln phi, departures, the volume root) is derived
// from F once, in ResidualProperties, so every model serves the same flashes.
#pragma once
#include <cstddef>
#include <vector>

namespace thermo {

struct ResidualDerivatives {
    double f = 0;
    double fT = 0, fV = 0;
    double fTT = 0, fTV = 0, fVV = 0;
    double fVVV = 0, fTVV = 0;  // for the phase criterion, which needs dP/dV and d2P/dV2
    std::vector<double> fN;     // dF/dn_i
    std::vector<double> fTN, fVN;
    std::vector<std::vector<double>> fNN;  // symmetric
};

class ResidualModel {
public:
    virtual ~ResidualModel() = default;
    virtual std::size_t size() const noexcept = 0;
    virtual ResidualDerivatives residual(double t, double v,
                                         const std::vector<double>& n) const = 0;
    // Every volume V > covolume(n) where P(T, V, n) = p, ascending; at least one.
    virtual std::vector<double> volumeRoots(double t, double p,
                                            const std::vector<double>& n) const = 0;
};

}  // namespace thermo
