// A registry subtree's keys and values at one moment. Registration code may write past the
// HKEY_CLASSES_ROOT redirection: the type library registration of a 64-bit process also writes
// the 32-bit view of its interface keys (Software\Classes\Wow6432Node), and that of a 32-bit
// process on 64-bit Windows the 64-bit view. Those subtrees are read
// before registering and compared afterwards, so the journal records those writes as well.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Journal.h"

namespace setup {

struct RegistryTree {
    std::vector<std::wstring> keys;  // parents before children, below HKLM
    std::map<std::pair<std::wstring, std::wstring>, std::pair<DWORD, std::vector<BYTE>>> values;
};

// A key below HKLM in a registry view.
struct ViewKey {
    std::wstring subkey;
    RegistryView view;
};

RegistryTree readRegistryTree(const ViewKey& key);

// Records in the journal what differs in the subtree now from `before`: new keys, new values,
// and values that changed (with their old content).
void recordTreeChanges(Journal& journal, const RegistryTree& before, const ViewKey& key);

// The keys that registering the type library at `path` writes in the other registry view: its
// TypeLib key and its interfaces' keys. A 64-bit process names the 32-bit view by its path
// (Wow6432Node), a 32-bit process on 64-bit Windows reaches the 64-bit view by its flag; a
// 32-bit Windows has one view only, and the list is empty.
std::vector<ViewKey> otherViewKeysOf(const std::wstring& path);

}  // namespace setup
