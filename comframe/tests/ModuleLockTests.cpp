// The module lock count under concurrent use and unpaired unlocks.
#include <gtest/gtest.h>

#include <atomic>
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

// Threads lock and unlock as fast as they can, started together, while one lock stays held: a
// count that is not changed atomically loses updates here.
TEST(ModuleLock, ConcurrentPairsBalance)
{
    constexpr int kThreads = 4;
    constexpr int kPairs = 2000000;
    lockModule();
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&waiting] {
            --waiting;
            while (waiting.load() > 0) {}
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
