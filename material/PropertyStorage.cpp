// SetProp: stores one value of the mixture or of a phase, or one value per component matched to
// the component ids by position.
#include "MaterialObject.h"

#include <algorithm>

#include "ComBoundary.h"
#include "HelperFns.h"
#include "ListArguments.h"
#include "PropertyRequest.h"
#include "Variant.h"

namespace {

// Up to kMaxListValues doubles of an array, or one value. Decided on the dereferenced value, as
// script hosts pass their variables by reference, and their whole numbers as integers: a single
// value of any type that converts to a double is taken. VT_EMPTY gives no value; anything else
// that is neither an array nor a number is refused.
HRESULT takeValues(const VARIANT& argument, double* values, int& count)
{
    count = 0;
    Variant dereferenced;
    const VARIANT* value = nullptr;
    const HRESULT hr = argumentValue(argument, dereferenced, value);
    if (FAILED(hr)) return hr;
    if (value->vt & VT_ARRAY) {
        count = CHelperFns::SafeArray2DoubleArray(value->parray, values, kMaxListValues);
        return S_OK;
    }
    if (value->vt == VT_EMPTY) return S_OK;
    Variant number;
    if (FAILED(VariantChangeType(number.get(), const_cast<VARIANT*>(value), 0, VT_R8)))
        return E_INVALIDARG;
    values[0] = number->dblVal;
    count = 1;
    return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CMaterialObject::SetProp(BSTR property, BSTR phase, VARIANT compIds,
                                                   BSTR calcType, BSTR /*basis*/, VARIANT values)
{
    return comBoundary([&]() -> HRESULT {
        PropertyRequest request;
        HRESULT hr = takePropertyRequest(m_pBroker, property, phase, compIds, calcType,
                                         MixtureRule::Always, request);
        if (FAILED(hr)) return hr;
        double buffer[kMaxListValues];
        int count = 0;
        hr = takeValues(values, buffer, count);
        if (FAILED(hr)) return hr;

        // A label the store does not know stores nothing; that is not the caller's error here.
        if (!request.shape.perComponent) {
            if (count > 0) m_mixProps.SetValue(request.name, request.phase, buffer[0]);
            return S_OK;
        }
        // Key and phase resolved once, not once per component.
        const CPhasePropSet::Slot slot =
            CPhasePropSet::ResolveSlot(perComponentKey(request.name, request.shape), request.phase);
        const int stored = std::min(count, request.ids.GetSize());
        for (int i = 0; i < stored; ++i) {
            // FALSE only when a component's record cannot be made, as a new value entry that
            // cannot be made throws: both are out of memory.
            if (!m_compProps.SetComponentSlotValue(request.ids[i], slot, buffer[i]))
                return E_OUTOFMEMORY;
        }
        return S_OK;
    });
}
