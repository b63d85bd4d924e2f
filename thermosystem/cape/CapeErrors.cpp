/*
 * Translates failures between forms: model failures become HRESULTs, a null output becomes an
 * exception, and a failed call on a COM object becomes readable text.
 */
#include "CapeErrors.h"

#include <oaidl.h>
#include <oleauto.h>

#include <cstdio>

#include "AutomationValues.h"
#include "Bstr.h"
#include "ComPtr.h"

HRESULT capeCodeOf(thermo::Failure failure) noexcept
{
    switch (failure) {
    case thermo::Failure::InvalidInput: return ECapeInvalidArgumentHR;
    case thermo::Failure::Unsupported: return ECapeNoImplHR;
    case thermo::Failure::NoSolution: return ECapeSolvingErrorHR;
    case thermo::Failure::NotFinite: return ECapeComputationHR;
    }
    // Reached by a value that matches none of the cases.
    return E_FAIL;
}

void requireOut(const void* out, const char* what)
{
    if (!out) throw CapeError(E_POINTER, std::string("no place for ") + what + " was given");
}

std::string describeFailure(IUnknown* object, REFIID iid, HRESULT code)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
    ComPtr<ISupportErrorInfo> support;
    ComPtr<IErrorInfo> info;
    Bstr description;
    // The S_OK tests are exact because S_FALSE, meaning no, also passes SUCCEEDED. GetErrorInfo
    // clears the thread's error object as it hands it over, so asking again about the same failure
    // yields the bare code.
    if (object && SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo, support.putVoid())) &&
        support->InterfaceSupportsErrorInfo(iid) == S_OK && GetErrorInfo(0, info.put()) == S_OK &&
        info && SUCCEEDED(info->GetDescription(description.put())) &&
        SysStringLen(description.get()) > 0)
        return utf8Of(description.get()) + " (" + hex + ")";
    return hex;
}
