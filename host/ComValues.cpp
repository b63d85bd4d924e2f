/*
 * Copies between C++ vectors and the one-dimensional SAFEARRAYs that VARIANTs carry. The setters
 * build a complete array under a holder and only then hand it to the VARIANT. The readers share
 * readArray(), which brings each element into a VARIANT of the wanted type and lets a small
 * function take the C++ value out. An unsuitable value gives nullopt, while running out of memory
 * throws.
 */
#include "ComValues.h"

#include <new>

#include "SafeArrayData.h"

namespace {

// The array a VARIANT holds, by value or by reference, if it is one-dimensional of `element`
// (or of VARIANT).
SAFEARRAY* arrayOf(const VARIANT& value, VARTYPE element)
{
    // Without the by-reference bit both forms compare alike: a double array by reference is 0x6005
    // and becomes 0x2005, VT_ARRAY | VT_R8. The pointer returned still belongs to the VARIANT.
    const VARTYPE base = value.vt & ~VT_BYREF;
    if (base != (VT_ARRAY | element) && base != (VT_ARRAY | VT_VARIANT)) return nullptr;
    SAFEARRAY* array =
        (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    return array && SafeArrayGetDim(array) == 1 ? array : nullptr;
}

long elementCount(SAFEARRAY* array)
{
    // Bounds are inclusive, so 1 to 3 gives 3 elements. The starting values give 0 if neither
    // bound can be read.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    return upper - lower + 1;
}

// Converts every element to `element` (strings or doubles) through a VARIANT; false on failure.
template <class T, class Take>
std::optional<std::vector<T>> readArray(const VARIANT& value, VARTYPE element, Take take)
{
    SAFEARRAY* array = arrayOf(value, element);
    if (!array) return std::nullopt;
    VARTYPE stored = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(array, &stored))) return std::nullopt;
    const long count = elementCount(array);
    std::vector<T> result;
    result.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    if (stored == VT_VARIANT) {
        SafeArrayData<VARIANT> data(array);
        if (FAILED(data.result())) return std::nullopt;
        for (long i = 0; i < count; ++i) {
            Variant converted;
            // One element that does not convert, such as VT_NULL, rejects the whole array, so a
            // caller never gets a shortened list.
            if (FAILED(VariantChangeType(converted.get(), &data.data()[i], 0, element)))
                return std::nullopt;
            result.push_back(take(*converted.get()));
        }
        return result;
    }
    SafeArrayData<unsigned char> data(array);
    if (FAILED(data.result())) return std::nullopt;
    for (long i = 0; i < count; ++i) {
        Variant one;
        one->vt = element;
        if (element == VT_BSTR) {
            // By its length: a BSTR may hold a NUL, and the VARIANT path keeps it too.
            BSTR text = reinterpret_cast<BSTR*>(data.data())[i];
            // A null BSTR has length 0 and becomes an allocated empty string, so a null result
            // here can only mean that memory ran out.
            one->bstrVal = SysAllocStringLen(text ? text : L"", SysStringLen(text));
            if (!one->bstrVal) throw std::bad_alloc();
        } else if (element == VT_I4) {
            one->lVal = reinterpret_cast<LONG*>(data.data())[i];
        } else {
            one->dblVal = reinterpret_cast<double*>(data.data())[i];
        }
        result.push_back(take(*one.get()));
    }
    return result;
}

SAFEARRAY* newVector(VARTYPE element, size_t count)
{
    SAFEARRAY* array = SafeArrayCreateVector(element, 0, static_cast<ULONG>(count));
    if (!array) throw std::bad_alloc();
    return array;
}

}  // namespace

void setStringArray(Variant& out, const std::vector<std::wstring>& values)
{
    SafeArrayHolder array(newVector(VT_BSTR, values.size()));
    {
        // The inner scope ends this access to the elements before detach() gives the array away.
        SafeArrayData<BSTR> data(array.get());
        if (FAILED(data.result())) throw std::bad_alloc();
        for (size_t i = 0; i < values.size(); ++i) {
            data.data()[i] =
                SysAllocStringLen(values[i].data(), static_cast<UINT>(values[i].size()));
            if (!data.data()[i]) throw std::bad_alloc();
        }
    }
    // `out` is first touched here, so a throw while the array is being filled leaves it as it was.
    VARIANT* v = out.put();
    v->vt = VT_ARRAY | VT_BSTR;
    v->parray = array.detach();
}

void setDoubleArray(Variant& out, const std::vector<double>& values)
{
    SafeArrayHolder array(newVector(VT_R8, values.size()));
    {
        SafeArrayData<double> data(array.get());
        if (FAILED(data.result())) throw std::bad_alloc();
        for (size_t i = 0; i < values.size(); ++i) data.data()[i] = values[i];
    }
    VARIANT* v = out.put();
    v->vt = VT_ARRAY | VT_R8;
    v->parray = array.detach();
}

std::optional<std::vector<std::wstring>> readStringArray(const VARIANT& value)
{
    return readArray<std::wstring>(value, VT_BSTR, [](const VARIANT& v) {
        return std::wstring(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal));
    });
}

std::optional<std::vector<double>> readDoubleArray(const VARIANT& value)
{
    return readArray<double>(value, VT_R8, [](const VARIANT& v) { return v.dblVal; });
}

std::optional<std::vector<long>> readLongArray(const VARIANT& value)
{
    // Only VT_I4 arrays and arrays of VARIANTs pass: a VT_R8 array gives nullopt, but a VARIANT
    // element holding 2.6 is converted, to 3.
    return readArray<long>(value, VT_I4,
                           [](const VARIANT& v) { return static_cast<long>(v.lVal); });
}
