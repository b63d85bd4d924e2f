/*
 * Stands between a caller and a real broker: calls to IThermoBroker's own methods are forwarded
 * with their arguments unchanged, and the real broker's HRESULT comes back as it is. Two of them,
 * GetComponentIds and GetComponentCount, also raise a counter that a test can read. Identity,
 * lifetime and the IDispatch answers belong to this object and are not forwarded.
 */
#include "RecordingBroker.h"

namespace fakebroker {

// The real broker is called here without a null test, so it must be a live object. The AddRef
// keeps it alive for as long as this wrapper exists.
RecordingBroker::RecordingBroker(IThermoBroker* real) noexcept : m_real(real)
{
    real->AddRef();
}

HRESULT STDMETHODCALLTYPE RecordingBroker::QueryInterface(REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Other interfaces are refused here and not asked of the real broker: a pointer obtained from
    // it would let calls bypass the counters and would break COM's identity rule.
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch) &&
        !IsEqualIID(iid, IID_IThermoBroker))
        return E_NOINTERFACE;
    *ppv = static_cast<IThermoBroker*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE RecordingBroker::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

ULONG STDMETHODCALLTYPE RecordingBroker::Release()
{
    // The decremented value is kept in a local because m_cRef no longer exists once the object has
    // deleted itself.
    const LONG count = InterlockedDecrement(&m_cRef);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE RecordingBroker::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_INVALIDARG;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingBroker::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE RecordingBroker::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

// Late-bound calls fail here, so a broker call can get through only by way of the counted and
// forwarded methods below.
HRESULT STDMETHODCALLTYPE RecordingBroker::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                                  EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE RecordingBroker::GetComponentIds(VARIANT* componentIds)
{
    // Counted before forwarding, so a request that the real broker refuses is counted too.
    ++m_componentIdCalls;
    return m_real->GetComponentIds(componentIds);
}

HRESULT STDMETHODCALLTYPE RecordingBroker::GetComponentCount(LONG* count)
{
    ++m_componentCountCalls;
    return m_real->GetComponentCount(count);
}

// The rest only pass the call on.
HRESULT STDMETHODCALLTYPE RecordingBroker::GetPackageList(VARIANT* packageNames)
{
    return m_real->GetPackageList(packageNames);
}
// The caller receives whatever pointer the real broker gives, unwrapped, so calls on the package
// itself do not pass through this object.
HRESULT STDMETHODCALLTYPE RecordingBroker::GetPropertyPackage(IDispatch** propertyPackage)
{
    return m_real->GetPropertyPackage(propertyPackage);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::GetPackageName(BSTR* name)
{
    return m_real->GetPackageName(name);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::GetPackageDescription(BSTR* description)
{
    return m_real->GetPackageDescription(description);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::GetPropertyPackageName(BSTR* name)
{
    return m_real->GetPropertyPackageName(name);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::GetPhaseIds(VARIANT* phaseIds)
{
    return m_real->GetPhaseIds(phaseIds);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::GetAuxiliaryIds(VARIANT* auxiliaryIds)
{
    return m_real->GetAuxiliaryIds(auxiliaryIds);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::SetPackageName(BSTR name)
{
    return m_real->SetPackageName(name);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::SetPackageDescription(BSTR description)
{
    return m_real->SetPackageDescription(description);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::SetPropertyPackageName(BSTR name)
{
    return m_real->SetPropertyPackageName(name);
}
// The VARIANT is handed on as a plain structure copy; by COM's rules for input arguments its
// contents still belong to the original caller.
HRESULT STDMETHODCALLTYPE RecordingBroker::SetComponentIds(VARIANT componentIds)
{
    return m_real->SetComponentIds(componentIds);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::SetPhaseIds(VARIANT phaseIds)
{
    return m_real->SetPhaseIds(phaseIds);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::SetAuxiliaryIds(VARIANT auxiliaryIds)
{
    return m_real->SetAuxiliaryIds(auxiliaryIds);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::SavePackage(BSTR name)
{
    return m_real->SavePackage(name);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::LoadPackage(BSTR name)
{
    return m_real->LoadPackage(name);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::DeletePackage(BSTR name)
{
    return m_real->DeletePackage(name);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::GetPropertyServer(BSTR* progId)
{
    return m_real->GetPropertyServer(progId);
}
HRESULT STDMETHODCALLTYPE RecordingBroker::SetPropertyServer(BSTR progId)
{
    return m_real->SetPropertyServer(progId);
}

}  // namespace fakebroker
