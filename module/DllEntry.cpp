// The module's exported COM entry points: object creation, unloading and registration.
#include <windows.h>

#include "BrokerApp.h"
#include "ClassFactory.h"
#include "ClassRegistration.h"
#include "ModuleLock.h"
#include "ProductFacts.h"
#include "ThermoBroker.h"
#include "ThermoBroker_h.h"

namespace {

// The one class the module serves. Its keys carry no description and the class key names no
// version-independent ProgID: hosts find the broker by either ProgID.
const ServerClass kBrokerClass = {&CLSID_ThermoBroker,
                                  product::kBrokerProgId,
                                  product::kBrokerIndependentProgId,
                                  nullptr,
                                  false,
                                  &CThermoBroker::create};

// A NULL out pointer is an invalid argument; LockServer is accepted and changes nothing, as
// the broker's hosts have always seen it.
constexpr FactoryPolicy kFactoryPolicy = {E_INVALIDARG, false};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        setModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
        return AfxDllProcessAttach(instance);
    case DLL_PROCESS_DETACH: AfxDllProcessDetach(); break;
    default: break;
    }
    return TRUE;
}

// Every CLSID obtains the broker's factory: the module serves one class only.
extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID, REFIID iid, void** ppv)
{
    // The code COM documents for DllGetClassObject; the factory's QueryInterface answers E_POINTER.
    if (!ppv) return E_INVALIDARG;
    return CClassFactory::create(kBrokerClass, kFactoryPolicy, iid, ppv);
}

// A module that never served an object is not reported unloadable.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return moduleHasServed() && moduleIsUnused() ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    return registerServerClasses({&kBrokerClass, 1});
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return unregisterServerClasses({&kBrokerClass, 1});
}
