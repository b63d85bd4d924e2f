// The DLL's exported entry points for object creation, unloading and registration.
#include <windows.h>

#include "ClassFactory.h"
#include "ClassRegistration.h"
#include "ClassTable.h"
#include "ModuleLock.h"

namespace {

// COM's documented answers: E_POINTER for a NULL out pointer; LockServer keeps the DLL loaded.
constexpr FactoryPolicy kFactoryPolicy = {E_POINTER, true};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        setModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    const ServerClass* serverClass = findServerClass(clsid);
    if (!serverClass) return CLASS_E_CLASSNOTAVAILABLE;
    return CClassFactory::create(*serverClass, kFactoryPolicy, iid, ppv);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return moduleIsUnused() ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    return registerServerClasses(serverClasses());
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return unregisterServerClasses(serverClasses());
}
