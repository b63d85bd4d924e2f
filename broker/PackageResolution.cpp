// Resolution of the CAPE-OPEN property package, once per broker, and its cache in the
// process-wide Global Interface Table, which holds the only lasting reference to the package.
#include "ThermoBroker.h"

#include "Bstr.h"
#include "ComPtr.h"

IGlobalInterfaceTable* g_pGlobalInterfaceTable = nullptr;

namespace {

HRESULT ensureGlobalInterfaceTable() noexcept
{
    if (g_pGlobalInterfaceTable) return S_OK;
    return CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                            IID_IGlobalInterfaceTable,
                            reinterpret_cast<void**>(&g_pGlobalInterfaceTable));
}

}  // namespace

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPropertyPackage(IDispatch** propertyPackage)
{
    return reported("GetPropertyPackage", [&] { return resolvePropertyPackage(propertyPackage); });
}

HRESULT CThermoBroker::resolvePropertyPackage(IDispatch** propertyPackage)
{
    // Checked before anything is created: a NULL out argument would lose the package.
    if (!propertyPackage) return fail(E_INVALIDARG, "the output argument is NULL");
    HRESULT hr = ensureGlobalInterfaceTable();
    if (FAILED(hr)) return fail(hr, "the Global Interface Table cannot be created");

    ComPtr<ICapeThermoSystem> thermoSystem;  // released on every exit
    if (m_bStandAlone) {
        if (m_dwPackageCookie == 0) {
            Bstr progId = Bstr::fromAnsi(m_strPropertyPackage);
            if (!progId.valid()) return E_OUTOFMEMORY;
            CLSID clsid;
            hr = CLSIDFromProgID(progId.get(), &clsid);
            if (FAILED(hr))
                return fail(hr, "no property package is registered under the ProgID '" +
                                    m_strPropertyPackage + "'");
            hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(&m_pPackageScratch));
            if (FAILED(hr))
                return fail(hr, "the property package '" + m_strPropertyPackage +
                                    "' cannot be created");
        }
    } else {
        if (!m_pThermoSystem) {
            ComPtr<IDispatch> created;
            hr = CoCreateInstance(m_clsidPropertyServer, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IDispatch, created.putVoid());
            if (SUCCEEDED(hr))
                hr = created->QueryInterface(IID_IDispatch,
                                             reinterpret_cast<void**>(&m_pThermoSystem));
            if (FAILED(hr)) return fail(hr, "the property server cannot be created");
        }
        // Asked on every call in this mode, also when a package is already registered.
        hr = m_pThermoSystem->QueryInterface(IID_ICapeThermoSystem, thermoSystem.putVoid());
        if (FAILED(hr)) return fail(hr, "the property server does not implement ICapeThermoSystem");
        if (m_dwPackageCookie == 0) {
            Bstr packageName = Bstr::fromAnsi(m_strPropertyPackage);
            if (!packageName.valid()) return E_OUTOFMEMORY;
            clearThreadErrorInfo();
            hr = thermoSystem->ResolvePropertyPackage(packageName.get(), &m_pPackageScratch);
            if (FAILED(hr)) {
                CString cause = "the property server did not resolve the property package '" +
                                m_strPropertyPackage + "'";
                const CString serverSaid = takeThreadErrorDescription();
                if (!serverSaid.IsEmpty()) cause += ": " + serverSaid;
                return fail(hr, cause);
            }
        }
    }

    if (m_dwPackageCookie == 0) {
        // The table now holds the package; the scratch reference goes.
        ComPtr<IDispatch> created(m_pPackageScratch);
        m_pPackageScratch = nullptr;
        hr = g_pGlobalInterfaceTable->RegisterInterfaceInGlobal(created.get(), IID_IDispatch,
                                                                &m_dwPackageCookie);
        if (FAILED(hr)) {
            m_dwPackageCookie = 0;
            return fail(hr, "the property package cannot be kept in the Global Interface Table");
        }
    }

    hr = g_pGlobalInterfaceTable->GetInterfaceFromGlobal(
        m_dwPackageCookie, IID_IDispatch, reinterpret_cast<void**>(&m_pPackageScratch));
    if (FAILED(hr)) return fail(hr, "the property package cannot be taken from the Global Interface Table");
    ComPtr<IDispatch> package(m_pPackageScratch);
    m_pPackageScratch = nullptr;
    hr = package->QueryInterface(IID_ICapeThermoPropertyPackage,
                                 reinterpret_cast<void**>(propertyPackage));
    if (FAILED(hr))
        return fail(hr, "the property package does not implement ICapeThermoPropertyPackage");
    return hr;
}

void CThermoBroker::invalidatePackage() noexcept
{
    if (m_dwPackageCookie != 0 && g_pGlobalInterfaceTable)
        g_pGlobalInterfaceTable->RevokeInterfaceFromGlobal(m_dwPackageCookie);
    m_dwPackageCookie = 0;
    if (m_pThermoSystem) m_pThermoSystem->Release();
    m_pThermoSystem = nullptr;
}
