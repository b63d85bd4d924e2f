// What the Windows tests need from their Wine prefix: the built DLL and type libraries, their
// registration, and direct access to the module's entry points. Every test program arranges the
// registration it needs itself, so it passes alone, in the full suite and on a fresh prefix.
#pragma once
#include <windows.h>

#include <string>

#include "ComPtr.h"
#include "ServerModule.h"

namespace testenv {

// Windows paths (Z:\...) of the build's products.
std::wstring brokerDllPath();
std::wstring thermoBrokerTlbPath();
std::wstring capeOpenTlbPath();
std::wstring capeOpen11TlbPath();

// The broker DLL, loaded once per test program (the same module COM loads by its path).
HMODULE brokerModule();
HRESULT callDllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv);
HRESULT callDllCanUnloadNow();
HRESULT callDllRegisterServer();
HRESULT callDllUnregisterServer();

// Registers or unregisters one type library file (by path) in the prefix.
HRESULT registerTypeLibrary(const std::wstring& path);
HRESULT unregisterTypeLibrary(REFGUID libid, WORD major, WORD minor);
// The broker's, the CAPE-OPEN 0.9.3 and the CAPE-OPEN 1.1 library, for this program's bitness.
HRESULT registerAllTypeLibraries();
void unregisterAllTypeLibraries();

// A broker created through COM by ProgID, as a host creates it; fails the test on error.
ComPtr<IUnknown> createBroker();

// Reads the default (or a named) REG_SZ value of an HKEY_CLASSES_ROOT key; false if absent.
bool readClassesRootValue(const std::string& key, const char* valueName, std::string& value);
bool classesRootKeyExists(const std::string& key);

// Text of a GUID as StringFromCLSID writes it, narrow.
std::string guidText(REFGUID guid);

// Registers a test double's class object in this process and its ProgID and CLSID keys, so COM
// creates it by ProgID as it would a real component. The factory must live as long as the process.
void registerClassInProcess(REFCLSID clsid, const char* progId, IClassFactory* factory);

}  // namespace testenv

// Fixture base: COM classes and all type libraries registered before each test.
#include <gtest/gtest.h>

class RegisteredBrokerTest : public ::testing::Test {
protected:
    void SetUp() override;
};
