// A material object for the package's tests: ICapeThermoMaterialObject's ComponentIds, GetProp
// and SetProp over a map keyed by property and phase (letter case ignored, calculation type and
// basis not part of the key), recording every call. Failures can be injected; a failing call
// leaves error information that ISupportErrorInfo offers. The other members return E_NOTIMPL.
// The fake lives on the test's stack: it counts references but never deletes itself.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CapeOpen_h.h"
#include "Variant.h"

class FakeMaterialObject final : public ICapeThermoMaterialObject, public ISupportErrorInfo {
public:
    struct Call {
        std::wstring property, phase;
        std::optional<std::wstring> calcType, basis;  // nullopt: NULL BSTR
        VARTYPE compIdsType;
        std::vector<double> values;  // SetProp only
        VARTYPE valuesType;          // SetProp only
    };

    explicit FakeMaterialObject(std::vector<std::wstring> componentIds);
    FakeMaterialObject(const FakeMaterialObject&) = delete;
    FakeMaterialObject& operator=(const FakeMaterialObject&) = delete;

    // State the package reads.
    void set(const std::wstring& property, const std::wstring& phase, std::vector<double> values);
    // GetProp of that property answers a text instead of numbers.
    void setText(const std::wstring& property, const std::wstring& phase);
    // GetProp of the property (any phase) fails with hr and the description.
    void failGetProp(const std::wstring& property, HRESULT hr, const std::wstring& description);
    // The n-th SetProp call (0-based) fails with hr.
    void failSetPropCall(std::size_t n, HRESULT hr);
    // Answers in another shape: `shape` gets each answer as the fake makes it (VT_ARRAY|VT_BSTR of
    // the ids, VT_ARRAY|VT_R8 of a property's values, lower bound 0) and may replace it; `kept`
    // lives as long as the fake, for what an answer by reference points to.
    using Shape = std::function<void(Variant& answer, Variant& kept)>;
    void shapeComponentIds(Shape shape) { m_idShape = std::move(shape); }
    void shapeNumbers(Shape shape) { m_numberShape = std::move(shape); }

    const std::vector<Call>& getCalls() const { return m_getCalls; }
    const std::vector<Call>& setCalls() const { return m_setCalls; }
    // The values SetProp last stored under property and phase; empty if none.
    std::vector<double> stored(const std::wstring& property, const std::wstring& phase) const;
    LONG references() const { return m_cRef; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: no type information; the package calls early-bound.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;
    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;
    // ICapeThermoMaterialObject
    HRESULT STDMETHODCALLTYPE get_ComponentIds(VARIANT* compIds) override;
    HRESULT STDMETHODCALLTYPE GetProp(BSTR property, BSTR phase, VARIANT compIds, BSTR calcType,
                                      BSTR basis, VARIANT* results) override;
    HRESULT STDMETHODCALLTYPE SetProp(BSTR property, BSTR phase, VARIANT compIds, BSTR calcType,
                                      BSTR basis, VARIANT values) override;
    HRESULT STDMETHODCALLTYPE get_PhaseIds(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetComponentConstant(VARIANT, VARIANT, VARIANT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CalcProp(VARIANT, VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(BSTR, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIndependentVar(VARIANT, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIndependentVar(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PropCheck(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AvailableProps(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveResults(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateMaterialObject(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Duplicate(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ValidityCheck(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPropList(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNumComponents(long*) override { return E_NOTIMPL; }

private:
    using Key = std::pair<std::wstring, std::wstring>;  // lower-case property, phase
    static Key key(const std::wstring& property, const std::wstring& phase);

    std::vector<std::wstring> m_componentIds;
    std::map<Key, std::vector<double>> m_values;
    std::map<Key, bool> m_texts;
    std::map<std::wstring, std::pair<HRESULT, std::wstring>> m_getFailures;
    std::map<std::size_t, HRESULT> m_setFailures;
    std::vector<Call> m_getCalls, m_setCalls;
    Shape m_idShape, m_numberShape;
    std::deque<Variant> m_kept;
    LONG m_cRef = 1;
};
