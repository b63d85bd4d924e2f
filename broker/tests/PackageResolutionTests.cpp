// Resolution of the property package through the fakes, and its cache in the Global Interface
// Table: what is created, how often, and when it is dropped.
#include <gtest/gtest.h>

#include "BrokerTestSupport.h"
#include "fakes/FakeCom.h"

namespace {

using namespace brokertest;
using fakes::record;

// Each test starts with a broker set to the fake server and the package name "Ideal", but with
// nothing resolved yet. Tests then compare COM identities and count entries in the fakes' record.
class ResolutionTest : public RegisteredBrokerTest {
protected:
    void SetUp() override
    {
        RegisteredBrokerTest::SetUp();
        fakes::registerFakes();
        // The record is shared by the whole process, so entries of an earlier test must go before
        // this one counts calls. The fakes are registered first because SetPropertyServer fails
        // for an unknown ProgID.
        record().clear();
        broker = newBroker();
        ASSERT_TRUE(broker);
        ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("Test.FakeThermoSystem").get()));
        ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Ideal").get()));
    }
    void TearDown() override
    {
        // The broker has to go before the counts are read, since it may still hold the server and
        // the package. References local to the test body are already released when TearDown runs.
        broker.reset();
        EXPECT_EQ(0, record().livePackages) << "a package outlived its broker";
        EXPECT_EQ(0, record().liveSystems) << "a property server outlived its broker";
    }

    // Resolves through the fixture's broker and returns the object's IUnknown, the one pointer COM
    // guarantees to be the same for the same object. On failure identity ends up null, and on
    // success it is the only reference left to the caller.
    HRESULT package(ComPtr<IUnknown>& identity)
    {
        ComPtr<IDispatch> resolved;
        const HRESULT hr = broker->GetPropertyPackage(resolved.put());
        identity.reset();
        if (SUCCEEDED(hr)) {
            ComPtr<ICapeThermoPropertyPackage> typed;
            EXPECT_EQ(S_OK, resolved.queryInterface(IID_ICapeThermoPropertyPackage, typed));
            EXPECT_EQ(S_OK, resolved.queryInterface(IID_IUnknown, identity));
        } else {
            EXPECT_FALSE(resolved) << "out argument written on failure";
        }
        return hr;
    }

    ComPtr<IThermoBroker> broker;
};

TEST_F(ResolutionTest, ResolvedOnceForTwoCalls)
{
    ComPtr<IUnknown> first, second;
    ASSERT_EQ(S_OK, package(first));
    ASSERT_EQ(S_OK, package(second));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(1, record().count("system created"));
    EXPECT_EQ(1, record().count("resolve Ideal"));
    EXPECT_EQ(1, record().livePackages);
}

// SetUp clears the record before it calls the setters, so the empty list also shows that choosing
// a server and a name creates no object.
TEST_F(ResolutionTest, NullOutArgumentCreatesNothing)
{
    EXPECT_EQ(E_INVALIDARG, broker->GetPropertyPackage(nullptr));
    EXPECT_TRUE(record().calls.empty());
}

TEST_F(ResolutionTest, OnlyARealNameChangeDropsThePackage)
{
    ComPtr<IUnknown> held;
    ASSERT_EQ(S_OK, package(held));
    // A reference held here would keep the package alive after the broker dropped it, and the
    // count of 0 below could not be reached.
    held.reset();
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Ideal").get()));
    EXPECT_EQ(1, record().livePackages) << "the same name keeps the registration";

    // Names are compared with case, so "IDEAL" is a change although "Ideal" was not. It drops the
    // server along with the package, which is why two systems have been created by the end.
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("IDEAL").get()));
    EXPECT_EQ(0, record().livePackages) << "the registration was not revoked";
    EXPECT_EQ(0, record().liveSystems) << "the property server was not released";
    ASSERT_EQ(S_OK, package(held));
    EXPECT_EQ(1, record().count("resolve IDEAL"));
    EXPECT_EQ(2, record().count("system created"));
}

// The fake logs each attempt before it fails, so two calls give two resolve entries but one
// created system. A failure is not cached: once the result is S_OK, the same server delivers the
// package.
TEST_F(ResolutionTest, FailingResolutionKeepsTheServerForTheNextAttempt)
{
    record().resolveResult = 0x80040506;
    ComPtr<IUnknown> held;
    EXPECT_EQ(static_cast<HRESULT>(0x80040506), package(held));
    EXPECT_EQ(static_cast<HRESULT>(0x80040506), package(held));
    EXPECT_EQ(1, record().count("system created"));
    EXPECT_EQ(2, record().count("resolve Ideal"));

    record().resolveResult = S_OK;
    EXPECT_EQ(S_OK, package(held));
    EXPECT_EQ(1, record().count("system created"));
}

// The fake package answers IDispatch but refuses ICapeThermoPropertyPackage. The broker registers
// it before that refusal shows, so the second call fails on the cached object without asking the
// server again.
TEST_F(ResolutionTest, APackageWithoutThePackageInterfaceIsKeptButNeverHandedOut)
{
    record().resolveToNonPackage = true;
    ComPtr<IUnknown> held;
    EXPECT_EQ(E_NOINTERFACE, package(held));
    EXPECT_EQ(E_NOINTERFACE, package(held));
    EXPECT_EQ(1, record().count("resolve Ideal")) << "registered once, retrieved twice";
    EXPECT_EQ(1, record().livePackages);
}

// The fake logs "system created" in its constructor, before it is asked for ICapeThermoSystem. One
// entry after two calls therefore means that the second call met the refusal on the same object.
TEST_F(ResolutionTest, AServerWithoutTheSystemInterfaceFailsEveryCall)
{
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("Test.FakeNonSystem").get()));
    ComPtr<IUnknown> held;
    EXPECT_EQ(E_NOINTERFACE, package(held));
    EXPECT_EQ(E_NOINTERFACE, package(held));
    EXPECT_EQ(1, record().count("system created")) << "the server object is kept";
    EXPECT_EQ(0, record().count("resolve Ideal"));
}

TEST_F(ResolutionTest, TwoBrokersHoldTwoPackages)
{
    ComPtr<IThermoBroker> other = newBroker();
    ASSERT_EQ(S_OK, other->SetPropertyServer(bstr("Test.FakeThermoSystem").get()));
    ASSERT_EQ(S_OK, other->SetPropertyPackageName(bstr("Ideal").get()));
    ComPtr<IUnknown> mine, theirs;
    ASSERT_EQ(S_OK, package(mine));
    ComPtr<IDispatch> resolved;
    ASSERT_EQ(S_OK, other->GetPropertyPackage(resolved.put()));
    ASSERT_EQ(S_OK, resolved.queryInterface(IID_IUnknown, theirs));
    EXPECT_NE(mine.get(), theirs.get());
    EXPECT_EQ(2, record().count("resolve Ideal"));
    // With these references gone, only each broker's own registration keeps its package alive, so
    // the count falls from 2 to 1 when the other broker is released.
    mine.reset();
    theirs.reset();
    resolved.reset();
    other.reset();
    EXPECT_EQ(1, record().livePackages) << "the released broker revoked its own package only";
}

// In stand-alone mode the package name is itself a ProgID, and no server takes part. The server
// and name from SetUp leave no trace because nothing was resolved with them.
TEST_F(ResolutionTest, StandAloneCreatesThePackageFromItsProgId)
{
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("StandAlone.PropertyPackages").get()));
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Test.FakePropertyPackage").get()));
    ComPtr<IUnknown> first, second;
    ASSERT_EQ(S_OK, package(first));
    ASSERT_EQ(S_OK, package(second));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(1, record().count("package created"));
    EXPECT_EQ(0, record().count("system created"));
}

TEST_F(ResolutionTest, StandAloneWithAnUnregisteredProgIdStaysUnresolved)
{
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("StandAlone Property Packages").get()));
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Test.NoSuchPackage").get()));
    ComPtr<IUnknown> held;
    EXPECT_EQ(CO_E_CLASSSTRING, package(held));
    // The failed lookup leaves nothing behind that blocks a later name: the same broker resolves
    // the new ProgID without the mode being set again.
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Test.FakePropertyPackage").get()));
    EXPECT_EQ(S_OK, package(held));
}

// A package resolved in stand-alone mode is still handed out after a switch to a server, but
// only once that server was created and answered ICapeThermoSystem.
TEST_F(ResolutionTest, SwitchingModeKeepsTheResolvedPackage)
{
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("StandAlone.PropertyPackages").get()));
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Test.FakePropertyPackage").get()));
    ComPtr<IUnknown> standAlone, afterSwitch;
    ASSERT_EQ(S_OK, package(standAlone));
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("Test.FakeThermoSystem").get()));
    ASSERT_EQ(S_OK, package(afterSwitch));
    EXPECT_EQ(standAlone.get(), afterSwitch.get());
    // The server is created even though the package comes from the cache, yet it is never asked to
    // resolve the name.
    EXPECT_EQ(1, record().count("system created"));
    EXPECT_EQ(0, record().count("resolve Test.FakePropertyPackage"));
}

}  // namespace
