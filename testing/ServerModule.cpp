/*
 * Loads a COM server DLL from a build path and calls its four standard entry points by name,
 * without COM in between. The constructor turns the path into its Windows form and loads the
 * module; each method then looks up its export anew on every call.
 */
#include "ServerModule.h"

namespace testenv {

// Turns "/build/a.dll" into "Z:\build\a.dll". Each byte is widened on its own, so the path must be
// ASCII.
std::wstring windowsPath(const char* unixPath)
{
    std::wstring path = L"Z:";
    for (const char* p = unixPath; *p; ++p) path += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
    return path;
}

// Loaded for the life of the test program, as COM keeps it.
ServerModule::ServerModule(const char* unixPath)
    : m_module(LoadLibraryW(windowsPath(unixPath).c_str()))
{
}

HRESULT ServerModule::getClassObject(REFCLSID clsid, REFIID iid, void** ppv) const
{
    using Fn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    return entryPoint<Fn>("DllGetClassObject")(clsid, iid, ppv);
}

HRESULT ServerModule::canUnloadNow() const
{
    using Fn = HRESULT(STDAPICALLTYPE*)();
    return entryPoint<Fn>("DllCanUnloadNow")();
}

HRESULT ServerModule::registerServer() const
{
    using Fn = HRESULT(STDAPICALLTYPE*)();
    return entryPoint<Fn>("DllRegisterServer")();
}

HRESULT ServerModule::unregisterServer() const
{
    using Fn = HRESULT(STDAPICALLTYPE*)();
    return entryPoint<Fn>("DllUnregisterServer")();
}

}  // namespace testenv
