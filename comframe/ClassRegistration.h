// DllRegisterServer / DllUnregisterServer's work for a DLL's classes: the ProgID keys and the
// class key with InProcServer32 (threading model Apartment) through which COM finds each class.
// Registration writes the rows of registryRows() and unregistration deletes exactly their keys,
// deepest first: a key that holds something of another writer's stays (SELFREG_E_CLASS), a key
// that is not there is fine. Type libraries are registered by installers, not here.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "ServerClass.h"

// One registry write below HKEY_CLASSES_ROOT: a key and, when hasValue, one REG_SZ value of it
// (valueName NULL: the default value).
struct RegistryRow {
    std::wstring key;
    const wchar_t* valueName;
    std::wstring value;
    bool hasValue;
};

// The rows of one class, parents before their subkeys. May throw std::bad_alloc.
std::vector<RegistryRow> registryRows(const ServerClass& serverClass,
                                      const std::wstring& modulePath);

// For the DLL whose module handle setModuleInstance recorded.
HRESULT registerServerClasses(ServerClassRange classes) noexcept;
HRESULT unregisterServerClasses(ServerClassRange classes) noexcept;
