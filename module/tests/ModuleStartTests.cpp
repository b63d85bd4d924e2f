// A module that has served no object yet must never be reported unloadable. This needs a
// process in which nothing has touched the module, hence a test program of its own.
#include <gtest/gtest.h>

#include "ComTestEnv.h"

TEST(ModuleStart, NotUnloadableBeforeAnyObjectWasServed)
{
    ASSERT_NE(nullptr, testenv::brokerModule());
    EXPECT_EQ(S_FALSE, testenv::callDllCanUnloadNow());
}
