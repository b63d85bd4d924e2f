// Resolution of the CAPE-OPEN property package, once per broker, and its cache in the
// process-wide Global Interface Table, which holds the only lasting reference to the package.
#include "ThermoBroker.h"

#include "Bstr.h"
#include "CapeOpen11_h.h"
#include "ComPtr.h"
#include "PackageAdapter.h"
#include "PackageFailure.h"

IGlobalInterfaceTable* g_pGlobalInterfaceTable = nullptr;

namespace {

// The process-wide table, created by the first resolution of any apartment. Brokers of several
// apartments may get here at once: the first pointer published wins and the other is released.
HRESULT globalInterfaceTable(IGlobalInterfaceTable*& table) noexcept
{
    table = static_cast<IGlobalInterfaceTable*>(InterlockedCompareExchangePointer(
        reinterpret_cast<void* volatile*>(&g_pGlobalInterfaceTable), nullptr, nullptr));
    if (table) return S_OK;
    ComPtr<IGlobalInterfaceTable> created;
    const HRESULT hr =
        CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IGlobalInterfaceTable, created.putVoid());
    if (FAILED(hr)) return hr;
    void* const earlier = InterlockedCompareExchangePointer(
        reinterpret_cast<void* volatile*>(&g_pGlobalInterfaceTable), created.get(), nullptr);
    table = earlier ? static_cast<IGlobalInterfaceTable*>(earlier) : created.detach();
    return S_OK;
}

// The answers of COM for a package registered by an apartment that has ended since: the
// registration is dead, not the package's configuration.
bool isDisconnected(HRESULT hr) noexcept
{
    return hr == CO_E_OBJNOTCONNECTED || hr == RPC_E_DISCONNECTED || hr == RPC_E_SERVER_DIED_DNE ||
           hr == RPC_E_SERVER_DIED;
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
    IGlobalInterfaceTable* table = nullptr;
    HRESULT hr = globalInterfaceTable(table);
    if (FAILED(hr)) return fail(hr, "the Global Interface Table cannot be created");
    hr = registerPackage(*table);
    if (FAILED(hr)) return hr;
    ComPtr<IDispatch> package;
    hr = table->GetInterfaceFromGlobal(m_dwPackageCookie, IID_IDispatch, package.putVoid());
    if (isDisconnected(hr)) {
        // The apartment that resolved the package has ended and took the package with it: a
        // host may well use the broker from another apartment afterwards. Resolved again once.
        invalidatePackage();
        hr = registerPackage(*table);
        if (FAILED(hr)) return hr;
        hr = table->GetInterfaceFromGlobal(m_dwPackageCookie, IID_IDispatch, package.putVoid());
    }
    if (FAILED(hr))
        return fail(hr, "the property package cannot be taken from the Global Interface Table");
    hr = package->QueryInterface(IID_ICapeThermoPropertyPackage,
                                 reinterpret_cast<void**>(propertyPackage));
    if (FAILED(hr))
        return fail(hr, "the property package does not implement ICapeThermoPropertyPackage");
    return hr;
}

HRESULT CThermoBroker::registerPackage(IGlobalInterfaceTable& table)
{
    ComPtr<ICapeThermoSystem> thermoSystem;  // released on every exit
    ComPtr<ICapeThermoPropertyPackageManager> manager;
    ComPtr<IDispatch> created;
    HRESULT hr = S_OK;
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
                                  created.putVoid());
            if (FAILED(hr))
                return fail(hr, "the property package '" + m_strPropertyPackage +
                                    "' cannot be created");
            // A CAPE-OPEN 1.1 package is handed out through the bridge; a 0.9.3 one as it is.
            ComPtr<ICapeThermoPropertyPackage> package093;
            if (FAILED(created.queryInterface(IID_ICapeThermoPropertyPackage, package093)) &&
                bridge::isPackage11(*created.get())) {
                hr = adaptPackage11(created);
                if (FAILED(hr)) return hr;
            }
        }
    } else {
        if (!m_thermoSystem) {
            ComPtr<IDispatch> server;
            hr = CoCreateInstance(m_clsidPropertyServer, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IDispatch, server.putVoid());
            if (SUCCEEDED(hr)) hr = server.queryInterface(IID_IDispatch, m_thermoSystem);
            if (FAILED(hr)) return fail(hr, "the property server cannot be created");
        }
        // Asked on every call in this mode, also when a package is already registered. A server
        // that speaks both versions is used as a 0.9.3 thermo system: nothing to translate.
        hr = m_thermoSystem.queryInterface(IID_ICapeThermoSystem, thermoSystem);
        if (FAILED(hr) &&
            FAILED(m_thermoSystem.queryInterface(IID_ICapeThermoPropertyPackageManager, manager)))
            return fail(hr, "the property server implements neither ICapeThermoSystem nor the "
                            "CAPE-OPEN 1.1 ICapeThermoPropertyPackageManager");
        if (m_dwPackageCookie == 0) {
            Bstr packageName = Bstr::fromAnsi(m_strPropertyPackage);
            if (!packageName.valid()) return E_OUTOFMEMORY;
            clearThreadErrorInfo();
            hr = thermoSystem
                     ? thermoSystem->ResolvePropertyPackage(packageName.get(), created.put())
                     : manager->GetPropertyPackage(packageName.get(), created.put());
            if (FAILED(hr)) {
                CString cause = "the property server did not resolve the property package '" +
                                m_strPropertyPackage + "'";
                const CString serverSaid =
                    thermoSystem
                        ? takeThreadErrorDescription()
                        : packageFailureCause(*manager.get(), IID_ICapeThermoPropertyPackageManager,
                                              hr, "the package manager failed")
                              .text;
                if (!serverSaid.IsEmpty()) cause += ": " + serverSaid;
                return fail(hr, cause);
            }
            if (!created)
                return fail(E_POINTER, "the property server resolved the property package '" +
                                           m_strPropertyPackage + "' to nothing");
            if (manager) {
                hr = adaptPackage11(created);
                if (FAILED(hr)) return hr;
            }
        }
    }
    if (m_dwPackageCookie != 0) return S_OK;
    // The table now holds the package; the reference of its creation goes on return.
    hr = table.RegisterInterfaceInGlobal(created.get(), IID_IDispatch, &m_dwPackageCookie);
    if (FAILED(hr)) {
        m_dwPackageCookie = 0;
        return fail(hr, "the property package cannot be kept in the Global Interface Table");
    }
    return S_OK;
}

HRESULT CThermoBroker::adaptPackage11(ComPtr<IDispatch>& package)
{
    ComPtr<IDispatch> adapter;
    FailureCause cause;
    const HRESULT hr = bridge::adaptPackage(std::move(package), adapter, cause);
    if (FAILED(hr)) {
        cause.text = "the CAPE-OPEN 1.1 property package '" + m_strPropertyPackage +
                     "' cannot be used: " + cause.text;
        return m_failures.fail(hr, cause);
    }
    package = std::move(adapter);
    return S_OK;
}

void CThermoBroker::invalidatePackage() noexcept
{
    if (m_dwPackageCookie != 0 && g_pGlobalInterfaceTable)
        g_pGlobalInterfaceTable->RevokeInterfaceFromGlobal(m_dwPackageCookie);
    m_dwPackageCookie = 0;
    m_thermoSystem.reset();
}
