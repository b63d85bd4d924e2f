/*
 * Finds out what a registration changed in parts of the registry by comparing them before and
 * after. The caller takes a snapshot with readRegistryTree(), lets the registration run, and
 * passes the snapshot to recordTreeChanges(), which reads the same key again and hands the
 * differences to the journal. otherViewKeysOf() supplies the keys to watch for a type library, in
 * the registry view that the process does not use by default.
 */
#include "RegistryTree.h"

#include <oleauto.h>

#include <algorithm>

#include "ComPtr.h"
#include "RegKey.h"

namespace setup {
namespace {

void walk(HKEY key, const std::wstring& path, RegistryTree& tree, REGSAM view)
{
    // A key is listed before its subkeys, so the journal later gets parents first and an undo,
    // running backwards, reaches the children first.
    tree.keys.push_back(path);
    DWORD maxName = 0, maxData = 0, maxSubkey = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &maxSubkey, nullptr, nullptr,
                     &maxName, &maxData, nullptr, nullptr);
    std::wstring name(maxName + 1, L'\0');
    // The extra byte keeps the buffer from being empty when no value has data, so its address can
    // be passed without a special case.
    std::vector<BYTE> data(maxData + 1);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = maxName + 1, size = maxData + 1, type = REG_NONE;
        if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        tree.values[{path, name.substr(0, nameLength)}] = {
            type, std::vector<BYTE>(data.begin(), data.begin() + size)};
    }
    std::wstring subkey(maxSubkey + 1, L'\0');
    for (DWORD i = 0;; ++i) {
        DWORD length = maxSubkey + 1;
        if (RegEnumKeyExW(key, i, subkey.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        const std::wstring child = subkey.substr(0, length);
        RegKey sub;
        if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ | view, sub.put()) == ERROR_SUCCESS)
            walk(sub.get(), path + L"\\" + child, tree, view);
    }
}

// Where this process reaches the other registry view's classes; false where there is none.
bool otherClassesView(std::wstring& root, RegistryView& view)
{
#ifdef _WIN64
    // A 64-bit process can name the 32-bit classes by their path, so the view stays Native and the
    // manifest entries say "HKLM".
    root = L"Software\\Classes\\Wow6432Node\\";
    view = RegistryView::Native;
    return true;
#else
    BOOL wow64 = FALSE;
    // A 32-bit process has another view only when it runs under WOW64; on 32-bit Windows there is
    // none.
    if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) return false;
    root = L"Software\\Classes\\";
    view = RegistryView::Wow64;
    return true;
#endif
}

std::wstring guidText(REFGUID guid)
{
    // A GUID in braces takes 38 characters and a terminating null.
    wchar_t text[64];
    StringFromGUID2(guid, text, 64);
    return text;
}

}  // namespace

RegistryTree readRegistryTree(const ViewKey& key)
{
    RegistryTree tree;
    RegKey opened;
    // A key that does not exist gives an empty tree, so everything found there later counts as
    // new.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.subkey.c_str(), 0, KEY_READ | viewAccess(key.view),
                      opened.put()) == ERROR_SUCCESS)
        walk(opened.get(), key.subkey, tree, viewAccess(key.view));
    return tree;
}

void recordTreeChanges(Journal& journal, const RegistryTree& before, const ViewKey& key)
{
    const RegistryTree after = readRegistryTree(key);
    // Keys are recorded before values, so an undo removes the new values first and then finds the
    // new keys empty. Only what exists afterwards is looked at; keys or values that disappeared
    // are not recorded.
    for (const std::wstring& subkey : after.keys)
        if (std::find(before.keys.begin(), before.keys.end(), subkey) == before.keys.end())
            journal.recordKey(subkey, key.view);
    for (const auto& [where, value] : after.values) {
        const auto old = before.values.find(where);
        if (old == before.values.end())
            journal.recordValue(where.first, where.second, nullptr, key.view);
        else if (old->second != value)
            journal.recordValue(where.first, where.second, &old->second, key.view);
    }
}

std::vector<ViewKey> otherViewKeysOf(const std::wstring& path)
{
    std::wstring root;
    RegistryView view = RegistryView::Native;
    if (!otherClassesView(root, view)) return {};
    ComPtr<ITypeLib> library;
    // REGKIND_NONE loads the library without registering it, so asking for its keys does not
    // itself change the registry.
    if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put()))) return {};
    std::vector<ViewKey> keys;
    TLIBATTR* libraryAttributes = nullptr;
    if (SUCCEEDED(library->GetLibAttr(&libraryAttributes))) {
        keys.push_back({root + L"TypeLib\\" + guidText(libraryAttributes->guid), view});
        library->ReleaseTLibAttr(libraryAttributes);
    }
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        TYPEATTR* attributes = nullptr;
        if (FAILED(library->GetTypeInfo(i, info.put())) || FAILED(info->GetTypeAttr(&attributes)))
            continue;
        // Only interfaces and dispatch interfaces have a key below "Interface"; other kinds, such
        // as enumerations and coclasses, are passed over.
        if (attributes->typekind == TKIND_INTERFACE || attributes->typekind == TKIND_DISPATCH)
            keys.push_back({root + L"Interface\\" + guidText(attributes->guid), view});
        // The attributes belong to the type info and must go back to it before `info` is released
        // at the end of the pass.
        info->ReleaseTypeAttr(attributes);
    }
    return keys;
}

}  // namespace setup
