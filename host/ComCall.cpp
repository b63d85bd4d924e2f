/*
 * Turns the HRESULT of a failed COM call into a message for the user. failureMessage() joins the
 * call's name, the code in hex and its words, which come from the table here or else from the
 * system, and adds what the component left in the thread's error information. That information is
 * the state shared with the failed call: clearErrorInfo() has to run before the call, and
 * failureMessage() after it on the same thread, before another COM call can replace it.
 */
#include "ComCall.h"

#include <oleauto.h>

#include <cstdio>

#include "Bstr.h"
#include "ComPtr.h"

namespace {

struct KnownCode {
    HRESULT hr;
    const wchar_t* words;
};

// CAPE-OPEN 0.9.3 error codes (ECape...HR) and the COM codes a host meets most.
const KnownCode kKnownCodes[] = {
    {static_cast<HRESULT>(0x80040501L), L"CAPE-OPEN unknown error"},
    {static_cast<HRESULT>(0x80040502L), L"CAPE-OPEN data error"},
    {static_cast<HRESULT>(0x80040503L), L"CAPE-OPEN licence error"},
    {static_cast<HRESULT>(0x80040504L), L"CAPE-OPEN bad parameter"},
    {static_cast<HRESULT>(0x80040505L), L"CAPE-OPEN bad argument"},
    {static_cast<HRESULT>(0x80040506L), L"CAPE-OPEN invalid argument"},
    {static_cast<HRESULT>(0x80040507L), L"CAPE-OPEN value out of bounds"},
    {static_cast<HRESULT>(0x80040508L), L"CAPE-OPEN implementation error"},
    {static_cast<HRESULT>(0x80040509L), L"CAPE-OPEN not implemented"},
    {static_cast<HRESULT>(0x8004050AL), L"CAPE-OPEN limited implementation"},
    {static_cast<HRESULT>(0x8004050BL), L"CAPE-OPEN computation error"},
    {static_cast<HRESULT>(0x8004050CL), L"CAPE-OPEN out of resources"},
    {static_cast<HRESULT>(0x8004050DL), L"CAPE-OPEN out of memory"},
    {static_cast<HRESULT>(0x8004050EL), L"CAPE-OPEN time-out"},
    {static_cast<HRESULT>(0x8004050FL), L"CAPE-OPEN failed initialisation"},
    {static_cast<HRESULT>(0x80040510L), L"CAPE-OPEN solving error"},
    {static_cast<HRESULT>(0x80040511L), L"CAPE-OPEN bad invocation order"},
    {static_cast<HRESULT>(0x80040512L), L"CAPE-OPEN invalid operation"},
    {static_cast<HRESULT>(0x80040513L), L"CAPE-OPEN persistence error"},
    {static_cast<HRESULT>(0x80040514L), L"CAPE-OPEN illegal access"},
    {static_cast<HRESULT>(0x80040515L), L"CAPE-OPEN persistence: not found"},
    {static_cast<HRESULT>(0x80040516L), L"CAPE-OPEN persistence: system error"},
    {static_cast<HRESULT>(0x80040517L), L"CAPE-OPEN persistence: overflow"},
    {static_cast<HRESULT>(0x80040518L), L"CAPE-OPEN outside solver scope"},
    {static_cast<HRESULT>(0x80040519L), L"CAPE-OPEN Hessian not available"},
    {static_cast<HRESULT>(0x8004051AL), L"CAPE-OPEN property not available"},
    {E_FAIL, L"general failure"},
    {E_INVALIDARG, L"invalid argument"},
    {E_NOTIMPL, L"not implemented"},
    {E_NOINTERFACE, L"interface not supported"},
    {E_OUTOFMEMORY, L"out of memory"},
    {E_POINTER, L"invalid pointer"},
    {REGDB_E_CLASSNOTREG, L"class not registered"},
    {CO_E_CLASSSTRING, L"no such ProgID is registered"},
    {TYPE_E_LIBNOTREGISTERED, L"type library not registered"},
    {DISP_E_EXCEPTION, L"exception in a late-bound call"},
};

std::wstring systemText(HRESULT hr)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The text is copied before LocalFree releases the buffer FormatMessageW allocated. When the
    // system has no message, the pointer stays null, which LocalFree accepts.
    std::wstring result = length && text ? std::wstring(text, length) : L"";
    LocalFree(text);
    // System messages usually end in a full stop and a line break, which would look wrong inside
    // the brackets failureMessage() puts around them: "Access is denied." and its line break
    // become "Access is denied".
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' ||
                               result.back() == L' ' || result.back() == L'.'))
        result.pop_back();
    return result.empty() ? L"unknown error" : result;
}

std::wstring hexCode(HRESULT hr)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

}  // namespace

std::wstring describeHresult(HRESULT hr)
{
    // The table goes first because codes such as 0x80040504 belong to the interface facility: each
    // interface gives them its own meaning, so the system's words could describe something else.
    for (const KnownCode& code : kKnownCodes)
        if (code.hr == hr) return code.words;
    return systemText(hr);
}

void clearErrorInfo() noexcept
{
    SetErrorInfo(0, nullptr);
}

std::wstring failureMessage(const std::wstring& call, HRESULT hr)
{
    std::wstring message =
        call + L" failed with " + hexCode(hr) + L" (" + describeHresult(hr) + L").";
    ComPtr<IErrorInfo> info;
    // GetErrorInfo answers S_FALSE, which is a success code, when the thread has no error
    // information, so the test is against S_OK and not FAILED().
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return message;
    Bstr description, source;
    info->GetDescription(description.put());
    info->GetSource(source.put());
    // A null or empty description adds nothing, not even the source. E_FAIL from Initialize then
    // reads "Initialize failed with 0x80004005 (general failure)."
    if (description.get() && *description.get()) {
        message += L"\n  The component says: ";
        message += description.get();
        if (source.get() && *source.get())
            message += std::wstring(L" (source: ") + source.get() + L")";
    }
    return message;
}
