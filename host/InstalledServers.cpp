/*
 * Finds the registered CAPE-OPEN classes by component category and records for each its names,
 * version and packages. installedServers() runs addServersOf() once per category; that takes the
 * CLSIDs from classesOfCategory(), reads the registry, creates the servers that can list packages
 * and passes them to the matching list function. A server that cannot be created or refuses its
 * list call does not stop the listing, because the reason goes into its entry's problem text.
 * propertyServerWord() works apart from this and classifies one server by creating it. Nothing
 * here initialises COM, so the caller must have done so on this thread.
 */
#include "InstalledServers.h"

#include <comcat.h>
#include <oleauto.h>

#include <algorithm>

#include "CapeCategories.h"
#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"
#include "ComCall.h"
#include "ComPtr.h"
#include "ComValues.h"
#include "Variant.h"

namespace {

std::wstring clsidText(REFCLSID clsid)
{
    // A GUID in braces takes 38 characters and a NUL, so 40 is enough. The zeroed buffer gives an
    // empty string should the call fail.
    wchar_t text[40] = {};
    StringFromGUID2(clsid, text, 40);
    return text;
}

std::wstring progIdOf(REFCLSID clsid)
{
    LPOLESTR progId = nullptr;
    if (FAILED(ProgIDFromCLSID(clsid, &progId)) || !progId) return {};
    // Copied first, because the text from ProgIDFromCLSID is the caller's to free with
    // CoTaskMemFree.
    std::wstring text = progId;
    CoTaskMemFree(progId);
    return text;
}

// A string value of CLSID\{clsid}\CapeDescription (value names compare without case, as the
// registry does), or empty.
std::wstring capeDescriptionValue(const std::wstring& clsid, const wchar_t* valueName)
{
    const std::wstring key = L"CLSID\\" + clsid + L"\\CapeDescription";
    wchar_t buffer[512];
    // The size is in bytes, not characters. A value of more than 511 characters does not fit with
    // its NUL, so the call fails and the value counts as missing.
    DWORD size = sizeof buffer;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), valueName, RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return {};
    return buffer;
}

std::vector<CLSID> classesOfCategory(REFGUID category)
{
    // Each failure below returns this list still empty, so a category that cannot be read looks
    // the same as one without classes.
    std::vector<CLSID> classes;
    ComPtr<ICatInformation> categories;
    if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICatInformation, categories.putVoid())))
        return classes;
    ComPtr<IEnumCLSID> found;
    CATID wanted = category;
    // (ULONG)-1 required categories: whatever categories a class requires of its host.
    if (FAILED(categories->EnumClassesOfCategories(1, &wanted, static_cast<ULONG>(-1), nullptr,
                                                   found.put())) ||
        !found)
        return classes;
    CLSID clsid;
    // Classes are fetched one at a time; Next answers S_FALSE at the end, which is a success code,
    // so the loop tests for S_OK.
    ULONG fetched = 0;
    while (found->Next(1, &clsid, &fetched) == S_OK && fetched == 1) classes.push_back(clsid);
    return classes;
}

// Lists a thermo system's packages, or says why not.
void listThermoSystem(IUnknown& server, InstalledServer& entry)
{
    ComPtr<ICapeThermoSystem> system;
    HRESULT hr = server.QueryInterface(IID_ICapeThermoSystem, system.putVoid());
    if (FAILED(hr)) {
        entry.problem = L"it does not implement ICapeThermoSystem";
        return;
    }
    Variant list;
    // Called directly and not through comCall(), which would throw and end the whole listing
    // because of one server. The clearing comCall() does is therefore repeated here.
    clearErrorInfo();
    hr = system->GetPropertyPackages(list.put());
    if (FAILED(hr)) {
        entry.problem = failureMessage(L"GetPropertyPackages", hr);
        return;
    }
    if (auto names = readStringArray(*list.get())) entry.packages = std::move(*names);
}

// Lists a 1.1 manager's packages between Initialize and Terminate, as a 1.1 host uses one.
void listPackageManager(IUnknown& server, InstalledServer& entry)
{
    ComPtr<ICapeThermoPropertyPackageManager> manager;
    HRESULT hr = server.QueryInterface(IID_ICapeThermoPropertyPackageManager, manager.putVoid());
    if (FAILED(hr)) {
        entry.problem = L"it does not implement ICapeThermoPropertyPackageManager";
        return;
    }
    // ICapeUtilities is optional here: a manager without it is asked for its list straight away,
    // and the pointer stays null so that Terminate is skipped too.
    ComPtr<ICapeUtilities> utilities;
    if (SUCCEEDED(server.QueryInterface(IID_ICapeUtilities, utilities.putVoid()))) {
        clearErrorInfo();
        hr = utilities->Initialize();
        // After a failed Initialize the manager is neither asked for its list nor terminated.
        if (FAILED(hr)) {
            entry.problem = failureMessage(L"Initialize", hr);
            return;
        }
    }
    Variant list;
    clearErrorInfo();
    hr = manager->GetPropertyPackageList(list.put());
    // A failed list call does not return early, since Terminate must still follow a successful
    // Initialize. The message is built before Terminate, which could replace the thread's error
    // information.
    if (FAILED(hr))
        entry.problem = failureMessage(L"GetPropertyPackageList", hr);
    else if (auto names = readStringArray(*list.get()))
        entry.packages = std::move(*names);
    if (utilities) utilities->Terminate();
}

void addServersOf(ServerKind kind, REFGUID category, std::vector<InstalledServer>& servers)
{
    std::vector<InstalledServer> group;
    for (const CLSID& clsid : classesOfCategory(category)) {
        InstalledServer entry{kind, clsid, clsidText(clsid), progIdOf(clsid), {}, {}, {}, {}};
        entry.name = capeDescriptionValue(entry.clsidText, L"Name");
        entry.capeVersion = capeDescriptionValue(entry.clsidText, L"CapeVersion");
        // These entries are complete without creating the class; their packages and problem stay
        // empty.
        if (kind == ServerKind::StandAlonePackage || kind == ServerKind::StandAlonePackage11) {
            group.push_back(std::move(entry));
            continue;
        }
        // Declared inside the loop, so each server is held for its own pass only.
        ComPtr<IUnknown> server;
        clearErrorInfo();
        const HRESULT hr =
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, server.putVoid());
        if (FAILED(hr))
            entry.problem = L"it cannot be created: " + failureMessage(L"CoCreateInstance", hr);
        else if (kind == ServerKind::ThermoSystem)
            listThermoSystem(*server.get(), entry);
        else
            listPackageManager(*server.get(), entry);
        group.push_back(std::move(entry));
    }
    // ProgIDs compare without case and an empty one sorts first. Equal ones, such as two classes
    // without a ProgID, fall back to the CLSID text, so the order does not depend on how the
    // registry lists them.
    std::sort(group.begin(), group.end(), [](const InstalledServer& a, const InstalledServer& b) {
        const int byProgId = _wcsicmp(a.progId.c_str(), b.progId.c_str());
        return byProgId != 0 ? byProgId < 0 : a.clsidText < b.clsidText;
    });
    // Sorting happened within the group, so appending keeps the categories in the order
    // installedServers() asks for them.
    servers.insert(servers.end(), std::make_move_iterator(group.begin()),
                   std::make_move_iterator(group.end()));
}

}  // namespace

std::vector<InstalledServer> installedServers()
{
    std::vector<InstalledServer> servers;
    addServersOf(ServerKind::ThermoSystem, CATID_CapeThermoSystem, servers);
    addServersOf(ServerKind::PropertyPackageManager, CATID_CapeThermoPropertyPackageManager11,
                 servers);
    addServersOf(ServerKind::StandAlonePackage, CATID_CapePropertyPackage, servers);
    addServersOf(ServerKind::StandAlonePackage11, CATID_CapePropertyPackage11, servers);
    return servers;
}

const wchar_t* serverKindText(ServerKind kind) noexcept
{
    switch (kind) {
    case ServerKind::ThermoSystem: return L"CAPE-OPEN 0.9.3 thermo system";
    case ServerKind::PropertyPackageManager: return L"CAPE-OPEN 1.1 property package manager";
    case ServerKind::StandAlonePackage: return L"CAPE-OPEN 0.9.3 property package";
    case ServerKind::StandAlonePackage11: return L"CAPE-OPEN 1.1 property package";
    }
    return L"";
}

std::wstring propertyServerWord(const std::wstring& server)
{
    // The text is tried as a CLSID first and as a ProgID after that. A failure at any step gives
    // the general words and no exception, so the result can go straight into a message.
    CLSID clsid;
    if (FAILED(CLSIDFromString(server.c_str(), &clsid)) &&
        FAILED(CLSIDFromProgID(server.c_str(), &clsid)))
        return L"property server";
    ComPtr<IUnknown> created;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                created.putVoid())))
        return L"property server";
    ComPtr<IUnknown> asked;
    // The order matters for a server that answers both interfaces: it is called a thermo system.
    if (SUCCEEDED(created->QueryInterface(IID_ICapeThermoSystem, asked.putVoid())))
        return L"thermo system";
    if (SUCCEEDED(created->QueryInterface(IID_ICapeThermoPropertyPackageManager, asked.putVoid())))
        return serverKindText(ServerKind::PropertyPackageManager);
    return L"property server";
}
