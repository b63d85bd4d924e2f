// The class factory of our DLLs: one new factory per DllGetClassObject call, making objects of
// the one class it was made for, under its DLL's policy.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include "ModuleLock.h"
#include "ServerClass.h"

class CClassFactory final : public IClassFactory {
public:
    // DllGetClassObject's work: a factory for the class handed out through QueryInterface.
    // A NULL out pointer is E_POINTER here; DLLs that answer otherwise check first.
    static HRESULT create(const ServerClass& serverClass, const FactoryPolicy& policy, REFIID iid,
                          void** ppv) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // Any outer object is refused: none of our objects delegates its IUnknown, so accepting one
    // would give the aggregate two identities.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    CClassFactory(const ServerClass& serverClass, const FactoryPolicy& policy) noexcept
        : m_class(serverClass), m_policy(policy)
    {
    }
    ~CClassFactory() = default;

    const ServerClass& m_class;
    const FactoryPolicy& m_policy;
    LONG m_cRef = 0;
    ModuleLock m_moduleLock;
};
