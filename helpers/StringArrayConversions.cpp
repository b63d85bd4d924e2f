#include "HelperFns.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "Bstr.h"
#include "BstrConversion.h"
#include "ComBoundary.h"
#include "ElementStorage.h"
#include "SafeArrayData.h"
#include "StringArrayVariant.h"
#include "Variant.h"

namespace {

// Puts textAt(0..count-1) into a new VT_BSTR array: each element is made once, in place, and
// belongs to the array (a put would copy a temporary instead). The first failure ends the fill.
template <class TextAt>
HRESULT putStrings(SAFEARRAY* psa, long count, TextAt textAt) noexcept
{
    SafeArrayData<BSTR> elements(psa);
    if (FAILED(elements.result())) return elements.result();
    for (long i = 0; i < count; ++i) {
        const char* text = textAt(i);
        if (!text) continue;  // the array's element is already NULL
        Bstr element = Bstr::fromAnsi(text);
        // ANSI text converts whatever its bytes, so a missing copy means memory ran out.
        if (!element.valid()) return E_OUTOFMEMORY;
        elements.data()[i] = element.detach();
    }
    return S_OK;
}

HRESULT toText(BSTR element, CString& text)
{
    // An element that converts to nothing must not be stored as an empty text.
    return bstrToAnsi(element, text) == 0 && element ? E_FAIL : S_OK;
}

// Element i of a VT_VARIANT array, as text. Throws std::bad_alloc.
HRESULT readText(SAFEARRAY* psa, long i, CString& text)
{
    Variant element;
    HRESULT hr = SafeArrayGetElement(psa, &i, element.get());
    if (SUCCEEDED(hr)) hr = VariantChangeType(element.get(), element.get(), 0, VT_BSTR);
    return FAILED(hr) ? hr : toText(element->bstrVal, text);
}

}  // namespace

long CHelperFns::CreateSafeArrayOfStrings(int count, char** strings, SAFEARRAY** ppsa) noexcept
{
    if (count <= 0) return S_OK;
    if (!strings) return E_INVALIDARG;
    const HRESULT hr = CreateOneDimSafeArray(VT_BSTR, count, ppsa);
    if (FAILED(hr)) return hr;
    return putStrings(*ppsa, count, [strings](long i) -> const char* { return strings[i]; });
}

long CHelperFns::CStringArrayToSafeArray(CStringArray& strings, SAFEARRAY** ppsa) noexcept
{
    const HRESULT hr = CreateOneDimSafeArray(VT_BSTR, strings.GetSize(), ppsa);
    if (FAILED(hr)) return hr;
    // ElementAt hands out a reference: no copy that could fail.
    return putStrings(*ppsa, strings.GetSize(), [&strings](long i) -> const char* {
        return strings.ElementAt(static_cast<int>(i));
    });
}

HRESULT stringArrayToVariant(CStringArray& strings, VARIANT* result) noexcept
{
    if (!result) return E_INVALIDARG;
    SafeArrayHolder array;
    const HRESULT hr = CHelperFns::CStringArrayToSafeArray(strings, array.put());
    if (FAILED(hr)) return hr;
    result->vt = VT_ARRAY | VT_BSTR;
    result->parray = array.detach();
    return S_OK;
}

long CHelperFns::SafeArraytoCStringArray(SAFEARRAY* psa, CStringArray& strings) noexcept
{
    if (!psa || SafeArrayGetDim(psa) != 1) return E_FAIL;
    const bool variants = storesElementsAs(psa, VT_VARIANT);
    if (!variants && !storesElementsAs(psa, VT_BSTR)) return E_INVALIDARG;
    LONG lower = 0;
    LONG upper = 0;
    HRESULT hr = SafeArrayGetLBound(psa, 1, &lower);
    if (SUCCEEDED(hr)) hr = SafeArrayGetUBound(psa, 1, &upper);
    if (FAILED(hr)) return hr;
    const long long count = std::max(0LL, static_cast<long long>(upper) - lower + 1);
    if (count > INT_MAX) return E_OUTOFMEMORY;  // more than a CStringArray can hold

    // BSTR elements are read where they lie, without the copy an element fetch makes.
    SafeArrayData<BSTR> inPlace(variants ? nullptr : psa);
    if (!variants && FAILED(inPlace.result())) return inPlace.result();
    return comBoundary([&]() -> HRESULT {
        strings.SetSize(static_cast<int>(count));
        // Element i keeps its previous text until its conversion is complete.
        CString text;
        // Indexes from 0 whatever the lower bound, as an element fetch would take them: an array
        // starting at 1 fails at its first read.
        for (long i = 0; i < count; ++i) {
            HRESULT hrElement = S_OK;
            if (variants)
                hrElement = readText(psa, i, text);
            else if (i < lower || i > upper)
                hrElement = DISP_E_BADINDEX;
            else
                hrElement = toText(inPlace.data()[i - lower], text);
            if (FAILED(hrElement)) return hrElement;
            strings.ElementAt(static_cast<int>(i)) = std::move(text);
        }
        return S_OK;
    });
}
