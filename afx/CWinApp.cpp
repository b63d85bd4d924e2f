/*
 * Ties the DLL entry points to the application object, whose constructor registers it; it must
 * exist before AfxDllProcessAttach, which stores the handle first so that InitInstance can use it.
 */
#include "CWinApp.h"

namespace {
CWinApp* g_pApp = nullptr;
}

CWinApp::CWinApp(const char* appName) noexcept : m_pszAppName(appName)
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

CWinApp* AfxGetApp() noexcept
{
    return g_pApp;
}

BOOL AfxDllProcessAttach(HINSTANCE instance)
{
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    app->m_hInstance = instance;
    return app->InitInstance();
}

void AfxDllProcessDetach()
{
    if (CWinApp* app = AfxGetApp()) app->ExitInstance();
}
