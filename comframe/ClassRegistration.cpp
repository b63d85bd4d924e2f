/*
 * Turns each class into a flat list of registry rows, then walks that list forwards to write it or
 * backwards to delete it, so both directions agree on the keys. The module's path is looked up
 * once and goes into the rows of every class. Both entry points run inside comBoundary and report
 * a failed registry call as SELFREG_E_CLASS.
 */
#include "ClassRegistration.h"

#include <olectl.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ComBoundary.h"
#include "ModuleLock.h"
#include "RegKey.h"

namespace {

// One registry write below HKEY_CLASSES_ROOT: a key and, when hasValue, one REG_SZ value of it
// (valueName NULL: the default value).
struct RegistryRow {
    std::wstring key;
    const wchar_t* valueName;
    std::wstring value;
    bool hasValue;
};

// Our ProgIDs and descriptions are ASCII literals.
std::wstring wide(const char* ascii)
{
    return std::wstring(ascii, ascii + strlen(ascii));
}

std::wstring clsidText(REFCLSID clsid)
{
    // A GUID in braces takes 38 characters and a terminator, so 64 is enough.
    wchar_t text[64];
    StringFromGUID2(clsid, text, 64);
    return text;
}

bool write(const RegistryRow& row)
{
    RegKey key;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, row.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        return false;
    if (!row.hasValue) return true;
    // The size of a REG_SZ value includes its terminator: L"Apartment" has 9 characters, which
    // makes 10 * 2 = 20 bytes.
    const DWORD bytes = static_cast<DWORD>((row.value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), row.valueName, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(row.value.c_str()), bytes) == ERROR_SUCCESS;
}

// The module's path, however long.
std::wstring modulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // While the recorded handle is null, this gives the path of the running executable.
        const DWORD length =
            GetModuleFileNameW(moduleInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A path that was cut short returns the full buffer size, so only a smaller length is
        // complete: with 260 characters, 259 is accepted and 260 doubles the buffer to 520.
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);  // cut short: try again with room
    }
}

// The rows of one class, parents before their subkeys.
std::vector<RegistryRow> registryRows(const ServerClass& c, const std::wstring& modulePath)
{
    // clsid, progId and versionIndependentProgId are read without a check and must not be null.
    const std::wstring clsid = clsidText(*c.clsid), progId = wide(c.progId),
                       independent = wide(c.versionIndependentProgId),
                       classKey = L"CLSID\\" + clsid;
    const bool described = c.description != nullptr;
    const std::wstring description = described ? wide(c.description) : std::wstring();
    std::vector<RegistryRow> rows = {
        {progId, nullptr, description, described},
        {progId + L"\\CLSID", nullptr, clsid, true},
        {independent, nullptr, description, described},
        {independent + L"\\CLSID", nullptr, clsid, true},
        {independent + L"\\CurVer", nullptr, progId, true},
        {classKey, nullptr, described ? description : progId, true},
        {classKey + L"\\InProcServer32", nullptr, modulePath, true},
        {classKey + L"\\InProcServer32", L"ThreadingModel", L"Apartment", true},
        {classKey + L"\\ProgID", nullptr, progId, true},
    };
    if (c.namesVersionIndependentProgId)
        rows.push_back({classKey + L"\\VersionIndependentProgID", nullptr, independent, true});
    if (c.categories && *c.categories) {
        const std::wstring categories = classKey + L"\\Implemented Categories";
        // The parent has a row of its own so that unregistration deletes it too. Left to be
        // created along with its subkeys, it would stay behind and keep the class key from being
        // deleted.
        rows.push_back({categories, nullptr, {}, false});
        for (const GUID* const* catid = c.categories; *catid; ++catid)
            rows.push_back({categories + L"\\" + clsidText(**catid), nullptr, {}, false});
    }
    if (const CapeDescription* d = c.capeDescription) {
        const std::wstring key = classKey + L"\\CapeDescription";
        const std::pair<const wchar_t*, const char*> values[] = {
            {L"Name", d->name},
            {L"Description", d->description},
            {L"CapeVersion", d->capeVersion},
            {L"ComponentVersion", d->componentVersion},
            {L"VendorURL", d->vendorUrl},
            {L"HelpURL", d->helpUrl},
            {L"About", d->about},
        };
        for (const auto& [name, text] : values)
            rows.push_back({key, name, wide(text ? text : ""), true});
    }
    return rows;
}

}  // namespace

HRESULT registerServerClasses(ServerClassRange classes) noexcept
{
    return comBoundary([&]() -> HRESULT {
        const std::wstring path = modulePath();
        if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
        // The first failed write ends the registration, and the rows written before it stay.
        for (const ServerClass& c : classes)
            for (const RegistryRow& row : registryRows(c, path))
                if (!write(row)) return SELFREG_E_CLASS;
        return S_OK;
    });
}

HRESULT unregisterServerClasses(ServerClassRange classes) noexcept
{
    return comBoundary([&]() -> HRESULT {
        bool removed = true;
        for (const ServerClass& c : classes) {
            // Deletion uses only the keys, so the path can be empty.
            const std::vector<RegistryRow> rows = registryRows(c, std::wstring());
            // RegDeleteKeyW refuses a key that still has subkeys, so the backward walk empties
            // each parent before reaching it.
            for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
                // A key of several rows is deleted once, at its deepest row.
                if (row != rows.rbegin() && std::prev(row)->key == row->key) continue;
                const LONG rc = RegDeleteKeyW(HKEY_CLASSES_ROOT, row->key.c_str());
                // A failure is remembered but does not stop the walk, so the remaining keys are
                // still tried.
                if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) removed = false;
            }
        }
        return removed ? S_OK : SELFREG_E_CLASS;
    });
}
