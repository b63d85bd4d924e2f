// SetProp: stores one value of the mixture or of a phase, or one value per component matched to
// the component ids by position. Values that cannot be read as numbers (text, several dimensions,
// an array not starting at 0, more than the buffer holds) are refused and nothing is stored.
#include "MaterialObject.h"

#include <algorithm>

#include "ElementStorage.h"
#include "HelperFns.h"
#include "ListArguments.h"
#include "PropertyRequest.h"
#include "SafeArrayData.h"
#include "Variant.h"

namespace {

// Text is never read as a number: its conversion follows the user's locale, so "1.5" would store
// different values on different machines.
bool isText(const VARIANT& value) noexcept
{
    const VARIANT* v = &value;
    if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
    return !(v->vt & VT_ARRAY) && (v->vt & VT_TYPEMASK) == VT_BSTR;
}

// Whether an array of VARIANTs holds a text among its first `count` elements.
bool holdsText(SAFEARRAY* array, long long count) noexcept
{
    if (!storesElementsAs(array, VT_VARIANT)) return false;
    const SafeArrayData<VARIANT> data(array);
    if (FAILED(data.result())) return false;
    for (long long i = 0; i < count; ++i)
        if (isText(data.data()[i])) return true;
    return false;
}

// The doubles of a one-dimensional array indexed from 0, the form nearly every caller sends,
// read where they lie without checking its shape again.
int readDoubles(SAFEARRAY* array, long long given, double* values) noexcept
{
    if (given <= 0) return 0;
    const SafeArrayData<double> data(array);
    if (FAILED(data.result())) return 0;
    std::copy_n(data.data(), given, values);
    return static_cast<int>(given);
}

// Up to kMaxListValues doubles of an array, or one value. Decided on the dereferenced value, as
// script hosts pass their variables by reference, and their whole numbers as integers: a single
// value of any type that converts to a double is taken, text excepted. VT_EMPTY and an empty
// array give no value. `refusal` says why anything else is refused.
HRESULT takeValues(const VARIANT& argument, double* values, int& count, const char*& refusal)
{
    count = 0;
    Variant dereferenced;
    const VARIANT* value = nullptr;
    const HRESULT hr = argumentValue(argument, dereferenced, value);
    if (FAILED(hr)) {
        refusal = "the values cannot be read";
        return hr;
    }
    if (value->vt & VT_ARRAY) {
        SAFEARRAY* const array = value->parray;
        if (!array) return S_OK;
        LONG lower = 0, upper = -1;
        if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
            FAILED(SafeArrayGetUBound(array, 1, &upper))) {
            refusal = "the values are not a one-dimensional array";
            return E_INVALIDARG;
        }
        // The values are read from index 0, as every CAPE-OPEN array starts.
        if (lower != 0 && upper >= lower) {
            refusal = "the values' array does not start at index 0";
            return E_INVALIDARG;
        }
        const long long given = static_cast<long long>(upper) - lower + 1;
        if (given > kMaxListValues) {
            refusal = "more than 512 values are given";
            return E_INVALIDARG;
        }
        if (holdsText(array, given)) {
            refusal = "the values hold text, which is not read as a number";
            return E_INVALIDARG;
        }
        count = storesElementsAs(array, VT_R8)
                    ? readDoubles(array, given, values)
                    : CHelperFns::SafeArray2DoubleArray(array, values, kMaxListValues);
        if (count < given) {
            count = 0;
            refusal = "the values are not all numbers";
            return E_INVALIDARG;
        }
        return S_OK;
    }
    if (value->vt == VT_EMPTY) return S_OK;
    if (isText(*value)) {
        refusal = "the value is text, which is not read as a number";
        return E_INVALIDARG;
    }
    Variant number;
    if (FAILED(VariantChangeType(number.get(), const_cast<VARIANT*>(value), 0, VT_R8))) {
        refusal = "the value is neither a number nor an array of numbers";
        return E_INVALIDARG;
    }
    values[0] = number->dblVal;
    count = 1;
    return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CMaterialObject::SetProp(BSTR property, BSTR phase, VARIANT compIds,
                                                   BSTR calcType, BSTR /*basis*/, VARIANT values)
{
    return reported("SetProp", [&]() -> HRESULT {
        PropertyRequest request;
        HRESULT hr = takePropertyRequest(m_broker.get(), property, phase, compIds, calcType,
                                         MixtureRule::Always, request);
        if (FAILED(hr)) return fail(hr, componentIdsRefusal(compIds));
        double buffer[kMaxListValues];
        int count = 0;
        const char* refusal = nullptr;
        hr = takeValues(values, buffer, count, refusal);
        if (FAILED(hr)) return fail(hr, refusal);

        // A label the store does not know stores nothing; that is not the caller's error here.
        // A one-value property takes the first of several values.
        if (!request.shape.perComponent) {
            if (count > 0) storeMixtureValue(request.slot(), buffer[0]);
            return S_OK;
        }
        // Key and phase resolved once, not once per component. Values beyond the ids have no
        // place and are left, as packages and hosts written against other material objects
        // expect; ids beyond the values keep what they had.
        const CPhasePropSet::Slot slot = request.slot();
        const int stored = std::min(count, request.idCount());
        for (int i = 0; i < stored; ++i) {
            // FALSE only when a component's record cannot be made, as a new value entry that
            // cannot be made throws: both are out of memory.
            if (!m_compProps.SetComponentSlotValue(request.idKey(i), slot, buffer[i]))
                return E_OUTOFMEMORY;
        }
        return S_OK;
    });
}
