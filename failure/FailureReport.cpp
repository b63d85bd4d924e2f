/*
 * Carries the cause of a failed call from the method body to the thread's error information and
 * the object's last failure. fail() parks cause and code, and finish(), run after the body,
 * consumes them and publishes the result. The last function works the other way and reads what
 * another component left on the thread.
 */
#include "FailureReport.h"

#include <utility>

#include "Bstr.h"
#include "CapeErrorCodes.h"
#include "ComPtr.h"
#include "ProductFacts.h"

namespace {

// The source our error information names: the component hosts create.
constexpr const auto& kFailureSource = product::kBrokerIndependentProgId;

// E_FAIL gives "failed with 0x80004005 (unspecified failure)"; a code without a known meaning gets
// no parentheses.
CString describeCode(HRESULT code)
{
    CString text;
    const char* meaning = codeMeaning(code);
    if (*meaning)
        text.Format("failed with 0x%08lX (%s)", static_cast<unsigned long>(code), meaning);
    else
        text.Format("failed with 0x%08lX", static_cast<unsigned long>(code));
    return text;
}

// Best effort: when a step fails it returns quietly, as the HRESULT still reaches the caller.
void setThreadErrorInfo(REFIID iid, const char* source, const char* description) noexcept
{
    ComPtr<ICreateErrorInfo> created;
    if (FAILED(CreateErrorInfo(created.put()))) return;
    const Bstr sourceText = Bstr::fromAnsi(source);
    const Bstr descriptionText = Bstr::fromAnsi(description);
    created->SetGUID(iid);
    created->SetSource(sourceText.get());
    created->SetDescription(descriptionText.get());
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(created.queryInterface(IID_IErrorInfo, info))) SetErrorInfo(0, info.get());
}

}  // namespace

HRESULT FailureReport::fail(HRESULT code, FailureCause cause)
{
    m_pending = std::move(cause);
    m_pendingCode = code;
    return code;
}

void FailureReport::finish(const char* interfaceName, REFIID iid, const char* operation,
                           HRESULT hr) noexcept
{
    // Taken and cleared before the success test, so a cause noted in a call that succeeded after
    // all cannot describe a later failure.
    FailureCause cause = std::move(m_pending);
    const bool noted = m_pendingCode == hr;
    m_pending = FailureCause();
    m_pendingCode = S_OK;
    if (SUCCEEDED(hr)) return;
    try {
        FailureRecord record;
        record.code = hr;
        record.interfaceName = interfaceName;
        record.operation = operation;
        record.description = operation;
        record.description += ": ";
        record.description += noted && !cause.text.IsEmpty() ? cause.text : describeCode(hr);
        if (noted) record.moreInfo = cause.moreInfo;
        setThreadErrorInfo(iid, noted && !cause.source.IsEmpty() ? cause.source : kFailureSource,
                           record.description);
        // Stored last, as a finished record, so an exception above never leaves a half-filled one.
        m_last = std::move(record);
    } catch (...) {
        // Out of memory while describing: the code alone must do.
    }
}

CString takeThreadErrorDescription()
{
    ComPtr<IErrorInfo> info;
    CString text;
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return text;
    Bstr description;
    if (FAILED(info->GetDescription(description.put())) || !description.valid()) return text;
    // A length of -1 makes the count include the terminator: "abc" gives 4, an empty text 1 and a
    // failed conversion 0.
    const int length =
        WideCharToMultiByte(CP_ACP, 0, description.get(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return text;
    WideCharToMultiByte(CP_ACP, 0, description.get(), -1, text.GetBuffer(length), length, nullptr,
                        nullptr);
    text.ReleaseBuffer();
    return text;
}
