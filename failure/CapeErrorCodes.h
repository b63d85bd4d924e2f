// Names and meanings of the HRESULTs a host meets from us and from property packages: the
// CAPE-OPEN error codes and the common COM ones, for descriptions and ECapeRoot's name.
#pragma once
#include <windows.h>

// The CAPE-OPEN codes our objects return by name.
inline constexpr HRESULT ECapeInvalidArgumentHR = static_cast<HRESULT>(0x80040506);
inline constexpr HRESULT ECapeNoImplHR = static_cast<HRESULT>(0x80040509);
inline constexpr HRESULT ECapeLimitedImplHR = static_cast<HRESULT>(0x8004050A);
inline constexpr HRESULT ECapeComputationHR = static_cast<HRESULT>(0x8004050B);
inline constexpr HRESULT ECapeSolvingErrorHR = static_cast<HRESULT>(0x80040510);
inline constexpr HRESULT ECapeBadInvOrderHR = static_cast<HRESULT>(0x80040511);
// The value of the CAPE-OPEN 1.1 type library; .NET-built components send 0x80040520 for the
// same error, and both mean "not available" when read.
inline constexpr HRESULT ECapeThrmPropertyNotAvailableHR = static_cast<HRESULT>(0x8004051A);
inline constexpr HRESULT ECapeThrmPropertyNotAvailableNetHR = static_cast<HRESULT>(0x80040520);

inline bool isPropertyNotAvailable(HRESULT hr) noexcept
{
    return hr == ECapeThrmPropertyNotAvailableHR || hr == ECapeThrmPropertyNotAvailableNetHR;
}

// The CAPE-OPEN error's name ("ECapeInvalidArgument", ...) of a code; "ECapeUnknown" for a
// failure without one of its own, "" for success.
const char* capeErrorName(HRESULT code) noexcept;

// A short English meaning ("an argument is invalid"); "" when the code is none we know.
const char* codeMeaning(HRESULT code) noexcept;
