// The DLL's count of live objects and server locks: DllCanUnloadNow answers S_OK only at 0.
// Atomic, because apartment-threaded objects of this DLL may live in several apartments while
// COM asks DllCanUnloadNow from any of them.
#pragma once
#include <windows.h>

void lockModule() noexcept;
void unlockModule() noexcept;
bool moduleIsUnused() noexcept;

// Held by every object of the DLL from construction to destruction.
class ModuleLock {
public:
    ModuleLock() noexcept { lockModule(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
    ~ModuleLock() { unlockModule(); }
};

// The DLL's own module handle, recorded by DllMain.
HINSTANCE moduleInstance() noexcept;
void setModuleInstance(HINSTANCE instance) noexcept;
