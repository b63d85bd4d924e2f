// The module's application object: the DLL's instance as the string and file classes know it.
// The count of live objects is the COM frame's (ModuleLock.h).
#pragma once
#include "CWinApp.h"

class CBrokerApp : public CWinApp {
public:
    CBrokerApp() noexcept : CWinApp(nullptr) {}

    BOOL InitInstance() override;
    int ExitInstance() override;
};

extern CBrokerApp theApp;
