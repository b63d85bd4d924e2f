// The CAPE-OPEN error codes this DLL returns, the exception that carries one with its message
// from deep inside a method to the method's error boundary, and the texts of such messages.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <stdexcept>
#include <string>

#include "ThermoError.h"

inline constexpr HRESULT ECapeInvalidArgumentHR = static_cast<HRESULT>(0x80040506);
inline constexpr HRESULT ECapeNoImplHR = static_cast<HRESULT>(0x80040509);
inline constexpr HRESULT ECapeLimitedImplHR = static_cast<HRESULT>(0x8004050A);
inline constexpr HRESULT ECapeComputationHR = static_cast<HRESULT>(0x8004050B);
inline constexpr HRESULT ECapeSolvingErrorHR = static_cast<HRESULT>(0x80040510);
inline constexpr HRESULT ECapeBadInvOrderHR = static_cast<HRESULT>(0x80040511);
// The value of the CAPE-OPEN 1.1 type library (some bindings use 0x80040520 for the same name).
inline constexpr HRESULT ECapeThrmPropertyNotAvailableHR = static_cast<HRESULT>(0x8004051A);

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
