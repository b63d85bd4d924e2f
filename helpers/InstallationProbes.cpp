#include "HelperFns.h"

#include <cstdio>

#include "RegKey.h"

namespace {

// The product version whose installation the probes look for.
const char kProductVersion[] = "11.1";

// Whether the HKEY_LOCAL_MACHINE key made from keyTemplate ("%s" = the version) can be opened.
// Its values are not read.
bool productKeyExists(const char* keyTemplate) noexcept
{
    char keyName[64];
    std::snprintf(keyName, sizeof keyName, keyTemplate, kProductVersion);
    RegKey key;
    return key.open(HKEY_LOCAL_MACHINE, keyName, KEY_READ) == ERROR_SUCCESS;
}

}  // namespace

bool CHelperFns::IsCorvaneInstalled() noexcept
{
    return productKeyExists("SOFTWARE\\Kelvarin\\Corvane\\%s\\mm");
}

bool CHelperFns::IsMirelleInstalled() noexcept
{
    return productKeyExists("SOFTWARE\\Kelvarin\\Mirelle\\%s\\mm");
}
