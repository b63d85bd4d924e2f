// The module lock count under concurrent use and unpaired unlocks.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ModuleLock.h"

namespace {

TEST(ModuleLock, UnpairedUnlockStaysAtZero)
{
    ASSERT_TRUE(moduleIsUnused());
    unlockModule();
    unlockModule();
    EXPECT_TRUE(moduleIsUnused());
    lockModule();
    EXPECT_FALSE(moduleIsUnused());
    unlockModule();
    EXPECT_TRUE(moduleIsUnused());
    EXPECT_TRUE(moduleHasServed());
}

// Threads lock and unlock as fast as they can while one lock stays held: a count that is not
// changed atomically loses updates here within a few thousand pairs.
TEST(ModuleLock, ConcurrentPairsBalance)
{
    constexpr int kPairs = 1000000;
    lockModule();
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kPairs; ++i) {
                lockModule();
                ModuleLock scoped;
                unlockModule();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(moduleIsUnused());
    unlockModule();
    EXPECT_TRUE(moduleIsUnused());
}

}  // namespace
