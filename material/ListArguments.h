// Taking the list arguments of material object methods: names, component ids and values may
// come directly or by reference, as arrays of their own type or of VARIANTs.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "CStringArray.h"
#include "CapeOpen_h.h"
#include "ComponentIdList.h"
#include "ThermoBroker_h.h"
#include "Variant.h"

// Values taken from a caller's list are read into a buffer of this many doubles.
inline constexpr long kMaxListValues = 512;

// What an argument holds: the argument itself, or its dereferenced copy in `copy` when it comes
// by reference (VariantCopyInd's failure is returned).
HRESULT argumentValue(const VARIANT& argument, Variant& copy, const VARIANT*& value);

// A one-dimensional string array (direct or by reference): E_FAIL when the argument holds no
// array, the conversion's HRESULT when it fails; the list is replaced only on success.
HRESULT takeStringList(const VARIANT& argument, CStringArray& list);

// Up to `capacity` doubles of a one-dimensional array (direct or by reference) into values;
// count tells how many converted. E_FAIL when the argument holds no array.
HRESULT takeDoubleList(const VARIANT& argument, double* values, long capacity, int& count);

// The component ids of one call: a caller's own list, or the broker's list held for the call.
class CallIds {
public:
    const CStringArray& list() const noexcept { return m_broker ? m_broker->ids() : m_own; }
    // Id i with its hash: the broker's list holds its ids hashed.
    HashedText key(int i) const noexcept
    {
        return m_broker ? m_broker->key(i) : hashText(m_own[i]);
    }
    // The caller's list, to be filled.
    CStringArray& own() noexcept
    {
        m_broker.reset();
        return m_own;
    }

private:
    friend HRESULT brokerComponentIds(IUnknown* broker, CallIds& ids);
    SharedComponentIds m_broker;
    CStringArray m_own;
};

// The broker's component ids, in the broker's order, as IThermoBroker::GetComponentIds gives
// them. Our own broker's are read in place; any other broker is asked through IThermoBroker.
HRESULT brokerComponentIds(IUnknown* broker, CallIds& ids);

// Component ids given by a caller: VT_EMPTY means all of the broker's, otherwise a string list.
HRESULT takeComponentIds(IUnknown* broker, const VARIANT& argument, CallIds& ids);

// Why takeComponentIds failed for this argument, for the caller's error description.
const char* componentIdsRefusal(const VARIANT& argument) noexcept;
