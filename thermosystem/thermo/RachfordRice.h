// The material balance of a vapour-liquid split with K values K (y = K x) and feed z, at vapour
// fraction beta: x = z / (1 + beta (K - 1)), y = K x. The split is consistent (sum x = sum y)
// where the Rachford-Rice function vanishes. It falls as beta rises and rises with every K, which
// is what makes each flash a bracketed one-dimensional solve.
#pragma once
#include <optional>
#include <vector>

namespace thermo {

// sum_i z_i (K_i - 1) / (1 + beta (K_i - 1)). At beta = 0 it is sum z K - 1 (bubble test), at
// beta = 1 it is 1 - sum z / K (dew test).
double rachfordRice(const std::vector<double>& k, const std::vector<double>& z, double beta);

// The root beta of the Rachford-Rice function between its poles 1/(1 - K_max) < 0 and
// 1/(1 - K_min) > 1, over the components with z > 0 (a negative flash during the iterations of
// a two-phase flash); nothing when every such K is on one side of 1.
std::optional<double> rachfordRiceRoot(const std::vector<double>& k, const std::vector<double>& z);

struct PhaseSplit {
    std::vector<double> liquid;  // x
    std::vector<double> vapor;   // y
};
PhaseSplit splitPhases(const std::vector<double>& k, const std::vector<double>& z, double beta);

}  // namespace thermo
