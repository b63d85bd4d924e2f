// The DLL's entry points: self-registration of both classes, the class factory and the unload
// answer, through the exported functions and COM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>
#include <olectl.h>

#include "CapeOpen11_h.h"
#include "ComTestEnv.h"
#include "ProductClasses.h"
#include "ServerTestEnv.h"

namespace {

using testenv::classesRootKeyExists;
using testenv::readClassesRootValue;

// Path of the loaded DLL as Windows reports it. The registration test compares it as exact text
// with InProcServer32, so the DLL has to register the full path of its own module.
std::string modulePath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(servertest::serverModule(), path, MAX_PATH);
    return path;
}

// What the registry must hold for one class: its CLSID, the versioned ProgID and the ProgID
// without version. The label only names the class in failure messages.
struct RegisteredClass {
    const char* label;
    const CLSID* clsid;
    std::string progId, independent;
};
// The tests that loop over this table pick up a new row by themselves.
// HostsFindEachClassByCategoryAndDescription and FactoriesMakeTheirOwnClass keep tables of their
// own, which have to be extended separately.
const RegisteredClass kClasses[] = {
    {"thermo system", &CLSID_DefaultThermoSystem, "Orvex.ReferenceThermoSystem.1",
     "Orvex.ReferenceThermoSystem"},
    {"ideal package", &CLSID_IdealPropertyPackage, "Orvex.IdealPropertyPackage.1",
     "Orvex.IdealPropertyPackage"},
    {"Peng-Robinson package", &CLSID_PengRobinsonPropertyPackage,
     "Orvex.PengRobinsonPropertyPackage.1", "Orvex.PengRobinsonPropertyPackage"},
    {"Peng-Robinson 1978 package", &CLSID_PengRobinson1978PropertyPackage,
     "Orvex.PengRobinson1978PropertyPackage.1", "Orvex.PengRobinson1978PropertyPackage"},
    {"SRK package", &CLSID_SrkPropertyPackage, "Orvex.SRKPropertyPackage.1",
     "Orvex.SRKPropertyPackage"},
    {"1.1 package manager", &CLSID_PropertyPackageManager11, "Orvex.PropertyPackageManager.1",
     "Orvex.PropertyPackageManager"},
};

// Derives from the plain gtest fixture and not from RegisteredServerTest, because these tests
// register and unregister the DLL themselves. The registry outlives a test, so both ends of the
// fixture put back a known state.
class ServerRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, servertest::serverModule());
        ASSERT_EQ(S_OK, testenv::registerAllTypeLibraries());
    }
    // Several tests end with the classes unregistered. Registering again here lets whichever test
    // runs next find them.
    void TearDown() override { EXPECT_EQ(S_OK, servertest::callDllRegisterServer()); }
};

// Reads back the values that lead COM from a ProgID to the CLSID, from the CLSID to the DLL, and
// back to both ProgIDs. The second registration runs over existing keys and must succeed too,
// leaving the same values.
TEST_F(ServerRegistrationTest, RegistrationWritesEveryKeyOfEachClass)
{
    ASSERT_EQ(S_OK, servertest::callDllRegisterServer());
    ASSERT_EQ(S_OK, servertest::callDllRegisterServer()) << "registering twice is harmless";
    for (const RegisteredClass& c : kClasses) {
        const std::string clsid = testenv::guidText(*c.clsid), classKey = "CLSID\\" + clsid;
        // A null valueName stands for the key's default value. For the ideal package the third row
        // expects Orvex.IdealPropertyPackage\CurVer to hold Orvex.IdealPropertyPackage.1, which
        // ties the name without version to the current one.
        const struct {
            std::string key;
            const char* valueName;
            std::string expected;
        } rows[] = {
            {c.progId + "\\CLSID", nullptr, clsid},
            {c.independent + "\\CLSID", nullptr, clsid},
            {c.independent + "\\CurVer", nullptr, c.progId},
            {classKey + "\\InProcServer32", nullptr, modulePath()},
            {classKey + "\\InProcServer32", "ThreadingModel", "Apartment"},
            {classKey + "\\ProgID", nullptr, c.progId},
            {classKey + "\\VersionIndependentProgID", nullptr, c.independent},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(c.label) + ": " + row.key + " " +
                         (row.valueName ? row.valueName : "(default)"));
            std::string value;
            ASSERT_TRUE(readClassesRootValue(row.key, row.valueName, value));
            EXPECT_EQ(row.expected, value);
        }
    }
}

// What CAPE-OPEN hosts discover the classes by: their component categories and the
// CapeDescription values, removed with the class.
TEST_F(ServerRegistrationTest, HostsFindEachClassByCategoryAndDescription)
{
    // Expected of each row in addition to the category of its own kind. The four property packages
    // share one such category, while the thermo system and the 1.1 manager have different ones.
    const std::string capeObject = "{678C09A1-7D66-11D2-A67D-00105A42887F}";
    const struct {
        const CLSID* clsid;
        std::vector<std::string> categories;
        const char* name;
        const char* capeVersion;
    } rows[] = {
        {&CLSID_DefaultThermoSystem,
         {"{678C09A3-7D66-11D2-A67D-00105A42887F}", capeObject},
         "Reference thermo system",
         "1.0"},
        {&CLSID_IdealPropertyPackage,
         {"{678C09A4-7D66-11D2-A67D-00105A42887F}", capeObject},
         "Ideal",
         "1.0"},
        {&CLSID_PengRobinsonPropertyPackage,
         {"{678C09A4-7D66-11D2-A67D-00105A42887F}", capeObject},
         "PengRobinson",
         "1.0"},
        {&CLSID_PengRobinson1978PropertyPackage,
         {"{678C09A4-7D66-11D2-A67D-00105A42887F}", capeObject},
         "PengRobinson1978",
         "1.0"},
        {&CLSID_SrkPropertyPackage,
         {"{678C09A4-7D66-11D2-A67D-00105A42887F}", capeObject},
         "SRK",
         "1.0"},
        {&CLSID_PropertyPackageManager11,
         {"{CF51E383-0110-4ED8-ACB7-B50CFDE6908E}", capeObject},
         "Reference property package manager",
         "1.1"},
    };
    ASSERT_EQ(S_OK, servertest::callDllRegisterServer());
    for (const auto& row : rows) {
        const std::string classKey = "CLSID\\" + testenv::guidText(*row.clsid);
        SCOPED_TRACE(classKey);
        // A category counts as implemented when its key exists below Implemented Categories, so no
        // value is read here.
        for (const std::string& category : row.categories)
            EXPECT_TRUE(classesRootKeyExists(classKey + "\\Implemented Categories\\" + category))
                << category;
        const std::string description = classKey + "\\CapeDescription";
        std::string value;
        ASSERT_TRUE(readClassesRootValue(description, "Name", value));
        EXPECT_EQ(row.name, value);
        ASSERT_TRUE(readClassesRootValue(description, "CapeVersion", value));
        EXPECT_EQ(row.capeVersion, value);
        ASSERT_TRUE(readClassesRootValue(description, "ComponentVersion", value));
        // One version text is expected for all classes. It is a literal, so a change to what the
        // DLL writes needs the same change here.
        EXPECT_EQ("11.1.0", value);
        // These texts may be reworded freely but must not be empty. The two URL values below only
        // have to exist and may be empty.
        for (const char* name : {"Description", "About"}) {
            ASSERT_TRUE(readClassesRootValue(description, name, value)) << name;
            EXPECT_FALSE(value.empty()) << name;
        }
        for (const char* name : {"VendorURL", "HelpURL"})
            EXPECT_TRUE(readClassesRootValue(description, name, value)) << name;
    }
    // The categories and CapeDescription are subkeys of the class key, and a registry key cannot
    // exist without its parent. The absence of the class key therefore proves that they are gone
    // as well.
    ASSERT_EQ(S_OK, servertest::callDllUnregisterServer());
    for (const auto& row : rows)
        EXPECT_FALSE(classesRootKeyExists("CLSID\\" + testenv::guidText(*row.clsid)));
}

// Asks COM instead of reading keys. CLSID to ProgID must give the versioned name, while both names
// must lead back to the same CLSID.
TEST_F(ServerRegistrationTest, ComFindsTheClassesByProgIdAndClsid)
{
    ASSERT_EQ(S_OK, servertest::callDllRegisterServer());
    for (const RegisteredClass& c : kClasses) {
        SCOPED_TRACE(c.label);
        LPOLESTR progId = nullptr;
        ASSERT_EQ(S_OK, ProgIDFromCLSID(*c.clsid, &progId));
        // Widening character by character is enough because the ProgIDs are plain ASCII.
        EXPECT_EQ(std::wstring(c.progId.begin(), c.progId.end()), progId);
        // ProgIDFromCLSID allocates the text with the COM task allocator and leaves it to the
        // caller to free.
        CoTaskMemFree(progId);
        for (const std::string& name : {c.progId, c.independent}) {
            // Cleared for each name, so a failed lookup cannot pass with the CLSID of the previous
            // one.
            CLSID clsid = {};
            EXPECT_EQ(S_OK,
                      CLSIDFromProgID(std::wstring(name.begin(), name.end()).c_str(), &clsid));
            EXPECT_TRUE(IsEqualCLSID(*c.clsid, clsid)) << name;
        }
    }
}

// The second unregistration finds no keys left and must still report success. Absence is checked
// in the registry and also through COM's own lookup.
TEST_F(ServerRegistrationTest, UnregistrationRemovesEverythingAndMayBeRepeated)
{
    ASSERT_EQ(S_OK, servertest::callDllRegisterServer());
    ASSERT_EQ(S_OK, servertest::callDllUnregisterServer());
    ASSERT_EQ(S_OK, servertest::callDllUnregisterServer());
    for (const RegisteredClass& c : kClasses) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(classesRootKeyExists(c.progId));
        EXPECT_FALSE(classesRootKeyExists(c.independent));
        EXPECT_FALSE(classesRootKeyExists("CLSID\\" + testenv::guidText(*c.clsid)));
        CLSID clsid;
        EXPECT_NE(S_OK,
                  CLSIDFromProgID(std::wstring(c.progId.begin(), c.progId.end()).c_str(), &clsid));
    }
    // The parent of all class keys belongs to the whole system. Removal has to stop at the
    // classes' own subkeys.
    EXPECT_TRUE(classesRootKeyExists("CLSID"));
}

TEST_F(ServerRegistrationTest, ClassObjectsForOurClassesOnly)
{
    const CLSID foreign = {0x01234567, 0x89ab, 0xcdef, {1, 2, 3, 4, 5, 6, 7, 8}};
    // A non-null filler shows that the failing call itself clears the pointer, as COM requires.
    // Starting from null, a call that never wrote to it would pass too.
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
              servertest::callDllGetClassObject(foreign, IID_IClassFactory, &out));
    EXPECT_EQ(nullptr, out);
    out = reinterpret_cast<void*>(0x1234);
    // The class is known here, but its factory has no IDispatch. The error must therefore differ
    // from that for a foreign CLSID.
    EXPECT_EQ(E_NOINTERFACE,
              servertest::callDllGetClassObject(CLSID_DefaultThermoSystem, IID_IDispatch, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, servertest::callDllGetClassObject(CLSID_DefaultThermoSystem,
                                                           IID_IClassFactory, nullptr));
    EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow()) << "a refused request left something alive";
}

TEST_F(ServerRegistrationTest, FactoriesMakeTheirOwnClass)
{
    // For each factory, one interface its object must answer and one that only another kind of
    // class has. A factory wired to the wrong class fails on one or both.
    const struct {
        const char* label;
        const CLSID* clsid;
        const IID* answers;
        const IID* refuses;
    } rows[] = {
        {"thermo system", &CLSID_DefaultThermoSystem, &IID_ICapeThermoSystem,
         &IID_ICapeThermoPropertyPackage},
        {"ideal package", &CLSID_IdealPropertyPackage, &IID_ICapeThermoPropertyPackage,
         &IID_ICapeThermoSystem},
        {"SRK package", &CLSID_SrkPropertyPackage, &IID_ICapeThermoPropertyPackage,
         &IID_ICapeThermoSystem},
        {"1.1 package manager", &CLSID_PropertyPackageManager11,
         &IID_ICapeThermoPropertyPackageManager, &IID_ICapeThermoSystem},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(S_OK, servertest::callDllGetClassObject(*row.clsid, IID_IClassFactory,
                                                          factory.putVoid()));
        ComPtr<IUnknown> object;
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, object.putVoid()));
        ComPtr<IUnknown> answered, refused;
        EXPECT_EQ(S_OK, object.queryInterface(*row.answers, answered));
        EXPECT_EQ(E_NOINTERFACE, object.queryInterface(*row.refuses, refused));
        EXPECT_EQ(nullptr, refused.get());

        void* out = reinterpret_cast<void*>(0x1234);
        // A non-null first argument asks for aggregation. IID_IUnknown is the one interface COM
        // allows in that case, so the refusal can only be due to the aggregation itself.
        EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(object.get(), IID_IUnknown, &out));
        EXPECT_EQ(nullptr, out);
        EXPECT_EQ(E_POINTER, factory->CreateInstance(nullptr, IID_IUnknown, nullptr));
    }
}

// Walks through the three things that keep the DLL loaded: a factory, an object and a server lock.
// They are given up one after another, and the answer may turn to S_OK only after the last.
TEST_F(ServerRegistrationTest, DllStaysLoadedWhileAnythingLivesOrIsLocked)
{
    EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow());
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, servertest::callDllGetClassObject(CLSID_IdealPropertyPackage, IID_IClassFactory,
                                                      factory.putVoid()));
    EXPECT_EQ(S_FALSE, servertest::callDllCanUnloadNow()) << "factory alive";
    ComPtr<IUnknown> package;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, package.putVoid()));
    // The lock belongs to the DLL and not to this factory, so it must outlast the release on the
    // next line.
    factory->LockServer(TRUE);
    factory.reset();
    EXPECT_EQ(S_FALSE, servertest::callDllCanUnloadNow()) << "package alive, server locked";
    package.reset();
    EXPECT_EQ(S_FALSE, servertest::callDllCanUnloadNow()) << "server locked";
    // The first factory is gone, so a new one is needed to undo the lock.
    ASSERT_EQ(S_OK, servertest::callDllGetClassObject(CLSID_IdealPropertyPackage, IID_IClassFactory,
                                                      factory.putVoid()));
    factory->LockServer(FALSE);
    factory->LockServer(FALSE);  // unpaired: must not leave the count below zero
    factory.reset();
    EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow());
    // Shows that the extra unlock left no debt. Had a common count dropped to -1, this one object
    // would bring it to 0 and the DLL would answer S_OK while the object is alive.
    ComPtr<IUnknown> again =
        servertest::createByProgId<IUnknown>(L"Orvex.IdealPropertyPackage", IID_IUnknown);
    EXPECT_EQ(S_FALSE, servertest::callDllCanUnloadNow());
}

// Without the CAPE-OPEN type library nothing is created, and nothing half-made stays alive.
TEST_F(ServerRegistrationTest, CreationFailsWithoutTheCapeOpenTypeLibrary)
{
    // The version is passed as major 0, minor 93. All classes depend on this library, the 1.1
    // manager included, so the loop expects the same error for each row.
    ASSERT_EQ(S_OK, testenv::unregisterTypeLibrary(LIBID_CapeOpen, 0, 93));
    for (const RegisteredClass& c : kClasses) {
        SCOPED_TRACE(c.label);
        ComPtr<IClassFactory> factory;
        // The factory is still handed out without the library. Only CreateInstance reports that it
        // is missing.
        ASSERT_EQ(S_OK, servertest::callDllGetClassObject(*c.clsid, IID_IClassFactory,
                                                          factory.putVoid()));
        void* out = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(TYPE_E_LIBNOTREGISTERED, factory->CreateInstance(nullptr, IID_IUnknown, &out));
        EXPECT_EQ(nullptr, out);
        // A living factory alone makes the answer S_FALSE. It has to go first, so that the check
        // sees only what the failed creation might have left.
        factory.reset();
        EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow());
    }
    // TearDown registers the DLL again but not the type libraries, so the test restores them
    // itself.
    EXPECT_EQ(S_OK, testenv::registerAllTypeLibraries());
}

// The 1.1 classes need the 1.1 library as well; the 0.9.3 classes do not.
TEST_F(ServerRegistrationTest, The11ManagerNeedsThe11TypeLibrary)
{
    ASSERT_EQ(S_OK, testenv::unregisterTypeLibrary(LIBID_CapeOpen11, 1, 1));
    for (const RegisteredClass& c : kClasses) {
        SCOPED_TRACE(c.label);
        // True for the manager alone: its creation must fail and leave the pointer null. The other
        // five rows must give S_OK and an object.
        const bool needs11 = IsEqualCLSID(*c.clsid, CLSID_PropertyPackageManager11);
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(S_OK, servertest::callDllGetClassObject(*c.clsid, IID_IClassFactory,
                                                          factory.putVoid()));
        ComPtr<IUnknown> object;
        EXPECT_EQ(needs11 ? TYPE_E_LIBNOTREGISTERED : S_OK,
                  factory->CreateInstance(nullptr, IID_IUnknown, object.putVoid()));
        EXPECT_EQ(needs11, object.get() == nullptr);
    }
    EXPECT_EQ(S_OK, testenv::registerAllTypeLibraries());
    // Factory and object are local to the loop body, so each pass has released its own by now and
    // the DLL must be free to unload.
    EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow());
}

}  // namespace
