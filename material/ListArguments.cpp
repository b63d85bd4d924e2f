/*
 * Turns VARIANT arguments into string lists and double buffers, and collects component ids from a
 * caller's argument or from the broker. Both list readers first resolve a by-reference argument
 * into a local Variant and then convert the SAFEARRAY found there. Ids end up in a CallIds, which
 * serves either the shared broker list or an array of its own.
 */
#include "ListArguments.h"

#include "ComPtr.h"
#include "ComponentListSource.h"
#include "HelperFns.h"

// On success value points at argument or into copy, so both must outlive its use.
HRESULT argumentValue(const VARIANT& argument, Variant& copy, const VARIANT*& value)
{
    value = &argument;
    if (!(argument.vt & VT_BYREF)) return S_OK;
    const HRESULT hr = dereferenceArgument(copy.get(), argument);
    if (FAILED(hr)) return hr;
    value = copy.get();
    return S_OK;
}

namespace {

// The array an argument holds after dereferencing; NULL when it holds none.
HRESULT arrayOf(const VARIANT& argument, Variant& dereferenced, SAFEARRAY*& array)
{
    const VARIANT* value = nullptr;
    const HRESULT hr = argumentValue(argument, dereferenced, value);
    if (FAILED(hr)) return hr;
    array = (value->vt & VT_ARRAY) ? value->parray : nullptr;
    return S_OK;
}

}  // namespace

HRESULT takeStringList(const VARIANT& argument, CStringArray& list)
{
    // The array may belong to this copy, so it must live until the conversion is done.
    Variant dereferenced;
    SAFEARRAY* array = nullptr;
    HRESULT hr = arrayOf(argument, dereferenced, array);
    if (FAILED(hr)) return hr;
    if (!array) return E_FAIL;
    CStringArray converted;
    hr = CHelperFns::SafeArraytoCStringArray(array, converted);
    if (FAILED(hr)) return hr;
    list = std::move(converted);
    return S_OK;
}

HRESULT takeDoubleList(const VARIANT& argument, double* values, long capacity, int& count)
{
    Variant dereferenced;
    SAFEARRAY* array = nullptr;
    const HRESULT hr = arrayOf(argument, dereferenced, array);
    if (FAILED(hr)) return hr;
    if (!array) return E_FAIL;
    count = CHelperFns::SafeArray2DoubleArray(array, values, capacity);
    return S_OK;
}

HRESULT brokerComponentIds(IUnknown* broker, CallIds& ids)
{
    ComPtr<IComponentListSource> ours;
    if (SUCCEEDED(broker->QueryInterface(IID_IComponentListSource, ours.putVoid()))) {
        // list() and key() prefer m_broker once it is set, so m_own is ignored from here on.
        ids.m_broker = ours->currentComponentIds();
        return S_OK;
    }
    ComPtr<IThermoBroker> thermoBroker;
    HRESULT hr = broker->QueryInterface(IID_IThermoBroker, thermoBroker.putVoid());
    if (FAILED(hr)) return hr;
    Variant list;
    hr = thermoBroker->GetComponentIds(list.get());
    if (FAILED(hr)) return hr;
    return takeStringList(*list.get(), ids.own());
}

HRESULT takeComponentIds(IUnknown* broker, const VARIANT& argument, CallIds& ids)
{
    // Only a direct VT_EMPTY selects the broker's ids; a reference to an empty VARIANT goes to
    // takeStringList, which finds no array and gives E_FAIL.
    if (argument.vt != VT_EMPTY) return takeStringList(argument, ids.own());
    return brokerComponentIds(broker, ids);
}

const char* componentIdsRefusal(const VARIANT& argument) noexcept
{
    return argument.vt == VT_EMPTY ? "the broker's component ids cannot be read"
                                   : "the component ids are not a one-dimensional array of texts";
}
