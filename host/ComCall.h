// Runs one COM call the way a host should: error information left by an earlier call is cleared
// first, so whatever IErrorInfo is found after a failure belongs to this call.
#pragma once
#include <windows.h>

#include <string>

#include "HostFailure.h"

// Plain words for an HRESULT: our table of COM and CAPE-OPEN codes, else the system's text.
std::wstring describeHresult(HRESULT hr);

// The failure message for `call` (e.g. L"CalcEquilibrium(\"TP\")"): the code in words and the
// description and source of the thread's error information, if any (which is consumed).
std::wstring failureMessage(const std::wstring& call, HRESULT hr);

void clearErrorInfo() noexcept;

// Calls body() (returning HRESULT); on failure throws HostFailure{onFailure, failureMessage}.
template <class Body>
void comCall(ExitCode onFailure, const std::wstring& call, Body&& body)
{
    clearErrorInfo();
    const HRESULT hr = body();
    if (FAILED(hr)) throw HostFailure{onFailure, failureMessage(call, hr)};
}
