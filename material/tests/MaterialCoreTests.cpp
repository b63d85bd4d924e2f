// The material object's frame through real COM: interface map, lifetimes and module locks,
// identification, type information and the methods answered by the broker.
#include <gtest/gtest.h>

#include "MaterialTestSupport.h"
#include "fakes/FakeCom.h"

namespace {

using namespace materialtest;
using brokertest::bstr;
using brokertest::narrow;
using brokertest::stringsOf;

// Checks COM's identity rule: a query for IUnknown has to return the same pointer from each
// interface of an object, while the other interfaces may live in tables of their own.
TEST_F(MaterialTest, InterfaceMap)
{
    ComPtr<IDispatch> dispatch;
    ComPtr<ICapeIdentification> identification;
    ComPtr<IUnknown> primary, fromIdentification;
    ASSERT_EQ(S_OK, material.queryInterface(IID_IDispatch, dispatch));
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeIdentification, identification));
    ASSERT_EQ(S_OK, material.queryInterface(IID_IUnknown, primary));
    ASSERT_EQ(S_OK, identification.queryInterface(IID_IUnknown, fromIdentification));
    // IDispatch is the material interface's own table, so a late-bound client that asks for it
    // reaches the material's methods and not those of the identification.
    EXPECT_EQ(static_cast<IDispatch*>(material.get()), dispatch.get());
    // Identification is a separate table. Pointers to different interfaces may differ within one
    // object, which is why the next check compares the results of IUnknown queries instead.
    EXPECT_NE(static_cast<IUnknown*>(identification.get()), static_cast<IUnknown*>(material.get()));
    EXPECT_EQ(primary.get(), fromIdentification.get());

    ComPtr<IUnknown> brokerIdentity;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_IUnknown, brokerIdentity));
    EXPECT_NE(brokerIdentity.get(), primary.get()) << "a material object is its own COM object";

    ComPtr<ISupportErrorInfo> errors;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ISupportErrorInfo, errors));
    EXPECT_EQ(S_OK, errors->InterfaceSupportsErrorInfo(IID_ICapeThermoMaterialObject));
    EXPECT_EQ(S_OK, errors->InterfaceSupportsErrorInfo(IID_ICapeIdentification));
    // An interface that does not belong to the object is answered with S_FALSE, which is a success
    // code, so a caller has to compare with S_OK and not use SUCCEEDED.
    EXPECT_EQ(S_FALSE, errors->InterfaceSupportsErrorInfo(IID_IThermoBroker));

    // The CAPE-OPEN error interfaces are tables of the same object.
    for (const IID* iid : {&IID_ECapeUser, &IID_ECapeRoot}) {
        // The first pointer only holds the queried table, although its type is IUnknown. The
        // second query is needed to get the identity that can be compared with primary.
        ComPtr<IUnknown> table, identity;
        ASSERT_EQ(S_OK, material->QueryInterface(*iid, table.putVoid()));
        ASSERT_EQ(S_OK, table.queryInterface(IID_IUnknown, identity));
        EXPECT_EQ(primary.get(), identity.get());
    }

    // Starts with a value that is not null, so the check below proves that a failed query cleared
    // the pointer.
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, material->QueryInterface(IID_IThermoBroker, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, material->QueryInterface(IID_IUnknown, nullptr)) << "as COM documents";
}

// Every material object holds its broker and a module lock; the last release gives both back.
TEST_F(MaterialTest, MaterialObjectsKeepTheirBrokerAlive)
{
    ComPtr<ICapeThermoMaterialObject> second = newMaterial();
    ASSERT_TRUE(second);
    // AddRef followed by Release leaves the count unchanged and returns it. This takes a baseline
    // with two materials alive; releasing one must lower it by exactly 1, for example from 5 to 4.
    broker->AddRef();
    const ULONG withTwo = broker->Release();
    material.reset();
    broker->AddRef();
    EXPECT_EQ(withTwo - 1, broker->Release()) << "the released material kept its broker";

    // A second reference to the same material. It keeps the object alive after second is reset, so
    // the module may only unload once this one is gone too.
    ComPtr<IUnknown> lastHold;
    ASSERT_EQ(S_OK, second.queryInterface(IID_IUnknown, lastHold));
    // Drops the test's own reference. The count read next is answered by the broker, so it
    // succeeds only because the material still holds that broker.
    broker.reset();
    LONG count = -1;
    EXPECT_EQ(S_OK, second->GetNumComponents(&count)) << "the broker outlives its materials";
    EXPECT_EQ(3, count);
    EXPECT_EQ(S_FALSE, testenv::callDllCanUnloadNow());
    second.reset();
    lastHold.reset();
    EXPECT_EQ(S_OK, testenv::callDllCanUnloadNow());
}

TEST_F(MaterialTest, Identification)
{
    ComPtr<ICapeIdentification> id;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeIdentification, id));
    Bstr name;
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    // An unset name must be an allocated empty BSTR, because narrow would not show the difference
    // from NULL to the reader of this test.
    ASSERT_TRUE(name.valid()) << "an empty string, not NULL";
    EXPECT_EQ("", narrow(name.get()));

    EXPECT_EQ(S_OK, id->put_ComponentName(bstr("Feed").get()));
    EXPECT_EQ(S_OK, id->put_ComponentDescription(bstr("to the column").get()));
    Bstr description;
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    ASSERT_EQ(S_OK, id->get_ComponentDescription(description.put()));
    EXPECT_EQ("Feed", narrow(name.get()));
    EXPECT_EQ("to the column", narrow(description.get()));

    // A NULL BSTR is refused and changes nothing.
    EXPECT_EQ(E_FAIL, id->put_ComponentName(nullptr));
    EXPECT_EQ(E_FAIL, id->put_ComponentDescription(nullptr));
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    ASSERT_EQ(S_OK, id->get_ComponentDescription(description.put()));
    EXPECT_EQ("Feed", narrow(name.get()));
    EXPECT_EQ("to the column", narrow(description.get()));
    // An empty string is a valid name, unlike NULL. The two kinds of NULL also differ in their
    // codes: a NULL text going in gives E_FAIL, a NULL out pointer gives E_INVALIDARG.
    EXPECT_EQ(S_OK, id->put_ComponentName(bstr("").get()));
    EXPECT_EQ(E_INVALIDARG, id->get_ComponentName(nullptr));
}

TEST_F(MaterialTest, ListsComeFromTheBrokerAtEveryCall)
{
    Variant ids;
    ASSERT_EQ(S_OK, material->get_ComponentIds(ids.get()));
    EXPECT_EQ((Strings{"A", "B", "C"}), stringsOf(*ids.get()));

    // The lists change after the material was made and after it has answered once. The new answers
    // show that it keeps no copy: three ids become one, and GetNumComponents follows from 3 to 1.
    setComponents({"water"});
    Variant phases;
    brokertest::makeStringList({"Vapor", "Liquid"}, phases);
    ASSERT_EQ(S_OK, broker->SetPhaseIds(*phases.get()));
    ASSERT_EQ(S_OK, material->get_ComponentIds(ids.put()));
    EXPECT_EQ(Strings{"water"}, stringsOf(*ids.get()));
    LONG count = 0;
    ASSERT_EQ(S_OK, material->GetNumComponents(&count));
    EXPECT_EQ(1, count);
    Variant phaseIds;
    ASSERT_EQ(S_OK, material->get_PhaseIds(phaseIds.get()));
    EXPECT_EQ((Strings{"Vapor", "Liquid"}), stringsOf(*phaseIds.get()));

    EXPECT_EQ(E_INVALIDARG, material->get_ComponentIds(nullptr));
    EXPECT_EQ(E_INVALIDARG, material->get_PhaseIds(nullptr));
    EXPECT_EQ(E_INVALIDARG, material->GetNumComponents(nullptr));
}

TEST_F(MaterialTest, RemoveResultsRemovesNothing)
{
    Variant names;
    brokertest::makeStringList({"enthalpy"}, names);
    Variant layout, values;
    brokertest::makeStringList({"Temperature"}, layout);
    makeDoubles({350.0}, values);
    // Stores 350 first, so the read after RemoveResults has a value that could have been lost.
    ASSERT_EQ(S_OK, material->SetIndependentVar(*layout.get(), *values.get()));
    EXPECT_EQ(S_OK, material->RemoveResults(*names.get()));
    Variant read;
    ASSERT_EQ(S_OK, material->GetIndependentVar(*layout.get(), read.get()));
    EXPECT_EQ(std::vector<double>{350.0}, doublesOf(*read.get())) << "RemoveResults removed it";
}

TEST_F(MaterialTest, GetPropListAsksThePackageThroughTheBroker)
{
    fakes::registerFakes();
    // The call record is shared by the fakes, so it is emptied before the calls are counted.
    fakes::record().clear();
    // No property server can be made for an unknown CLSID: the broker's failure comes back.
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("StandAlone.PropertyPackages").get()));
    // Naming an unknown package succeeds, because the package is created only when it is needed.
    // The failure appears at GetPropList, with the code from the class lookup.
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Test.NoSuchPackage").get()));
    Variant list;
    EXPECT_EQ(CO_E_CLASSSTRING, material->GetPropList(list.get()));
    EXPECT_EQ(0, fakes::record().count("package GetPropList"));

    // A corrected name is enough to recover: the same broker and material go on without being made
    // anew, and the count of 1 shows that the fake package was really asked.
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Test.FakePropertyPackage").get()));
    EXPECT_EQ(S_OK, material->GetPropList(list.get()));
    EXPECT_EQ(1, fakes::record().count("package GetPropList"));
    EXPECT_EQ(E_INVALIDARG, material->GetPropList(nullptr));
}

TEST_F(MaterialTest, LateBoundCallReachesTheSameMethod)
{
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(S_OK, material.queryInterface(IID_IDispatch, dispatch));
    UINT count = 0;
    ASSERT_EQ(S_OK, dispatch->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    // The COM signature takes strings that are not const, although GetIDsOfNames only reads them,
    // hence the cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"GetNumComponents")};
    DISPID id = 0;
    ASSERT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    // The id is fixed by the type library. Clients that stored it call by number, so a change here
    // would break them.
    EXPECT_EQ(18, id);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    Variant result;
    ASSERT_EQ(S_OK, dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, result.get(), nullptr,
                                     nullptr));
    // The method's out parameter arrives as the return value of Invoke, which is why no arguments
    // are passed. A LONG comes back as VT_I4, here 3 for A, B and C.
    EXPECT_EQ(VT_I4, result.type());
    EXPECT_EQ(3, result->lVal);

    // Through the identification table, which dispatches to the material interface.
    ComPtr<ICapeIdentification> identification;
    // The id found through the material's IDispatch is used here as it is. It reaches
    // GetNumComponents only because both tables dispatch to the same interface.
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeIdentification, identification));
    ASSERT_EQ(S_OK, identification->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, result.put(),
                                           nullptr, nullptr));
    EXPECT_EQ(3, result->lVal);
}

// Without the registered CAPE-OPEN library the material object loads the library file found
// by the platform's search for the bare file name; without either, creation fails cleanly.
TEST_F(MaterialTest, TypeLibraryFileFallback)
{
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate));
    // The fixture's material goes first, so none made while the library was still registered is
    // left when the fallback is tried.
    material.reset();

    ASSERT_EQ(S_OK, testenv::unregisterTypeLibrary(LIBID_CapeOpen, 0, 93));
    // Removes a copy that an interrupted run may have left, since it would let the creation below
    // succeed. The result is not checked because the file is normally absent.
    DeleteFileW(L"CAPE-OPENv0-9-3.tlb");
    IDispatch* created = reinterpret_cast<IDispatch*>(0x1234);
    EXPECT_TRUE(FAILED(materialTemplate->CreateMaterialObject(&created)));
    EXPECT_EQ(nullptr, created);

    // FALSE allows overwriting. The copy goes into the current directory under the bare name,
    // where the platform's search can find it.
    ASSERT_TRUE(CopyFileW(testenv::capeOpenTlbPath().c_str(), L"CAPE-OPENv0-9-3.tlb", FALSE));
    ComPtr<IDispatch> fromFile;
    EXPECT_EQ(S_OK, materialTemplate->CreateMaterialObject(fromFile.put()));
    UINT count = 0;
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(S_OK, fromFile->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    // Both steps restore the surroundings: the file must not stand in for the registered library
    // in later tests, and those tests need the registration back.
    DeleteFileW(L"CAPE-OPENv0-9-3.tlb");
    EXPECT_EQ(S_OK, testenv::registerAllTypeLibraries());
}

TEST_F(MaterialTest, TemplateRefusesANullOutPointer)
{
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate));
    // The same method is offered by the broker's template interface and by the material itself.
    // Both refuse a null pointer with the same code, as Duplicate does.
    EXPECT_EQ(E_INVALIDARG, materialTemplate->CreateMaterialObject(nullptr));
    EXPECT_EQ(E_INVALIDARG, material->CreateMaterialObject(nullptr));
    EXPECT_EQ(E_INVALIDARG, material->Duplicate(nullptr));
}

// Asked for a material object, the broker loads the package "Default" first.
class DefaultPackageTest : public brokertest::InstallDirTest {};

TEST_F(DefaultPackageTest, AbsentDefaultPackageFailsWithTheLoadError)
{
    ComPtr<IThermoBroker> broker = brokertest::newBroker();
    void* out = reinterpret_cast<void*>(0x1234);
    // The query triggers the loading of the package, so its failure comes back as E_FAIL and not
    // as E_NOINTERFACE, which would say that the interface is not supported.
    EXPECT_EQ(E_FAIL, broker->QueryInterface(IID_ICapeThermoMaterialObject, &out));
    EXPECT_EQ(nullptr, out);
    ComPtr<ICapeIdentification> id;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_ICapeIdentification, id));
    Bstr name;
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    // The broker bears the package's name even though loading it failed.
    EXPECT_EQ("Default", narrow(name.get()));
}

TEST_F(DefaultPackageTest, PresentDefaultPackageGivesANewMaterialObject)
{
    // The package file has to exist before the material is asked for, because the broker reads it
    // during that query. The number 2 in its text is followed by the two component ids that the
    // material lists afterwards.
    createPackageDirectory();
    writeFile(packageFile("Default"),
              "Default\r\nBenzene and toluene\r\nIdeal\r\n2\r\nbenzene\r\ntoluene\r\n0\r\n0\r\n");
    ComPtr<IThermoBroker> broker = brokertest::newBroker();
    ComPtr<ICapeThermoMaterialObject> material;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialObject, material));
    Variant ids;
    ASSERT_EQ(S_OK, material->get_ComponentIds(ids.get()));
    EXPECT_EQ((Strings{"benzene", "toluene"}), stringsOf(*ids.get()));
    ComPtr<IUnknown> materialIdentity, brokerIdentity;
    ASSERT_EQ(S_OK, material.queryInterface(IID_IUnknown, materialIdentity));
    ASSERT_EQ(S_OK, broker.queryInterface(IID_IUnknown, brokerIdentity));
    // The material returned by this query is an object of its own, so its identity differs from
    // the broker's, unlike the other interfaces the broker hands out in these tests.
    EXPECT_NE(materialIdentity.get(), brokerIdentity.get());
    // The extra reference has to go before the final count. With it still held, the Release below
    // would return 1.
    materialIdentity.reset();
    // Detaching gives up ownership without releasing, so the explicit Release drops the caller's
    // single reference and returns the count that remains.
    EXPECT_EQ(0u, material.detach()->Release()) << "one reference, owned by the caller";
}

}  // namespace
