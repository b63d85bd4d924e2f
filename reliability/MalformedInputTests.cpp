// The malformed-input battery over every bad argument but the 100000-element string arrays (see
// LargeInputTests.cpp), with every case's BSTRs and SAFEARRAYs counted.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "BatteryRunner.h"
#include "ReliabilityTest.h"

namespace {

class MalformedInputTest : public ReliabilityTest {
protected:
    void SetUp() override
    {
        ReliabilityTest::SetUp();
        if (HasFatalFailure()) return;
        countAllocations();
        battery.emplace(BadArguments{badvalues::texts(), badvalues::values(), true}, true);
    }

    void run(const char* what, const std::vector<Method>& methods)
    {
        std::printf("%s: %zu calls\n", what, battery->run(methods));
    }

    std::optional<BatteryRunner> battery;
};

TEST_F(MalformedInputTest, Broker)
{
    run("broker", brokerMethods());
}

TEST_F(MalformedInputTest, MaterialObject)
{
    run("material object", materialMethods());
}

TEST_F(MalformedInputTest, ReferencePackageAndThermoSystem)
{
    run("reference package and thermo system", packageMethods());
}

TEST_F(MalformedInputTest, BridgedPackageAndManager11)
{
    run("1.1 package behind the bridge and 1.1 manager", package11Methods());
}

}  // namespace
