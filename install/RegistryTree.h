// A registry subtree's keys and values at one moment. Registration code may write past the
// HKEY_CLASSES_ROOT redirection: the type library registration of a 64-bit process also writes
// the 32-bit view of its interface keys (Software\Classes\Wow6432Node). Those subtrees are read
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

RegistryTree readRegistryTree(const std::wstring& subkey);

// Records in the journal what differs in the subtree now from `before`: new keys, new values,
// and values that changed (with their old content).
void recordTreeChanges(Journal& journal, const RegistryTree& before, const std::wstring& subkey);

// The keys below HKLM that registering the type library at `path` writes in the other registry
// view: its TypeLib key and its interfaces' keys. Empty where there is no such view to name.
std::vector<std::wstring> otherViewKeysOf(const std::wstring& path);

}  // namespace setup
