// The arguments GetProp and SetProp share, taken once: the property name with its synonym
// applied, the phase label, the calculation type, the component ids and the property's shape.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "CString.h"
#include "ListArguments.h"
#include "PropertyShape.h"

// Whether the mixture-only properties take "Mixture" only when no calculation type is given
// (reading) or whatever type is given (storing).
enum class MixtureRule { WhenNoCalcType, Always };

struct PropertyRequest {
    CString name;
    CString phase;
    CString calcType;
    PropertyShape shape;

    // The component ids: the caller's, or the broker's list, held from the moment it was taken.
    const CStringArray& ids() const noexcept { return m_ids.list(); }
    // A single value asked for with VT_EMPTY ids does not take the broker's list with the
    // request; a derivation that sums or mixes over the components takes it here.
    HRESULT takeBrokerIds();

private:
    friend HRESULT takePropertyRequest(IUnknown* broker, BSTR property, BSTR phase,
                                       const VARIANT& compIds, BSTR calcType, MixtureRule rule,
                                       PropertyRequest& request);
    IUnknown* m_broker = nullptr;  // not owned: the material object holds it
    bool m_brokerIdsPending = false;
    CallIds m_ids;
};

// NULL texts count as empty. Component ids: VT_EMPTY asks the broker for its list when the
// property has a value per component (otherwise takeBrokerIds() does when needed); explicit ids
// are always taken and never touch the broker. Failures of the ids are returned; `request` is
// then incomplete.
HRESULT takePropertyRequest(IUnknown* broker, BSTR property, BSTR phase, const VARIANT& compIds,
                            BSTR calcType, MixtureRule rule, PropertyRequest& request);
