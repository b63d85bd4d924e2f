#include "RachfordRice.h"

namespace thermo {

double rachfordRice(const std::vector<double>& k, const std::vector<double>& z, double beta)
{
    double sum = 0;
    for (std::size_t i = 0; i < z.size(); ++i)
        sum += z[i] * (k.at(i) - 1) / (1 + beta * (k.at(i) - 1));
    return sum;
}

PhaseSplit splitPhases(const std::vector<double>& k, const std::vector<double>& z, double beta)
{
    PhaseSplit split{std::vector<double>(z.size()), std::vector<double>(z.size())};
    for (std::size_t i = 0; i < z.size(); ++i) {
        split.liquid[i] = z[i] / (1 + beta * (k.at(i) - 1));
        split.vapor[i] = k.at(i) * split.liquid[i];
    }
    return split;
}

}  // namespace thermo
