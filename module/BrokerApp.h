// The module's application object: counts the live objects that keep the DLL loaded.
#pragma once
#include "CWinApp.h"

#include <atomic>

class CBrokerApp : public CWinApp {
public:
    CBrokerApp() noexcept : CWinApp(nullptr) {}

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Every factory, broker and material object holds one lock from the end of its constructor to
    // its destructor. Atomic: the DLL is registered "Apartment", so objects may live in several
    // single-threaded apartments at once while COM asks DllCanUnloadNow from any of them.
    void Lock() noexcept { ++m_nLockCount; }
    void Unlock() noexcept;
    BOOL CanUnload() const noexcept { return m_bCanUnload.load() ? TRUE : FALSE; }
    LONG LockCount() const noexcept { return m_nLockCount.load(); }

private:
    std::atomic<LONG> m_nLockCount{0};
    // Becomes true the first time the count returns to 0, so a module that never served an
    // object is never reported unloadable.
    std::atomic<bool> m_bCanUnload{false};
};

extern CBrokerApp theApp;
