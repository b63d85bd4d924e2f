// The thermo system through real COM: creation, interface map, its package list, package
// resolution with its errors, identification, and the same early- and late-bound.
#include <gtest/gtest.h>

#include <string>

#include "Bstr.h"
#include "ProductClasses.h"
#include "ServerTestEnv.h"

namespace {

using servertest::errorDescription;
using servertest::LateBoundCall;

// Expected both as the direct return value and, in the late-bound test, as the scode inside the
// exception.
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80040506);

// Each test gets a thermo system of its own, created by the versioned ProgID. A test's local
// pointers are destroyed before TearDown runs, so once the member is reset, S_FALSE from the DLL
// means that a reference was leaked.
class ThermoSystemTest : public RegisteredServerTest {
protected:
    void SetUp() override
    {
        RegisteredServerTest::SetUp();
        system = servertest::createByProgId<ICapeThermoSystem>(L"Orvex.ReferenceThermoSystem.1",
                                                               IID_ICapeThermoSystem);
        ASSERT_TRUE(system);
    }
    void TearDown() override
    {
        system.reset();
        EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow())
            << "an object outlived its last reference";
    }

    ComPtr<ICapeThermoSystem> system;
};

// Creates the object by CLSID and asks for IDispatch first, as a scripting host would. The cast to
// the base interface must give the very pointer COM returned, so there is no separate IDispatch
// table beside the thermo system's.
TEST_F(ThermoSystemTest, CreatedByTheDefaultClsidForIDispatch)
{
    ComPtr<IDispatch> created;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_DefaultThermoSystem, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDispatch, created.putVoid()));
    ComPtr<ICapeThermoSystem> thermoSystem;
    EXPECT_EQ(S_OK, created.queryInterface(IID_ICapeThermoSystem, thermoSystem));
    EXPECT_EQ(static_cast<IDispatch*>(thermoSystem.get()), created.get())
        << "IDispatch is the thermo system's own table";
}

TEST_F(ThermoSystemTest, InterfaceMap)
{
    const IID unknownIid = {0x76543210, 0x89ab, 0xcdef, {8, 7, 6, 5, 4, 3, 2, 1}};
    const struct {
        const char* label;
        const IID* iid;
        HRESULT expected;
    } rows[] = {
        {"IUnknown", &IID_IUnknown, S_OK},
        {"IDispatch", &IID_IDispatch, S_OK},
        {"ICapeThermoSystem", &IID_ICapeThermoSystem, S_OK},
        {"ICapeIdentification", &IID_ICapeIdentification, S_OK},
        {"ISupportErrorInfo", &IID_ISupportErrorInfo, S_OK},
        {"not a package", &IID_ICapeThermoPropertyPackage, E_NOINTERFACE},
        {"unknown", &unknownIid, E_NOINTERFACE},
    };
    // COM compares objects by their IUnknown pointer. Whichever interface a client holds, asking
    // it for IUnknown must lead back to this one.
    ComPtr<IUnknown> identity;
    ASSERT_EQ(S_OK, system.queryInterface(IID_IUnknown, identity));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        void* out = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(row.expected, system->QueryInterface(*row.iid, &out));
        // A refused interface must also overwrite the filler with null. There is no pointer to
        // examine then, so the row ends here.
        if (FAILED(row.expected)) {
            EXPECT_EQ(nullptr, out);
            continue;
        }
        // Every COM interface begins with IUnknown, so the untyped result can be used as one
        // whatever row.iid was.
        ComPtr<IUnknown> table(static_cast<IUnknown*>(out));
        ComPtr<IUnknown> tableIdentity;
        ASSERT_EQ(S_OK, table.queryInterface(IID_IUnknown, tableIdentity));
        EXPECT_EQ(identity.get(), tableIdentity.get());
    }
}

TEST_F(ThermoSystemTest, ListsEveryPackage)
{
    Variant packages;
    ASSERT_EQ(S_OK, system->GetPropertyPackages(packages.put()));
    // Comparing vectors checks number, order and spelling together, so a new package has to be
    // added to kOfferedPackages at the same position.
    EXPECT_EQ(servertest::kOfferedPackages, servertest::strings(*packages.get()));
    EXPECT_EQ(static_cast<HRESULT>(E_POINTER), system->GetPropertyPackages(nullptr));
}

// Every resolution makes a new package, handed out as IDispatch with one reference.
TEST_F(ThermoSystemTest, ResolvesThePackageByNameInAnyCase)
{
    // Keeps the package of the previous pass alive. Otherwise a new one could be given the same
    // freed address, and the inequality below would fail without cause. In the first pass it is
    // null.
    ComPtr<IDispatch> previous;
    for (const wchar_t* name : {L"Ideal", L"ideal", L"IDEAL"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        Bstr text(name);
        ComPtr<IDispatch> package;
        ASSERT_EQ(S_OK, system->ResolvePropertyPackage(text.get(), package.put()));
        ASSERT_TRUE(package);
        EXPECT_NE(previous.get(), package.get());
        ComPtr<ICapeThermoPropertyPackage> typed;
        EXPECT_EQ(S_OK, package.queryInterface(IID_ICapeThermoPropertyPackage, typed));
        EXPECT_EQ(static_cast<IDispatch*>(typed.get()), package.get());
        // The typed pointer holds a reference of its own. Only after its release do AddRef and
        // Release show 2 and 1, which means that package held the single reference.
        typed.reset();
        EXPECT_EQ(2u, package->AddRef());
        EXPECT_EQ(1u, package->Release());
        previous = package;
    }
}

// Apart from upper and lower case, a name must match exactly. The hyphen in Peng-Robinson and the
// leading space in ' Ideal' are both enough to miss, and a NULL BSTR is treated like an empty
// name.
TEST_F(ThermoSystemTest, UnknownPackageIsAnInvalidArgumentWithItsName)
{
    const struct {
        const char* label;
        const wchar_t* name;  // nullptr: NULL BSTR
        const wchar_t* mentions;
    } rows[] = {
        {"another model", L"Peng-Robinson", L"no property package named 'Peng-Robinson'"},
        {"padded", L" Ideal", L"named ' Ideal'"},
        {"empty", L"", L"named ''"},
        {"NULL", nullptr, L"named ''"},
    };
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(S_OK, system.queryInterface(IID_ISupportErrorInfo, support));
    // Clients ask this before they trust the thread's error object, so the descriptions checked
    // below count only if the interface is confirmed here.
    EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(IID_ICapeThermoSystem));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Bstr name(row.name);
        IDispatch* out = reinterpret_cast<IDispatch*>(0x1234);
        EXPECT_EQ(kInvalidArgument, system->ResolvePropertyPackage(name.get(), &out));
        EXPECT_EQ(nullptr, out);
        // Reading the description also clears it, so a text from one row cannot satisfy the next.
        const std::wstring description = errorDescription();
        EXPECT_NE(std::wstring::npos, description.find(row.mentions)) << description;
        // The message lists the valid names too, beginning with the first of kOfferedPackages.
        EXPECT_NE(std::wstring::npos, description.find(L"offers: Ideal")) << description;
    }
}

TEST_F(ThermoSystemTest, IdentificationCanBeReadAndRenamed)
{
    ComPtr<ICapeIdentification> id;
    ASSERT_EQ(S_OK, system.queryInterface(IID_ICapeIdentification, id));
    Bstr name, description;
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    EXPECT_STREQ(L"Reference thermo system", name.get());
    ASSERT_EQ(S_OK, id->get_ComponentDescription(description.put()));
    EXPECT_GT(SysStringLen(description.get()), 0u);

    Bstr renamed(L"Thermo \x00e9t\x00e9");
    // The new name must stay with this object. The late-bound test expects the default name from a
    // newly created one.
    ASSERT_EQ(S_OK, id->put_ComponentName(renamed.get()));
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    EXPECT_STREQ(L"Thermo \x00e9t\x00e9", name.get()) << "non-ASCII text survives";
    ASSERT_EQ(S_OK, id->put_ComponentDescription(nullptr));
    ASSERT_EQ(S_OK, id->get_ComponentDescription(description.put()));
    // A NULL description is accepted as empty. SysStringLen gives 0 for NULL and for an empty
    // BSTR, so either may come back.
    EXPECT_EQ(0u, SysStringLen(description.get()));
    EXPECT_EQ(static_cast<HRESULT>(E_POINTER), id->get_ComponentName(nullptr));
}

// Repeats the early-bound checks through IDispatch::Invoke, as script clients call. The last
// output parameter of a method arrives here as the call's result.
TEST_F(ThermoSystemTest, LateBoundThroughEachInterface)
{
    LateBoundCall list;
    servertest::invoke(system.get(), L"GetPropertyPackages", DISPATCH_METHOD, {}, list);
    ASSERT_EQ(S_OK, list.hr);
    EXPECT_EQ(servertest::kOfferedPackages, servertest::strings(*list.result.get()));

    Bstr unknown(L"NRTL");
    VARIANTARG arg;
    arg.vt = VT_BSTR;
    // The VARIANTARG only borrows the string. The Bstr keeps ownership and must live until the
    // call is over; nothing clears the argument.
    arg.bstrVal = unknown.get();
    LateBoundCall resolve;
    servertest::invoke(system.get(), L"ResolvePropertyPackage", DISPATCH_METHOD, {arg}, resolve);
    EXPECT_EQ(DISP_E_EXCEPTION, resolve.hr);
    EXPECT_EQ(kInvalidArgument, resolve.scode);
    EXPECT_NE(std::wstring::npos, resolve.description.find(L"'NRTL'")) << resolve.description;

    Bstr ideal(L"Ideal");
    // The type stays VT_BSTR from above, so only the string is exchanged for a name that exists.
    arg.bstrVal = ideal.get();
    LateBoundCall resolved;
    servertest::invoke(system.get(), L"ResolvePropertyPackage", DISPATCH_METHOD, {arg}, resolved);
    ASSERT_EQ(S_OK, resolved.hr);
    EXPECT_EQ(VT_DISPATCH, resolved.result.type());

    ComPtr<ICapeIdentification> id;
    ASSERT_EQ(S_OK, system.queryInterface(IID_ICapeIdentification, id));
    LateBoundCall name;
    // ComponentName is looked up through the identification interface's own IDispatch and read as
    // a property, not called as a method.
    servertest::invoke(id.get(), L"ComponentName", DISPATCH_PROPERTYGET, {}, name);
    ASSERT_EQ(S_OK, name.hr);
    ASSERT_EQ(VT_BSTR, name.result.type());
    EXPECT_STREQ(L"Reference thermo system", name.result->bstrVal);
}

}  // namespace
