// The malformed-input battery with 100000-element arrays of strings and of VARIANTs, direct and by
// reference. Their BSTRs are not counted: Wine's allocation spy keeps its spied blocks in a list
// it searches at every allocation, so copying 100000 strings under it takes seconds per call.
// Everything else about each call is checked as in MalformedInputTests.cpp.
#include <gtest/gtest.h>

#include <cstdio>

#include "BatteryRunner.h"
#include "ReliabilityTest.h"

namespace {

class LargeInputTest : public ReliabilityTest {
protected:
    void run(const char* what, const std::vector<Method>& methods)
    {
        BatteryRunner battery(BadArguments{{}, badvalues::largeStringArrays(), false}, false);
        std::printf("%s: %zu calls\n", what, battery.run(methods));
    }
};

TEST_F(LargeInputTest, Broker)
{
    run("broker", brokerMethods());
}

TEST_F(LargeInputTest, MaterialObject)
{
    run("material object", materialMethods());
}

TEST_F(LargeInputTest, ReferencePackageAndThermoSystem)
{
    run("reference package and thermo system", packageMethods());
}

}  // namespace
