// How our objects describe a failed call. A method body that fails for a reason it knows notes
// the cause with fail(); the method's boundary (run) then leaves error information on the thread
// (IErrorInfo: our source, the interface's IID and "<method>: <cause>") and keeps the same as the
// object's last failure, which the CAPE-OPEN error interfaces answer from. A failure without a
// noted cause (a platform call's code passed on) is described by its code. HRESULTs are never
// changed here.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "CString.h"
#include "CapeOpen_h.h"
#include "ComBoundary.h"

// One failed call, as ECapeUser describes it.
struct FailureRecord {
    HRESULT code = S_OK;
    CString description;    // "<operation>: <cause>"
    CString interfaceName;  // "ICapeThermoMaterialObject", ...
    CString operation;      // the method's name
    CString moreInfo;       // who else reported the failure, when another component did
};

// Why a call fails: the text, and where another component reported it, that component's source
// and what else it said.
struct FailureCause {
    CString text;
    CString source;  // empty: ours
    CString moreInfo;
};

class FailureReport {
public:
    // Notes the cause of the failure being returned; returns code for `return fail(...)`.
    // Inside a boundary only (it may throw std::bad_alloc).
    HRESULT fail(HRESULT code, FailureCause cause);
    HRESULT fail(HRESULT code, const char* text) { return fail(code, FailureCause{text, {}, {}}); }
    HRESULT fail(HRESULT code, const CString& text)
    {
        return fail(code, FailureCause{text, {}, {}});
    }

    // Runs a method body inside comBoundary and reports its failure.
    template <class Body>
    HRESULT run(const char* interfaceName, REFIID iid, const char* operation, Body&& body) noexcept
    {
        const HRESULT hr = comBoundary(body);
        finish(interfaceName, iid, operation, hr);
        return hr;
    }

    const FailureRecord& last() const noexcept { return m_last; }

private:
    void finish(const char* interfaceName, REFIID iid, const char* operation, HRESULT hr) noexcept;

    // Noted by fail(); used only when the body returns the same code. Calls back into the same
    // object during the body run their own boundary, which consumes what they noted.
    HRESULT m_pendingCode = S_OK;
    FailureCause m_pending;
    FailureRecord m_last;
};

// The base of the objects whose method bodies report their failures: the report, the
// identification interface's boundary and the shorthand for noting a cause.
class FailureReporting {
protected:
    template <class Body>
    HRESULT identified(const char* operation, Body&& body) noexcept
    {
        return m_failures.run("ICapeIdentification", IID_ICapeIdentification, operation, body);
    }
    // Notes the cause of a failure: `return fail(hr, "why")`.
    HRESULT fail(HRESULT code, const char* cause) { return m_failures.fail(code, cause); }
    HRESULT fail(HRESULT code, const CString& cause) { return m_failures.fail(code, cause); }

    FailureReport m_failures;
};

// The description another object left for its failed call: the thread's error information, taken
// (and so cleared) when there is any. Empty when there is none.
CString takeThreadErrorDescription();

// Called before a call whose failure is described from the thread's error information, so that
// nothing left by an earlier call passes for its description.
inline void clearThreadErrorInfo() noexcept
{
    SetErrorInfo(0, nullptr);
}
