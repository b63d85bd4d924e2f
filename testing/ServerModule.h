// A COM server DLL under test: loaded by its path (the module COM loads from the registry is
// then the same one), with direct access to its exported entry points.
#pragma once
#include <windows.h>

#include <string>

namespace testenv {

// The Windows form (Z:\...) of a path of the build tree.
std::wstring windowsPath(const char* unixPath);

class ServerModule {
public:
    explicit ServerModule(const char* unixPath);

    HMODULE handle() const noexcept { return m_module; }
    HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** ppv) const;
    HRESULT canUnloadNow() const;
    HRESULT registerServer() const;
    HRESULT unregisterServer() const;

private:
    template <class Fn>
    Fn entryPoint(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_module, name)));
    }

    HMODULE m_module;
};

}  // namespace testenv
