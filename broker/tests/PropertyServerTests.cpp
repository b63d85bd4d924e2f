// Choosing the property server, and the installation directory read from the registry.
#include <gtest/gtest.h>

#include "BrokerTestSupport.h"
#include "ProductClasses.h"
#include "fakes/FakeCom.h"

namespace {

using namespace brokertest;

// The broker starts without any server chosen, so the first test sees its default and the second
// walks one broker through several changes of mode.
class PropertyServerTest : public RegisteredBrokerTest {
protected:
    void SetUp() override
    {
        RegisteredBrokerTest::SetUp();
        fakes::registerFakes();
        broker = newBroker();
        ASSERT_TRUE(broker);
    }

    // The server's ProgID, or the failure of GetPropertyServer with the out argument untouched.
    HRESULT server(std::string& progId)
    {
        // A marker that is neither null nor a real string reveals writes of null as well. It is
        // only compared, never read or freed; on success the broker has replaced it with a string
        // that the caller must free.
        BSTR out = reinterpret_cast<BSTR>(0x1234);
        const HRESULT hr = broker->GetPropertyServer(&out);
        if (FAILED(hr)) {
            EXPECT_EQ(reinterpret_cast<BSTR>(0x1234), out) << "out argument written";
            return hr;
        }
        progId = narrow(out);
        SysFreeString(out);
        return hr;
    }

    ComPtr<IThermoBroker> broker;
};

TEST_F(PropertyServerTest, NewBrokerUsesTheDefaultThermoSystem)
{
    // Whatever ProgID the default thermo system is registered under is what the broker reports.
    LPOLESTR registered = nullptr;
    HKEY key;
    const std::string classKey = "CLSID\\" + testenv::guidText(CLSID_DefaultThermoSystem);
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyA(HKEY_CLASSES_ROOT, (classKey + "\\ProgID").c_str(), &key));
    const char progId[] = "Orvex.ReferenceThermoSystem.1";
    // The size of a REG_SZ value includes the terminator, which sizeof counts for a char array.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(progId), sizeof progId);
    RegCloseKey(key);
    // Confirms that COM itself finds the ProgID just written, so a mismatch further down points to
    // the broker and not to the registry setup.
    ASSERT_EQ(S_OK, ProgIDFromCLSID(CLSID_DefaultThermoSystem, &registered));
    CoTaskMemFree(registered);

    std::string reported;
    EXPECT_EQ(S_OK, server(reported));
    EXPECT_EQ(progId, reported);
}

// The steps share one broker, and each starts in the mode the one before left, so their order
// matters. The two refused ProgIDs follow a stand-alone step: GetPropertyServer must go on
// failing, which shows that a refused change has no effect. The names match without regard to case
// but otherwise exactly, as the trailing blank shows.
TEST_F(PropertyServerTest, SwitchingBetweenStandAloneAndAServer)
{
    const struct {
        const char* label;
        const char* argument;
        HRESULT setResult;
        HRESULT getResult;
        const char* server;
    } steps[] = {
        {"stand-alone name", "StandAlone.PropertyPackages", S_OK, E_FAIL, nullptr},
        {"registered ProgID", "Test.FakeThermoSystem", S_OK, S_OK, "Test.FakeThermoSystem"},
        {"other stand-alone name, lower case", "standalone property packages", S_OK, E_FAIL,
         nullptr},
        {"unregistered ProgID keeps the mode", "Test.NoSuchServer", CO_E_CLASSSTRING, E_FAIL,
         nullptr},
        {"stand-alone name with a trailing blank is a ProgID", "StandAlone.PropertyPackages ",
         CO_E_CLASSSTRING, E_FAIL, nullptr},
        {"back to the server", "Test.FakeThermoSystem", S_OK, S_OK, "Test.FakeThermoSystem"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        EXPECT_EQ(step.setResult, broker->SetPropertyServer(bstr(step.argument).get()));
        std::string progId;
        EXPECT_EQ(step.getResult, server(progId));
        if (step.server) {
            EXPECT_EQ(step.server, progId);
        }
    }
    // A null argument gives different codes: E_FAIL from the setter, E_INVALIDARG from the getter.
    EXPECT_EQ(E_FAIL, broker->SetPropertyServer(nullptr));
    EXPECT_EQ(E_INVALIDARG, broker->GetPropertyServer(nullptr));
}

class InstallDirectoryTest : public InstallDirTest {};

// Every package-file operation needs the installation directory; the value is read again until
// one is found, so a value created later is seen by the same broker.
TEST_F(InstallDirectoryTest, MissingThenCreatedKey)
{
    // The value must be gone before the first operation, because a directory once found is kept
    // and the failures could not occur.
    removeInstallDirValue();
    ComPtr<IThermoBroker> broker = newBroker();
    Variant list;
    EXPECT_EQ(E_FAIL, broker->GetPackageList(list.get()));
    EXPECT_EQ(VT_EMPTY, list.type()) << "out argument untouched";
    EXPECT_EQ(E_FAIL, broker->SavePackage(bstr("p").get()));
    EXPECT_EQ(E_FAIL, broker->LoadPackage(bstr("p").get()));
    EXPECT_EQ(E_FAIL, broker->DeletePackage(bstr("p").get()));

    setInstallDirValue(m_dir);
    createPackageDirectory();
    EXPECT_EQ(S_OK, broker->SavePackage(bstr("p").get()));
    EXPECT_EQ(S_OK, broker->GetPackageList(list.get()));
    EXPECT_EQ(Strings{"p"}, stringsOf(*list.get()));
}

// The limit is 256 bytes with the terminator: 255 characters plus 1 fit, 256 plus 1 do not. The
// test does not create the 255-character directory, so S_OK there says only that the value was
// accepted and that a missing directory is no error.
TEST_F(InstallDirectoryTest, OnlyStringValuesThatFitAreDirectories)
{
    const struct {
        const char* label;
        std::string value;
        DWORD type;
        HRESULT expected;
    } rows[] = {
        {"REG_SZ", "", REG_SZ, S_OK},  // value replaced by the test directory below
        {"REG_EXPAND_SZ", "", REG_EXPAND_SZ, S_OK},
        {"REG_BINARY", "", REG_BINARY, E_FAIL},
        {"255 characters fit with the terminator", std::string(255, 'd'), REG_SZ, S_OK},
        {"256 characters do not fit", std::string(256, 'd'), REG_SZ, E_FAIL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        createPackageDirectory();
        // The test directory is known only at run time, so an empty value in the table stands for
        // it and never reaches the registry.
        setInstallDirValue(row.value.empty() ? m_dir : row.value, row.type);
        // A new broker for each row, since one that had already found a directory would not look
        // at the changed value.
        ComPtr<IThermoBroker> broker = newBroker();
        Variant list;
        EXPECT_EQ(row.expected, broker->GetPackageList(list.get()));
    }
}

TEST_F(InstallDirectoryTest, AnEmptyValueIsNotKept)
{
    setInstallDirValue("");
    ComPtr<IThermoBroker> broker = newBroker();
    Variant list;
    // An empty directory names the root: nothing is found there, and nothing is cached either.
    EXPECT_EQ(S_OK, broker->GetPackageList(list.get()));
    EXPECT_EQ(Strings{}, stringsOf(*list.get()));
    createPackageDirectory();
    // A single line is not a complete package, but the list is expected to show the file all the
    // same.
    writeFile(packageFile("seen"), "seen\r\n");
    setInstallDirValue(m_dir);
    // The same broker as before: had it kept the empty directory, this list would be empty again.
    EXPECT_EQ(S_OK, broker->GetPackageList(list.put()));
    EXPECT_EQ(Strings{"seen"}, stringsOf(*list.get()));
}

}  // namespace
