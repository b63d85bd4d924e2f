/*
 * Answers a thermodynamic material's COM calls from in-memory maps, so a test can script what a
 * caller reads and inspect what it writes. The setup methods fill maps for numbers, texts and
 * failures, and the COM methods consult them. GetProp and SetProp record the call first and then
 * look for an injected failure, so refused calls show up in the recordings too. What SetProp
 * stores goes into the same map GetProp reads, so a written value can be read back.
 */
#include "FakeMaterialObject.h"

#include <oleauto.h>

#include <cwctype>

#include "Bstr.h"
#include "ComPtr.h"
#include "SafeArrayData.h"
#include "ServerTestEnv.h"
#include "Variant.h"

namespace {

std::wstring lower(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::optional<std::wstring> optionalText(BSTR text)
{
    // A NULL BSTR becomes nullopt while an empty string stays an empty text, so a test can tell
    // which of the two was passed.
    return text ? std::optional<std::wstring>(text) : std::nullopt;
}

// Leaves an error object on the calling thread, where a COM client fetches it after seeing a
// failed HRESULT. If creating the object fails, nothing is set and the caller's HRESULT still goes
// out without a description.
void setErrorInfo(const std::wstring& description)
{
    ComPtr<ICreateErrorInfo> creator;
    if (FAILED(CreateErrorInfo(creator.put()))) return;
    creator->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    creator->SetGUID(IID_ICapeThermoMaterialObject);
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(creator.queryInterface(IID_IErrorInfo, info))) SetErrorInfo(0, info.get());
}

}  // namespace

FakeMaterialObject::FakeMaterialObject(std::vector<std::wstring> componentIds)
    : m_componentIds(std::move(componentIds))
{
}

FakeMaterialObject::Key FakeMaterialObject::key(const std::wstring& property,
                                                const std::wstring& phase)
{
    // Both parts are folded to lower case, so set("Temperature", "Overall") and a GetProp of
    // "temperature", "overall" meet at one entry.
    return {lower(property), lower(phase)};
}

void FakeMaterialObject::set(const std::wstring& property, const std::wstring& phase,
                             std::vector<double> values)
{
    m_values[key(property, phase)] = std::move(values);
}

void FakeMaterialObject::setText(const std::wstring& property, const std::wstring& phase)
{
    m_texts[key(property, phase)] = true;
}

void FakeMaterialObject::failGetProp(const std::wstring& property, HRESULT hr,
                                     const std::wstring& description)
{
    m_getFailures[lower(property)] = {hr, description};
}

void FakeMaterialObject::failSetPropCall(std::size_t n, HRESULT hr)
{
    m_setFailures[n] = hr;
}

std::vector<double> FakeMaterialObject::stored(const std::wstring& property,
                                               const std::wstring& phase) const
{
    const auto found = m_values.find(key(property, phase));
    return found == m_values.end() ? std::vector<double>() : found->second;
}

HRESULT STDMETHODCALLTYPE FakeMaterialObject::QueryInterface(REFIID iid, void** ppv)
{
    *ppv = nullptr;
    // Both bases derive from IUnknown, so a direct cast would be ambiguous. Going through
    // ICapeThermoMaterialObject also gives the same IUnknown pointer every time, which COM's
    // identity rule demands.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_ICapeThermoMaterialObject))
        *ppv = static_cast<ICapeThermoMaterialObject*>(this);
    else if (IsEqualIID(iid, IID_ISupportErrorInfo))
        *ppv = static_cast<ISupportErrorInfo*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE FakeMaterialObject::AddRef()
{
    return static_cast<ULONG>(++m_cRef);
}

ULONG STDMETHODCALLTYPE FakeMaterialObject::Release()
{
    // The count starts at 1 for the test's own hold, so references() is back at 1 once the code
    // under test has released what it took.
    return static_cast<ULONG>(--m_cRef);
}

HRESULT STDMETHODCALLTYPE FakeMaterialObject::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeMaterialObject::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FakeMaterialObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE FakeMaterialObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*,
                                                     VARIANT*, EXCEPINFO*, UINT*)
{
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE FakeMaterialObject::InterfaceSupportsErrorInfo(REFIID iid)
{
    return IsEqualIID(iid, IID_ICapeThermoMaterialObject) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE FakeMaterialObject::get_ComponentIds(VARIANT* compIds)
{
    Variant ids;
    servertest::putStrings(ids, m_componentIds);
    // Each shaped answer gets a fresh slot. Appending to a deque leaves references to its elements
    // valid, so an earlier answer that points into its slot survives later calls.
    if (m_idShape) m_idShape(ids, m_kept.emplace_back());
    ids.detachTo(compIds);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeMaterialObject::GetProp(BSTR property, BSTR phase, VARIANT compIds,
                                                      BSTR calcType, BSTR basis, VARIANT* results)
{
    const std::wstring name = property ? property : L"", phaseName = phase ? phase : L"";
    m_getCalls.push_back(
        {name, phaseName, optionalText(calcType), optionalText(basis), compIds.vt, {}, VT_EMPTY});
    // Failures are looked up by property alone and come before texts and numbers, so an injected
    // failure wins over a value set for the same property.
    const auto failure = m_getFailures.find(lower(name));
    if (failure != m_getFailures.end()) {
        setErrorInfo(failure->second.second);
        return failure->second.first;
    }
    if (m_texts.count(key(name, phaseName))) {
        results->vt = VT_BSTR;
        results->bstrVal = SysAllocString(L"not a number");
        return S_OK;
    }
    const auto found = m_values.find(key(name, phaseName));
    if (found == m_values.end()) return E_FAIL;
    const std::vector<double>& values = found->second;
    Variant answer;
    answer->vt = VT_ARRAY | VT_R8;
    answer->parray = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    {
        SafeArrayData<double> data(answer->parray);
        for (std::size_t i = 0; i < values.size(); ++i) data.data()[i] = values[i];
    }
    if (m_numberShape) m_numberShape(answer, m_kept.emplace_back());
    answer.detachTo(results);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeMaterialObject::SetProp(BSTR property, BSTR phase, VARIANT compIds,
                                                      BSTR calcType, BSTR basis, VARIANT values)
{
    Call call{property ? property : L"",
              phase ? phase : L"",
              optionalText(calcType),
              optionalText(basis),
              compIds.vt,
              {},
              values.vt};
    if (values.vt == (VT_ARRAY | VT_R8)) call.values = servertest::doubles(values);
    // The index is taken before the call is appended, which makes it 0-based: failSetPropCall(1,
    // hr) refuses the second call. A refused call stores no value.
    const std::size_t index = m_setCalls.size();
    m_setCalls.push_back(call);
    const auto failure = m_setFailures.find(index);
    if (failure != m_setFailures.end()) {
        setErrorInfo(L"the fake refused the value");
        return failure->second;
    }
    m_values[key(call.property, call.phase)] = call.values;
    return S_OK;
}
