// The DLL's exported entry points for object creation and unloading.
#include <windows.h>

#include "ClassFactory.h"
#include "ClassTable.h"
#include "ModuleLock.h"

// Acts on process attach only, and turns off the thread notifications, which it would ignore
// anyway.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        setModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

// Clears *ppv before the lookup, so an unknown CLSID leaves the caller a NULL pointer.
extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    const ServerClass* serverClass = findServerClass(clsid);
    if (!serverClass) return CLASS_E_CLASSNOTAVAILABLE;
    return CClassFactory::create(*serverClass, iid, ppv);
}

// Factories and CapeObject instances each hold a ModuleLock for as long as they live.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return moduleIsUnused() ? S_OK : S_FALSE; }
