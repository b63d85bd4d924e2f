// The TP flash's iterations allocate nothing: its storage is sized once per flash, so the number
// of heap allocations of a flash does not grow with its iterations. Counted through the replaced
// global operator new of HeapAllocations.cpp (hence a test program of its own).
#include <gtest/gtest.h>

#include <vector>

#include "EosFlash.h"
#include "HeapAllocations.h"

namespace thermo {
namespace {

struct CountedFlash {
    FlashStats stats;
    long allocations;
};

CountedFlash countedFlash(const EosMixture& m, const std::vector<double>& z, double t, double p)
{
    CountedFlash counted{};
    const HeapAllocationCounter allocations;
    const FlashResult r = flashTP(m, z, t, p, counted.stats);
    counted.allocations = allocations.count();
    EXPECT_TRUE(r.liquidPresent && r.vaporPresent);
    return counted;
}

// Methane/propane far from its critical region, and half a kelvin from its critical point
// (320.85 K, 87.0 bar), where the split takes a hundred times the evaluations.
TEST(FlashAllocations, DoNotGrowWithTheIterations)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, {"methane", "propane"});
    const std::vector<double> z = {0.5, 0.5};
    const CountedFlash easy = countedFlash(m, z, 250, 2e6);
    const CountedFlash hard = countedFlash(m, z, 321.35, 86.1e5);
    EXPECT_GT(hard.stats.fugacityEvaluations, 5 * easy.stats.fugacityEvaluations);
    EXPECT_GT(hard.stats.splitIterations, easy.stats.splitIterations);
    EXPECT_EQ(easy.allocations, hard.allocations);
    for (const CountedFlash& c : {easy, hard}) {
        // Wilson's K both ways and one rich in each component.
        EXPECT_EQ(4, c.stats.stabilityTrials);
        // The feed, every trial iteration, and both phases of every split iteration.
        EXPECT_GT(c.stats.fugacityEvaluations,
                  c.stats.stabilityIterations + 2 * c.stats.splitIterations);
    }
}

}  // namespace
}  // namespace thermo
