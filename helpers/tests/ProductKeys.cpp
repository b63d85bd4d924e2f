#include "ProductKeys.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "RegKey.h"

namespace productkeys {

const char kCorvane[] = "SOFTWARE\\Kelvarin\\Corvane\\11.1\\mm";
const char kMirelle[] = "SOFTWARE\\Kelvarin\\Mirelle\\11.1\\mm";

void create(const char* key)
{
    RegKey created;
    ASSERT_EQ(ERROR_SUCCESS, created.create(HKEY_LOCAL_MACHINE, key)) << key;
}

void removeAll()
{
    // RegDeleteKey removes only keys without subkeys: hence the order.
    static const char* const deepestFirst[] = {kCorvane,
                                               "SOFTWARE\\Kelvarin\\Corvane\\11.1",
                                               "SOFTWARE\\Kelvarin\\Corvane",
                                               kMirelle,
                                               "SOFTWARE\\Kelvarin\\Mirelle\\11.1",
                                               "SOFTWARE\\Kelvarin\\Mirelle"};
    for (const char* key : deepestFirst) {
        const LONG rc = RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
        EXPECT_TRUE(rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) << key << ": " << rc;
    }
    // The maker's key is shared: our own installation directory lives below it too (the broker's
    // tests, the benchmark and installations in the same prefix write it), so it goes only when
    // nothing else is left in it.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelvarin");
}

}  // namespace productkeys
