// The material balance of a vapour-liquid split with K values K (y = K x) and feed z, at vapour
// fraction beta: x = z / (1 + beta (K - 1)), y = K x. The split is consistent (sum x = sum y)
// where the Rachford-Rice function vanishes. It falls as beta rises and rises with every K, which
// is what makes each flash a bracketed one-dimensional solve.
#pragma once
#include <vector>

namespace thermo {

// sum_i z_i (K_i - 1) / (1 + beta (K_i - 1)). At beta = 0 it is sum z K - 1 (bubble test), at
// beta = 1 it is 1 - sum z / K (dew test).
double rachfordRice(const std::vector<double>& k, const std::vector<double>& z, double beta);

struct PhaseSplit {
    std::vector<double> liquid;  // x
    std::vector<double> vapor;   // y
};
PhaseSplit splitPhases(const std::vector<double>& k, const std::vector<double>& z, double beta);

}  // namespace thermo
