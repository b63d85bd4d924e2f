// DllRegisterServer / DllUnregisterServer's work for a DLL's classes: the ProgID keys and the
// class key with InProcServer32 (threading model Apartment) through which COM finds each class,
// and, for the classes that declare them, the "Implemented Categories" and "CapeDescription"
// subkeys through which CAPE-OPEN hosts discover them. The categories themselves ("Component
// Categories") are shared with every other component of the machine and are not ours to write.
// Registration writes one row per key and value of a class, and unregistration deletes exactly
// the keys of the same rows, deepest first: a key that holds something of another writer's stays
// (SELFREG_E_CLASS), a key that is not there is fine. Type libraries are registered by
// installers, not here.
#pragma once
#include <windows.h>

#include "ServerClass.h"

// For the DLL whose module handle setModuleInstance recorded.
HRESULT registerServerClasses(ServerClassRange classes) noexcept;
HRESULT unregisterServerClasses(ServerClassRange classes) noexcept;
