// The x86 and x64 builds compute the same numbers. Each build's arch-numbers program (see
// ArchitectureNumbers.cpp) registers its own DLLs, in its own registry view of this prefix, and
// prints a TP flash, a bubble point and a PH flash made through the broker's material object and
// the reference package. Every value is compared bit for bit; a difference of one unit in the
// last place is tolerated, and the test says which of the two it found.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "RunProgram.h"
#include "ServerModule.h"

using namespace testsupport;

namespace {

// Name -> bits of the double, from the program's output.
std::map<std::string, std::uint64_t> valuesOf(const std::string& output)
{
    std::map<std::string, std::uint64_t> values;
    std::istringstream lines(output);
    std::string name, bits, decimal;
    while (lines >> name >> bits >> decimal)
        values[name] = std::strtoull(bits.c_str(), nullptr, 16);
    return values;
}

// Doubles as integers in the order of their values, so that the distance in units in the last
// place is a subtraction.
std::int64_t ordered(std::uint64_t bits)
{
    const auto value = static_cast<std::int64_t>(bits);
    return value < 0 ? std::numeric_limits<std::int64_t>::min() - value : value;
}

std::uint64_t ulpDistance(std::uint64_t a, std::uint64_t b)
{
    const std::int64_t x = ordered(a), y = ordered(b);
    return x > y ? static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y)
                 : static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(x);
}

TEST(ArchitectureAgreementTest, OrderedDistanceCountsUnitsInTheLastPlace)
{
    const auto bits = [](double value) {
        std::uint64_t b;
        std::memcpy(&b, &value, sizeof b);
        return b;
    };
    EXPECT_EQ(0u, ulpDistance(bits(0.1), bits(0.1)));
    EXPECT_EQ(1u, ulpDistance(bits(1.0), bits(std::nextafter(1.0, 2.0))));
    EXPECT_EQ(1u, ulpDistance(bits(-1.0), bits(std::nextafter(-1.0, 0.0))));
    EXPECT_EQ(2u, ulpDistance(bits(std::nextafter(0.0, -1.0)), bits(std::nextafter(0.0, 1.0))));
}

TEST(ArchitectureAgreementTest, FlashBubblePointAndPHFlashAgree)
{
    const ProgramRun x64 = runProgram(testenv::windowsPath(OWN_NUMBERS_PATH), {});
    ASSERT_EQ(0u, x64.exitCode) << x64.err;
    const ProgramRun x86 = runProgram(testenv::windowsPath(X86_NUMBERS_PATH), {});
    // scripts/wine.sh says so when this machine cannot run 32-bit programs at all (Windows
    // always can); anywhere else a failure of the x86 build fails the test.
    if (x86.exitCode != 0 && std::getenv("THERMO_NO_32BIT"))
        GTEST_SKIP() << "32-bit programs cannot run on this machine: " << x86.err;
    ASSERT_EQ(0u, x86.exitCode) << x86.err;

    const auto ours = valuesOf(x64.out), theirs = valuesOf(x86.out);
    ASSERT_GT(ours.size(), 20u) << x64.out;
    size_t identical = 0, oneUlp = 0;
    for (const auto& [name, bits] : ours) {
        SCOPED_TRACE(name);
        const auto other = theirs.find(name);
        ASSERT_NE(theirs.end(), other) << "the x86 build gave no " << name;
        const std::uint64_t distance = ulpDistance(bits, other->second);
        EXPECT_LE(distance, 1u) << "x64 " << std::hex << bits << ", x86 " << other->second;
        (distance == 0 ? identical : oneUlp) += distance <= 1 ? 1 : 0;
    }
    EXPECT_EQ(ours.size(), theirs.size());
    if (oneUlp == 0)
        std::printf("x86 and x64 agree bit for bit in all %zu values\n", identical);
    else
        std::printf("x86 and x64 agree within 1 ulp: %zu of %zu values differ in the last bit\n",
                    oneUlp, ours.size());
}

}  // namespace
