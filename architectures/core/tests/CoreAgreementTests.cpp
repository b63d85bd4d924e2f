// The i686 and x86_64 builds of the Windows-free core compute the same numbers. Each build's
// core-numbers program prints a TP flash, a bubble point and a PH flash made directly on the
// thermodynamics; the i686 one runs under qemu's user-mode emulator, which needs no 32-bit
// support from the kernel. Every value is compared bit for bit; a difference of one unit in the
// last place is tolerated, and the test says which of the two it found.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "NumberAgreement.h"

namespace {

struct ProgramOutput {
    int status;
    std::string out;
};

ProgramOutput run(const std::string& command)
{
    ProgramOutput result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

TEST(CoreArchitectureAgreementTest, FlashBubblePointAndPHFlashAgree)
{
    const ProgramOutput native = run(quoted(OWN_NUMBERS_PATH));
    ASSERT_EQ(0, native.status) << native.out;
    const ProgramOutput i686 = run(quoted(QEMU_I386_PATH) + " " + quoted(I686_NUMBERS_PATH));
    ASSERT_EQ(0, i686.status) << i686.out;

    const auto ours = numbers::parse(native.out), theirs = numbers::parse(i686.out);
    ASSERT_GT(ours.size(), 20u) << native.out;
    const numbers::Agreement agreement = numbers::compare(ours, theirs);
    for (const std::string& fault : agreement.faults) ADD_FAILURE() << fault;
    if (agreement.agrees())
        std::printf("%s\n", agreement.summary("the x86_64 core", "The i686 core").c_str());
}

}  // namespace
