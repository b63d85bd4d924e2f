// ICapeUtilities for the CAPE-OPEN 1.1 objects of this DLL. They have no parameters and no
// editor; the simulation context a host hands over is kept until Terminate. Terminate also calls
// the owner's onTerminate(), and the object stays usable after it (a host may Initialize again).
#pragma once
#include <windows.h>

#include <string>

#include "CapeBoundary.h"
#include "CapeErrors.h"
#include "CapeOpen11_h.h"
#include "ComPtr.h"
#include "DispatchRows.h"

// Owner provides errorSource(), onTerminate() and dispatchTarget(ICapeUtilities*).
template <class Owner>
class CapeUtilitiesRows : public DispatchRows<Owner, ICapeUtilities> {
public:
    HRESULT STDMETHODCALLTYPE get_parameters(IDispatch** parameters) override
    {
        return run("parameters", [&]() -> HRESULT {
            requireOut(parameters, "the parameter collection");
            *parameters = nullptr;
            throw CapeError(ECapeNoImplHR, "this component has no parameters");
        });
    }
    // NULL takes the context back.
    HRESULT STDMETHODCALLTYPE put_simulationContext(IDispatch* context) override
    {
        if (context) context->AddRef();
        m_context = ComPtr<IDispatch>(context);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Initialize() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Terminate() override
    {
        m_context.reset();
        static_cast<Owner*>(this)->onTerminate();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Edit() override
    {
        return run("Edit", []() -> HRESULT {
            throw CapeError(ECapeNoImplHR, "this component has nothing to edit");
        });
    }

private:
    template <class Body>
    HRESULT run(const char* operation, Body&& body) noexcept
    {
        return capeBoundary(static_cast<const Owner*>(this)->errorSource(), IID_ICapeUtilities, body,
                            [this, operation](HRESULT code, const std::string& message) noexcept {
                                static_cast<Owner*>(this)->keepFailure(code, message,
                                                                       "ICapeUtilities", operation);
                            });
    }

    ComPtr<IDispatch> m_context;
};
