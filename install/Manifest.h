// The record of what an installation added: written entry by entry while installing (before
// each change is made), read back to undo exactly those changes. A text file in UTF-8, one
// entry per line, fields separated by tabs and escaped with %XX.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace setup {

enum class EntryKind {
    Directory,  // created by the installation
    File,       // created by the installation
    Key,        // HKLM subkey created by the installation
    Value,      // HKLM value written by the installation; what it held before, if anything
};

// The registry view of a key or value: the installing process's own, or one named explicitly:
// the 32-bit view, where a 64-bit installer registers the 32-bit servers ("HKLM32"), or the
// 64-bit view, which type library registration in a 32-bit process also writes ("HKLM64").
enum class RegistryView { Native, Wow32, Wow64 };

// The access flag that opens keys in the view.
inline REGSAM viewAccess(RegistryView view)
{
    return view == RegistryView::Wow32   ? KEY_WOW64_32KEY
           : view == RegistryView::Wow64 ? KEY_WOW64_64KEY
                                         : 0;
}

struct ManifestEntry {
    EntryKind kind;
    std::wstring path;  // directory or file path, or the subkey below HKLM
    std::wstring valueName;
    bool hadValue = false;
    DWORD oldType = REG_NONE;
    std::vector<BYTE> oldData;
    RegistryView view = RegistryView::Native;  // keys and values
};

// One line (without its newline), and back; parseEntry returns false for a malformed line.
std::string formatEntry(const ManifestEntry& entry);
bool parseEntry(const std::string& line, ManifestEntry& entry);

inline constexpr char kManifestHeader[] = "thermo-setup manifest 1";

// Reads a whole manifest; false when the file cannot be read or a line is malformed.
bool readManifest(const std::wstring& path, std::vector<ManifestEntry>& entries);
// Replaces the file with these entries; false on failure.
bool writeManifest(const std::wstring& path, const std::vector<ManifestEntry>& entries);

}  // namespace setup
