// The class factory and the module lock count, through the DLL's own entry points and COM.
#include <gtest/gtest.h>

#include <fstream>

#include "CapeOpen_h.h"
#include "ComTestEnv.h"
#include "ThermoBroker_h.h"

using testenv::callDllCanUnloadNow;
using testenv::callDllGetClassObject;

namespace {

// A CLSID that is not the broker's: the module serves its one factory for any CLSID.
const CLSID kForeignClsid = {0x01234567, 0x89ab, 0xcdef, {1, 2, 3, 4, 5, 6, 7, 8}};
// Implemented by neither the factory nor the broker, so asking either for it must end in
// E_NOINTERFACE.
const IID kUnknownIid = {0x76543210, 0x89ab, 0xcdef, {8, 7, 6, 5, 4, 3, 2, 1}};

// An outer object for aggregation requests; the broker must never call it.
struct OuterUnknown final : IUnknown {
    // Counts calls to all three methods together; the aggregation test expects it to be still 0 at
    // the end.
    int calls = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        ++calls;
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        ++calls;
        // AddRef and Release answer fixed numbers because the object lives on the test's stack and
        // no count may delete it.
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ++calls;
        return 1;
    }
};

class FactoryTest : public RegisteredBrokerTest {
protected:
    // The returned pointer holds the factory's only reference, so resetting it destroys the
    // factory and gives back its lock. EXPECT is used because a fatal ASSERT cannot appear in a
    // function that returns a value.
    ComPtr<IClassFactory> factory()
    {
        ComPtr<IClassFactory> f;
        EXPECT_EQ(S_OK, callDllGetClassObject(CLSID_ThermoBroker, IID_IClassFactory, f.putVoid()));
        return f;
    }
};

TEST_F(FactoryTest, AnyClsidGivesAWorkingBrokerFactory)
{
    ComPtr<IClassFactory> f;
    ASSERT_EQ(S_OK, callDllGetClassObject(kForeignClsid, IID_IClassFactory, f.putVoid()));
    ComPtr<IThermoBroker> broker;
    EXPECT_EQ(S_OK, f->CreateInstance(nullptr, IID_IThermoBroker, broker.putVoid()));
    EXPECT_TRUE(broker);
}

TEST_F(FactoryTest, RefusedRequestsLeaveNothingAliveAndOutNull)
{
    const struct {
        const char* label;
        const IID* iid;
        bool nullOut;
        HRESULT expected;
    } rows[] = {
        {"IDispatch is not a factory interface", &IID_IDispatch, false, E_NOINTERFACE},
        {"unknown IID", &kUnknownIid, false, E_NOINTERFACE},
        {"NULL out pointer", &IID_IClassFactory, true, E_INVALIDARG},
    };
    factory().reset();  // the module has served an object: unloadable whenever nothing lives
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // A non-null value that is never dereferenced: finding nullptr afterwards proves that the
        // callee cleared the out pointer itself.
        void* marker = reinterpret_cast<void*>(0x1234);
        void** out = row.nullOut ? nullptr : &marker;
        EXPECT_EQ(row.expected, callDllGetClassObject(CLSID_ThermoBroker, *row.iid, out));
        if (!row.nullOut) {
            EXPECT_EQ(nullptr, marker);
        }
        // The module has already served an object, so S_OK depends only on nothing being alive. A
        // factory that was made and then refused the IID must therefore have been destroyed.
        EXPECT_EQ(S_OK, callDllCanUnloadNow()) << "the refused factory kept a lock";
    }
}

TEST_F(FactoryTest, QueryInterfaceServesUnknownAndClassFactoryOnly)
{
    ComPtr<IClassFactory> f = factory();
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(S_OK, f->QueryInterface(IID_IUnknown, unknown.putVoid()));
    // COM identity: asking for IID_IUnknown through any interface of an object must give the same
    // pointer.
    EXPECT_EQ(static_cast<IUnknown*>(f.get()), unknown.get());

    void* marker = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, f->QueryInterface(IID_IDispatch, &marker));
    EXPECT_EQ(nullptr, marker);
    // The factory's own QueryInterface answers E_POINTER for a NULL out pointer, whereas
    // DllGetClassObject answers E_INVALIDARG.
    EXPECT_EQ(E_POINTER, f->QueryInterface(IID_IUnknown, nullptr));
}

TEST_F(FactoryTest, AddRefAndReleaseReturnTheNewCount)
{
    // A raw pointer keeps the count in the test's hands: 1 when handed out, 2 after AddRef, then 1
    // and 0 after the two releases.
    IClassFactory* f = nullptr;
    ASSERT_EQ(S_OK, callDllGetClassObject(CLSID_ThermoBroker, IID_IClassFactory,
                                          reinterpret_cast<void**>(&f)));
    EXPECT_EQ(2u, f->AddRef());
    EXPECT_EQ(1u, f->Release());
    EXPECT_EQ(S_FALSE, callDllCanUnloadNow());
    // This release destroys the factory, so f must not be used after it.
    EXPECT_EQ(0u, f->Release());
    EXPECT_EQ(S_OK, callDllCanUnloadNow());
}

TEST_F(FactoryTest, LockServerLeavesNoLockBehind)
{
    ComPtr<IClassFactory> f = factory();
    EXPECT_EQ(S_OK, f->LockServer(TRUE));
    EXPECT_EQ(S_OK, f->LockServer(FALSE));
    // Left without a matching FALSE on purpose. If LockServer counted, this lock would outlast the
    // factory and the final check would see S_FALSE.
    EXPECT_EQ(S_OK, f->LockServer(TRUE));
    f.reset();
    EXPECT_EQ(S_OK, callDllCanUnloadNow());
}

TEST_F(FactoryTest, CreateInstanceAggregationAndInterfaceRules)
{
    OuterUnknown outer;
    const struct {
        const char* label;
        IUnknown* outer;
        const IID* iid;
        HRESULT expected;
    } rows[] = {
        {"plain IUnknown", nullptr, &IID_IUnknown, S_OK},
        {"plain IDispatch", nullptr, &IID_IDispatch, S_OK},
        {"plain ICapeIdentification", nullptr, &IID_ICapeIdentification, S_OK},
        // Accepting an outer object it never delegates to would give the aggregate two identities.
        {"outer with IUnknown", &outer, &IID_IUnknown, CLASS_E_NOAGGREGATION},
        {"outer with another IID", &outer, &IID_ICapeIdentification, CLASS_E_NOAGGREGATION},
        {"unknown IID", nullptr, &kUnknownIid, E_NOINTERFACE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row gets its own factory, so once it is reset at the end of the row nothing should
        // be left alive, whether creation succeeded or not.
        ComPtr<IClassFactory> f = factory();
        void* out = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(row.expected, f->CreateInstance(row.outer, *row.iid, &out));
        if (SUCCEEDED(row.expected)) {
            ASSERT_NE(nullptr, out);
            // Every COM interface begins with IUnknown's methods, so the pointer can be held as
            // IUnknown whichever IID was asked for. The smart pointer takes over the reference
            // that CreateInstance handed out; a second one would keep the module in use. Both
            // pointers go out of scope before the unload check below.
            ComPtr<IUnknown> created(static_cast<IUnknown*>(out));
            ComPtr<IThermoBroker> broker;
            EXPECT_EQ(S_OK, created.queryInterface(IID_IThermoBroker, broker));
        } else {
            EXPECT_EQ(nullptr, out);
        }
        f.reset();
        EXPECT_EQ(S_OK, callDllCanUnloadNow()) << "something outlived its last reference";
    }
    // Checked once after all rows, so it also covers calls made while a refused request was being
    // cleaned up.
    EXPECT_EQ(0, outer.calls) << "the broker delegated to the outer object";
    EXPECT_EQ(E_INVALIDARG, factory()->CreateInstance(nullptr, IID_IUnknown, nullptr));
}

// Each broker counts towards the module's use by itself, so the answer turns to S_OK only when the
// second of the two is released, not the first.
TEST_F(FactoryTest, BrokersKeepTheModuleLoadedUntilTheLastIsGone)
{
    ComPtr<IUnknown> first = testenv::createBroker();
    ComPtr<IUnknown> second = testenv::createBroker();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(S_FALSE, callDllCanUnloadNow());
    first.reset();
    EXPECT_EQ(S_FALSE, callDllCanUnloadNow()) << "the second broker is still alive";
    second.reset();
    EXPECT_EQ(S_OK, callDllCanUnloadNow());
}

TEST_F(FactoryTest, BrokerReleaseReturnsTheNewCount)
{
    ComPtr<IUnknown> broker = testenv::createBroker();
    ASSERT_TRUE(broker);
    // The smart pointer holds the first reference, so the count goes from 1 to 2 and back to 1.
    EXPECT_EQ(2u, broker->AddRef());
    EXPECT_EQ(1u, broker->Release());
    // detach gives up the pointer without releasing it, so this explicit Release is the last one
    // and the smart pointer's destructor does not release a dead object.
    EXPECT_EQ(0u, broker.detach()->Release());
    EXPECT_EQ(S_OK, callDllCanUnloadNow());
}

// Creation fails with the platform's error when a type library is missing, whether or not a
// library file lies where a file search would find it, and the half-made broker is gone.
TEST_F(FactoryTest, CreationFailsWithoutARegisteredTypeLibrary)
{
    const struct {
        const char* label;
        const GUID* libid;
        WORD major, minor;
    } rows[] = {
        {"own library 11.1", &LIBID_ThermoBroker, 11, 1},
        {"CAPE-OPEN library 0.93", &LIBID_CapeOpen, 0, 93},
    };
    // The CAPE-OPEN library file in the current directory: the broker must not fall back to it.
    ASSERT_TRUE(CopyFileW(testenv::capeOpenTlbPath().c_str(), L"CAPE-OPENv0-9-3.tlb", FALSE));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Restores both libraries at the start of each row, so that only the row's own library is
        // missing. Without it the second row would still lack the library removed by the first,
        // and could not tell which one made creation fail.
        ASSERT_EQ(S_OK, testenv::registerAllTypeLibraries());
        ASSERT_EQ(S_OK, testenv::unregisterTypeLibrary(*row.libid, row.major, row.minor));
        ComPtr<IClassFactory> f = factory();
        void* out = reinterpret_cast<void*>(0x1234);
        // The type information is loaded before the broker's QueryInterface hands anything out, so
        // the caller sees the loading error and a cleared out pointer.
        EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, f->CreateInstance(nullptr, IID_IUnknown, &out));
        EXPECT_EQ(nullptr, out);
        // With the factory still held, S_FALSE says nothing about the broker. Only the check after
        // the reset, when the factory's own lock is gone, shows whether the failed broker gave
        // back its lock.
        EXPECT_EQ(S_FALSE, callDllCanUnloadNow()) << "the factory is alive";
        f.reset();
        EXPECT_EQ(S_OK, callDllCanUnloadNow()) << "the failed broker kept its lock";
    }
    // Removes the copied library file and registers both libraries again, because later tests in
    // this process need them to create a broker.
    DeleteFileW(L"CAPE-OPENv0-9-3.tlb");
    EXPECT_EQ(S_OK, testenv::registerAllTypeLibraries());
}

}  // namespace
