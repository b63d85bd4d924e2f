#include "HelperFns.h"

#include <algorithm>

#include "ArrayLimits.h"
#include "ElementStorage.h"
#include "SafeArrayData.h"
#include "Variant.h"

namespace {

// Element i of a VT_VARIANT array, as a number.
HRESULT readNumber(SAFEARRAY* psa, long i, double& value) noexcept
{
    Variant element;
    HRESULT hr = SafeArrayGetElement(psa, &i, element.get());
    if (SUCCEEDED(hr)) hr = VariantChangeType(element.get(), element.get(), 0, VT_R8);
    if (SUCCEEDED(hr)) value = element->dblVal;
    return hr;
}

}  // namespace

int CHelperFns::SafeArray2DoubleArray(SAFEARRAY* psa, double* values, long maxCount) noexcept
{
    if (!psa || !values || SafeArrayGetDim(psa) != 1) return 0;
    const bool variants = storesElementsAs(psa, VT_VARIANT);
    if (!variants && !storesElementsAs(psa, VT_R8)) return 0;
    LONG lower = 0;
    LONG upper = 0;
    if (FAILED(SafeArrayGetLBound(psa, 1, &lower)) || FAILED(SafeArrayGetUBound(psa, 1, &upper)))
        return 0;
    const long long count =
        std::min<long long>(static_cast<long long>(upper) - lower + 1, maxCount);
    // Indexes from 0 whatever the lower bound, as an element fetch would take them: an array
    // starting at 1 fails at its first read.
    long i = 0;
    if (variants) {
        double value = 0.0;
        while (i < count && SUCCEEDED(readNumber(psa, i, value))) values[i++] = value;
        return static_cast<int>(i);
    }
    // Doubles are read where they lie, without a fetch per element.
    const SafeArrayData<double> data(psa);
    if (FAILED(data.result())) return 0;
    while (i < count && i >= lower && i <= upper) {
        values[i] = data.data()[i - lower];
        ++i;
    }
    return static_cast<int>(i);
}

long CHelperFns::DoubleArray2SafeArray(long count, double* values, SAFEARRAY** ppsa) noexcept
{
    if (!ppsa || (count > 0 && !values)) return E_INVALIDARG;
    *ppsa = arrayDataFits(count, sizeof(double))
                ? SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(count))
                : nullptr;
    // A vector that could not be made fails here: the data of a NULL array cannot be accessed.
    const SafeArrayData<double> data(*ppsa);
    if (FAILED(data.result())) return data.result();
    std::copy_n(values, count, data.data());
    return S_OK;
}

long CHelperFns::DoubleArray2Variant(long count, double* values, VARIANT& result) noexcept
{
    SafeArrayHolder vector;
    const HRESULT hr = DoubleArray2SafeArray(count, values, vector.put());
    if (FAILED(hr)) return hr;
    VariantInit(&result);
    result.vt = VT_ARRAY | VT_R8;
    result.parray = vector.detach();
    return S_OK;
}
