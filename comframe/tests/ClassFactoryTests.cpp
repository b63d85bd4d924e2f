// The class factory under both policies our DLLs use: aggregation refused, NULL out pointers,
// LockServer counted or not, and the module lock held by every factory.
#include <gtest/gtest.h>

#include "ClassFactory.h"
#include "ComPtr.h"
#include "FrameTestObject.h"

namespace {

const CLSID kTestClsid = {
    0x5e0a1c44, 0x1b2f, 0x4c31, {0x9a, 0x10, 0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb}};

// Counts the calls that reach createTestObject, so a test can tell a request refused by the
// factory from one that the class itself failed.
int g_creations = 0;

HRESULT createTestObject(REFIID iid, void** ppv) noexcept
{
    ++g_creations;
    // Static, so that it outlives this call, as the object made here does.
    static CFrameTestObject::Probe probe;
    return CFrameTestObject::create(iid, ppv, probe);
}

const ServerClass kTestClass = {
    &kTestClsid, "ComFrameTest.Object.1", "ComFrameTest.Object", nullptr, false, &createTestObject};

// An outer object that lives on the stack: its counts are constants, so no sequence of AddRef and
// Release can destroy it.
struct OuterUnknown final : IUnknown {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

const struct PolicyCase {
    const char* label;
    FactoryPolicy policy;
} kPolicies[] = {
    {"documented codes, counted locks", {E_POINTER, true}},
    {"invalid-argument code, locks accepted only", {E_INVALIDARG, false}},
};

ComPtr<IClassFactory> factoryFor(const FactoryPolicy& policy)
{
    ComPtr<IClassFactory> factory;
    // EXPECT_EQ rather than ASSERT_EQ, which cannot be used in a function that returns a value.
    // After a failure the caller gets an empty pointer.
    EXPECT_EQ(S_OK,
              CClassFactory::create(kTestClass, policy, IID_IClassFactory, factory.putVoid()));
    return factory;
}

TEST(ClassFactory, CreateInstanceRules)
{
    OuterUnknown outer;
    for (const PolicyCase& c : kPolicies) {
        SCOPED_TRACE(c.label);
        ComPtr<IClassFactory> factory = factoryFor(c.policy);
        // The successful creation at the end of each pass raises the counter to 1, so the next
        // policy has to start from 0 again.
        g_creations = 0;
        EXPECT_EQ(c.policy.nullOutput, factory->CreateInstance(nullptr, IID_IUnknown, nullptr));
        // Starting from a non-null value proves that the refusal itself clears the pointer.
        void* out = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(&outer, IID_IUnknown, &out));
        EXPECT_EQ(nullptr, out);
        EXPECT_EQ(0, g_creations) << "nothing is made for a refused request";

        ComPtr<IUnknown> made;
        EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_ICapeThermoSystem, made.putVoid()));
        EXPECT_TRUE(made);
    }
    EXPECT_TRUE(moduleIsUnused());
}

TEST(ClassFactory, QueryInterfaceAndItsOwnLock)
{
    for (const PolicyCase& c : kPolicies) {
        SCOPED_TRACE(c.label);
        void* out = reinterpret_cast<void*>(0x1234);
        // The constructor takes the module lock before QueryInterface refuses the interface, so
        // create has to delete the factory to bring the count back to 0.
        EXPECT_EQ(E_NOINTERFACE, CClassFactory::create(kTestClass, c.policy, IID_IDispatch, &out));
        EXPECT_EQ(nullptr, out);
        EXPECT_TRUE(moduleIsUnused()) << "a refused factory gave back its lock";
        EXPECT_EQ(E_POINTER,
                  CClassFactory::create(kTestClass, c.policy, IID_IClassFactory, nullptr));

        ComPtr<IClassFactory> factory = factoryFor(c.policy);
        EXPECT_FALSE(moduleIsUnused());
        ComPtr<IUnknown> unknown;
        ASSERT_EQ(S_OK, factory->QueryInterface(IID_IUnknown, unknown.putVoid()));
        EXPECT_EQ(static_cast<IUnknown*>(factory.get()), unknown.get());
        EXPECT_EQ(E_POINTER, factory->QueryInterface(IID_IUnknown, nullptr));
        // Two references share one factory and its single module lock, so both must go before the
        // module counts as unused.
        unknown.reset();
        factory.reset();
        EXPECT_TRUE(moduleIsUnused());
    }
}

TEST(ClassFactory, LockServerFollowsThePolicy)
{
    for (const PolicyCase& c : kPolicies) {
        SCOPED_TRACE(c.label);
        ComPtr<IClassFactory> factory = factoryFor(c.policy);
        EXPECT_EQ(S_OK, factory->LockServer(TRUE));
        factory.reset();
        // With counted locks the count goes from 1 for the factory to 2 with LockServer, and back
        // to 1 when the factory goes. Otherwise it goes from 1 to 0.
        EXPECT_EQ(!c.policy.lockServerCounts, moduleIsUnused());
        factory = factoryFor(c.policy);
        // With counted locks the second factory brings the count to 2, this call to 1 and the
        // reset to 0. Otherwise the call changes nothing and the reset alone reaches 0.
        EXPECT_EQ(S_OK, factory->LockServer(FALSE));
        factory.reset();
        EXPECT_TRUE(moduleIsUnused());
    }
}

}  // namespace
