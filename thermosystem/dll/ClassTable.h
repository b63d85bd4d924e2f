// The classes this DLL serves, declared once for creation, registration and error sources; their
// ProgIDs are the product's (ProductFacts.h).
#pragma once
#include <windows.h>

#include "ServerClass.h"

ServerClassRange serverClasses() noexcept;
const ServerClass* findServerClass(REFCLSID clsid) noexcept;  // nullptr if not ours
