#include "RegistryTree.h"

#include <oleauto.h>

#include <algorithm>

#include "ComPtr.h"
#include "RegKey.h"

namespace setup {
namespace {

void walk(HKEY key, const std::wstring& path, RegistryTree& tree)
{
    tree.keys.push_back(path);
    DWORD maxName = 0, maxData = 0, maxSubkey = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &maxSubkey, nullptr, nullptr, &maxName,
                     &maxData, nullptr, nullptr);
    std::wstring name(maxName + 1, L'\0');
    std::vector<BYTE> data(maxData + 1);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = maxName + 1, size = maxData + 1, type = REG_NONE;
        if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            break;
        tree.values[{path, name.substr(0, nameLength)}] = {type, std::vector<BYTE>(data.begin(), data.begin() + size)};
    }
    std::wstring subkey(maxSubkey + 1, L'\0');
    for (DWORD i = 0;; ++i) {
        DWORD length = maxSubkey + 1;
        if (RegEnumKeyExW(key, i, subkey.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring child = subkey.substr(0, length);
        RegKey sub;
        if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ, sub.put()) == ERROR_SUCCESS)
            walk(sub.get(), path + L"\\" + child, tree);
    }
}

// Where the other registry view's classes are reached by path from this process.
#ifdef _WIN64
constexpr const wchar_t* kOtherViewClasses = L"Software\\Classes\\Wow6432Node\\";
#else
// A 32-bit installer cannot name the native view by a path; on 32-bit Windows there is none.
constexpr const wchar_t* kOtherViewClasses = nullptr;
#endif

std::wstring guidText(REFGUID guid)
{
    wchar_t text[64];
    StringFromGUID2(guid, text, 64);
    return text;
}

}  // namespace

RegistryTree readRegistryTree(const std::wstring& subkey)
{
    RegistryTree tree;
    RegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS)
        walk(key.get(), subkey, tree);
    return tree;
}

void recordTreeChanges(Journal& journal, const RegistryTree& before, const std::wstring& subkey)
{
    const RegistryTree after = readRegistryTree(subkey);
    for (const std::wstring& key : after.keys)
        if (std::find(before.keys.begin(), before.keys.end(), key) == before.keys.end())
            journal.recordKey(key);
    for (const auto& [where, value] : after.values) {
        const auto old = before.values.find(where);
        if (old == before.values.end()) journal.recordValue(where.first, where.second, nullptr);
        else if (old->second != value) journal.recordValue(where.first, where.second, &old->second);
    }
}

std::vector<std::wstring> otherViewKeysOf(const std::wstring& path)
{
    if (!kOtherViewClasses) return {};
    const std::wstring root = kOtherViewClasses;
    ComPtr<ITypeLib> library;
    if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put()))) return {};
    std::vector<std::wstring> keys;
    TLIBATTR* libraryAttributes = nullptr;
    if (SUCCEEDED(library->GetLibAttr(&libraryAttributes))) {
        keys.push_back(root + L"TypeLib\\" + guidText(libraryAttributes->guid));
        library->ReleaseTLibAttr(libraryAttributes);
    }
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        TYPEATTR* attributes = nullptr;
        if (FAILED(library->GetTypeInfo(i, info.put())) || FAILED(info->GetTypeAttr(&attributes))) continue;
        if (attributes->typekind == TKIND_INTERFACE || attributes->typekind == TKIND_DISPATCH)
            keys.push_back(root + L"Interface\\" + guidText(attributes->guid));
        info->ReleaseTypeAttr(attributes);
    }
    return keys;
}

}  // namespace setup
