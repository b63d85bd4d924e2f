// Makes the installation's changes and records each one in the manifest before making it, so
// that an interrupted or failed installation can still be undone. Only things that did not
// exist are recorded as created; a value that existed is recorded with its old content.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "Manifest.h"

namespace setup {

class Journal {
public:
    // Entries are kept in memory until attach() names the manifest file; from then on each one
    // is also appended to it.
    void attach(const std::wstring& manifestPath);

    // Each throws SetupFailure when the change cannot be made or recorded.
    void createDirectories(const std::wstring& path);  // the path and any missing parents
    void copyFile(const std::wstring& from, const std::wstring& to);  // `to` must not exist
    void recordNewFile(const std::wstring& path);  // a file about to be created by someone else
    // Registry changes below HKLM, in the given view.
    void createKeyPath(const std::wstring& subkey, RegistryView view = RegistryView::Native);
    void setValue(const std::wstring& subkey, const std::wstring& name, DWORD type,
                  const std::vector<BYTE>& data, RegistryView view = RegistryView::Native);

    // Records changes someone else already made: a key created, a value written (with what it
    // held before, or nullptr when it was new).
    void recordKey(const std::wstring& subkey, RegistryView view = RegistryView::Native);
    void recordValue(const std::wstring& subkey, const std::wstring& name,
                     const std::pair<DWORD, std::vector<BYTE>>* old,
                     RegistryView view = RegistryView::Native);

    const std::vector<ManifestEntry>& entries() const { return m_entries; }

private:
    void record(const ManifestEntry& entry);

    std::vector<ManifestEntry> m_entries;
    std::wstring m_manifestPath;
};

struct UndoResult {
    std::vector<ManifestEntry> failed;  // could not be undone; kept for another try
    std::vector<std::wstring> kept;     // left in place on purpose (a directory no longer empty)
};

// Undoes the entries, last first; the manifest and the directories holding it go last, and only
// when everything else was undone. Otherwise the manifest is rewritten to hold what is left, for
// another try.
UndoResult undoInstallation(const std::vector<ManifestEntry>& entries,
                            const std::wstring& manifestPath);

struct SetupFailure {
    std::wstring message;
};

std::wstring win32Message(DWORD error);

}  // namespace setup
