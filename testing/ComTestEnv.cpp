/*
 * Prepares the registry for the Windows tests and reaches the broker DLL both directly and through
 * COM. The direct calls share one ServerModule, while createBroker goes by ProgID and so needs the
 * DLL registered beforehand, which RegisteredBrokerTest::SetUp does before each test. Type
 * libraries are registered from their files but unregistered by identifier and version, so the
 * version numbers here must match the files.
 */
#include "ComTestEnv.h"

#include <oleauto.h>

#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"
#include "ThermoBroker_h.h"

namespace testenv {
namespace {

// Loaded on the first call and kept until the program ends, so every direct call reaches the same
// module.
const ServerModule& brokerServer()
{
    static const ServerModule server(BROKER_DLL_PATH);
    return server;
}

}  // namespace

std::wstring brokerDllPath()
{
    return windowsPath(BROKER_DLL_PATH);
}
std::wstring thermoBrokerTlbPath()
{
    return windowsPath(THERMOBROKER_TLB_PATH);
}
std::wstring capeOpenTlbPath()
{
    return windowsPath(CAPEOPEN_TLB_PATH);
}
std::wstring capeOpen11TlbPath()
{
    return windowsPath(CAPEOPEN11_TLB_PATH);
}

HMODULE brokerModule()
{
    return brokerServer().handle();
}

HRESULT callDllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv)
{
    return brokerServer().getClassObject(clsid, iid, ppv);
}

HRESULT callDllCanUnloadNow()
{
    return brokerServer().canUnloadNow();
}
HRESULT callDllRegisterServer()
{
    return brokerServer().registerServer();
}
HRESULT callDllUnregisterServer()
{
    return brokerServer().unregisterServer();
}

HRESULT registerTypeLibrary(const std::wstring& path)
{
    ComPtr<ITypeLib> library;
    return LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, library.put());
}

// A type library is registered per SYSKIND, so the one removed must follow the bitness of this
// program.
HRESULT unregisterTypeLibrary(REFGUID libid, WORD major, WORD minor)
{
#ifdef _WIN64
    const SYSKIND syskind = SYS_WIN64;
#else
    const SYSKIND syskind = SYS_WIN32;
#endif
    return UnRegisterTypeLib(libid, major, minor, 0, syskind);
}

// Stops at the first failure and returns its code; libraries registered before it stay registered.
HRESULT registerAllTypeLibraries()
{
    HRESULT hr = registerTypeLibrary(thermoBrokerTlbPath());
    if (SUCCEEDED(hr)) hr = registerTypeLibrary(capeOpenTlbPath());
    if (SUCCEEDED(hr)) hr = registerTypeLibrary(capeOpen11TlbPath());
    return hr;
}

void unregisterAllTypeLibraries()
{
    unregisterTypeLibrary(LIBID_ThermoBroker, 11, 1);
    unregisterTypeLibrary(LIBID_CapeOpen, 0, 93);
    unregisterTypeLibrary(LIBID_CapeOpen11, 1, 1);
}

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and do not compile in a
// function that returns one. After a failure the caller therefore still runs on, with an empty
// pointer.
ComPtr<IUnknown> createBroker()
{
    CLSID clsid;
    ComPtr<IUnknown> broker;
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"Orvex.Quorvix", &clsid));
    EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                     broker.putVoid()));
    return broker;
}

bool readClassesRootValue(const std::string& key, const char* valueName, std::string& value)
{
    char buffer[1024];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), valueName, RRF_RT_ANY, &type, buffer, &size) !=
        ERROR_SUCCESS)
        return false;
    // The reported size counts the terminating NUL: "abc" gives 4, and 3 characters are kept.
    value.assign(buffer, size > 0 ? size - 1 : 0);
    return type == REG_SZ;
}

bool classesRootKeyExists(const std::string& key)
{
    HKEY h;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

namespace {

void writeClassesRootKey(const std::string& key, const std::string& value)
{
    HKEY h;
    if (RegCreateKeyA(HKEY_CLASSES_ROOT, key.c_str(), &h) != ERROR_SUCCESS) return;
    RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(h);
}

}  // namespace

// COM turns the ProgID into a CLSID through the registry, then finds the class object registered
// in this process, so no server path is written. The cookie is not kept, so the registration is
// not revoked here.
void registerClassInProcess(REFCLSID clsid, const char* progId, IClassFactory* factory)
{
    DWORD cookie = 0;
    CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    const std::string clsidText = guidText(clsid);
    writeClassesRootKey(std::string(progId) + "\\CLSID", clsidText);
    writeClassesRootKey("CLSID\\" + clsidText + "\\ProgID", progId);
}

std::string guidText(REFGUID guid)
{
    // A GUID in braces takes 38 characters plus the NUL, all ASCII, so the narrowing below loses
    // nothing.
    wchar_t wide[64];
    StringFromGUID2(guid, wide, 64);
    std::string text;
    for (const wchar_t* p = wide; *p; ++p) text += static_cast<char>(*p);
    return text;
}

}  // namespace testenv

void RegisteredBrokerTest::SetUp()
{
    ASSERT_EQ(S_OK, testenv::callDllRegisterServer());
    ASSERT_EQ(S_OK, testenv::registerAllTypeLibraries());
}
