// Taking the list arguments of material object methods: names, component ids and values may
// come directly or by reference, as arrays of their own type or of VARIANTs.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "CStringArray.h"
#include "CapeOpen_h.h"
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

// The broker's component ids, in the broker's order.
HRESULT brokerComponentIds(IThermoBroker* broker, CStringArray& ids);

// Component ids given by a caller: VT_EMPTY means all of the broker's, otherwise a string list.
HRESULT takeComponentIds(IUnknown* broker, const VARIANT& argument, CStringArray& ids);

// Why takeComponentIds failed for this argument, for the caller's error description.
const char* componentIdsRefusal(const VARIANT& argument) noexcept;
