// The installation directory, below which the package files live.
#include "ThermoBroker.h"

#include "ProductFacts.h"
#include "RegKey.h"

namespace {

constexpr DWORD kInstallDirBufferSize = 256;
constexpr char kNoInstallDir[] =
    "the installation directory is not set: HKEY_LOCAL_MACHINE\\" PRODUCT_INSTALL_DIR_KEY
    " has no string value of less than 256 bytes";

}  // namespace

// Only a string value that fits the 256-byte buffer with its terminator is a directory; an empty
// one is not cached, so a value written later is still seen by this broker.
HRESULT CThermoBroker::GetInstallDir(CString& directory)
{
    if (!m_strInstallDir.IsEmpty()) {
        directory = m_strInstallDir;
        return S_OK;
    }
    RegKey key;
    if (key.open(HKEY_LOCAL_MACHINE, product::kInstallDirKey, KEY_READ) != ERROR_SUCCESS)
        return fail(E_FAIL, kNoInstallDir);
    char buffer[kInstallDirBufferSize] = "";
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return fail(E_FAIL, kNoInstallDir);
    // The stored data need not carry its terminator; it must still fit with one.
    if (size > 0 && buffer[size - 1] == '\0') --size;
    if (size >= kInstallDirBufferSize) return fail(E_FAIL, kNoInstallDir);
    buffer[size] = '\0';
    m_strInstallDir = buffer;
    directory = m_strInstallDir;
    return S_OK;
}
