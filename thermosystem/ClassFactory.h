// The class factory of the DLL: one new factory per DllGetClassObject call, making objects of
// the one class it was made for.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include "ClassTable.h"
#include "ModuleLock.h"

class CClassFactory final : public IClassFactory {
public:
    // DllGetClassObject's work: a factory for the class handed out through QueryInterface.
    static HRESULT create(const ServerClass& serverClass, REFIID iid, void** ppv) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    explicit CClassFactory(const ServerClass& serverClass) noexcept : m_class(serverClass) {}
    ~CClassFactory() = default;

    const ServerClass& m_class;
    LONG m_cRef = 0;
    ModuleLock m_moduleLock;
};
