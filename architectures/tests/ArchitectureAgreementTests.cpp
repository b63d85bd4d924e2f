// The x86 and x64 builds compute the same numbers. Each build's arch-numbers program (see
// ArchitectureNumbers.cpp) registers its own DLLs, in its own registry view of this prefix, and
// prints a TP flash, a bubble point and a PH flash made through the broker's material object and
// the reference package. Every value is compared bit for bit; a difference of one unit in the
// last place is tolerated, and the test says which of the two it found.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "NumberAgreement.h"
#include "RunProgram.h"
#include "ServerModule.h"

using namespace testsupport;

namespace {

TEST(ArchitectureAgreementTest, FlashBubblePointAndPHFlashAgree)
{
    const ProgramRun x64 = runProgram(testenv::windowsPath(OWN_NUMBERS_PATH), {});
    ASSERT_EQ(0u, x64.exitCode) << x64.err;
    // scripts/wine.sh sets THERMO_NO_32BIT where this machine cannot run 32-bit Windows programs
    // (Windows always can): there the x86 build cannot run, or runs in a Wine that cannot load
    // it and whose answers prove nothing. Anywhere else a failure of the x86 build fails the test.
    if (std::getenv("THERMO_NO_32BIT"))
        GTEST_SKIP() << "32-bit Windows programs cannot run on this machine";
    const ProgramRun x86 = runProgram(testenv::windowsPath(X86_NUMBERS_PATH), {});
    ASSERT_EQ(0u, x86.exitCode) << x86.err;

    const auto ours = numbers::parse(x64.out), theirs = numbers::parse(x86.out);
    ASSERT_GT(ours.size(), 20u) << x64.out;
    const numbers::Agreement agreement = numbers::compare(ours, theirs);
    for (const std::string& fault : agreement.faults) ADD_FAILURE() << fault;
    if (agreement.agrees()) std::printf("%s\n", agreement.summary("x64", "x86").c_str());
}

}  // namespace
