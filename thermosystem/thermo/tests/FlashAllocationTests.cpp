// The TP flash's iterations allocate nothing: its storage is sized once per flash, so the number
// of heap allocations of a flash does not grow with its iterations. Counted by replacing the
// global operator new of this test executable (hence a test program of its own).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "EosFlash.h"

namespace {
long g_allocations = 0;
}

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace thermo {
namespace {

struct CountedFlash {
    FlashStats stats;
    long allocations;
};

CountedFlash countedFlash(const EosMixture& m, const std::vector<double>& z, double t, double p)
{
    CountedFlash counted{};
    const long before = g_allocations;
    const FlashResult r = flashTP(m, z, t, p, counted.stats);
    counted.allocations = g_allocations - before;
    EXPECT_TRUE(r.liquidPresent && r.vaporPresent);
    return counted;
}

// Methane/propane far from its critical region, and near it at 300 K and 80 bar, where the
// stability trials and the split take about ten times the evaluations.
TEST(FlashAllocations, DoNotGrowWithTheIterations)
{
    const EosMixture m(bundledDatabank(), CubicFamily::PengRobinson1976, {"methane", "propane"});
    const std::vector<double> z = {0.5, 0.5};
    const CountedFlash easy = countedFlash(m, z, 250, 2e6);
    const CountedFlash hard = countedFlash(m, z, 300, 8e6);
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
