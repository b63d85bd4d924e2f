// The pure-component data of the ideal package, one record per component. The table itself is
// generated at build time from thermosystem/data/*.csv (see data/README.md for sources).
#pragma once
#include <cstddef>
#include <string_view>

namespace thermo {

// Ideal-gas heat capacity: Cp/R = a[0] + a[1] T + a[2] T^2 + a[3] T^3 + a[4] T^4, T in K,
// fitted for tMin <= T <= tMax.
struct HeatCapacityPolynomial {
    double a[5];
    double tMin, tMax;
};

// DIPPR 101 vapour pressure: ln(P/Pa) = c1 + c2/T + c3 ln T + c4 T^c5, T in K, tMin..tMax.
struct Dippr101 {
    double c1, c2, c3, c4, c5;
    double tMin, tMax;
};

// DIPPR 106 heat of vaporisation: Hvap [J/mol] = c1 (1 - Tr)^(c2 + c3 Tr + c4 Tr^2), Tr = T/tc.
struct Dippr106 {
    double tc;
    double c1, c2, c3, c4;
    double tMin, tMax;
};

struct PureComponent {
    const char* id;  // the data's common name, e.g. "benzene"; also the component's name
    const char* cas;
    const char* formula;
    double molecularWeight;      // g/mol
    double normalBoilingPoint;   // K; NaN where the data give none (carbon dioxide sublimes)
    double criticalTemperature;  // K
    double criticalPressure;     // Pa
    double acentricFactor;       // -
    HeatCapacityPolynomial heatCapacity;
    Dippr101 vaporPressure;
    Dippr106 heatOfVaporization;
};

// Every component of the data, in file order.
struct ComponentRange {
    const PureComponent* first;
    std::size_t count;
    const PureComponent* begin() const noexcept { return first; }
    const PureComponent* end() const noexcept { return first + count; }
};
ComponentRange allComponents() noexcept;

// The component whose id equals the text, compared case-insensitively (ASCII); nullptr if none.
const PureComponent* findComponent(std::string_view id) noexcept;

}  // namespace thermo
