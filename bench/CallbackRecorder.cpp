/*
 * Each material object call is passed to m_target with the caller's arguments, its HRESULT goes
 * back unchanged, and one Callback entry is appended to m_callbacks, so the vector lists the calls
 * in the order they were recorded. The component list, GetProp and SetProp keep an element count;
 * the remaining calls go through other(), which keeps the method name alone. Nothing here clears
 * the vector, so two runs through one recorder add up. Objects returned by CreateMaterialObject
 * and Duplicate come straight from the target, and calls on them are not recorded.
 */
#include "CallbackRecorder.h"

namespace {

// A null BSTR is COM's other form of an empty string, and a std::wstring must not be built from a
// null pointer.
std::wstring textOf(BSTR text)
{
    return text ? std::wstring(text) : std::wstring();
}

// Only VT_EMPTY means all components; an argument of any other type, even an unusual one, is
// recorded as Given.
Ids idsOf(const VARIANT& compIds)
{
    return compIds.vt == VT_EMPTY ? Ids::All : Ids::Given;
}

// The element count of a one-dimensional list; 0 for anything else.
std::size_t countOf(const VARIANT& list)
{
    // With VT_BYREF the union holds a pointer to the array pointer, so parray must not be read.
    // The tests run left to right, which keeps a null array away from SafeArrayGetDim.
    if (!(list.vt & VT_ARRAY) || (list.vt & VT_BYREF) || !list.parray ||
        SafeArrayGetDim(list.parray) != 1)
        return 0;
    // cElements is a length, not an upper bound: ten ids give 10 whatever the lower bound of the
    // array.
    return list.parray->rgsabound[0].cElements;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CallbackRecorder::QueryInterface(REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    // The three interfaces answer with one and the same pointer, which COM's identity rule
    // requires of IUnknown. Other interfaces are refused rather than asked of the target, since
    // the target's own pointer would let calls pass unrecorded.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ICapeThermoMaterialObject) {
        *ppv = static_cast<ICapeThermoMaterialObject*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CallbackRecorder::get_ComponentIds(VARIANT* compIds)
{
    // The target goes first because the count comes from its output. A failed call is still
    // recorded, with count 0 and without reading the output.
    const HRESULT hr = m_target->get_ComponentIds(compIds);
    m_callbacks.push_back(
        {Callback::Kind::ComponentIds, {}, {}, Ids::All, SUCCEEDED(hr) ? countOf(*compIds) : 0});
    return hr;
}

HRESULT STDMETHODCALLTYPE CallbackRecorder::GetProp(BSTR property, BSTR phase, VARIANT compIds,
                                                    BSTR calcType, BSTR basis, VARIANT* results)
{
    const HRESULT hr = m_target->GetProp(property, phase, compIds, calcType, basis, results);
    m_callbacks.push_back({Callback::Kind::GetProp, textOf(property), textOf(phase), idsOf(compIds),
                           SUCCEEDED(hr) ? countOf(*results) : 0});
    return hr;
}

HRESULT STDMETHODCALLTYPE CallbackRecorder::SetProp(BSTR property, BSTR phase, VARIANT compIds,
                                                    BSTR calcType, BSTR basis, VARIANT values)
{
    // The count comes from the caller's input, so the entry can precede the call; it stays in the
    // list when the target then refuses the values.
    m_callbacks.push_back({Callback::Kind::SetProp, textOf(property), textOf(phase), idsOf(compIds),
                           countOf(values)});
    return m_target->SetProp(property, phase, compIds, calcType, basis, values);
}

// The HRESULT is an argument, so the target has already run by the time the entry is added. The
// name goes into the property field; Ids::All and 0 merely fill the fields that have no meaning
// for this kind.
HRESULT CallbackRecorder::other(const wchar_t* method, HRESULT hr)
{
    m_callbacks.push_back({Callback::Kind::Other, method, {}, Ids::All, 0});
    return hr;
}

HRESULT STDMETHODCALLTYPE CallbackRecorder::get_PhaseIds(VARIANT* phaseIds)
{
    return other(L"PhaseIds", m_target->get_PhaseIds(phaseIds));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::GetUniversalConstant(VARIANT props, VARIANT* values)
{
    return other(L"GetUniversalConstant", m_target->GetUniversalConstant(props, values));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::GetComponentConstant(VARIANT props, VARIANT compIds,
                                                                 VARIANT* values)
{
    return other(L"GetComponentConstant", m_target->GetComponentConstant(props, compIds, values));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::CalcProp(VARIANT props, VARIANT phases, BSTR calcType)
{
    return other(L"CalcProp", m_target->CalcProp(props, phases, calcType));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::CalcEquilibrium(BSTR flashType, VARIANT props)
{
    return other(L"CalcEquilibrium", m_target->CalcEquilibrium(flashType, props));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::SetIndependentVar(VARIANT indVars, VARIANT values)
{
    return other(L"SetIndependentVar", m_target->SetIndependentVar(indVars, values));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::GetIndependentVar(VARIANT indVars, VARIANT* values)
{
    return other(L"GetIndependentVar", m_target->GetIndependentVar(indVars, values));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::PropCheck(VARIANT props, VARIANT* valid)
{
    return other(L"PropCheck", m_target->PropCheck(props, valid));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::AvailableProps(VARIANT* props)
{
    return other(L"AvailableProps", m_target->AvailableProps(props));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::RemoveResults(VARIANT props)
{
    return other(L"RemoveResults", m_target->RemoveResults(props));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::CreateMaterialObject(IDispatch** material)
{
    return other(L"CreateMaterialObject", m_target->CreateMaterialObject(material));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::Duplicate(IDispatch** clone)
{
    return other(L"Duplicate", m_target->Duplicate(clone));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::ValidityCheck(VARIANT props, VARIANT* relList)
{
    return other(L"ValidityCheck", m_target->ValidityCheck(props, relList));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::GetPropList(VARIANT* props)
{
    return other(L"GetPropList", m_target->GetPropList(props));
}
HRESULT STDMETHODCALLTYPE CallbackRecorder::GetNumComponents(long* count)
{
    return other(L"GetNumComponents", m_target->GetNumComponents(count));
}
