// A model of the non-ideal part of a fluid: the reduced residual Helmholtz energy
// F = A^r(T, V, n) / (R T) and its derivatives (Michelsen-Mollerup names, SI units: T in K,
// V in m3, n in mol). Everything else (pressure, ln phi, departures, the volume root) is derived
// from F once, in ResidualProperties, so every model serves the same flashes.
#pragma once
#include <array>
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

struct VolumeRoots {
    std::array<double, 3> volumes;  // the first `count`, ascending
    std::size_t count;
};

class ResidualModel {
public:
    virtual ~ResidualModel() = default;
    virtual std::size_t size() const noexcept = 0;
    // Fills `out`, reusing its storage: once sized for the model it allocates nothing, so the
    // flashes' iterations do not touch the heap.
    virtual void residualInto(double t, double v, const std::vector<double>& n,
                              ResidualDerivatives& out) const = 0;
    ResidualDerivatives residual(double t, double v, const std::vector<double>& n) const
    {
        ResidualDerivatives r;
        residualInto(t, v, n, r);
        return r;
    }
    // Every volume V > covolume(n) where P(T, V, n) = p, ascending; at least one, at most three.
    virtual VolumeRoots volumeRoots(double t, double p, const std::vector<double>& n) const = 0;
};

// Sizes a square matrix, allocating only when its size changes.
inline void resizeSquare(std::vector<std::vector<double>>& matrix, std::size_t size)
{
    matrix.resize(size);
    for (std::vector<double>& row : matrix) row.resize(size);
}

}  // namespace thermo
