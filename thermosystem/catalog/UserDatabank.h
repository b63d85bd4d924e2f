// Where the user's databank files are: <installation directory>\databank, the installation
// directory being the default value of HKEY_LOCAL_MACHINE\<product::kInstallDirKey> (as the broker
// reads it, in the ANSI code page). Empty when the key or its value is missing: then the packages
// have the bundled data only. A folder that does not exist holds no files.
#pragma once
#include <string>

std::string userDatabankDirectory();
