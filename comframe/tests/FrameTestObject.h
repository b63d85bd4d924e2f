// A small object on the frame for its tests: two dual interfaces (ICapeThermoSystem primary,
// ICapeIdentification), whose failures only through the primary are described; it records its
// destruction and can be told to fail loading its type information.
#pragma once
#include <windows.h>

#include "CapeOpen_h.h"
#include "ComObject.h"
#include "DispatchRows.h"

// Both DispatchRows bases bring an IDispatch of their own, so a plain conversion to IDispatch
// would be ambiguous and interfaces() has to name the table.
class CFrameTestObject final : public ComObject<CFrameTestObject>,
                               public DispatchRows<CFrameTestObject, ICapeThermoSystem>,
                               public DispatchRows<CFrameTestObject, ICapeIdentification> {
public:
    // Kept outside the object so that a test can read destroyed after the object is gone. The
    // caller owns it and must keep it alive longer than the object.
    struct Probe {
        bool destroyed = false;
        HRESULT typeInfoResult = S_OK;
    };

    explicit CFrameTestObject(Probe& probe) noexcept : m_probe(probe) {}

    static InterfaceList<CFrameTestObject> interfaces() noexcept
    {
        // IDispatch shares the ICapeThermoSystem table. IUnknown and ISupportErrorInfo have no
        // row, yet the tests get both, so the frame answers them itself.
        static const InterfaceRow<CFrameTestObject> rows[] = {
            {&IID_IDispatch, &tableOf<CFrameTestObject, ICapeThermoSystem>, true},
            {&IID_ICapeThermoSystem, &tableOf<CFrameTestObject, ICapeThermoSystem>, true},
            {&IID_ICapeIdentification, &tableOf<CFrameTestObject, ICapeIdentification>, false},
        };
        return rows;
    }
    HRESULT loadTypeInfo() noexcept { return m_probe.typeInfoResult; }
    // The pointer parameter only selects the overload for an interface; its value is not used.
    DispatchTarget dispatchTarget(ICapeThermoSystem*) noexcept { return {nullptr, nullptr}; }
    DispatchTarget dispatchTarget(ICapeIdentification*) noexcept { return {nullptr, nullptr}; }

    HRESULT STDMETHODCALLTYPE GetPropertyPackages(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ResolvePropertyPackage(BSTR, IDispatch**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_ComponentName(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ComponentName(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ComponentDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ComponentDescription(BSTR) override { return E_NOTIMPL; }

private:
    // With a private destructor a test can neither delete the object nor put it on the stack; the
    // befriended base ends it.
    friend class ComObject<CFrameTestObject>;
    ~CFrameTestObject() { m_probe.destroyed = true; }

    Probe& m_probe;
};
