// The module's application object: counts the live objects that keep the DLL loaded.
#pragma once
#include "CWinApp.h"

class CBrokerApp : public CWinApp {
public:
    CBrokerApp() noexcept : CWinApp(nullptr) {}

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Every factory, broker and material object holds one lock from the end of its constructor to
    // its destructor. Plain integers: the module lives in single-threaded apartments only.
    void Lock() noexcept { ++m_nLockCount; }
    void Unlock() noexcept;
    BOOL CanUnload() const noexcept { return m_bCanUnload; }
    LONG LockCount() const noexcept { return m_nLockCount; }

private:
    LONG m_nLockCount = 0;
    // Becomes TRUE the first time the count returns to 0, so a module that never served an
    // object is never reported unloadable.
    BOOL m_bCanUnload = FALSE;
};

extern CBrokerApp theApp;
