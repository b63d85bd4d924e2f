#include "BrokerApp.h"

CBrokerApp theApp;

BOOL CBrokerApp::InitInstance() { return CWinApp::InitInstance(); }

int CBrokerApp::ExitInstance() { return CWinApp::ExitInstance(); }

void CBrokerApp::Unlock() noexcept
{
    if (m_nLockCount == 0) return;
    if (--m_nLockCount == 0) m_bCanUnload = TRUE;
}
