// The error boundary of every COM method of this DLL. It runs the body through comBoundary (no
// exception crosses the COM boundary) and, when the method fails, leaves error information on
// the thread: CreateErrorInfo with the object's ProgID as source, the interface's IID and a
// description naming the cause, for callers that ask through ISupportErrorInfo/GetErrorInfo.
#pragma once
#include <windows.h>

#include <string>
#include <utility>

#include "CapeErrors.h"
#include "ComBoundary.h"
#include "ThermoError.h"

// Sets the thread's error information; message is UTF-8, and when empty a text for the code is
// used. Never throws.
void reportError(const char* source, REFIID iid, HRESULT code, const std::string& message) noexcept;

// onFailure(code, message) is called after a failed body, for objects that also keep their last
// failure; it must not throw.
template <class Body, class OnFailure>
HRESULT capeBoundary(const char* source, REFIID iid, Body&& body, OnFailure&& onFailure) noexcept
{
    std::string message;
    const HRESULT hr = comBoundary([&]() -> HRESULT {
        try {
            return body();
        } catch (const CapeError& error) {
            message = error.what();
            return error.code();
        } catch (const thermo::ThermoError& error) {
            message = error.what();
            return capeCodeOf(error.failure());
        }
    });
    if (FAILED(hr)) {
        reportError(source, iid, hr, message);
        onFailure(hr, message);
    }
    return hr;
}

template <class Body>
HRESULT capeBoundary(const char* source, REFIID iid, Body&& body) noexcept
{
    return capeBoundary(source, iid, std::forward<Body>(body),
                        [](HRESULT, const std::string&) noexcept {});
}
