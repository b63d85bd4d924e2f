// DllRegisterServer / DllUnregisterServer: the ProgIDs and the class key through which COM finds
// the broker. Type libraries are not registered here; installers register them separately.
#include <windows.h>
#include <olectl.h>

#include <string>

#include "BrokerApp.h"
#include "ProductFacts.h"
#include "Registration.h"
#include "RegKey.h"
#include "ThermoBroker_h.h"

namespace {

constexpr DWORD kPathBufferSize = 512;
constexpr char kThreadingModel[] = "Apartment";  // 10 bytes with its terminator

LONG setDefaultValue(HKEY key, const char* text) noexcept
{
    return RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(strlen(text) + 1));
}

// Creates (or opens) parent\name and, when given, sets its default value.
LONG createKey(HKEY parent, const char* name, const char* defaultValue, RegKey& key) noexcept
{
    LONG rc = key.create(parent, name);
    if (rc == ERROR_SUCCESS && defaultValue) rc = setDefaultValue(key.get(), defaultValue);
    return rc;
}

// The CLSID text in the ANSI code page, as StringFromCLSID writes it; false if it cannot be formed.
bool brokerClsidText(char (&text)[kPathBufferSize]) noexcept
{
    LPOLESTR wide = nullptr;
    if (FAILED(StringFromCLSID(CLSID_ThermoBroker, &wide))) return false;
    const char* ansi = WideToAnsi(wide);
    CoTaskMemFree(wide);
    if (!ansi) return false;
    lstrcpynA(text, ansi, kPathBufferSize);
    return true;
}

bool registerClass(const char* modulePath, const char* clsidText) noexcept
{
    RegKey progId, progIdClsid, independent, independentClsid, curVer, clsidRoot, classKey,
        inproc, classProgId;
    return createKey(HKEY_CLASSES_ROOT, product::kBrokerProgId, nullptr, progId) == ERROR_SUCCESS &&
           createKey(progId.get(), "CLSID", clsidText, progIdClsid) == ERROR_SUCCESS &&
           createKey(HKEY_CLASSES_ROOT, product::kBrokerIndependentProgId, nullptr, independent) ==
               ERROR_SUCCESS &&
           createKey(independent.get(), "CLSID", clsidText, independentClsid) == ERROR_SUCCESS &&
           createKey(independent.get(), "CurVer", product::kBrokerProgId, curVer) == ERROR_SUCCESS &&
           clsidRoot.open(HKEY_CLASSES_ROOT, "CLSID", KEY_ALL_ACCESS) == ERROR_SUCCESS &&
           createKey(clsidRoot.get(), clsidText, product::kBrokerProgId, classKey) == ERROR_SUCCESS &&
           createKey(classKey.get(), "InProcServer32", modulePath, inproc) == ERROR_SUCCESS &&
           RegSetValueExA(inproc.get(), "ThreadingModel", 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(kThreadingModel),
                          sizeof kThreadingModel) == ERROR_SUCCESS &&
           createKey(classKey.get(), "ProgID", product::kBrokerProgId, classProgId) == ERROR_SUCCESS;
}

// Deletes the given subkeys of parent one by one, in order (deepest first), each having no
// subkeys of its own; the first failure stops.
template <size_t N>
bool deleteSubkeys(HKEY parent, const char* const (&names)[N]) noexcept
{
    for (const char* name : names)
        if (RegDeleteKeyA(parent, name) != ERROR_SUCCESS) return false;
    return true;
}

}  // namespace

const char* WideToAnsi(const wchar_t* text) noexcept
{
    static char buffer[1024];
    if (!text) return nullptr;
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr) == 0)
        return nullptr;
    return buffer;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    char modulePath[kPathBufferSize];
    // A path that filled the whole buffer was cut short: registering it would point COM nowhere.
    const DWORD length = GetModuleFileNameA(theApp.m_hInstance, modulePath, kPathBufferSize);
    if (length == 0 || length >= kPathBufferSize) return E_UNEXPECTED;

    char clsidText[kPathBufferSize];
    if (!brokerClsidText(clsidText)) return SELFREG_E_CLASS;
    return registerClass(modulePath, clsidText) ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    RegKey progId;
    if (progId.open(HKEY_CLASSES_ROOT, product::kBrokerProgId, KEY_WRITE) != ERROR_SUCCESS) return S_OK;
    static const char* const progIdKeys[] = {"CLSID"};
    if (!deleteSubkeys(progId.get(), progIdKeys)) return SELFREG_E_CLASS;
    progId.reset();
    static const char* const progIdItself[] = {product::kBrokerProgId};
    if (!deleteSubkeys(HKEY_CLASSES_ROOT, progIdItself)) return SELFREG_E_CLASS;

    RegKey independent;
    if (independent.open(HKEY_CLASSES_ROOT, product::kBrokerIndependentProgId, KEY_WRITE) !=
        ERROR_SUCCESS)
        return S_OK;
    static const char* const independentKeys[] = {"CLSID", "CurVer"};
    if (!deleteSubkeys(independent.get(), independentKeys)) return SELFREG_E_CLASS;
    independent.reset();
    static const char* const independentItself[] = {product::kBrokerIndependentProgId};
    if (!deleteSubkeys(HKEY_CLASSES_ROOT, independentItself)) return SELFREG_E_CLASS;

    RegKey clsidRoot, classKey;
    char clsidText[kPathBufferSize];
    if (clsidRoot.open(HKEY_CLASSES_ROOT, "CLSID", KEY_WRITE) != ERROR_SUCCESS ||
        !brokerClsidText(clsidText) ||
        classKey.open(clsidRoot.get(), clsidText, KEY_WRITE) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    static const char* const classKeys[] = {"InProcServer32", "ProgID"};
    if (!deleteSubkeys(classKey.get(), classKeys)) return SELFREG_E_CLASS;
    classKey.reset();
    const char* const classItself[] = {clsidText};
    return deleteSubkeys(clsidRoot.get(), classItself) ? S_OK : SELFREG_E_CLASS;
}
