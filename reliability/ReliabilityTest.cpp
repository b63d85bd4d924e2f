/*
 * Brings a test to the point where a registered broker can load a saved package, and offers two
 * checks around it: one that freed strings will be seen, one that both DLLs could be unloaded.
 * Set-up runs in a fixed order, from registration through type libraries and package directory to
 * the saved package, and the first failed assertion ends it.
 */
#include "ReliabilityTest.h"

#include <oleauto.h>

#include "AllocationSpy.h"
#include "ComSubjects.h"
#include "ServerTestEnv.h"

void ReliabilityTest::SetUp()
{
    InstallDirTest::SetUp();
    // A fatal assertion in the base returns only from the base's own SetUp, so without this test
    // the steps below would run on a half-made fixture.
    if (HasFatalFailure()) return;
    ASSERT_EQ(S_OK, servertest::callDllRegisterServer());
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_ThermoBroker, 11, 1, 9, m_brokerLibrary.put()));
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_CapeOpen, 0, 93, 9, m_capeOpenLibrary.put()));
    createPackageDirectory();
    ComPtr<IThermoBroker> broker = brokertest::newBroker();
    ASSERT_TRUE(broker);
    ASSERT_EQ(S_OK, configureBroker(*broker.get()));
    ASSERT_EQ(S_OK, broker->SavePackage(brokertest::bstr("Default").get()));
}

void ReliabilityTest::countAllocations()
{
    allocationspy::install();
    ASSERT_TRUE(allocationspy::stringCacheIsOff())
        << "oleaut32 caches freed strings: run with OANOCACHE=1 (CTest sets it)";
}

::testing::AssertionResult bothDllsUnloadable()
{
    const HRESULT broker = testenv::callDllCanUnloadNow();
    const HRESULT server = servertest::callDllCanUnloadNow();
    if (broker == S_OK && server == S_OK) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "DllCanUnloadNow: broker DLL " << (broker == S_OK ? "S_OK" : "S_FALSE")
           << ", reference thermo system DLL " << (server == S_OK ? "S_OK" : "S_FALSE");
}
