#include "BrokerApp.h"

CBrokerApp theApp;

BOOL CBrokerApp::InitInstance() { return CWinApp::InitInstance(); }

int CBrokerApp::ExitInstance() { return CWinApp::ExitInstance(); }

// An unpaired Unlock must not take the count below 0, where the module would never again be
// reported unloadable.
void CBrokerApp::Unlock() noexcept
{
    LONG count = m_nLockCount.load();
    while (count > 0 && !m_nLockCount.compare_exchange_weak(count, count - 1)) {}
    if (count == 1) m_bCanUnload.store(true);
}
