/*
 * Holds a material's properties in memory and serves them through COM's overall, single-phase and
 * two-phase calls. These all end in one map keyed by property and phase: overall values use an
 * empty phase label, two-phase values a joined one. Reads go through get() and writes through
 * store(), which records the call before judging its values. The list of present phases is kept
 * apart from the map, and ClearAllProps() empties both but keeps the recorded calls.
 */
#include "Material11Double.h"

#include <oleauto.h>

#include <cwctype>

#include "Bstr.h"
#include "SafeArrayData.h"
#include "ServerTestEnv.h"
#include "Variant.h"

namespace {

// These hex literals are too large for a signed 32-bit value, hence the casts. As HRESULTs they
// are negative, which is what FAILED() tests for.
constexpr HRESULT kPropertyNotAvailable = static_cast<HRESULT>(0x8004051A);
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80040506);

std::wstring lower(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring textOf(BSTR text)
{
    return text ? text : L"";
}

// Overwrites the VARIANT without freeing what it held, so callers clear it first. An empty vector
// gives an array of length zero, not VT_EMPTY.
void putDoubles(VARIANT* out, const std::vector<double>& values)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    SafeArrayData<double> data(array);
    for (std::size_t i = 0; i < values.size(); ++i) data.data()[i] = values[i];
    out->vt = VT_ARRAY | VT_R8;
    out->parray = array;
}

// The contents of a VT_ARRAY|VT_R8 (or of one VT_R8) given by the package; nullopt otherwise.
std::optional<std::vector<double>> doublesOf(const VARIANT& v)
{
    // A lone double counts as a list of one, so 350.0 is stored as {350.0} and passes the size
    // checks of the temperature and pressure readers.
    if (v.vt == VT_R8) return std::vector<double>{v.dblVal};
    if (v.vt != (VT_ARRAY | VT_R8) || !v.parray) return std::nullopt;
    return servertest::doubles(v);
}

}  // namespace

Material11Double::Material11Double(std::vector<std::wstring> compoundIds)
    : m_compoundIds(std::move(compoundIds))
{
}

Material11Double::Key Material11Double::key(const std::wstring& property, const std::wstring& phase)
{
    return {lower(property), lower(phase)};
}

void Material11Double::set(const std::wstring& property, const std::wstring& phase,
                           std::vector<double> values)
{
    m_values[key(property, phase)] = std::move(values);
}

std::vector<double> Material11Double::stored(const std::wstring& property,
                                             const std::wstring& phase) const
{
    const auto found = m_values.find(key(property, phase));
    return found == m_values.end() ? std::vector<double>() : found->second;
}

void Material11Double::allowPhases(std::vector<std::wstring> labels)
{
    // The statuses are sized before the labels are moved away, since a moved-from vector no longer
    // has a dependable size. Two labels give the statuses {0, 0}.
    m_presentStatuses.assign(labels.size(), 0);
    m_presentLabels = std::move(labels);
}

HRESULT STDMETHODCALLTYPE Material11Double::QueryInterface(REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown and IDispatch are answered through the material interface, so the object keeps one
    // identity. With m_hideCompounds set, a request for the compounds interface gets
    // E_NOINTERFACE, as from a material that does not offer it.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_ICapeThermoMaterial))
        *ppv = static_cast<ICapeThermoMaterial*>(this);
    else if (IsEqualIID(iid, IID_ICapeThermoCompounds) && !m_hideCompounds)
        *ppv = static_cast<ICapeThermoCompounds*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Material11Double::ClearAllProps()
{
    m_values.clear();
    m_presentLabels.clear();
    m_presentStatuses.clear();
    return S_OK;
}

HRESULT Material11Double::get(const std::wstring& property, const std::wstring& phase,
                              VARIANT* results) const
{
    if (!results) return E_POINTER;
    const auto found = m_values.find(key(property, phase));
    // The lookup comes before the clearing, so a missing property leaves the caller's VARIANT as
    // it was. On success its old contents are freed, so it must be initialised beforehand.
    if (found == m_values.end()) return kPropertyNotAvailable;
    VariantClear(results);
    putDoubles(results, found->second);
    return S_OK;
}

HRESULT Material11Double::store(BSTR property, const std::wstring& phase, BSTR basis,
                                const VARIANT& values)
{
    const std::optional<std::vector<double>> numbers = doublesOf(values);
    // Recorded ahead of the type check, so a rejected value still shows in m_setCalls, with its
    // VARIANT type and an empty list of numbers.
    m_setCalls.push_back({textOf(property), phase,
                          basis ? std::optional<std::wstring>(basis) : std::nullopt,
                          numbers.value_or(std::vector<double>()), values.vt});
    if (!numbers) return kInvalidArgument;
    set(textOf(property), phase, *numbers);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Material11Double::GetOverallProp(BSTR property, BSTR, VARIANT* results)
{
    // The basis argument is ignored: the numbers come back as they were stored, without
    // conversion.
    return get(textOf(property), L"", results);
}

HRESULT STDMETHODCALLTYPE Material11Double::GetOverallTPFraction(double* temperature,
                                                                 double* pressure,
                                                                 VARIANT* composition)
{
    if (!temperature || !pressure || !composition) return E_POINTER;
    const std::vector<double> t = stored(L"temperature", L""), p = stored(L"pressure", L"");
    // stored() gives an empty vector for a missing entry, so this one test covers both an absent
    // value and one that is not a single number. Temperature and pressure are written only after
    // the composition has been fetched, so a failure leaves both untouched.
    if (t.size() != 1 || p.size() != 1) return kPropertyNotAvailable;
    const HRESULT hr = get(L"fraction", L"", composition);
    if (FAILED(hr)) return hr;
    *temperature = t[0];
    *pressure = p[0];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Material11Double::GetPresentPhases(VARIANT* phaseLabels,
                                                             VARIANT* phaseStatus)
{
    if (!phaseLabels || !phaseStatus) return E_POINTER;
    VariantClear(phaseLabels);
    VariantClear(phaseStatus);
    // Leaving both outputs empty is a success, not an error: it tells the caller that no phases
    // are present.
    if (m_presentLabels.empty()) return S_OK;  // VT_EMPTY for both
    Variant labels;
    servertest::putStrings(labels, m_presentLabels);
    labels.detachTo(phaseLabels);
    SAFEARRAY* statuses =
        SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(m_presentStatuses.size()));
    SafeArrayData<LONG> data(statuses);
    for (std::size_t i = 0; i < m_presentStatuses.size(); ++i)
        data.data()[i] = m_presentStatuses[i];
    phaseStatus->vt = VT_ARRAY | VT_I4;
    phaseStatus->parray = statuses;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Material11Double::GetSinglePhaseProp(BSTR property, BSTR phaseLabel, BSTR,
                                                               VARIANT* results)
{
    return get(textOf(property), textOf(phaseLabel), results);
}

HRESULT STDMETHODCALLTYPE Material11Double::GetTPFraction(BSTR phaseLabel, double* temperature,
                                                          double* pressure, VARIANT* composition)
{
    if (!temperature || !pressure || !composition) return E_POINTER;
    const std::wstring phase = textOf(phaseLabel);
    const std::vector<double> t = stored(L"temperature", phase), p = stored(L"pressure", phase);
    // As in the overall variant, temperature and pressure must have been stored under this very
    // phase label. There is no fallback to the overall values.
    if (t.size() != 1 || p.size() != 1) return kPropertyNotAvailable;
    const HRESULT hr = get(L"fraction", phase, composition);
    if (FAILED(hr)) return hr;
    *temperature = t[0];
    *pressure = p[0];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Material11Double::SetOverallProp(BSTR property, BSTR basis,
                                                           VARIANT values)
{
    return store(property, L"", basis, values);
}

HRESULT STDMETHODCALLTYPE Material11Double::SetPresentPhases(VARIANT phaseLabels,
                                                             VARIANT phaseStatus)
{
    // The status type is checked before either list changes, so a wrong type leaves the present
    // phases as they were.
    if (phaseStatus.vt != (VT_ARRAY | VT_I4) && phaseStatus.vt != VT_EMPTY) return kInvalidArgument;
    m_presentLabels =
        phaseLabels.vt == VT_EMPTY ? std::vector<std::wstring>() : servertest::strings(phaseLabels);
    m_presentStatuses.clear();
    if (phaseStatus.vt != VT_EMPTY) {
        // The upper bound is inclusive, so a zero-based array with bound 1 yields 1 + 1 = 2
        // statuses. Starting from -1 makes the count zero if the bound cannot be read.
        LONG upper = -1;
        SafeArrayGetUBound(phaseStatus.parray, 1, &upper);
        SafeArrayData<LONG> data(phaseStatus.parray);
        m_presentStatuses.assign(data.data(), data.data() + upper + 1);
    }
    // Labels and statuses pair up by position, so their counts must agree: two labels with one
    // status are refused. VT_EMPTY for both clears the lists and succeeds.
    return m_presentLabels.size() == m_presentStatuses.size() ? S_OK : kInvalidArgument;
}

HRESULT STDMETHODCALLTYPE Material11Double::SetSinglePhaseProp(BSTR property, BSTR phaseLabel,
                                                               BSTR basis, VARIANT values)
{
    return store(property, textOf(phaseLabel), basis, values);
}

// Stored under the phases' labels joined by '|'.
HRESULT STDMETHODCALLTYPE Material11Double::SetTwoPhaseProp(BSTR property, VARIANT phaseLabels,
                                                            BSTR basis, VARIANT values)
{
    std::wstring phases;
    // The separator goes in only once something has been written, so "Vapor" and "Liquid" give
    // "Vapor|Liquid". Order matters: the reverse order makes a different key.
    for (const std::wstring& label : servertest::strings(phaseLabels))
        phases += (phases.empty() ? L"" : L"|") + label;
    return store(property, phases, basis, values);
}

HRESULT STDMETHODCALLTYPE Material11Double::GetCompoundList(VARIANT* compIds, VARIANT* formulae,
                                                            VARIANT* names, VARIANT* boilTemps,
                                                            VARIANT* molwts, VARIANT* casnos)
{
    VARIANT* const lists[] = {compIds, formulae, names, boilTemps, molwts, casnos};
    for (VARIANT* list : lists) {
        if (!list) return E_POINTER;
        VariantClear(list);
    }
    // The compound ids also serve as formulae, names and registry numbers. Each output gets its
    // own array because the caller frees the VARIANTs separately.
    for (VARIANT* texts : {compIds, formulae, names, casnos}) {
        Variant built;
        servertest::putStrings(built, m_compoundIds);
        built.detachTo(texts);
    }
    // Zeros, one per compound, keep these lists as long as the text lists.
    putDoubles(boilTemps, std::vector<double>(m_compoundIds.size(), 0.0));
    putDoubles(molwts, std::vector<double>(m_compoundIds.size(), 0.0));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Material11Double::GetNumCompounds(long* num)
{
    if (!num) return E_POINTER;
    *num = static_cast<long>(m_compoundIds.size());
    return S_OK;
}
