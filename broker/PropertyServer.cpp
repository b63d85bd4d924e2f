// Choice of the property server: a CAPE-OPEN 0.9.3 thermo system or 1.1 property package manager
// by ProgID, or stand-alone packages.
// Changing it leaves a package already resolved in use (only a new package name drops it).
#include "ThermoBroker.h"

#include "Bstr.h"
#include "HelperFns.h"
#include "ProductFacts.h"

namespace {

bool isStandAloneName(const CString& name) noexcept
{
    for (const char* standAlone : product::kStandAloneServers)
        if (name.CompareNoCase(standAlone) == 0) return true;
    return false;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPropertyServer(BSTR* progId)
{
    return reported("GetPropertyServer", [&]() -> HRESULT {
        if (!progId) return fail(E_INVALIDARG, "the output argument is NULL");
        if (m_bStandAlone)
            return fail(E_FAIL, "the broker creates stand-alone property packages and uses no "
                                "property server");
        LPOLESTR registered = nullptr;
        const HRESULT hr = ProgIDFromCLSID(m_clsidPropertyServer, &registered);
        if (FAILED(hr)) return fail(hr, "the property server's CLSID has no registered ProgID");
        Bstr copy(registered);
        CoTaskMemFree(registered);
        if (!copy.valid()) return E_OUTOFMEMORY;
        *progId = copy.detach();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::SetPropertyServer(BSTR progId)
{
    return reported("SetPropertyServer", [&]() -> HRESULT {
        CString name;
        if (CHelperFns::BSTRtoCString(progId, name) == 0) return textFailure(E_FAIL);
        if (isStandAloneName(name)) {
            m_bStandAlone = TRUE;
            return S_OK;
        }
        CLSID clsid;
        const HRESULT hr = CLSIDFromProgID(progId, &clsid);
        if (FAILED(hr))
            return fail(hr, "no property server is registered under the ProgID '" + name + "'");
        m_clsidPropertyServer = clsid;
        m_bStandAlone = FALSE;
        return S_OK;
    });
}
