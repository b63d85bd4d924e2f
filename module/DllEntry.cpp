// The module's exported COM entry points for object creation and unloading.
#include <windows.h>

#include "BrokerApp.h"
#include "BrokerFactory.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        return AfxDllProcessAttach(instance);
    case DLL_PROCESS_DETACH:
        AfxDllProcessDetach();
        break;
    default:
        break;
    }
    return TRUE;
}

// Every CLSID obtains the broker's factory: the module serves one class only.
extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID, REFIID iid, void** ppv)
{
    return createBrokerFactory(iid, ppv);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return theApp.CanUnload() && theApp.LockCount() == 0 ? S_OK : S_FALSE;
}
