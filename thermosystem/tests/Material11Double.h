// A CAPE-OPEN 1.1 material for the 1.1 package's tests, as a 1.1 host makes one:
// ICapeThermoMaterial over a store keyed by property and phase (letter case ignored; overall
// values under the phase "" ; basis recorded, not part of the key), and ICapeThermoCompounds
// giving its compound list. A value never set answers ECapeThrmPropertyNotAvailable
// (0x8004051A). Every Set call is recorded. Called early-bound only. The double lives on the
// test's stack: it counts references but never deletes itself.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CapeOpen11_h.h"
#include "EarlyBoundOnly.h"

class Material11Double final : public EarlyBoundOnly<ICapeThermoMaterial>,
                               public EarlyBoundOnly<ICapeThermoCompounds> {
public:
    struct SetCall {
        std::wstring property, phase;       // phase "" for SetOverallProp
        std::optional<std::wstring> basis;  // nullopt: NULL BSTR
        std::vector<double> values;
        VARTYPE valuesType;
    };

    explicit Material11Double(std::vector<std::wstring> compoundIds);
    Material11Double(const Material11Double&) = delete;
    Material11Double& operator=(const Material11Double&) = delete;

    // State the package reads; phase "" is overall.
    void set(const std::wstring& property, const std::wstring& phase, std::vector<double> values);
    std::vector<double> stored(const std::wstring& property, const std::wstring& phase) const;
    // The phases a host allows before a flash (status CAPE_UNKNOWNPHASESTATUS).
    void allowPhases(std::vector<std::wstring> labels);
    const std::vector<std::wstring>& presentLabels() const { return m_presentLabels; }
    const std::vector<LONG>& presentStatuses() const { return m_presentStatuses; }
    // Without ICapeThermoCompounds, as a material a 1.1 package cannot use.
    void hideCompounds() { m_hideCompounds = true; }

    const std::vector<SetCall>& setCalls() const { return m_setCalls; }
    LONG references() const { return m_cRef; }
    void clearCalls() { m_setCalls.clear(); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_cRef); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_cRef); }

    // ICapeThermoMaterial
    HRESULT STDMETHODCALLTYPE ClearAllProps() override;
    HRESULT STDMETHODCALLTYPE CopyFromMaterial(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateMaterial(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOverallProp(BSTR property, BSTR basis, VARIANT* results) override;
    HRESULT STDMETHODCALLTYPE GetOverallTPFraction(double* temperature, double* pressure,
                                                   VARIANT* composition) override;
    HRESULT STDMETHODCALLTYPE GetPresentPhases(VARIANT* phaseLabels, VARIANT* phaseStatus) override;
    HRESULT STDMETHODCALLTYPE GetSinglePhaseProp(BSTR property, BSTR phaseLabel, BSTR basis,
                                                 VARIANT* results) override;
    HRESULT STDMETHODCALLTYPE GetTPFraction(BSTR phaseLabel, double* temperature, double* pressure,
                                            VARIANT* composition) override;
    HRESULT STDMETHODCALLTYPE GetTwoPhaseProp(BSTR, VARIANT, BSTR, VARIANT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetOverallProp(BSTR property, BSTR basis, VARIANT values) override;
    HRESULT STDMETHODCALLTYPE SetPresentPhases(VARIANT phaseLabels, VARIANT phaseStatus) override;
    HRESULT STDMETHODCALLTYPE SetSinglePhaseProp(BSTR property, BSTR phaseLabel, BSTR basis,
                                                 VARIANT values) override;
    HRESULT STDMETHODCALLTYPE SetTwoPhaseProp(BSTR property, VARIANT phaseLabels, BSTR basis,
                                              VARIANT values) override;

    // ICapeThermoCompounds: the compound list; the rest is the package's business.
    HRESULT STDMETHODCALLTYPE GetCompoundConstant(VARIANT, VARIANT, VARIANT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetCompoundList(VARIANT* compIds, VARIANT* formulae, VARIANT* names,
                                              VARIANT* boilTemps, VARIANT* molwts,
                                              VARIANT* casnos) override;
    HRESULT STDMETHODCALLTYPE GetConstPropList(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNumCompounds(long* num) override;
    HRESULT STDMETHODCALLTYPE GetPDependentProperty(VARIANT, double, VARIANT, VARIANT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetPDependentPropList(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTDependentProperty(VARIANT, double, VARIANT, VARIANT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTDependentPropList(VARIANT*) override { return E_NOTIMPL; }

private:
    using Key = std::pair<std::wstring, std::wstring>;  // lower-case property, phase
    static Key key(const std::wstring& property, const std::wstring& phase);
    HRESULT get(const std::wstring& property, const std::wstring& phase, VARIANT* results) const;
    HRESULT store(BSTR property, const std::wstring& phase, BSTR basis, const VARIANT& values);

    std::vector<std::wstring> m_compoundIds;
    std::map<Key, std::vector<double>> m_values;
    std::vector<std::wstring> m_presentLabels;
    std::vector<LONG> m_presentStatuses;
    std::vector<SetCall> m_setCalls;
    bool m_hideCompounds = false;
    LONG m_cRef = 1;
};
