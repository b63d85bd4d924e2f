// A DLL's count of live objects and server locks, which DllCanUnloadNow reads. Atomic: objects
// registered "Apartment" may live in several single-threaded apartments at once while COM asks
// DllCanUnloadNow from any of them. Each DLL that links the frame has its own count.
#pragma once
#include <windows.h>

void lockModule() noexcept;
// An unpaired unlock leaves the count at 0: below it the DLL would never again be unused.
void unlockModule() noexcept;
// Nothing alive and no server lock.
bool moduleIsUnused() noexcept;
// The count has come back to 0 at least once: the DLL has served and released an object.
bool moduleHasServed() noexcept;

// Held by every object of the DLL from construction to destruction.
class ModuleLock {
public:
    ModuleLock() noexcept { lockModule(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
    ~ModuleLock() { unlockModule(); }
};

// The DLL's own module handle, recorded by its DllMain.
HINSTANCE moduleInstance() noexcept;
void setModuleInstance(HINSTANCE instance) noexcept;
