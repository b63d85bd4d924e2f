// Names and meanings of the HRESULTs a host meets from us and from property packages: the
// CAPE-OPEN error codes and the common COM ones, for descriptions and ECapeRoot's name.
#pragma once
#include <windows.h>

// The CAPE-OPEN error's name ("ECapeInvalidArgument", ...) of a code; "ECapeUnknown" for a
// failure without one of its own, "" for success.
const char* capeErrorName(HRESULT code) noexcept;

// A short English meaning ("an argument is invalid"); "" when the code is none we know.
const char* codeMeaning(HRESULT code) noexcept;
