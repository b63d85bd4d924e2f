// GetComponentConstant: the package answers over the broker's components; the caller gets the
// values in the order of the components it asked for. Packages answer numbers and texts (CAS
// numbers, formulae) side by side; every value is taken on its own, and the answer is an array of
// doubles when all the values asked for are numbers, else an array of VARIANTs holding each value
// as the package gave it.
#include "MaterialObject.h"

#include <climits>
#include <vector>

#include "ArrayLimits.h"
#include "ComponentIdMatching.h"
#include "ElementStorage.h"
#include "HelperFns.h"
#include "ListArguments.h"
#include "SafeArrayData.h"
#include "Variant.h"

namespace {

// Counts are multiplied in 64 bits: on 32-bit builds size_t would wrap.
bool fitsArray(int rows, int columns) noexcept
{
    const unsigned long long count = static_cast<unsigned long long>(rows) * columns;
    return count <= LONG_MAX && arrayDataFits(static_cast<long>(count), sizeof(VARIANT));
}

bool isNumber(VARTYPE vt) noexcept
{
    switch (vt) {
    case VT_R8:
    case VT_R4:
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_CY:
    case VT_DECIMAL: return true;
    default: return false;
    }
}

// The package's values, one per entry, read from its one-dimensional array of doubles, texts
// or VARIANTs (by reference too). Entries the array does not supply, and all of them for any
// other answer, read 0.0. Returns the first failure to fetch an element.
HRESULT readPackageValues(const VARIANT& packageAnswer, std::vector<Variant>& entries)
{
    for (Variant& entry : entries) {
        entry->vt = VT_R8;
        entry->dblVal = 0.0;
    }
    Variant dereferenced;
    const VARIANT* answer = nullptr;
    HRESULT hr = argumentValue(packageAnswer, dereferenced, answer);
    if (FAILED(hr)) return hr;
    SAFEARRAY* const array = (answer->vt & VT_ARRAY) ? answer->parray : nullptr;
    if (!array || SafeArrayGetDim(array) != 1) return S_OK;
    const bool variants = storesElementsAs(array, VT_VARIANT);
    const bool texts = storesElementsAs(array, VT_BSTR);
    if (!variants && !texts && !storesElementsAs(array, VT_R8)) return S_OK;
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return S_OK;
    const long long supplied = static_cast<long long>(upper) - lower + 1;
    for (long long i = 0; i < supplied && i < static_cast<long long>(entries.size()); ++i) {
        LONG index = static_cast<LONG>(lower + i);
        Variant element;
        if (variants) {
            hr = SafeArrayGetElement(array, &index, element.get());
            // An element by reference is taken for what it refers to.
            if (SUCCEEDED(hr) && (element->vt & VT_BYREF))
                hr = dereferenceArgument(entries[i].put(), *element.get());
            else if (SUCCEEDED(hr))
                hr = VariantCopy(entries[i].put(), element.get());
        } else {
            VARIANT* target = entries[i].put();
            target->vt = texts ? VT_BSTR : VT_R8;
            hr = SafeArrayGetElement(array, &index,
                                     texts ? static_cast<void*>(&target->bstrVal)
                                           : static_cast<void*>(&target->dblVal));
            if (FAILED(hr)) target->vt = VT_EMPTY;
        }
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// The values in the caller's order, as doubles when every one is a number.
HRESULT answerValues(std::vector<const VARIANT*>& values, VARIANT& result)
{
    bool numbers = true;
    for (const VARIANT* value : values) numbers = numbers && isNumber(value->vt);
    const long count = static_cast<long>(values.size());
    if (numbers) {
        std::vector<double> doubles(values.size(), 0.0);
        for (size_t i = 0; i < values.size(); ++i) {
            Variant number;
            const HRESULT hr =
                VariantChangeType(number.get(), const_cast<VARIANT*>(values[i]), 0, VT_R8);
            if (FAILED(hr)) return hr;
            doubles[i] = number->dblVal;
        }
        return CHelperFns::DoubleArray2Variant(count, doubles.data(), result);
    }
    SafeArrayHolder array;
    HRESULT hr = CHelperFns::CreateOneDimSafeArray(VT_VARIANT, count, array.put());
    if (FAILED(hr)) return hr;
    for (LONG i = 0; i < count; ++i) {
        hr = SafeArrayPutElement(array.get(), &i, const_cast<VARIANT*>(values[i]));
        if (FAILED(hr)) return hr;
    }
    result.vt = VT_ARRAY | VT_VARIANT;
    result.parray = array.detach();
    return S_OK;
}

}  // namespace

// The package answers property-major over the broker's ids (entry i x NB + k); the caller gets
// property-major over the requested ids (entry i x NA + j). A requested id takes the values of
// the last broker id equal to it without letter case and trailing white space; an id without a
// match reads 0.0.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetComponentConstant(VARIANT props, VARIANT compIds,
                                                                VARIANT* propVals)
{
    return reported("GetComponentConstant", [&]() -> HRESULT {
        if (!propVals) return fail(E_INVALIDARG, "the output argument is NULL");
        // Only the number of properties is used here: the package gets the caller's list.
        CStringArray properties;
        HRESULT hr = takeStringList(props, properties);
        if (FAILED(hr))
            return fail(hr, "the constant names are not a one-dimensional array of texts");
        CStringArray requested;
        hr = takeStringList(compIds, requested);
        if (FAILED(hr))
            return fail(hr, "the component ids are not a one-dimensional array of texts");

        Variant packageAnswer;
        {
            ComPtr<ICapeThermoPropertyPackage> package;
            ComPtr<IDispatch> self;
            hr = packageWithSelf(package, self);
            if (FAILED(hr)) return hr;
            clearThreadErrorInfo();
            hr = package->GetComponentConstant(self.get(), props, packageAnswer.get());
            if (FAILED(hr)) return packageFailed(hr, package.get());
        }
        CallIds listed;
        hr = brokerComponentIds(m_broker.get(), listed);
        if (FAILED(hr)) return fail(hr, "the broker's component ids cannot be read");
        const CStringArray& brokerIds = listed.list();

        if (!fitsArray(properties.GetSize(), brokerIds.GetSize()) ||
            !fitsArray(properties.GetSize(), requested.GetSize()))
            return fail(E_OUTOFMEMORY, "too many values for one array");
        const size_t np = static_cast<size_t>(properties.GetSize());
        const size_t nb = static_cast<size_t>(brokerIds.GetSize());
        const size_t na = static_cast<size_t>(requested.GetSize());
        std::vector<Variant> packageValues(np * nb);
        hr = readPackageValues(*packageAnswer.get(), packageValues);
        if (FAILED(hr)) return fail(hr, "the package's answer cannot be read");

        // The broker keeps its ids without the padding some hosts give them; a caller may pass
        // them padded, as its host gave them.
        const CStringArray& callerIds = requested;
        const CStringArray& listedIds = brokerIds;
        constexpr size_t kNoMatch = static_cast<size_t>(-1);
        std::vector<size_t> brokerPosition(na, kNoMatch);
        for (size_t j = 0; j < na; ++j)
            for (size_t k = 0; k < nb; ++k)
                if (idsMatchIgnoringCaseAndTrailingSpaces(callerIds[static_cast<int>(j)],
                                                          listedIds[static_cast<int>(k)]))
                    brokerPosition[j] = k;

        Variant unmatched;
        unmatched->vt = VT_R8;
        unmatched->dblVal = 0.0;
        std::vector<const VARIANT*> values(np * na, unmatched.get());
        for (size_t i = 0; i < np; ++i)
            for (size_t j = 0; j < na; ++j)
                if (brokerPosition[j] != kNoMatch)
                    values[i * na + j] = packageValues[i * nb + brokerPosition[j]].get();
        return answerValues(values, *propVals);
    });
}
