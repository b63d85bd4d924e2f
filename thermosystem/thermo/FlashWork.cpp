/*
 * Passes the phase evaluations of a flash on to residualPhaseInto and counts them; the scratch
 * derivatives are overwritten by each call, so concurrent calculations need a FlashWork each.
 */
#include "FlashWork.h"

namespace thermo {

FlashWork::FlashWork(const EosMixture& mixture) : m_mixture(mixture) {}

void FlashWork::evaluate(double t, double p, const std::vector<double>& x, RootChoice choice,
                         ResidualPhase& out)
{
    ++stats.fugacityEvaluations;
    residualPhaseInto(m_mixture.model(), t, p, x, choice, m_scratch, out);
}

// x is not resized, so it must already hold w.size() elements, and the sum of w must not be zero.
// The sum is complete before the first write, so x may be w itself.
void normalizeInto(const std::vector<double>& w, std::vector<double>& x)
{
    double sum = 0;
    for (double v : w) sum += v;
    for (std::size_t i = 0; i < w.size(); ++i) x[i] = w[i] / sum;
}

}  // namespace thermo
