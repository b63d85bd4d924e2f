/*
 * Installs the broker as a journaled sequence of file copies, registry writes and COM
 * registrations, and takes it away again by undoing that record. install() validates the two
 * directories, then hands one Journal through runInstall's steps, which end with a trial run of
 * the registered broker. Steps signal failure by throwing SetupFailure; install() catches whatever
 * escapes, undoes the journal's entries and rethrows. uninstall() runs the same undo from the
 * manifest kept in the installation directory, and install() calls it first when it finds such a
 * manifest. Paths are compared without regard to case throughout.
 */
#include "Installer.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>

#include "BrokerSession.h"
#include "HostFailure.h"
#include "InstallLayout.h"
#include "Journal.h"
#include "RegKey.h"
#include "RegistrationCapture.h"
#include "RegistryTree.h"
#include "Utf8.h"

namespace setup {
namespace {

// Always inserts a separator, so `directory` must not end in one; `name` may itself hold a subpath
// such as licenses\NOTICE.md.
std::wstring joinPath(const std::wstring& directory, const std::wstring& name)
{
    return directory + L"\\" + name;
}

// True for directories as well as files, which carriesX86Build relies on. A path whose attributes
// cannot be read for any reason counts as absent.
bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void say(const std::wstring& text)
{
    printOut(text + L"\n");
}

// A loaded server DLL, freed on every path.
class Module {
public:
    explicit Module(const std::wstring& path) : m_module(LoadLibraryW(path.c_str()))
    {
        // Throwing from the constructor means the destructor never runs, so FreeLibrary is not
        // reached with a null handle.
        if (!m_module)
            throw SetupFailure{L"Cannot load " + path + L" (" + win32Message(GetLastError()) +
                               L")"};
    }
    // A copy would free the same handle twice.
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module() { FreeLibrary(m_module); }
    FARPROC entry(const char* name) const { return GetProcAddress(m_module, name); }

private:
    HMODULE m_module;
};

std::wstring hresultText(HRESULT hr)
{
    wchar_t text[16];
    // Eight zero-padded digits keep the familiar form, for example 0x80004005; that is ten
    // characters and a terminator, within the 16 available.
    swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

void registerServer(const std::wstring& path)
{
    // Must outlive the call below: the entry point is code inside this DLL, which is unloaded when
    // the function returns or throws.
    const Module module(path);
    using Entry = HRESULT(STDAPICALLTYPE*)();
    const auto registerServer =
        reinterpret_cast<Entry>(reinterpret_cast<void*>(module.entry("DllRegisterServer")));
    if (!registerServer) throw SetupFailure{path + L" has no DllRegisterServer."};
    // Calls the DLL's entry point, not this function: the local variable hides the function's
    // name.
    const HRESULT hr = registerServer();
    if (FAILED(hr))
        throw SetupFailure{L"DllRegisterServer of " + path + L" failed with " + hresultText(hr)};
}

void registerTypeLibrary(const std::wstring& path)
{
    ITypeLib* library = nullptr;
    const HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, &library);
    // Only the registration is wanted, so the reference is dropped at once, before the result is
    // checked and can throw.
    if (library) library->Release();
    if (FAILED(hr))
        throw SetupFailure{L"Registering the type library " + path + L" failed with " +
                           hresultText(hr)};
}

std::wstring systemDirectory()
{
    wchar_t buffer[MAX_PATH];
    // On success the length excludes the terminator; if the buffer is too small it is the size
    // needed. A result of MAX_PATH or more therefore means the buffer holds no usable path.
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) throw SetupFailure{L"Cannot find the system directory."};
    return std::wstring(buffer, length);
}

// Where 32-bit programs find their system files on 64-bit Windows (SysWOW64).
std::wstring wow64SystemDirectory()
{
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemWow64DirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        throw SetupFailure{L"Cannot find the 32-bit system directory."};
    return std::wstring(buffer, length);
}

// The 64-bit installer carries the 32-bit build in kX86Dir; a 32-bit installer installs only
// itself.
bool carriesX86Build(const std::wstring& payloadDirectory)
{
    // The pointer size tells how this installer was built, not which Windows it runs on, so a
    // 32-bit installer answers false on 64-bit Windows too.
    return sizeof(void*) == 8 && exists(joinPath(payloadDirectory, kX86Dir));
}

std::vector<BYTE> stringValue(const std::wstring& text)
{
    // REG_SZ data is counted in bytes and includes the terminator: "C:\A" has 4 characters and
    // gives (4 + 1) * 2 = 10 bytes.
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    return std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
}

// Runs before anything is copied. Refusing targets that already exist keeps the journal from
// claiming, and a later undo from deleting, files that belong to someone else.
void checkPayload(const std::wstring& directory, const std::wstring& payloadDirectory)
{
    for (const PayloadFile& file : kPayload) {
        const std::wstring source = joinPath(payloadDirectory, file.name);
        const std::wstring target = joinPath(directory, file.name);
        if (!exists(source)) throw SetupFailure{L"The installer's directory lacks " + source};
        if (_wcsicmp(source.c_str(), target.c_str()) != 0 && exists(target))
            throw SetupFailure{target + L" already exists and was not installed by thermo-setup; "
                                        L"choose another directory or remove it."};
    }
}

void copyPayload(Journal& journal, const std::wstring& payloadDirectory,
                 const std::wstring& directory)
{
    journal.createDirectories(directory);
    // Some payload names begin with this subdirectory, so it has to exist before the loop copies
    // them.
    journal.createDirectories(joinPath(directory, kNoticesDir));
    for (const PayloadFile& file : kPayload) {
        const std::wstring source = joinPath(payloadDirectory, file.name);
        const std::wstring target = joinPath(directory, file.name);
        if (_wcsicmp(source.c_str(), target.c_str()) != 0) journal.copyFile(source, target);
    }
}

// Registers the type libraries in `directory` under the capture. Registration may also write the
// other registry view's keys of the libraries directly; those changes are recorded too, before
// the captured keys are copied over them.
void registerTypeLibraries(Journal& journal, const std::wstring& directory, RegistryView view)
{
    // Gathered for all the libraries up front, because the snapshots below must be taken before
    // the first registration changes anything.
    std::vector<ViewKey> otherView;
    for (const PayloadFile& file : kPayload)
        if (file.kind == PayloadKind::TypeLibrary)
            for (const ViewKey& key : otherViewKeysOf(joinPath(directory, file.name)))
                otherView.push_back(key);
    std::vector<RegistryTree> before;
    for (const ViewKey& key : otherView) before.push_back(readRegistryTree(key));
    captureClassRegistrations(journal,
                              [&] {
                                  for (const PayloadFile& file : kPayload)
                                      if (file.kind == PayloadKind::TypeLibrary)
                                          registerTypeLibrary(joinPath(directory, file.name));
                                  // before[i] is the snapshot of otherView[i]. Comparing only
                                  // after all the libraries are registered lets each difference
                                  // include what any of them wrote.
                                  for (size_t i = 0; i < otherView.size(); ++i)
                                      recordTreeChanges(journal, before[i], otherView[i]);
                              },
                              {ClassesCopy{view, {}}});
}

// The servers register themselves (DllRegisterServer). A 64-bit process cannot load the 32-bit
// DLLs, so their keys in the 32-bit view are the 64-bit build's with the 32-bit files' paths:
// both builds come from the same sources and register the same keys.
void registerEverything(Journal& journal, const std::wstring& directory, bool withX86)
{
    // The first copy carries the captured keys over without replacements; the 32-bit one, if
    // wanted, is added from the same capture, so the servers register only once.
    std::vector<ClassesCopy> serverCopies{ClassesCopy{}};
    if (withX86) {
        ClassesCopy x86{RegistryView::Wow32, {}};
        // Each pair maps an installed server's path to its 32-bit twin: for C:\TB,
        // C:\TB\ThermoBroker.dll becomes C:\TB\x86\ThermoBroker.dll.
        for (const PayloadFile& file : kPayload)
            if (file.kind == PayloadKind::ComServer)
                x86.replacements.emplace_back(joinPath(directory, file.name),
                                              joinPath(joinPath(directory, kX86Dir), file.name));
        serverCopies.push_back(x86);
    }
    captureClassRegistrations(
        journal,
        [&] {
            for (const PayloadFile& file : kPayload)
                if (file.kind == PayloadKind::ComServer)
                    registerServer(joinPath(directory, file.name));
        },
        serverCopies);
    registerTypeLibraries(journal, directory, RegistryView::Native);
    say(L"  registered ThermoBroker.dll, ReferenceThermoSystem.dll and both type libraries");
    if (!withX86) return;
    // A type library is data that a 64-bit process can load whatever its target, so the 32-bit
    // copies are registered from their own directory and need no path replacements.
    registerTypeLibraries(journal, joinPath(directory, kX86Dir), RegistryView::Wow32);
    say(L"  registered the 32-bit build in " + std::wstring(kX86Dir) +
        L" in the 32-bit registry view");
}

void placeSearchPathTypeLibrary(Journal& journal, const std::wstring& directory,
                                const std::wstring& systemDir)
{
    const std::wstring target = joinPath(systemDir, kSearchPathTypeLibrary);
    // An existing copy may serve other software. It is neither overwritten nor journaled, so
    // undoing this installation leaves it in place.
    if (exists(target)) {
        say(L"  kept the existing " + target);
        return;
    }
    journal.copyFile(joinPath(directory, kSearchPathTypeLibrary), target);
    say(L"  copied " + std::wstring(kSearchPathTypeLibrary) + L" to " + target);
}

// Through the broker itself, as a host would, then checked the way hosts use it: a new broker
// asked for a material object loads "Default" and resolves its property package.
void saveDefaultPackage(Journal& journal, const std::wstring& directory)
{
    const std::wstring file = joinPath(joinPath(directory, product::kPackagesDirW),
                                       std::wstring(kDefaultPackage) + product::kPackageExtensionW);
    try {
        // A package already there may hold a user's own changes, so it is not rewritten or
        // journaled, but it still has to pass the check below.
        if (exists(file)) {
            say(L"  kept the existing package file " + file);
        } else {
            BrokerSession broker;
            broker.setPropertyPackage(kDefaultPropertyPackage);
            broker.setComponents({L"benzene", L"toluene"});
            broker.setPhases({L"Vapor", L"Liquid"});
            broker.setDescription(kDefaultDescription);
            // Recorded before the save, so that a file left by a save that fails halfway is
            // covered by the undo.
            journal.recordNewFile(file);
            broker.save(kDefaultPackage);
            say(L"  saved the package \"Default\" (Ideal: benzene, toluene; Vapor, Liquid)");
        }
        // A separate session, opened after the saving one has ended, so the package has to come
        // from its file and not from the state set up above.
        BrokerSession check;
        check.load(kDefaultPackage);
        check.resolvePropertyPackage();
        check.newMaterial();
    } catch (const HostFailure& failure) {
        // Turned into a SetupFailure so that install() can add the outcome of the undo to the
        // message.
        throw SetupFailure{L"The broker cannot use the Default package: " + failure.message};
    }
}

void runInstall(Journal& journal, const std::wstring& directory,
                const std::wstring& payloadDirectory)
{
    const bool withX86 = carriesX86Build(payloadDirectory);
    // The manifest lives in this directory, so the directory comes before attach(), and attach()
    // comes before the copying.
    journal.createDirectories(directory);
    journal.attach(joinPath(directory, kManifestName));
    copyPayload(journal, payloadDirectory, directory);
    if (withX86)
        copyPayload(journal, joinPath(payloadDirectory, kX86Dir), joinPath(directory, kX86Dir));
    say(L"  copied the program files to " + directory);
    journal.createDirectories(joinPath(directory, product::kPackagesDirW));
    journal.createDirectories(joinPath(directory, kDataDir));
    // Needs the copied files, because the registrations name their installed paths.
    registerEverything(journal, directory, withX86);
    journal.setValue(product::kInstallDirKeyW, L"", REG_SZ, stringValue(directory));
    say(L"  set HKLM\\" + std::wstring(product::kInstallDirKeyW) + L" to " + directory);
    if (withX86) {
        // The value is the main directory, not its x86 subdirectory, so that 32-bit hosts find the
        // same packages.
        journal.setValue(product::kInstallDirKeyW, L"", REG_SZ, stringValue(directory),
                         RegistryView::Wow32);
        say(L"  set the same value in the 32-bit registry view");
    }
    placeSearchPathTypeLibrary(journal, directory, systemDirectory());
    if (withX86)
        placeSearchPathTypeLibrary(journal, joinPath(directory, kX86Dir), wow64SystemDirectory());
    // Comes last because it drives the broker through COM, which needs the registrations and the
    // installation directory set above.
    saveDefaultPackage(journal, directory);
}

}  // namespace

std::wstring installerDirectory()
{
    wchar_t path[MAX_PATH * 2];
    // A path that does not fit is truncated and the buffer size returned, so a length equal to the
    // size is a failure as well.
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    if (length == 0 || length >= MAX_PATH * 2)
        throw SetupFailure{L"Cannot find the installer's own path."};
    std::wstring directory(path, length);
    // Drops the last backslash too, as joinPath requires: D:\kit\thermo-setup.exe gives D:\kit.
    return directory.substr(0, directory.find_last_of(L'\\'));
}

std::wstring defaultInstallDirectory()
{
    wchar_t programFiles[MAX_PATH];
    // Zero means the variable is unset or empty; a length of MAX_PATH or more means it did not
    // fit.
    const DWORD length = GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        throw SetupFailure{L"%ProgramFiles% is not set; use --dir."};
    return std::wstring(programFiles, length) + L"\\Orvex\\Thermo Broker";
}

// Returns an empty string when the key or value is missing, is not a REG_SZ or does not fit the
// buffer; none of these throws.
std::wstring registeredInstallDirectory()
{
    RegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, product::kInstallDirKeyW, 0, KEY_READ, key.put()) !=
        ERROR_SUCCESS)
        return L"";
    wchar_t buffer[MAX_PATH];
    // The size is in bytes and holds back one character, since registry strings need not be stored
    // with a terminator. With MAX_PATH at 260, at most 518 bytes are read, and the terminator
    // written below lands at index 259 at the latest.
    DWORD size = sizeof buffer - sizeof(wchar_t), type = REG_NONE;
    if (RegQueryValueExW(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return L"";
    buffer[size / sizeof(wchar_t)] = L'\0';
    return buffer;
}

// Returns the absolute path without trailing separators, the form joinPath and the comparisons in
// install() need, or throws. Relative input is resolved against the current directory.
std::wstring checkedInstallDirectory(const std::wstring& directory)
{
    wchar_t full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameW(directory.c_str(), MAX_PATH * 2, full, nullptr);
    if (directory.empty() || length == 0 || length >= MAX_PATH * 2)
        throw SetupFailure{L"'" + directory + L"' is not a usable directory."};
    std::wstring path(full, length);
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    if (path.size() <= 3)
        throw SetupFailure{L"Install into a directory, not a drive root: " + path};
    if (path.size() > kMaxInstallDirLength)
        throw SetupFailure{L"The directory path is longer than " +
                           std::to_wstring(kMaxInstallDirLength) + L" characters: " + path};
    // WC_NO_BEST_FIT_CHARS stops Windows from swapping in a similar-looking letter, which would
    // name a different directory; a character without an exact counterpart sets `lossy` instead.
    BOOL lossy = FALSE;
    char ansi[MAX_PATH * 2];
    if (!WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, ansi, sizeof ansi,
                             nullptr, &lossy) ||
        lossy)
        throw SetupFailure{
            L"The broker reads its directory in the ANSI code page, which cannot spell " + path};
    return path;
}

namespace {

// The copy of thermo-setup inside an installation cannot delete itself while it runs, but it
// can move out of the way: into the temporary directory, removed at the next restart.
void stepOutOf(const std::wstring& directory)
{
    const std::wstring self = joinPath(installerDirectory(), L"thermo-setup.exe");
    // Applies only when the running program is the copy in the directory being removed; run from
    // elsewhere, it has nothing to move.
    if (_wcsicmp(installerDirectory().c_str(), directory.c_str()) != 0 || !exists(self)) return;
    wchar_t temp[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    // GetTempPathW's result already ends in a backslash. The process id keeps parked copies of
    // different runs apart.
    const std::wstring parked = std::wstring(temp, length < MAX_PATH ? length : 0) +
                                L"thermo-setup-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    // Windows lets a running executable be renamed within its volume, though not deleted, which is
    // what frees the installation directory.
    if (length == 0 || length >= MAX_PATH ||
        !MoveFileExW(self.c_str(), parked.c_str(), MOVEFILE_REPLACE_EXISTING))
        return;  // the undo then reports the file it could not remove
    // With no target name, this asks Windows to delete the file at the next restart.
    MoveFileExW(parked.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace

void install(const std::wstring& directory, const std::wstring& payloadDirectory)
{
    // Here the uninstall below would delete the very files that are to be copied.
    if (_wcsicmp(directory.c_str(), payloadDirectory.c_str()) == 0)
        throw SetupFailure{
            L"This is the installed copy of thermo-setup; to reinstall, run thermo-setup from "
            L"the directory you received it in."};
    // Precedes checkPayload, which would otherwise take the old installation's files for foreign
    // ones. If the uninstall throws, the new installation has not begun and there is nothing to
    // roll back.
    if (exists(joinPath(directory, kManifestName))) {
        say(L"Replacing the installation in " + directory + L":");
        uninstall(directory);
    }
    checkPayload(directory, payloadDirectory);
    if (carriesX86Build(payloadDirectory))
        checkPayload(joinPath(directory, kX86Dir), joinPath(payloadDirectory, kX86Dir));
    say(L"Installing into " + directory + L":");
    // Declared outside the try block so that the handler can still read the entries of a run that
    // stopped partway.
    Journal journal;
    try {
        runInstall(journal, directory, payloadDirectory);
    } catch (...) {
        const UndoResult undone =
            undoInstallation(journal.entries(), joinPath(directory, kManifestName));
        const std::wstring outcome =
            undone.failed.empty()
                ? L"\nEverything installed so far was removed again."
                : L"\nSome changes could not be undone; run 'thermo-setup uninstall' to retry.";
        // Rethrows the original exception to sort it by type: a SetupFailure gains the outcome
        // text, and anything else leaves install() unchanged, in both cases after the undo has
        // run.
        try {
            throw;
        } catch (const SetupFailure& failure) {
            throw SetupFailure{failure.message + outcome};
        }
    }
    say(L"Installed. Try: \"" + joinPath(directory, L"thermo-cli.exe") + L"\" packages");
}

void uninstall(const std::wstring& directory)
{
    const std::wstring manifestPath = joinPath(directory, kManifestName);
    std::vector<ManifestEntry> entries;
    // Nothing is touched until the whole record has been read, so a missing or unreadable manifest
    // leaves the installation as it was.
    if (!readManifest(manifestPath, entries))
        throw SetupFailure{L"No installation record (" + manifestPath +
                           L") was found or it is unreadable."};
    say(L"Uninstalling from " + directory + L":");
    // Has to come before the undo, which would otherwise meet the running executable still in
    // place.
    stepOutOf(directory);
    const UndoResult undone = undoInstallation(entries, manifestPath);
    // Kept paths are reported but do not count as failure; only entries in `failed` make the
    // uninstall throw, which also stops a replacement started by install().
    for (const std::wstring& path : undone.kept)
        say(L"  kept " + path + L" (holds things added later)");
    if (!undone.failed.empty()) {
        std::wstring message =
            L"These could not be removed (close programs using them and run uninstall again):";
        for (const ManifestEntry& entry : undone.failed) message += L"\n  " + entry.path;
        throw SetupFailure{message};
    }
    say(L"Uninstalled.");
}

}  // namespace setup
