// Fixture of the reliability tests: the broker DLL, the reference thermo system DLL and both type
// libraries registered; an installation directory of the test's own holding the package "Default"
// (which a broker loads when it is asked for a material object).
#pragma once
#include <gtest/gtest.h>

#include "BrokerTestSupport.h"

// Nothing of either DLL alive: both answer DllCanUnloadNow with S_OK.
::testing::AssertionResult bothDllsUnloadable();

class ReliabilityTest : public brokertest::InstallDirTest {
protected:
    void SetUp() override;

    // Installs the allocation spy (allocationspy::live()), failing the test when oleaut32's
    // string cache would hide freed BSTRs from it.
    static void countAllocations();

private:
    // Held so that oleaut32 keeps them parsed between the many objects a test makes and releases,
    // as a host's living objects would.
    ComPtr<ITypeLib> m_brokerLibrary;
    ComPtr<ITypeLib> m_capeOpenLibrary;
};
