// The arguments GetProp and SetProp share, taken once: the property name with its synonym
// applied, the phase label, the calculation type, the component ids and the property's shape.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "CString.h"
#include "CStringArray.h"
#include "PropertyShape.h"

struct PropertyRequest {
    CString name;
    CString phase;
    CString calcType;
    CStringArray ids;
    PropertyShape shape;
};

// Whether the mixture-only properties take "Mixture" only when no calculation type is given
// (reading) or whatever type is given (storing).
enum class MixtureRule { WhenNoCalcType, Always };

// NULL texts count as empty. Component ids: VT_EMPTY asks the broker for its list; explicit ids
// never touch the broker. Failures of the ids are returned; `request` is then incomplete.
HRESULT takePropertyRequest(IUnknown* broker, BSTR property, BSTR phase, const VARIANT& compIds,
                            BSTR calcType, MixtureRule rule, PropertyRequest& request);
