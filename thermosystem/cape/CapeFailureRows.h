// ECapeUser and ECapeRoot for the objects of this DLL that 1.1 hosts use: the object's last
// failure (code, description, interface and operation), kept until the next one. Hosts read it
// there when the thread's error information is gone or they never look at it.
#pragma once
#include <windows.h>

#include <string>

#include "AutomationValues.h"
#include "CapeErrorCodes.h"
#include "CapeOpen_h.h"
#include "DispatchRows.h"

// Owner provides errorSource() (the scope of its failures) and dispatchTarget() for both
// interfaces.
template <class Owner>
class CapeFailureRows : public DispatchRows<Owner, ECapeUser>,
                        public DispatchRows<Owner, ECapeRoot> {
public:
    // ECapeRoot
    HRESULT STDMETHODCALLTYPE get_name(BSTR* name) override
    {
        return text(name, capeErrorName(m_code));
    }
    // ECapeUser
    HRESULT STDMETHODCALLTYPE get_code(long* code) override
    {
        if (!code) return E_POINTER;
        *code = m_code;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_description(BSTR* description) override
    {
        return text(description, m_description);
    }
    HRESULT STDMETHODCALLTYPE get_scope(BSTR* scope) override
    {
        return text(scope, m_code == S_OK ? "" : static_cast<const Owner*>(this)->errorSource());
    }
    HRESULT STDMETHODCALLTYPE get_interfaceName(BSTR* interfaceName) override
    {
        return text(interfaceName, m_interfaceName);
    }
    HRESULT STDMETHODCALLTYPE get_operation(BSTR* operation) override
    {
        return text(operation, m_operation);
    }
    HRESULT STDMETHODCALLTYPE get_moreInfo(BSTR* moreInfo) override { return text(moreInfo, ""); }

    // The failure of a method of the owner; an empty message is described by its code.
    void keepFailure(HRESULT code, const std::string& message, const char* interfaceName,
                     const char* operation) noexcept
    {
        m_code = code;
        try {
            m_description = message.empty() ? std::string(codeMeaning(code)) : message;
            m_interfaceName = interfaceName;
            m_operation = operation;
        } catch (...) {
            // Out of memory: the code alone is kept.
            m_description.clear();
            m_interfaceName.clear();
            m_operation.clear();
        }
    }

private:
    static HRESULT text(BSTR* out, const std::string& value) noexcept
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        return comBoundary([&]() -> HRESULT {
            *out = bstrOf(value).detach();
            return S_OK;
        });
    }

    HRESULT m_code = S_OK;
    std::string m_description, m_interfaceName, m_operation;
};
