// A material object that passes every call on to a real one and records the calls a package
// makes on it, with their sizes: the benchmark builds the CalcEquilibrium floor from what the
// package actually calls back, so the floor follows the package if its callbacks change.
// It lives inside its owner and counts references but never deletes itself.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "EarlyBoundOnly.h"
#include "PropertyFloor.h"

struct Callback {
    enum class Kind { ComponentIds, GetProp, SetProp, Other };
    Kind kind;
    std::wstring property, phase;  // GetProp and SetProp; the method's name for Other
    Ids ids;                       // GetProp and SetProp
    std::size_t count;             // ids handed out, values read or values written
};

class CallbackRecorder final : public EarlyBoundOnly<ICapeThermoMaterialObject> {
public:
    explicit CallbackRecorder(ComPtr<ICapeThermoMaterialObject> target)
        : m_target(std::move(target))
    {
    }
    CallbackRecorder(const CallbackRecorder&) = delete;
    CallbackRecorder& operator=(const CallbackRecorder&) = delete;

    const std::vector<Callback>& callbacks() const { return m_callbacks; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_cRef); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&m_cRef); }

    HRESULT STDMETHODCALLTYPE get_ComponentIds(VARIANT* compIds) override;
    HRESULT STDMETHODCALLTYPE GetProp(BSTR property, BSTR phase, VARIANT compIds, BSTR calcType,
                                      BSTR basis, VARIANT* results) override;
    HRESULT STDMETHODCALLTYPE SetProp(BSTR property, BSTR phase, VARIANT compIds, BSTR calcType,
                                      BSTR basis, VARIANT values) override;
    HRESULT STDMETHODCALLTYPE get_PhaseIds(VARIANT* phaseIds) override;
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(VARIANT props, VARIANT* values) override;
    HRESULT STDMETHODCALLTYPE GetComponentConstant(VARIANT props, VARIANT compIds,
                                                   VARIANT* values) override;
    HRESULT STDMETHODCALLTYPE CalcProp(VARIANT props, VARIANT phases, BSTR calcType) override;
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(BSTR flashType, VARIANT props) override;
    HRESULT STDMETHODCALLTYPE SetIndependentVar(VARIANT indVars, VARIANT values) override;
    HRESULT STDMETHODCALLTYPE GetIndependentVar(VARIANT indVars, VARIANT* values) override;
    HRESULT STDMETHODCALLTYPE PropCheck(VARIANT props, VARIANT* valid) override;
    HRESULT STDMETHODCALLTYPE AvailableProps(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE RemoveResults(VARIANT props) override;
    HRESULT STDMETHODCALLTYPE CreateMaterialObject(IDispatch** material) override;
    HRESULT STDMETHODCALLTYPE Duplicate(IDispatch** clone) override;
    HRESULT STDMETHODCALLTYPE ValidityCheck(VARIANT props, VARIANT* relList) override;
    HRESULT STDMETHODCALLTYPE GetPropList(VARIANT* props) override;
    HRESULT STDMETHODCALLTYPE GetNumComponents(long* count) override;

private:
    HRESULT other(const wchar_t* method, HRESULT hr);

    ComPtr<ICapeThermoMaterialObject> m_target;
    std::vector<Callback> m_callbacks;
    LONG m_cRef = 1;
};
