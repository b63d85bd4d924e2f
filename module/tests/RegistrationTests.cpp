// Self-registration: the registry entries written and removed, read back from the prefix.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>
#include <olectl.h>

#include "ComTestEnv.h"
#include "ThermoBroker_h.h"

namespace {

using testenv::classesRootKeyExists;
using testenv::readClassesRootValue;

const std::string kClsid = testenv::guidText(CLSID_ThermoBroker);
// Built from kClsid during start-up, so it must stay below it: objects in one source file are
// initialised in the order of their definitions.
const std::string kClassKey = "CLSID\\" + kClsid;

// Asks Windows for the path of the loaded DLL, which is the text expected under InProcServer32.
std::string modulePath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(testenv::brokerModule(), path, MAX_PATH);
    return path;
}

// Every key the module registers, deepest last.
const char* const kRegisteredKeys[] = {
    "Orvex.Quorvix.11.1",   "Orvex.Quorvix.11.1\\CLSID", "Orvex.Quorvix",
    "Orvex.Quorvix\\CLSID", "Orvex.Quorvix\\CurVer",
};
// Suffixes appended to kClassKey.
const char* const kClassSubkeys[] = {"", "\\InProcServer32", "\\ProgID"};

void expectNothingRegistered()
{
    for (const char* key : kRegisteredKeys) EXPECT_FALSE(classesRootKeyExists(key)) << key;
    for (const char* sub : kClassSubkeys)
        EXPECT_FALSE(classesRootKeyExists(kClassKey + sub)) << sub;
    // The CLSID root is shared by all registered classes, so unregistering the broker must leave
    // it in place.
    EXPECT_TRUE(classesRootKeyExists("CLSID"));
}

class RegistrationTest : public ::testing::Test {
protected:
    // Cleaning before as well as after each test also clears what an interrupted earlier run left
    // behind.
    void SetUp() override { removeEverything(); }
    void TearDown() override { removeEverything(); }

    // Deepest first, ignoring what is absent, so each test starts from a clean registry.
    static void removeEverything()
    {
        // RegDeleteKey refuses a key that has subkeys, so the foreign subkey must go before the
        // class key can be deleted.
        RegDeleteKeyA(HKEY_CLASSES_ROOT, (kClassKey + "\\Foreign").c_str());
        testenv::callDllUnregisterServer();
        // The child comes before its parent for the same reason. Results are ignored because the
        // keys are usually gone already.
        for (const char* key : {"Orvex.Quorvix.11.1\\CLSID", "Orvex.Quorvix.11.1"})
            RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
    }

    // RegCreateKey also creates missing parents, so one call with a nested path makes the whole
    // chain. A failed ASSERT leaves only this helper, not the test that called it.
    static void createKey(const std::string& key)
    {
        HKEY h;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CLASSES_ROOT, key.c_str(), &h));
        RegCloseKey(h);
    }
};

TEST_F(RegistrationTest, RegisteringTwiceWritesExactlyTheTable)
{
    ASSERT_EQ(S_OK, testenv::callDllRegisterServer());
    // The second call finds all keys in place and must open and rewrite them rather than fail.
    ASSERT_EQ(S_OK, testenv::callDllRegisterServer());

    const struct {
        std::string key;
        const char* valueName;
        std::string expected;
    } rows[] = {
        {"Orvex.Quorvix.11.1\\CLSID", nullptr, kClsid},
        {"Orvex.Quorvix\\CLSID", nullptr, kClsid},
        {"Orvex.Quorvix\\CurVer", nullptr, "Orvex.Quorvix.11.1"},
        {kClassKey, nullptr, "Orvex.Quorvix.11.1"},
        {kClassKey + "\\InProcServer32", nullptr, modulePath()},
        {kClassKey + "\\InProcServer32", "ThreadingModel", "Apartment"},
        {kClassKey + "\\ProgID", nullptr, "Orvex.Quorvix.11.1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key + " " + (row.valueName ? row.valueName : "(default)"));
        std::string value;
        // Fatal, because comparing a value that could not be read would only add a misleading
        // second failure.
        ASSERT_TRUE(readClassesRootValue(row.key, row.valueName, value));
        EXPECT_EQ(row.expected, value);
    }
    std::string unset;
    // Both ProgID keys exist at this point but carry no default value, since the class is
    // registered without a description.
    EXPECT_FALSE(readClassesRootValue("Orvex.Quorvix.11.1", nullptr, unset));
    EXPECT_FALSE(readClassesRootValue("Orvex.Quorvix", nullptr, unset));
    // The class key names no version-independent ProgID.
    EXPECT_FALSE(classesRootKeyExists(kClassKey + "\\VersionIndependentProgID"));
}

TEST_F(RegistrationTest, UnregisteringRemovesEveryKeyButTheClsidRoot)
{
    ASSERT_EQ(S_OK, testenv::callDllRegisterServer());
    EXPECT_EQ(S_OK, testenv::callDllUnregisterServer());
    expectNothingRegistered();
}

TEST_F(RegistrationTest, UnregisteringWhenNothingIsRegisteredSucceeds)
{
    EXPECT_EQ(S_OK, testenv::callDllUnregisterServer());
    expectNothingRegistered();
}

// Imitates a registration cut short: a single createKey call makes the versioned ProgID and its
// CLSID subkey, with no other key present. Unregistration must remove the two and not treat the
// absent rest as an error.
TEST_F(RegistrationTest, UnregisteringWithOnlyTheVersionedProgIdRemovesIt)
{
    createKey("Orvex.Quorvix.11.1\\CLSID");
    EXPECT_EQ(S_OK, testenv::callDllUnregisterServer());
    expectNothingRegistered();
}

TEST_F(RegistrationTest, ForeignSubkeyBlocksTheClassKeyOnly)
{
    ASSERT_EQ(S_OK, testenv::callDllRegisterServer());
    createKey(kClassKey + "\\Foreign");
    // The ProgID keys are removed before the class key, so they are gone although the call fails.
    // The class key stays because its foreign subkey prevents deletion.
    EXPECT_EQ(SELFREG_E_CLASS, testenv::callDllUnregisterServer());
    for (const char* key : kRegisteredKeys) EXPECT_FALSE(classesRootKeyExists(key)) << key;
    EXPECT_TRUE(classesRootKeyExists(kClassKey));
    EXPECT_TRUE(classesRootKeyExists(kClassKey + "\\Foreign"));
}

// regsvr32, as an installer runs it, registers and unregisters the built DLL.
TEST_F(RegistrationTest, Regsvr32RegistersAndUnregisters)
{
    // Runs regsvr32 to its end and returns its exit code, 0 meaning success. If the process cannot
    // be started, the error code is returned with its top bit set, so it can never be read as 0.
    auto run = [](const std::wstring& arguments) -> DWORD {
        std::wstring command =
            L"regsvr32.exe " + arguments + L" \"" + testenv::brokerDllPath() + L"\"";
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        // CreateProcessW may write into the command line, so it needs the string's own writable
        // buffer and not a constant.
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &si, &pi))
            return GetLastError() | 0x80000000u;
        // After a minute the wait gives up. The exit code of a process still running reads as
        // STILL_ACTIVE, 259, so the caller's comparison with 0 fails.
        WaitForSingleObject(pi.hProcess, 60000);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return code;
    };
    // The /s switch suppresses regsvr32's message boxes, which would otherwise wait for a user.
    ASSERT_EQ(0u, run(L"/s"));
    std::string value;
    EXPECT_TRUE(readClassesRootValue(kClassKey + "\\ProgID", nullptr, value));
    CLSID clsid;
    // Looks the class up through COM itself, by the version-independent ProgID, to show that the
    // written entries work and not just that they exist.
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"Orvex.Quorvix", &clsid));
    EXPECT_TRUE(IsEqualCLSID(CLSID_ThermoBroker, clsid));

    ASSERT_EQ(0u, run(L"/s /u"));
    expectNothingRegistered();
}

}  // namespace
