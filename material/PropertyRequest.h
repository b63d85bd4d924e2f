// The arguments GetProp and SetProp share, taken once: the property name with its synonym
// applied, the phase label, the calculation type, the component ids and the property's shape.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <optional>

#include "CString.h"
#include "CallerIdBuffer.h"
#include "ListArguments.h"
#include "PhasePropSet.h"
#include "PropertyShape.h"
#include "PropertyVocabulary.h"

// Whether the mixture-only properties take "Mixture" only when no calculation type is given
// (reading) or whatever type is given (storing).
enum class MixtureRule { WhenNoCalcType, Always };

struct PropertyRequest {
    CString name;
    CString phase;
    CString calcType;
    PropertyShape shape;
    // Looked up once per call: the name's row (NULL for a name the vocabulary does not hold)
    // and the table the phase label selects.
    const VocabularyRow* row = nullptr;
    std::optional<PhaseTable> phaseTable;

    unsigned facts() const noexcept { return row ? row->facts : 0; }
    // Where the store keeps the property: its table and key, hashed once for every component.
    CPhasePropSet::Slot slot() const;

    // The component ids: the caller's, or the broker's list, held from the moment it was taken.
    int idCount() const noexcept { return m_inBuffer ? m_buffer.count() : m_ids.list().GetSize(); }
    // Id i with its hash for the store: hashed when it was taken from the caller's array.
    HashedText idKey(int i) const noexcept { return m_inBuffer ? m_buffer.key(i) : m_ids.key(i); }
    // The ids as a list, for the few answers that need one. Throws std::bad_alloc.
    const CStringArray& ids();
    // A single value asked for with VT_EMPTY ids does not take the broker's list with the
    // request; a derivation that sums or mixes over the components takes it here.
    HRESULT takeBrokerIds();

private:
    friend HRESULT takePropertyRequest(IUnknown* broker, BSTR property, BSTR phase,
                                       const VARIANT& compIds, BSTR calcType, MixtureRule rule,
                                       PropertyRequest& request);
    IUnknown* m_broker = nullptr;  // not owned: the material object holds it
    bool m_brokerIdsPending = false;
    bool m_inBuffer = false;  // the caller's ids are in m_buffer, not m_ids
    CallerIdBuffer m_buffer;
    CallIds m_ids;
};

// NULL texts count as empty. Component ids: VT_EMPTY asks the broker for its list when the
// property has a value per component (otherwise takeBrokerIds() does when needed); explicit ids
// are always taken and never touch the broker. Failures of the ids are returned; `request` is
// then incomplete.
HRESULT takePropertyRequest(IUnknown* broker, BSTR property, BSTR phase, const VARIANT& compIds,
                            BSTR calcType, MixtureRule rule, PropertyRequest& request);
