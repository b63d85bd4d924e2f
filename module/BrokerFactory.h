// The class factory of the broker. A new factory is made for every DllGetClassObject call.
#pragma once
#include <windows.h>
#include <unknwn.h>

class CBrokerFactory final : public IClassFactory {
public:
    CBrokerFactory() noexcept;
    CBrokerFactory(const CBrokerFactory&) = delete;
    CBrokerFactory& operator=(const CBrokerFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    ~CBrokerFactory();
    friend HRESULT createBrokerFactory(REFIID iid, void** ppv) noexcept;

    LONG m_cRef = 0;
};

// DllGetClassObject's work: a new factory handed out through its QueryInterface, or nothing.
HRESULT createBrokerFactory(REFIID iid, void** ppv) noexcept;
