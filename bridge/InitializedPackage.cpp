#include "InitializedPackage.h"

#include "CapeOpen11_h.h"

namespace bridge {

HRESULT InitializedPackage::initialize() noexcept
{
    ComPtr<ICapeUtilities> utilities;
    if (FAILED(m_package.queryInterface(IID_ICapeUtilities, utilities))) return S_OK;
    const HRESULT hr = utilities->Initialize();
    m_initialized = SUCCEEDED(hr);
    return hr;
}

InitializedPackage::~InitializedPackage()
{
    if (!m_initialized) return;
    ComPtr<ICapeUtilities> utilities;
    // What Terminate answers changes nothing: the package goes all the same.
    if (SUCCEEDED(m_package.queryInterface(IID_ICapeUtilities, utilities))) utilities->Terminate();
}

}  // namespace bridge
