// New material objects from a material object, copies of one, and the names of what it holds.
#include "MaterialObject.h"

#include "ListArguments.h"
#include "PropertyVocabulary.h"
#include "StringArrayVariant.h"
#include "Variant.h"

HRESULT STDMETHODCALLTYPE CMaterialObject::CreateMaterialObject(IDispatch** materialObject)
{
    return reported("CreateMaterialObject", [&]() -> HRESULT {
        // Refused before anything is made: the new object would have nowhere to go.
        if (!materialObject) return fail(E_INVALIDARG, "the output argument is NULL");
        ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
        HRESULT hr = m_broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate);
        if (FAILED(hr)) return fail(hr, "the broker has no material template");
        clearThreadErrorInfo();
        hr = materialTemplate->CreateMaterialObject(materialObject);
        return FAILED(hr) ? brokerFailed(hr, "the broker made no material object") : hr;
    });
}

// The copy gets every mixture value, and the per-component values of the ids the broker lists
// now; not the name and description. It is destroyed on any failure.
HRESULT STDMETHODCALLTYPE CMaterialObject::Duplicate(IDispatch** clone)
{
    return reported("Duplicate", [&]() -> HRESULT {
        if (!clone) return fail(E_INVALIDARG, "the output argument is NULL");
        Unowned copy(new CMaterialObject(m_broker.get()));

        CString name;
        double value = 0.0;
        for (const char* phase : kPhaseWalk) {
            for (POSITION pos = m_mixProps.GetStartPosition(phase); pos;) {
                m_mixProps.GetNextValue(phase, pos, name, value);
                copy->m_mixProps.SetValue(name, phase, value);
            }
        }

        CallIds listed;
        HRESULT hr = brokerComponentIds(m_broker.get(), listed);
        if (FAILED(hr)) return fail(hr, "the broker's component ids cannot be read");
        const CStringArray& componentIds = listed.list();

        for (const char* phase : kPhaseWalk) {
            for (int i = 0; i < componentIds.GetSize(); ++i) {
                const CString id = componentIds.GetAt(i);
                for (POSITION pos = m_compProps.GetComponentStartPosition(phase, id); pos;) {
                    m_compProps.GetNextComponentValue(phase, id, pos, name, value);
                    copy->m_compProps.SetComponentValue(id, name, phase, value);
                }
            }
        }

        hr = handOut(copy, IID_IDispatch, reinterpret_cast<void**>(clone));
        return FAILED(hr) ? fail(hr, "the CAPE-OPEN type library cannot be loaded") : hr;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::AvailableProps(VARIANT* props)
{
    return reported("AvailableProps", [&]() -> HRESULT {
        if (!props) return fail(E_INVALIDARG, "the output argument is NULL");
        CStringArray names;
        CString name;
        double value = 0.0;
        for (const char* phase : kPhaseWalk) {
            for (POSITION pos = m_mixProps.GetStartPosition(phase); pos;) {
                m_mixProps.GetNextValue(phase, pos, name, value);
                bool listed = false;
                for (int i = 0; i < names.GetSize() && !listed; ++i)
                    listed = names.GetAt(i).CompareNoCase(name) == 0;
                if (!listed) names.Add(name);
            }
        }
        // What the caller's VARIANT held is released, but only once the answer is complete.
        Variant answer;
        const HRESULT hr = stringArrayToVariant(names, answer.get());
        if (FAILED(hr)) return hr;
        VariantClear(props);
        answer.detachTo(props);
        return S_OK;
    });
}
