// Minimal application object for a regular DLL: remembers the module's instance handle and
// runs the application's start-up and shut-down hooks when the DLL is attached and detached.
#pragma once
#include <windows.h>

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr) noexcept;
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;
    const char* m_pszAppName;
};

// The one application object of this module (NULL before it is constructed).
CWinApp* AfxGetApp() noexcept;
// Called from the module's DllMain.
BOOL AfxDllProcessAttach(HINSTANCE instance);
void AfxDllProcessDetach();
