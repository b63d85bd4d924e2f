// SetIndependentVar / GetIndependentVar: temperature, pressure, vapour fraction and the liquid
// and vapour compositions, as one flat array of doubles laid out by the list of names. The
// compositions follow the broker's component list in the broker's order.
#include "MaterialObject.h"

#include <vector>

#include "HelperFns.h"
#include "ListArguments.h"
#include "PropertyVocabulary.h"

namespace {

// The vocabulary's row of an independent variable; NULL for any other name: it takes and gives no
// values.
const VocabularyRow* variableNamed(const CString& name) noexcept
{
    const VocabularyRow* row = vocabularyRow(name);
    return row && (row->facts & kIndependentVariable) ? row : nullptr;
}

int valueCount(const VocabularyRow* variable, int components) noexcept
{
    if (!variable) return 0;
    return (variable->facts & kPerComponentVariable) ? components : 1;
}

// Where the variable lives in the store.
CPhasePropSet::Slot variableSlot(const VocabularyRow& variable)
{
    return CPhasePropSet::ResolveSlot(variable.standsFor ? variable.standsFor : variable.name,
                                      phaseLabel(*variable.table));
}

// What both methods read from the broker and the names argument.
struct Layout {
    CStringArray names;
    CallIds ids;
    int components = 0;  // the broker's count, never more than the ids it lists
    long total = 0;      // doubles the names take or give
};

HRESULT takeLayout(IUnknown* brokerUnknown, const VARIANT& names, const VARIANT* values,
                   double* buffer, int& supplied, Layout& layout)
{
    ComPtr<IThermoBroker> broker;
    HRESULT hr = brokerUnknown->QueryInterface(IID_IThermoBroker, broker.putVoid());
    if (FAILED(hr)) return hr;
    LONG count = 0;
    hr = broker->GetComponentCount(&count);
    if (FAILED(hr)) return hr;
    hr = takeStringList(names, layout.names);
    if (FAILED(hr)) return hr;
    if (values) {
        hr = takeDoubleList(*values, buffer, kMaxListValues, supplied);
        if (FAILED(hr)) return hr;
    }
    hr = brokerComponentIds(brokerUnknown, layout.ids);
    if (FAILED(hr)) return hr;
    const int listed = layout.ids.list().GetSize();
    layout.components = count < listed ? static_cast<int>(count) : listed;
    for (int i = 0; i < layout.names.GetSize(); ++i)
        layout.total += valueCount(variableNamed(layout.names.GetAt(i)), layout.components);
    return S_OK;
}

constexpr char kLayoutRefusal[] =
    "the names (and values) must be one-dimensional arrays of texts (and of numbers), and the "
    "broker's component list readable";

}  // namespace

HRESULT STDMETHODCALLTYPE CMaterialObject::SetIndependentVar(VARIANT indVars, VARIANT values)
{
    return reported("SetIndependentVar", [&]() -> HRESULT {
        double buffer[kMaxListValues];
        int supplied = 0;
        Layout layout;
        const HRESULT hr = takeLayout(m_broker.get(), indVars, &values, buffer, supplied, layout);
        if (FAILED(hr)) return fail(hr, kLayoutRefusal);
        // Names that need more values than were given (or than the buffer holds) would store
        // values nobody supplied: nothing is stored.
        if (layout.total > supplied) {
            CString refusal;
            refusal.Format("the names take %ld values, %d were given (at most 512 are read)",
                           layout.total, supplied);
            return fail(E_INVALIDARG, refusal);
        }

        int cursor = 0;
        for (int i = 0; i < layout.names.GetSize(); ++i) {
            const VocabularyRow* variable = variableNamed(layout.names.GetAt(i));
            if (!variable) continue;
            const CPhasePropSet::Slot slot = variableSlot(*variable);
            if (!(variable->facts & kPerComponentVariable)) {
                storeMixtureValue(slot, buffer[cursor++]);
                continue;
            }
            for (int k = 0; k < layout.components; ++k)
                m_compProps.SetComponentSlotValue(layout.ids.key(k), slot, buffer[cursor + k]);
            cursor += layout.components;
        }
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetIndependentVar(VARIANT indVars, VARIANT* values)
{
    return reported("GetIndependentVar", [&]() -> HRESULT {
        if (!values) return fail(E_INVALIDARG, "the output argument is NULL");
        int unused = 0;
        Layout layout;
        HRESULT hr = takeLayout(m_broker.get(), indVars, nullptr, nullptr, unused, layout);
        if (FAILED(hr)) return fail(hr, kLayoutRefusal);

        std::vector<double> slots(static_cast<size_t>(layout.total), 0.0);
        size_t cursor = 0;
        for (int i = 0; i < layout.names.GetSize(); ++i) {
            const VocabularyRow* variable = variableNamed(layout.names.GetAt(i));
            if (!variable) continue;
            const CPhasePropSet::Slot slot = variableSlot(*variable);
            if (!(variable->facts & kPerComponentVariable)) {
                // An absent value reads as 0.0, which GetSlotValue writes itself.
                m_mixProps.GetSlotValue(slot, &slots[cursor++]);
                continue;
            }
            for (int k = 0; k < layout.components; ++k)
                m_compProps.GetComponentSlotValue(layout.ids.key(k), slot, &slots[cursor + k]);
            cursor += layout.components;
        }
        return CHelperFns::DoubleArray2Variant(static_cast<long>(slots.size()), slots.data(),
                                               *values);
    });
}
