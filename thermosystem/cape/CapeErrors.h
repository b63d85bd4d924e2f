// The CAPE-OPEN error codes this DLL returns, the exception that carries one with its message
// from deep inside a method to the method's error boundary, and the texts of such messages.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <stdexcept>
#include <string>

#include "CapeErrorCodes.h"
#include "ThermoError.h"

// ECapeFailedInitialisation: a package that cannot be made, its data being unusable (a malformed
// user databank file). Hosts creating a package expect a failed initialisation there, not a
// complaint about their arguments.
inline constexpr HRESULT ECapeFailedInitialisationHR = static_cast<HRESULT>(0x8004050F);

// A failed request: the HRESULT to return and a message (UTF-8) naming the cause.
class CapeError : public std::runtime_error {
public:
    CapeError(HRESULT code, const std::string& message) : std::runtime_error(message), m_code(code)
    {
    }
    HRESULT code() const noexcept { return m_code; }

private:
    HRESULT m_code;
};

// The CAPE-OPEN code for a failure of the thermodynamics.
HRESULT capeCodeOf(thermo::Failure failure) noexcept;

// Throws CapeError(E_POINTER) when an [out] argument is NULL; `what` names it.
void requireOut(const void* out, const char* what);

// What another object said about its failed call: its error description when it offers one for
// that interface through ISupportErrorInfo, otherwise the code in hex.
std::string describeFailure(IUnknown* object, REFIID iid, HRESULT code);
