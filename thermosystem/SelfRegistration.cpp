// DllRegisterServer / DllUnregisterServer: for every class of ClassTable, its versioned and
// version-independent ProgIDs and its class key with InProcServer32 (threading model
// Apartment), so that COM finds the classes by CLSID and by ProgID. Type libraries are
// registered by installers, not here.
#include <windows.h>
#include <olectl.h>

#include <string>

#include "ClassTable.h"
#include "ComBoundary.h"
#include "ModuleLock.h"
#include "RegKey.h"

namespace {

std::wstring wide(const char* ascii) { return std::wstring(ascii, ascii + strlen(ascii)); }

std::wstring clsidText(REFCLSID clsid)
{
    wchar_t text[64];
    StringFromGUID2(clsid, text, 64);
    return text;
}

// Creates parent\name and sets its default value, or the named value when valueName is given.
bool setValue(HKEY parent, const std::wstring& name, const wchar_t* valueName,
              const std::wstring& value)
{
    RegKey key;
    if (RegCreateKeyExW(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), valueName, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()), bytes) == ERROR_SUCCESS;
}

bool registerClass(const ServerClass& c, const std::wstring& modulePath)
{
    const std::wstring clsid = clsidText(*c.clsid), progId = wide(c.progId),
                       independent = wide(c.versionIndependentProgId),
                       description = wide(c.description), classKey = L"CLSID\\" + clsid;
    const HKEY root = HKEY_CLASSES_ROOT;
    return setValue(root, progId, nullptr, description) &&
           setValue(root, progId + L"\\CLSID", nullptr, clsid) &&
           setValue(root, independent, nullptr, description) &&
           setValue(root, independent + L"\\CLSID", nullptr, clsid) &&
           setValue(root, independent + L"\\CurVer", nullptr, progId) &&
           setValue(root, classKey, nullptr, description) &&
           setValue(root, classKey + L"\\InProcServer32", nullptr, modulePath) &&
           setValue(root, classKey + L"\\InProcServer32", L"ThreadingModel", L"Apartment") &&
           setValue(root, classKey + L"\\ProgID", nullptr, progId) &&
           setValue(root, classKey + L"\\VersionIndependentProgID", nullptr, independent);
}

// Removes a key with everything below it; a key that is not there is fine.
bool removeTree(const std::wstring& key)
{
    const LONG rc = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

std::wstring modulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(moduleInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);  // cut short: try again with room
    }
}

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    return comBoundary([]() -> HRESULT {
        const std::wstring path = modulePath();
        if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
        for (const ServerClass& c : serverClasses())
            if (!registerClass(c, path)) return SELFREG_E_CLASS;
        return S_OK;
    });
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return comBoundary([]() -> HRESULT {
        bool removed = true;
        for (const ServerClass& c : serverClasses()) {
            removed = removeTree(wide(c.progId)) && removed;
            removed = removeTree(wide(c.versionIndependentProgId)) && removed;
            removed = removeTree(L"CLSID\\" + clsidText(*c.clsid)) && removed;
        }
        return removed ? S_OK : SELFREG_E_CLASS;
    });
}
