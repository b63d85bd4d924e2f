// The malformed-input battery over every bad argument but the 100000-element string arrays (see
// LargeInputTests.cpp), with every case's BSTRs and SAFEARRAYs counted.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "AllocationSpy.h"
#include "BatteryRunner.h"
#include "ReliabilityTest.h"

namespace {

class MalformedInputTest : public ReliabilityTest {
protected:
    void SetUp() override
    {
        // Built before the spy is installed, whose bookkeeping slows down with every live block.
        battery.emplace(BadArguments{badvalues::texts(), badvalues::values(), true}, true);
        ReliabilityTest::SetUp();
        if (HasFatalFailure()) return;
        allocationspy::install();
        ASSERT_TRUE(allocationspy::stringCacheIsOff())
            << "oleaut32 caches freed strings: run with OANOCACHE=1 (CTest sets it)";
    }

    void run(const char* what, const std::vector<Method>& methods)
    {
        std::printf("%s: %zu calls\n", what, battery->run(methods));
    }

    std::optional<BatteryRunner> battery;
};

TEST_F(MalformedInputTest, Broker) { run("broker", brokerMethods()); }

TEST_F(MalformedInputTest, MaterialObject) { run("material object", materialMethods()); }

TEST_F(MalformedInputTest, ReferencePackageAndThermoSystem)
{
    run("reference package and thermo system", packageMethods());
}

}  // namespace
