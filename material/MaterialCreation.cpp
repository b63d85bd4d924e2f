// New material objects from a material object, copies of one (both versions: Duplicate and
// CreateMaterialObject, CreateMaterial and CopyFromMaterial), clearing one, and the names of what
// it holds.
#include "MaterialObject.h"

#include "CapeErrorCodes.h"
#include "ListArguments.h"
#include "PropertyVocabulary.h"
#include "StringArrayVariant.h"
#include "Variant.h"

HRESULT CMaterialObject::newOfBroker(IDispatch** made)
{
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    HRESULT hr = m_broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate);
    if (FAILED(hr)) return fail(hr, "the broker has no material template");
    clearThreadErrorInfo();
    hr = materialTemplate->CreateMaterialObject(made);
    return FAILED(hr) ? brokerFailed(hr, "the broker made no material object") : hr;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CreateMaterialObject(IDispatch** materialObject)
{
    return reported("CreateMaterialObject", [&]() -> HRESULT {
        // Refused before anything is made: the new object would have nowhere to go.
        if (!materialObject) return fail(E_INVALIDARG, "the output argument is NULL");
        return newOfBroker(materialObject);
    });
}

// {5B0C3F0E-2D7A-4C61-9A8E-3E1F6B2D7C41}: in-module only, never registered.
const IID IID_IMaterialStore = {
    0x5b0c3f0e, 0x2d7a, 0x4c61, {0x9a, 0x8e, 0x3e, 0x1f, 0x6b, 0x2d, 0x7c, 0x41}};

namespace {

constexpr char kNoComponentIds[] = "the broker's component ids cannot be read";

}  // namespace

HRESULT CMaterialObject::copyStoreFrom(const CMaterialObject& source)
{
    CallIds listed;
    HRESULT hr = brokerComponentIds(m_broker.get(), listed);
    if (FAILED(hr)) return hr;
    const CStringArray& componentIds = listed.list();
    m_mixProps.RemoveAll();
    m_compProps.RemoveAll();
    CString name;
    double value = 0.0;
    for (const char* phase : kPhaseWalk) {
        for (POSITION pos = source.m_mixProps.GetStartPosition(phase); pos;) {
            source.m_mixProps.GetNextValue(phase, pos, name, value);
            m_mixProps.SetValue(name, phase, value);
        }
        for (int i = 0; i < componentIds.GetSize(); ++i) {
            const CString id = componentIds.GetAt(i);
            for (POSITION pos = source.m_compProps.GetComponentStartPosition(phase, id); pos;) {
                source.m_compProps.GetNextComponentValue(phase, id, pos, name, value);
                m_compProps.SetComponentValue(id, name, phase, value);
            }
        }
    }
    m_presentPhases = source.m_presentPhases;
    return S_OK;
}

// The copy gets the values copyStoreFrom copies; not the name and description. It is destroyed
// on any failure.
HRESULT STDMETHODCALLTYPE CMaterialObject::Duplicate(IDispatch** clone)
{
    return reported("Duplicate", [&]() -> HRESULT {
        if (!clone) return fail(E_INVALIDARG, "the output argument is NULL");
        Unowned copy(new CMaterialObject(m_broker.get()));
        HRESULT hr = copy->copyStoreFrom(*this);
        if (FAILED(hr)) return fail(hr, kNoComponentIds);
        hr = handOut(copy, IID_IDispatch, reinterpret_cast<void**>(clone));
        return FAILED(hr) ? fail(hr, "the CAPE-OPEN type library cannot be loaded") : hr;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::ClearAllProps()
{
    return materialCall("ClearAllProps", [&]() -> HRESULT {
        m_mixProps.RemoveAll();
        m_compProps.RemoveAll();
        m_presentPhases.clear();
        return S_OK;
    });
}

// An empty material of the same broker, as CreateMaterialObject makes it.
HRESULT STDMETHODCALLTYPE CMaterialObject::CreateMaterial(IDispatch** materialObject)
{
    return materialCall("CreateMaterial", [&]() -> HRESULT {
        if (!materialObject) return fail(E_POINTER, "the output argument is NULL");
        *materialObject = nullptr;
        return newOfBroker(materialObject);
    });
}

// Only material objects of this module are copied: their whole store is known. Copying from
// itself changes nothing.
HRESULT STDMETHODCALLTYPE CMaterialObject::CopyFromMaterial(IDispatch** source)
{
    return materialCall("CopyFromMaterial", [&]() -> HRESULT {
        if (!source || !*source) return fail(ECapeInvalidArgumentHR, "the source material is NULL");
        ComPtr<IUnknown> store;
        if (FAILED((*source)->QueryInterface(IID_IMaterialStore, store.putVoid())))
            return fail(ECapeInvalidArgumentHR,
                        "the source is no material object of this broker's module; only those "
                        "are copied");
        const auto* table = static_cast<ForwardedUnknown<CMaterialObject, IMaterialStore>*>(
            static_cast<IMaterialStore*>(store.get()));
        const CMaterialObject& original = *static_cast<const CMaterialObject*>(table);
        if (&original == this) return S_OK;
        const HRESULT hr = copyStoreFrom(original);
        return FAILED(hr) ? fail(hr, kNoComponentIds) : hr;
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
