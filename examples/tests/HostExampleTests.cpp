// The host example of docs/HOSTS.md, run as a user runs it against an installation made by
// thermo-setup: every step works, the flash gives the ideal-solution answer, the failure carries
// the package's description, and late binding cannot reach CreateMaterialObject.
#include <gtest/gtest.h>

#include <memory>

#include "RunProgram.h"
#include "ServerModule.h"

using namespace testsupport;

namespace {

TEST(HostExampleTest, RunsEveryStepAgainstAnInstallation)
{
    ScratchDirectory scratch(L"host-example-test");
    const std::wstring dir = scratch.path() + L"\\installed";
    const ProgramRun installed = runDistProgram(L"thermo-setup.exe", {L"install", L"--dir", dir});
    ASSERT_EQ(0u, installed.exitCode) << installed.out << installed.err;

    const ProgramRun run = runProgram(testenv::windowsPath(HOST_EXAMPLE), {});
    EXPECT_EQ(0u, run.exitCode) << run.out << run.err;
    // The flash of the README: 368 K, 101325 Pa, equimolar benzene/toluene.
    for (const char* expected :
         {"Vapor  phase fraction 0.402400  benzene 0.632693  toluene 0.367307  enthalpy 7056.1 "
          "J/mol\n",
          "Liquid phase fraction 0.597600  benzene 0.410650  toluene 0.589350  enthalpy -25088.6 "
          "J/mol\n",
          "CalcEquilibrium(\"XY\") failed as expected: 0x80040509 CalcEquilibrium: the property "
          "package failed: the flash type 'XY' is not implemented",
          "IDispatch::GetIDsOfNames(\"CreateMaterialObject\") on the broker: 0x80020006 "
          "(DISP_E_UNKNOWNNAME)\n"})
        EXPECT_NE(std::string::npos, run.out.find(expected)) << expected << "\n" << run.out;

    const ProgramRun removed = runDistProgram(L"thermo-setup.exe", {L"uninstall", L"--dir", dir});
    EXPECT_EQ(0u, removed.exitCode) << removed.err;
}

}  // namespace
