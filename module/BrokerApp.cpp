/*
 * Defines the module's application object, whose start and exit hooks defer to CWinApp.
 */
#include "BrokerApp.h"

CBrokerApp theApp;

BOOL CBrokerApp::InitInstance()
{
    return CWinApp::InitInstance();
}

int CBrokerApp::ExitInstance()
{
    return CWinApp::ExitInstance();
}
