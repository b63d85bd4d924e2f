// thermo-setup as a user runs it: install into a private directory, check that a host can use
// the broker at once, uninstall, and find the registry (all of HKLM\Software), the directories
// and the system directory's type library exactly as they were, whether or not an earlier
// registration was there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "CapeOpen_h.h"
#include "ComTestEnv.h"
#include "InstallLayout.h"
#include "RegKey.h"
#include "RunProgram.h"
#include "ThermoBroker_h.h"

using namespace testsupport;

namespace {

const std::wstring kSearchPathTlb = systemDirectory() + L"\\" + setup::kSearchPathTypeLibrary;

#ifdef WITH_X86_PAYLOAD
// The 64-bit installer installs the 32-bit build too: into installDir\x86, the 32-bit registry
// view and the 32-bit system directory.
constexpr bool kWithX86 = true;
#else
// A constant rather than more #ifdef blocks: the x86 checks in the tests are compiled in both
// configurations and merely not run in this one.
constexpr bool kWithX86 = false;
#endif

std::wstring wow64SystemDirectory()
{
    // On a 32-bit Windows the call returns 0, which makes the string empty.
    wchar_t buffer[MAX_PATH];
    return std::wstring(buffer, GetSystemWow64DirectoryW(buffer, MAX_PATH));
}
const std::wstring kWow64SearchPathTlb =
    wow64SystemDirectory() + L"\\" + setup::kSearchPathTypeLibrary;

// A REG_SZ value below HKLM in one registry view, or "" when absent.
std::wstring machineValue(const std::wstring& subkey, const wchar_t* name, REGSAM view)
{
    RegKey key;
    wchar_t buffer[MAX_PATH] = L"";
    // One character is held back from the query. The buffer starts out all zero, so the text stays
    // terminated even if the stored value has no terminator of its own.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    // The view flag is needed on the open call only; the query works on the key already opened. A
    // value longer than the buffer makes the query fail and counts as absent.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ | view, key.put()) !=
            ERROR_SUCCESS ||
        RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                         &size) != ERROR_SUCCESS)
        return L"";
    return buffer;
}

std::wstring wideGuid(REFGUID guid)
{
    // The braced text form of a GUID takes 38 characters and a terminator, so 64 is ample.
    wchar_t text[64];
    StringFromGUID2(guid, text, 64);
    return text;
}

std::string readFile(const std::wstring& path)
{
    // A missing file gives the same result as an empty one. Tests that must tell them apart also
    // ask fileExists.
    std::string content;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, n);
        fclose(file);
    }
    return content;
}

void writeFile(const std::wstring& path, const std::string& content)
{
    // Binary mode keeps the bytes as given, so content saved by readFile goes back unchanged.
    // ASSERT_NE needs a function returning void, and leaves only this function when it fails.
    FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    fwrite(content.data(), 1, content.size(), file);
    fclose(file);
}

HRESULT callServerEntry(const std::wstring& dll, const char* entry)
{
    // Calls the DLL's entry point inside the test process. The result tells the failures apart:
    // the loader's error if the DLL does not load, E_NOTIMPL if it has no such export, otherwise
    // what the entry itself returned.
    HMODULE module = LoadLibraryW(dll.c_str());
    if (!module) return HRESULT_FROM_WIN32(GetLastError());
    using Fn = HRESULT(STDAPICALLTYPE*)();
    const auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
    const HRESULT hr = fn ? fn() : E_NOTIMPL;
    FreeLibrary(module);
    return hr;
}

std::wstring distFile(const wchar_t* name)
{
    // Under Wine drive Z: stands for the root of the Unix file system, so a DIST_DIR of /a/b and
    // the name x.dll give Z:\a\b\x.dll.
    std::wstring path = L"Z:";
    for (const char* p = DIST_DIR; *p; ++p) path += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
    return path + L"\\" + name;
}

void setInstallDir(const std::wstring* directory, REGSAM view = 0)
{
    // A null directory removes the whole key, not just its default value. The result is ignored
    // because the key may well be absent already.
    if (!directory) {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, product::kInstallDirKeyW, view, 0);
        return;
    }
    RegKey key;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_LOCAL_MACHINE, product::kInstallDirKeyW, 0, nullptr, 0,
                              KEY_ALL_ACCESS | view, nullptr, key.put(), nullptr));
    // The size is in bytes and includes the terminator: C:\elsewhere has 12 characters, so (12 +
    // 1) * 2 = 26 bytes are written.
    RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(directory->c_str()),
                   static_cast<DWORD>((directory->size() + 1) * sizeof(wchar_t)));
}

// Starting states of the prefix.
void nothingInstalled()
{
    // Results are ignored throughout this function: whatever is not registered or not there is
    // already in the wanted state.
    for (const wchar_t* dll : {L"ThermoBroker.dll", L"ReferenceThermoSystem.dll"})
        callServerEntry(distFile(dll), "DllUnregisterServer");
    // Registry keys of type libraries carry the version in hexadecimal, so this 11.1 is the b.1
    // that expectX86Installation reads.
    testenv::unregisterTypeLibrary(LIBID_ThermoBroker, 11, 1);
    testenv::unregisterTypeLibrary(LIBID_CapeOpen, 0, 93);
    setInstallDir(nullptr);
    setInstallDir(nullptr, KEY_WOW64_32KEY);
    DeleteFileW(kSearchPathTlb.c_str());
    DeleteFileW(kWow64SearchPathTlb.c_str());
}

void earlierRegistrationElsewhere()
{
    // Registers the build's own DLLs where they lie, so the broker is known from a path outside
    // the directory the test installs into. Uninstalling has to bring exactly these paths back.
    for (const wchar_t* dll : {L"ThermoBroker.dll", L"ReferenceThermoSystem.dll"})
        ASSERT_EQ(S_OK, callServerEntry(distFile(dll), "DllRegisterServer"));
    ASSERT_EQ(S_OK, testenv::registerAllTypeLibraries());
    const std::wstring elsewhere = L"C:\\elsewhere";
    setInstallDir(&elsewhere);
    // Deliberately not a real type library: its text must reappear byte for byte after the
    // uninstall, which a merely recreated library would not satisfy.
    writeFile(kSearchPathTlb, "a type library some other product put here");
}

// The prefix's install directory values and search-path type libraries (both views and system
// directories), put back after each test.
class InstallTest : public ::testing::Test {
protected:
    // Runs before a test arranges its starting state, so what is saved is the machine's own state.
    // An empty install directory value is treated like a missing one.
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            m_tlbs[i].had = fileExists(m_tlbs[i].path);
            if (m_tlbs[i].had) m_tlbs[i].content = readFile(m_tlbs[i].path);
            m_installDirs[i].value =
                machineValue(product::kInstallDirKeyW, nullptr, m_installDirs[i].view);
            m_installDirs[i].had = !m_installDirs[i].value.empty();
        }
    }
    // Google Test calls this even after a failed ASSERT in the test body, so an aborted test still
    // gives back these files and values. The DLL and type library registrations are not restored
    // here, which is why the other tests begin with nothingInstalled.
    void TearDown() override
    {
        for (const SavedFile& tlb : m_tlbs) {
            if (tlb.had)
                writeFile(tlb.path, tlb.content);
            else
                DeleteFileW(tlb.path.c_str());
        }
        for (const SavedValue& dir : m_installDirs)
            setInstallDir(dir.had ? &dir.value : nullptr, dir.view);
    }

    // Destroyed together with the fixture, after TearDown, and takes everything installed below it
    // along.
    ScratchDirectory m_scratch{L"thermo-setup-test"};
    // Does not exist when a test starts, so install has to create it and uninstall has to remove
    // it again. The space in its name makes each run pass a path that needs quoting.
    std::wstring installDir() const { return m_scratch.path() + L"\\Thermo Broker"; }

private:
    struct SavedFile {
        std::wstring path;
        bool had = false;
        std::string content;
    } m_tlbs[2] = {{kSearchPathTlb, false, {}}, {kWow64SearchPathTlb, false, {}}};
    // View 0 is the view the test process has by default; the second element names the 32-bit view
    // explicitly.
    struct SavedValue {
        REGSAM view;
        bool had = false;
        std::wstring value;
    } m_installDirs[2] = {{0, false, {}}, {KEY_WOW64_32KEY, false, {}}};
};

// What the installation holds for 32-bit hosts: the 32-bit view's broker class names the x86
// DLL, its installation directory is the same, and the 32-bit build's libraries are there.
void expectX86Installation(const std::wstring& dir)
{
    // The same key path serves both views; only the flag passed to machineValue decides which DLL
    // is found under it.
    const std::wstring clsidKey = L"Software\\Classes\\CLSID\\" + wideGuid(CLSID_ThermoBroker);
    EXPECT_EQ(dir + L"\\x86\\ThermoBroker.dll",
              machineValue(clsidKey + L"\\InprocServer32", nullptr, KEY_WOW64_32KEY));
    EXPECT_EQ(dir + L"\\ThermoBroker.dll",
              machineValue(clsidKey + L"\\InprocServer32", nullptr, KEY_WOW64_64KEY));
    EXPECT_EQ(dir, machineValue(product::kInstallDirKeyW, nullptr, KEY_WOW64_32KEY));
    // Wine registers the library's path in its long form (\\?\C:\...).
    std::wstring library = machineValue(L"Software\\Classes\\TypeLib\\" +
                                            wideGuid(LIBID_ThermoBroker) + L"\\b.1\\0\\win32",
                                        nullptr, KEY_WOW64_32KEY);
    // rfind with position 0 tests for a prefix. Cutting its four characters turns \\?\C:\x into
    // C:\x, so both spellings compare equal below.
    if (library.rfind(L"\\\\?\\", 0) == 0) library.erase(0, 4);
    EXPECT_EQ(dir + L"\\x86\\ThermoBroker.tlb", library);
    EXPECT_TRUE(fileExists(kWow64SearchPathTlb));
}

// Runs the same round trip from both starting states. The second case needs no cleaning first,
// since the uninstall of the first one must have left nothing behind.
TEST_F(InstallTest, UninstallPutsBackWhatWasThere)
{
    static const struct {
        const char* label;
        void (*arrange)();
    } cases[] = {
        {"nothing installed before", nothingInstalled},
        {"an earlier registration from elsewhere", earlierRegistrationElsewhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        // All the reference states are taken after arrange, so an earlier registration belongs to
        // what must come back.
        const RegistrySnapshot registryBefore = snapshotRegistry(L"Software");
        const auto filesBefore = snapshotFiles(m_scratch.path());
        const bool hadTlb = fileExists(kSearchPathTlb),
                   hadWow64Tlb = fileExists(kWow64SearchPathTlb);
        // Empty if the file is absent. In the first case hadTlb is false and this is empty; in the
        // second it holds the text written by earlierRegistrationElsewhere, so the comparisons at
        // the end fit both.
        const std::string tlbBefore = readFile(kSearchPathTlb);

        const ProgramRun installed =
            runDistProgram(L"thermo-setup.exe", {L"install", L"--dir", installDir()});
        // Stops the test here, since without an installation every later check would fail as well.
        ASSERT_EQ(0u, installed.exitCode) << installed.out << installed.err;
        EXPECT_TRUE(fileExists(installDir() + L"\\CapeOpen Property Packages\\Default.mm"));
        EXPECT_TRUE(fileExists(installDir() + L"\\Data"));
        // Users receive the licences of the data compiled into the DLLs.
        EXPECT_TRUE(fileExists(installDir() + L"\\licenses\\NOTICE.md"));
        EXPECT_TRUE(fileExists(installDir() + L"\\licenses\\Artistic-2.0.txt"));
        EXPECT_TRUE(fileExists(kSearchPathTlb));
        if (kWithX86) expectX86Installation(installDir());
        // A host gets a material object for the Default package at once.
        const ProgramRun flashed = runDistProgram(
            L"thermo-cli.exe", {L"flash", L"-z", L"0.5,0.5", L"-T", L"368", L"-P", L"101325"});
        EXPECT_EQ(0u, flashed.exitCode) << flashed.err;

        const ProgramRun removed =
            runDistProgram(L"thermo-setup.exe", {L"uninstall", L"--dir", installDir()});
        ASSERT_EQ(0u, removed.exitCode) << removed.out << removed.err;
        const RegistrySnapshot registryAfter = snapshotRegistry(L"Software");
        EXPECT_TRUE(registryBefore == registryAfter)
            << describeDifferences(registryBefore, registryAfter);
        // Compares names and sizes, not contents; the content of the search-path type library is
        // checked separately below.
        EXPECT_EQ(filesBefore, snapshotFiles(m_scratch.path()));
        EXPECT_EQ(hadTlb, fileExists(kSearchPathTlb));
        EXPECT_EQ(tlbBefore, readFile(kSearchPathTlb));
        EXPECT_EQ(hadWow64Tlb, fileExists(kWow64SearchPathTlb));
    }
}

// Uninstall removes what install recorded. A package defined later is not in that record, so its
// file stays, and with it the directories that hold it.
TEST_F(InstallTest, UninstallKeepsPackagesSavedAfterwards)
{
    nothingInstalled();
    const RegistrySnapshot registryBefore = snapshotRegistry(L"Software");
    ASSERT_EQ(0u,
              runDistProgram(L"thermo-setup.exe", {L"install", L"--dir", installDir()}).exitCode);
    // Runs between install and uninstall, so that the new package lands in the package directory
    // just installed.
    const ProgramRun defined =
        runDistProgram(L"thermo-cli.exe", {L"define", L"Mine", L"--property-package", L"Ideal",
                                           L"-c", L"water,methanol"});
    ASSERT_EQ(0u, defined.exitCode) << defined.err;
    // Both bitnesses share the package directory: the 32-bit host finds the package at once.
    // (scripts/wine.sh sets THERMO_NO_32BIT where this machine cannot run 32-bit programs.)
    if (kWithX86 && !std::getenv("THERMO_NO_32BIT")) {
        const ProgramRun listed = runDistProgram(L"x86\\thermo-cli.exe", {L"packages"});
        EXPECT_EQ(0u, listed.exitCode) << listed.err;
        EXPECT_NE(std::string::npos, listed.out.find("Mine")) << listed.out;
    }

    const ProgramRun removed =
        runDistProgram(L"thermo-setup.exe", {L"uninstall", L"--dir", installDir()});
    EXPECT_EQ(0u, removed.exitCode) << removed.err;
    EXPECT_TRUE(fileExists(installDir() + L"\\CapeOpen Property Packages\\Mine.mm"));
    EXPECT_FALSE(fileExists(installDir() + L"\\CapeOpen Property Packages\\Default.mm"));
    EXPECT_FALSE(fileExists(installDir() + L"\\ThermoBroker.dll"));
    EXPECT_FALSE(fileExists(installDir() + L"\\install-manifest.txt"));
    // The registry must be back as it was even though the installation directory still exists.
    const RegistrySnapshot registryAfter = snapshotRegistry(L"Software");
    EXPECT_TRUE(registryBefore == registryAfter)
        << describeDifferences(registryBefore, registryAfter);
}

// The copy of thermo-setup inside the installation removes all of it, itself included, and
// refuses to reinstall over the directory it runs from.
TEST_F(InstallTest, TheInstalledSetupUninstallsOnItsOwn)
{
    nothingInstalled();
    const RegistrySnapshot registryBefore = snapshotRegistry(L"Software");
    ASSERT_EQ(0u,
              runDistProgram(L"thermo-setup.exe", {L"install", L"--dir", installDir()}).exitCode);
    const std::wstring installed = installDir() + L"\\thermo-setup.exe";
    ASSERT_TRUE(fileExists(installed));

    // Started from the very directory it is told to install into. Exit code 1 shows a SetupFailure
    // rather than a usage error, and the installation must still be intact for the uninstall that
    // follows.
    const ProgramRun reinstall = runProgram(installed, {L"install", L"--dir", installDir()});
    EXPECT_EQ(1u, reinstall.exitCode);
    EXPECT_NE(std::string::npos, reinstall.err.find("This is the installed copy of thermo-setup"))
        << reinstall.err;

    // Without --dir, so run has to find the directory through registeredInstallDirectory.
    const ProgramRun removed = runProgram(installed, {L"uninstall"});
    EXPECT_EQ(0u, removed.exitCode) << removed.out << removed.err;
    // fileExists also answers for directories. runProgram waits for the started process only, so
    // the directory must be gone by the time that process has ended.
    EXPECT_FALSE(fileExists(installDir())) << removed.out;
    const RegistrySnapshot registryAfter = snapshotRegistry(L"Software");
    EXPECT_TRUE(registryBefore == registryAfter)
        << describeDifferences(registryBefore, registryAfter);
}

TEST_F(InstallTest, RefusesAndChangesNothing)
{
    nothingInstalled();
    // An empty string in args is a placeholder for the case's own directory, which is not known
    // until the loop creates it. Exit code 2 marks a usage error found by run, 1 a SetupFailure.
    static const struct {
        const char* label;
        std::function<void(const std::wstring&)> arrange;
        std::vector<std::wstring> args;
        DWORD exitCode;
        const char* message;
    } cases[] = {
        {"unknown command", [](const std::wstring&) {}, {L"frobnicate"}, 2, "Unknown command"},
        {"stray argument",
         [](const std::wstring&) {},
         {L"install", L"--force"},
         2,
         "Unexpected argument"},
        {"a drive root",
         [](const std::wstring&) {},
         {L"install", L"--dir", L"C:\\"},
         1,
         "not a drive root"},
        {"a file of ours already there, not installed by us",
         [](const std::wstring& dir) {
             CreateDirectoryW(dir.c_str(), nullptr);
             writeFile(dir + L"\\ThermoBroker.dll", "someone else's");
         },
         {L"install", L"--dir", L""},
         1,
         "already exists"},
        {"uninstall without a record",
         [](const std::wstring& dir) { CreateDirectoryW(dir.c_str(), nullptr); },
         {L"uninstall", L"--dir", L""},
         1,
         "No installation record"},
    };
    // The cases arrange files only: one registry snapshot serves them all (each takes seconds).
    const RegistrySnapshot registryBefore = snapshotRegistry(L"Software");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Uses another stem than the fixture's m_scratch: both names end in the process id, and
        // the constructor clears a directory of the same name. Each round's directory is removed
        // before the next round creates it again.
        ScratchDirectory scratch(L"thermo-setup-refusal");
        const std::wstring dir = scratch.path() + L"\\target";
        c.arrange(dir);
        std::vector<std::wstring> args = c.args;
        for (std::wstring& arg : args)
            if (arg.empty()) arg = dir;
        // Taken after arrange, so a file or directory the case put there must survive the refusal
        // untouched.
        const auto filesBefore = snapshotFiles(scratch.path());

        const ProgramRun run = runDistProgram(L"thermo-setup.exe", args);
        EXPECT_EQ(c.exitCode, run.exitCode);
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
        const RegistrySnapshot registryAfter = snapshotRegistry(L"Software");
        EXPECT_TRUE(registryBefore == registryAfter)
            << describeDifferences(registryBefore, registryAfter);
        EXPECT_EQ(filesBefore, snapshotFiles(scratch.path()));
    }
}

}  // namespace
