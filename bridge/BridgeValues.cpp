/*
 * Converts lists and texts between the VARIANTs of COM calls and CStringArray or std::vector. On
 * the way in, listArray finds the array inside the argument and the readers check its bounds or
 * stored type before they use elements. On the way out, the make functions build a new list, and
 * handOver moves a finished one to the caller. A caller that must keep its old output until the
 * answer is whole calls checkOutput first, builds into a local VARIANT and calls handOver last;
 * clearOutput empties the output at the start instead.
 */
#include "BridgeValues.h"

#include "ArrayLimits.h"
#include "Bstr.h"
#include "HelperFns.h"
#include "SafeArrayData.h"
#include "StringArrayVariant.h"
#include "Variant.h"

namespace bridge {
namespace {

// The array a list argument holds, after the caller's reference is followed; NULL when the
// argument is no one-dimensional array of the element types allowed.
SAFEARRAY* listArray(const VARIANT& list, VARTYPE element) noexcept
{
    const VARIANT* value = &list;
    // One level of reference is followed here; a by-reference array inside that VARIANT is
    // followed further down through pparray.
    if (list.vt == (VT_BYREF | VT_VARIANT)) value = list.pvarVal;
    if (!value) return nullptr;
    SAFEARRAY* array = nullptr;
    const VARTYPE vt = value->vt & ~VT_BYREF;
    if (vt != (VT_ARRAY | element) && vt != (VT_ARRAY | VT_VARIANT)) return nullptr;
    if (value->vt & VT_BYREF)
        array = value->pparray ? *value->pparray : nullptr;
    else
        array = value->parray;
    if (!array || SafeArrayGetDim(array) != 1) return nullptr;
    return array;
}

// Elements of a one-dimensional array converted to the element type, whatever its lower bound.
template <class T>
HRESULT readNumbers(const VARIANT& list, VARTYPE element, std::vector<T>& values,
                    T (*take)(const VARIANT&))
{
    SAFEARRAY* array = listArray(list, element);
    if (!array) return E_INVALIDARG;
    // An empty array has an upper bound one below its lower, such as 0 and -1: the loop then does
    // not run and the result is S_OK with no values.
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return E_INVALIDARG;
    VARTYPE stored = VT_EMPTY;
    // Elements are copied into a VARIANT's value: only arrays of the element type itself or of
    // VARIANTs fit there, whatever the caller's VARIANT claims.
    if (FAILED(SafeArrayGetVartype(array, &stored)) || (stored != element && stored != VT_VARIANT))
        return E_INVALIDARG;
    // Values are dropped only once the array is accepted, but an element that fails later leaves
    // those read before it in the vector.
    values.clear();
    for (LONG i = lower; i <= upper; ++i) {
        Variant item, converted;
        HRESULT hr = S_OK;
        if (stored == VT_VARIANT) {
            hr = SafeArrayGetElement(array, &i, item.get());
        } else {
            // A plain element is written straight into the VARIANT's union, whose members share
            // one address, so lVal serves for a double too. The type is set first so that
            // VariantChangeType knows what the bytes are.
            item->vt = stored;
            hr = SafeArrayGetElement(array, &i, &item->lVal);
        }
        // Converting each element lets a VT_I4 holding 7 in a VARIANT array be read as 7.0, and
        // ensures that `take` reads the union member that is set.
        if (SUCCEEDED(hr)) hr = VariantChangeType(converted.get(), item.get(), 0, element);
        if (FAILED(hr)) return E_INVALIDARG;
        values.push_back(take(*converted.get()));
    }
    return S_OK;
}

}  // namespace

CString textOf(BSTR text)
{
    CString result;
    if (text) CHelperFns::BSTRtoCString(text, result);
    return result;
}

bool sameText(const CString& a, const char* b) noexcept
{
    return a.CompareNoCase(b ? b : "") == 0;
}

bool containsText(const CStringArray& texts, const CString& text) noexcept
{
    for (int i = 0; i < texts.GetSize(); ++i)
        if (sameText(texts[i], text)) return true;
    return false;
}

// Cuts at the first dot before comparing: "logKvalue.Dtemperature" becomes "logKvalue" and
// matches, while "enthalpy.Dpressure" becomes "enthalpy" and does not.
bool isTwoPhaseProperty(const CString& property)
{
    CString base = property;
    for (int i = 0; i < base.GetLength(); ++i)
        if (base[i] == '.') {
            base = base.Left(i);
            break;
        }
    return sameText(base, "kvalue") || sameText(base, "logKvalue") ||
           sameText(base, "surfaceTension");
}

HRESULT readTexts(const VARIANT& list, CStringArray& texts)
{
    SAFEARRAY* array = listArray(list, VT_BSTR);
    if (!array) return E_INVALIDARG;
    LONG lower = 0;
    // The helper reads from index 0: other lower bounds are not the lists CAPE-OPEN sends.
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || lower != 0) return E_INVALIDARG;
    const HRESULT hr = CHelperFns::SafeArraytoCStringArray(array, texts);
    // Callers see three results only: S_OK, E_OUTOFMEMORY, and E_INVALIDARG for every other
    // failure of the helper.
    return hr == E_OUTOFMEMORY ? hr : (FAILED(hr) ? E_INVALIDARG : S_OK);
}

HRESULT numberListLength(const VARIANT& list, size_t& length)
{
    SAFEARRAY* array = listArray(list, VT_R8);
    LONG lower = 0, upper = -1;
    VARTYPE stored = VT_EMPTY;
    if (!array || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)) ||
        FAILED(SafeArrayGetVartype(array, &stored)) || (stored != VT_R8 && stored != VT_VARIANT))
        return E_INVALIDARG;
    // Widened before subtracting because the count may not fit a LONG: bounds -1 and 2147483647
    // give 2147483649. Bounds 0 and -1 give 0.
    length = static_cast<size_t>(static_cast<LONGLONG>(upper) - lower + 1);
    return S_OK;
}

HRESULT readDoubles(const VARIANT& list, std::vector<double>& values)
{
    return readNumbers<double>(list, VT_R8, values, [](const VARIANT& v) { return v.dblVal; });
}

HRESULT readLongs(const VARIANT& list, std::vector<LONG>& values)
{
    return readNumbers<LONG>(list, VT_I4, values, [](const VARIANT& v) { return v.lVal; });
}

HRESULT makeTexts(const CStringArray& texts, VARIANT* out)
{
    return stringArrayToVariant(const_cast<CStringArray&>(texts), out);
}

HRESULT makeDoubles(const std::vector<double>& values, VARIANT* out)
{
    // The helper takes its count as a long, which a larger size would not survive in the cast
    // below.
    if (values.size() > static_cast<size_t>(LONG_MAX)) return E_OUTOFMEMORY;
    return CHelperFns::DoubleArray2Variant(static_cast<long>(values.size()),
                                           const_cast<double*>(values.data()), *out);
}

HRESULT makeLongs(const std::vector<LONG>& values, VARIANT* out)
{
    const long count = static_cast<long>(values.size());
    if (!arrayDataFits(count, sizeof(LONG))) return E_OUTOFMEMORY;
    SafeArrayHolder array(SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(count)));
    if (!array.get()) return E_OUTOFMEMORY;
    if (count > 0) {
        SafeArrayData<LONG> data(array.get());
        if (FAILED(data.result())) return data.result();
        for (long i = 0; i < count; ++i) data.data()[i] = values[static_cast<size_t>(i)];
    }
    // The output is written only after the array is filled, so a failure above leaves it as it
    // was. From here the VARIANT owns the array.
    out->vt = VT_ARRAY | VT_I4;
    out->parray = array.detach();
    return S_OK;
}

HRESULT clearOutput(VARIANT* out) noexcept
{
    if (!out) return E_POINTER;
    return VariantClear(out);
}

HRESULT checkOutput(const VARIANT* out) noexcept
{
    return out ? S_OK : E_POINTER;
}

// Moves by copying the structure, without duplicating the array or text it points to.
void handOver(VARIANT& made, VARIANT* out) noexcept
{
    VariantClear(out);
    *out = made;
    // VariantInit only resets the type. VariantClear here would free the data that now belongs to
    // the caller.
    VariantInit(&made);
}

}  // namespace bridge
