/*
 * Pairs each file system or registry change with a manifest entry, and later walks such entries
 * backwards to take the changes out again. The creating methods all pass through record(), which
 * keeps the entry in memory and, once attach() has named a manifest, appends it to that file; if
 * the append fails it throws, so the change is not attempted. undoInstallation() needs no Journal
 * object, only a list of entries, so it can work from one held in memory or one read back from
 * disk. An entry may describe a change that never happened, so undoing a creation counts an absent
 * target as done.
 */
#include "Journal.h"

#include <cstdio>
#include <cwctype>

#include "RegKey.h"
#include "Utf8.h"

namespace setup {

std::wstring win32Message(DWORD error)
{
    wchar_t* text = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
    // through the buffer argument, hence the cast of a pointer to a pointer. Inserts are ignored
    // because no arguments are passed for them. Without a text for the code, `text` stays null and
    // the result is the number alone, such as "error 5".
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = text ? text : L"";
    LocalFree(text);
    while (!message.empty() && iswspace(message.back())) message.pop_back();
    return L"error " + std::to_wstring(error) + (message.empty() ? L"" : L": " + message);
}

namespace {

[[noreturn]] void fail(const std::wstring& what, DWORD error)
{
    throw SetupFailure{what + L" (" + win32Message(error) + L")"};
}

bool appendLine(const std::wstring& path, const std::string& line)
{
    // The file is opened and closed for each line, so an entry has left this process's buffers
    // before the change it describes is made. Binary mode keeps the line end a plain "\n", as
    // writeManifest() writes it.
    FILE* file = _wfopen(path.c_str(), L"ab");
    if (!file) return false;
    const bool written = fwrite(line.data(), 1, line.size(), file) == line.size();
    // fclose() comes first in the expression so that the file is closed even after a short write;
    // its result counts because buffered data may only be written there.
    return fclose(file) == 0 && written;
}

std::wstring parentOf(const std::wstring& path)
{
    // Serves directory paths and registry subkeys alike: "C:\A\B" gives "C:\A", "C:\A" gives "C:",
    // and a name without a separator, such as "Software", gives "", which ends the recursion in
    // the callers.
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"" : path.substr(0, slash);
}

bool keyIsEmpty(HKEY key)
{
    DWORD subkeys = 0, values = 0;
    // A failed query counts as not empty, so a key whose content is unknown is left in place.
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys == 0 && values == 0;
}

bool isInside(const std::wstring& path, const std::wstring& directory)
{
    // The separator test stops a mere name prefix from matching: "C:\A\m" is inside "C:\A", but
    // "C:\A2\m" is not, since its character at index 4 is '2'. A path is not inside itself.
    return path.size() > directory.size() && path[directory.size()] == L'\\' &&
           _wcsnicmp(path.c_str(), directory.c_str(), directory.size()) == 0;
}

}  // namespace

void Journal::attach(const std::wstring& manifestPath)
{
    m_manifestPath = manifestPath;
    // Writes the entries gathered so far in one go; record() appends the later ones.
    if (!writeManifest(m_manifestPath, m_entries))
        fail(L"Cannot write the manifest " + manifestPath, GetLastError());
    // The manifest lists itself, after any directories already created for it, so that a backward
    // undo deletes the file before those directories.
    record({EntryKind::File, manifestPath, {}, false, REG_NONE, {}});
}

void Journal::record(const ManifestEntry& entry)
{
    m_entries.push_back(entry);
    if (!m_manifestPath.empty() && !appendLine(m_manifestPath, formatEntry(entry) + "\n"))
        fail(L"Cannot write the manifest " + m_manifestPath, GetLastError());
}

void Journal::createDirectories(const std::wstring& path)
{
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    const std::wstring parent = parentOf(path);
    // Parents come first, so each missing level gets its own entry. For "C:\A\B" with neither
    // level present, the recursion stops at the parent "C:" and records "C:\A", then "C:\A\B".
    if (!parent.empty() && parent.back() != L':') createDirectories(parent);
    record({EntryKind::Directory, path, {}, false, REG_NONE, {}});
    if (!CreateDirectoryW(path.c_str(), nullptr)) fail(L"Cannot create " + path, GetLastError());
}

void Journal::copyFile(const std::wstring& from, const std::wstring& to)
{
    recordNewFile(to);
    if (!CopyFileW(from.c_str(), to.c_str(), TRUE))
        fail(L"Cannot copy " + from + L" to " + to, GetLastError());
}

void Journal::recordNewFile(const std::wstring& path)
{
    record({EntryKind::File, path, {}, false, REG_NONE, {}});
}

void Journal::recordKey(const std::wstring& subkey, RegistryView view)
{
    record({EntryKind::Key, subkey, {}, false, REG_NONE, {}, view});
}

void Journal::recordValue(const std::wstring& subkey, const std::wstring& name,
                          const std::pair<DWORD, std::vector<BYTE>>* old, RegistryView view)
{
    record({EntryKind::Value, subkey, name, old != nullptr, old ? old->first : REG_NONE,
            old ? old->second : std::vector<BYTE>{}, view});
}

void Journal::createKeyPath(const std::wstring& subkey, RegistryView view)
{
    RegKey existing;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ | viewAccess(view),
                      existing.put()) == ERROR_SUCCESS)
        return;
    const std::wstring parent = parentOf(subkey);
    if (!parent.empty()) createKeyPath(parent, view);
    // RegCreateKeyExW would create missing ancestors by itself, but unrecorded. Recursing first
    // gives each its own entry: if only "Software" exists, "Software\A\B" records "Software\A" and
    // then "Software\A\B".
    recordKey(subkey, view);
    RegKey created;
    const LONG rc =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE | viewAccess(view), nullptr, created.put(), nullptr);
    if (rc != ERROR_SUCCESS) fail(L"Cannot create HKLM\\" + subkey, static_cast<DWORD>(rc));
}

void Journal::setValue(const std::wstring& subkey, const std::wstring& name, DWORD type,
                       const std::vector<BYTE>& data, RegistryView view)
{
    createKeyPath(subkey, view);
    RegKey key;
    LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE | viewAccess(view), key.put());
    if (rc != ERROR_SUCCESS) fail(L"Cannot open HKLM\\" + subkey, static_cast<DWORD>(rc));

    ManifestEntry entry{EntryKind::Value, subkey, name, false, REG_NONE, {}, view};
    DWORD size = 0;
    // The first query, without a buffer, yields type and size; the second reads the data. A value
    // that exists but cannot be read stops the installation here, before it is overwritten, since
    // its old content could not be restored.
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &entry.oldType, nullptr, &size) ==
        ERROR_SUCCESS) {
        entry.oldData.resize(size);
        rc = RegQueryValueExW(key.get(), name.c_str(), nullptr, &entry.oldType,
                              entry.oldData.empty() ? nullptr : entry.oldData.data(), &size);
        if (rc != ERROR_SUCCESS)
            fail(L"Cannot read HKLM\\" + subkey + L" value '" + name + L"'",
                 static_cast<DWORD>(rc));
        entry.oldData.resize(size);
        entry.hadValue = true;
    }
    record(entry);
    rc = RegSetValueExW(key.get(), name.c_str(), 0, type, data.empty() ? nullptr : data.data(),
                        static_cast<DWORD>(data.size()));
    if (rc != ERROR_SUCCESS)
        fail(L"Cannot write HKLM\\" + subkey + L" value '" + name + L"'", static_cast<DWORD>(rc));
}

namespace {

// A program that has just exited can still hold its files for a moment: the system releases a
// process's mapped DLLs after its handle is signalled, and on a loaded machine noticeably later
// (uninstalling right after a host ran then failed now and then). Deleting a file that is in
// use is retried for a few seconds before it counts as failed.
bool deleteFile(const std::wstring& path)
{
    constexpr int kRetries = 50;
    constexpr DWORD kPauseMs = 100;
    // Up to 51 attempts with 50 pauses of 100 ms, about five seconds in all. Only the two errors
    // that a file in use can cause are retried; others fail at once, and a file that is already
    // gone counts as deleted.
    for (int retry = 0;; ++retry) {
        if (DeleteFileW(path.c_str())) return true;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || retry == kRetries)
            return false;
        Sleep(kPauseMs);
    }
}

bool undoEntry(const ManifestEntry& entry, bool& kept)
{
    // True means that the entry needs no further try, either because it was undone or because it
    // was left on purpose, which `kept` tells apart. False puts the entry on the list of failures.
    kept = false;
    switch (entry.kind) {
    case EntryKind::Directory: {
        // RemoveDirectoryW removes only empty directories, so files added by others survive and
        // the directory is reported as kept.
        if (RemoveDirectoryW(entry.path.c_str())) return true;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
        kept = error == ERROR_DIR_NOT_EMPTY;
        return kept;
    }
    case EntryKind::File: return deleteFile(entry.path);
    case EntryKind::Key: {
        RegKey key;
        const LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, entry.path.c_str(), 0,
                                      KEY_READ | viewAccess(entry.view), key.put());
        if (rc == ERROR_FILE_NOT_FOUND) return true;
        if (rc != ERROR_SUCCESS) return false;
        // Something added since the installation lives here: it stays, and so does its key.
        if (!keyIsEmpty(key.get())) {
            kept = true;
            return true;
        }
        // Our own handle is closed first, because a deleted key lingers until its last handle is
        // closed.
        key.reset();
        return RegDeleteKeyExW(HKEY_LOCAL_MACHINE, entry.path.c_str(), viewAccess(entry.view), 0) ==
               ERROR_SUCCESS;
    }
    case EntryKind::Value: {
        RegKey key;
        const LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, entry.path.c_str(), 0,
                                      KEY_SET_VALUE | viewAccess(entry.view), key.put());
        // With the key gone, a value that was new is gone too, but an old content has no place to
        // be restored to, which is a failure.
        if (rc == ERROR_FILE_NOT_FOUND) return !entry.hadValue;
        if (rc != ERROR_SUCCESS) return false;
        if (entry.hadValue)
            return RegSetValueExW(key.get(), entry.valueName.c_str(), 0, entry.oldType,
                                  entry.oldData.empty() ? nullptr : entry.oldData.data(),
                                  static_cast<DWORD>(entry.oldData.size())) == ERROR_SUCCESS;
        const LONG deleted = RegDeleteValueW(key.get(), entry.valueName.c_str());
        return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
    }
    }
    return false;
}

}  // namespace

UndoResult undoInstallation(const std::vector<ManifestEntry>& entries,
                            const std::wstring& manifestPath)
{
    UndoResult result;
    std::vector<ManifestEntry> holders;  // the manifest and its directories, in recorded order
    auto undo = [&result](const ManifestEntry& entry) {
        bool kept = false;
        // Entries are visited last first, so inserting each failure at the front brings the list
        // back into recorded order, which the next undo relies on.
        if (!undoEntry(entry, kept))
            result.failed.insert(result.failed.begin(), entry);
        else if (kept)
            result.kept.push_back(entry.path);
    };
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // The manifest file and every directory above it are set aside: removing them now would
        // lose the record needed if a later step fails.
        const bool holdsManifest =
            (it->kind == EntryKind::File &&
             _wcsicmp(it->path.c_str(), manifestPath.c_str()) == 0) ||
            (it->kind == EntryKind::Directory && isInside(manifestPath, it->path));
        if (holdsManifest)
            holders.insert(holders.begin(), *it);
        else
            undo(*it);
    }
    if (!result.failed.empty()) {
        // The holders go in front because they must again be undone last; the failed entries
        // follow them. Entries undone or kept on purpose drop out.
        holders.insert(holders.end(), result.failed.begin(), result.failed.end());
        writeManifest(manifestPath, holders);
        return result;
    }
    for (auto it = holders.rbegin(); it != holders.rend(); ++it) undo(*it);
    return result;
}

}  // namespace setup
