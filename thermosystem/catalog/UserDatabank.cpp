/*
 * Derives the databank folder from the installation directory in the registry, returning an empty
 * string as soon as a step fails.
 */
#include "UserDatabank.h"

#include <windows.h>

#include <vector>

#include "ProductFacts.h"
#include "RegKey.h"

std::string userDatabankDirectory()
{
    RegKey key;
    if (key.open(HKEY_LOCAL_MACHINE, product::kInstallDirKey, KEY_READ) != ERROR_SUCCESS) return {};
    DWORD type = REG_NONE, size = 0;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
        return {};
    // One more byte: the stored data need not carry its terminator.
    std::vector<char> buffer(size + 1, '\0');
    // size still excludes the extra byte, so the last one stays zero. A value that has grown since
    // the first query fails here and counts as missing.
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &size) != ERROR_SUCCESS)
        return {};
    std::string directory(buffer.data());
    if (directory.empty()) return {};
    if (directory.back() != '\\' && directory.back() != '/') directory += '\\';
    return directory + product::kDatabankDir;
}
