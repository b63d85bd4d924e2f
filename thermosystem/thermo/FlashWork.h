// What one flash on an equation of state costs, and the storage its iterations reuse: the
// evaluations of a phase go through FlashWork, which counts them and keeps the model's
// derivatives in storage sized once, so that no iteration touches the heap.
#pragma once
#include <vector>

#include "EosPhaseModel.h"

namespace thermo {

struct FlashStats {
    int fugacityEvaluations = 0;  // ln phi (with derivatives) of one phase at one composition
    int stabilityTrials = 0;      // trial phases of the tangent-plane test
    int stabilityIterations = 0;  // successive substitutions over all trials
    int splitIterations = 0;      // successive substitution and Newton steps of the splits
};

class FlashWork {
public:
    explicit FlashWork(const EosMixture& mixture);

    const EosMixture& mixture() const noexcept { return m_mixture; }
    std::size_t size() const noexcept { return m_mixture.size(); }
    // ln phi, its derivatives and the volume of one phase into `out`; x sums to 1.
    void evaluate(double t, double p, const std::vector<double>& x, RootChoice choice,
                  ResidualPhase& out);

    FlashStats stats;

private:
    const EosMixture& m_mixture;
    ResidualDerivatives m_scratch;
};

// Scales w to sum 1 into x (of the same size).
void normalizeInto(const std::vector<double>& w, std::vector<double>& x);

}  // namespace thermo
