/*
 * Puts a COM object of its own identity in front of a 0.9.3 material. wrap() creates it around the
 * target, and from then on each material method hands its arguments to the target and returns the
 * target's result code unchanged. The wrapper adds no state beyond the target pointer and its
 * reference count, so the numbers read through it are the target's own. Its last Release deletes
 * it and with it drops its hold on the target.
 */
#include "HostMaterial.h"

#include "EarlyBoundOnly.h"

namespace hostmaterial {
namespace {

class HostMaterial final : public EarlyBoundOnly<ICapeThermoMaterialObject> {
public:
    // The target must not be null: the forwarding methods use it without a check.
    explicit HostMaterial(ComPtr<ICapeThermoMaterialObject> target) : m_target(std::move(target)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        // All three ids give the same pointer, which keeps the COM identity rule. Other ids are
        // refused here instead of being passed to the target, whose answer would expose the object
        // behind the wrapper.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ICapeThermoMaterialObject) {
            *ppv = static_cast<ICapeThermoMaterialObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Decides on the value InterlockedDecrement returned; reading m_refs again could see
        // another thread's change.
        const LONG left = InterlockedDecrement(&m_refs);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE get_ComponentIds(VARIANT* ids) override
    {
        return m_target->get_ComponentIds(ids);
    }
    HRESULT STDMETHODCALLTYPE get_PhaseIds(VARIANT* ids) override
    {
        return m_target->get_PhaseIds(ids);
    }
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(VARIANT props, VARIANT* values) override
    {
        return m_target->GetUniversalConstant(props, values);
    }
    HRESULT STDMETHODCALLTYPE GetComponentConstant(VARIANT props, VARIANT ids,
                                                   VARIANT* values) override
    {
        return m_target->GetComponentConstant(props, ids, values);
    }
    HRESULT STDMETHODCALLTYPE CalcProp(VARIANT props, VARIANT phases, BSTR calcType) override
    {
        return m_target->CalcProp(props, phases, calcType);
    }
    HRESULT STDMETHODCALLTYPE GetProp(BSTR property, BSTR phase, VARIANT ids, BSTR calcType,
                                      BSTR basis, VARIANT* results) override
    {
        return m_target->GetProp(property, phase, ids, calcType, basis, results);
    }
    HRESULT STDMETHODCALLTYPE SetProp(BSTR property, BSTR phase, VARIANT ids, BSTR calcType,
                                      BSTR basis, VARIANT values) override
    {
        return m_target->SetProp(property, phase, ids, calcType, basis, values);
    }
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(BSTR flashType, VARIANT props) override
    {
        return m_target->CalcEquilibrium(flashType, props);
    }
    HRESULT STDMETHODCALLTYPE SetIndependentVar(VARIANT names, VARIANT values) override
    {
        return m_target->SetIndependentVar(names, values);
    }
    HRESULT STDMETHODCALLTYPE GetIndependentVar(VARIANT names, VARIANT* values) override
    {
        return m_target->GetIndependentVar(names, values);
    }
    HRESULT STDMETHODCALLTYPE PropCheck(VARIANT props, VARIANT* valid) override
    {
        return m_target->PropCheck(props, valid);
    }
    HRESULT STDMETHODCALLTYPE AvailableProps(VARIANT* props) override
    {
        return m_target->AvailableProps(props);
    }
    HRESULT STDMETHODCALLTYPE RemoveResults(VARIANT props) override
    {
        return m_target->RemoveResults(props);
    }
    HRESULT STDMETHODCALLTYPE CreateMaterialObject(IDispatch** material) override
    {
        // The new material comes straight from the target and is not wrapped, so calls on it
        // bypass this class. The same holds for Duplicate.
        return m_target->CreateMaterialObject(material);
    }
    HRESULT STDMETHODCALLTYPE Duplicate(IDispatch** clone) override
    {
        return m_target->Duplicate(clone);
    }
    HRESULT STDMETHODCALLTYPE ValidityCheck(VARIANT props, VARIANT* relList) override
    {
        return m_target->ValidityCheck(props, relList);
    }
    HRESULT STDMETHODCALLTYPE GetPropList(VARIANT* props) override
    {
        return m_target->GetPropList(props);
    }
    HRESULT STDMETHODCALLTYPE GetNumComponents(long* count) override
    {
        return m_target->GetNumComponents(count);
    }

private:
    // Private, so that only Release can end the object; it cannot live on the stack or be deleted
    // from outside.
    ~HostMaterial() = default;

    ComPtr<ICapeThermoMaterialObject> m_target;
    // Starts with the creator's reference, the one wrap() puts into the ComPtr it returns.
    LONG m_refs = 1;
};

}  // namespace

ComPtr<ICapeThermoMaterialObject> wrap(ComPtr<ICapeThermoMaterialObject> target)
{
    return ComPtr<ICapeThermoMaterialObject>(new HostMaterial(std::move(target)));
}

}  // namespace hostmaterial
