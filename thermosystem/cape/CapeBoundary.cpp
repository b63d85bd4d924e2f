/*
 * Publishes a failure as the thread's COM error object: the texts are built in fixed stack
 * buffers, then interface, source and description are set on a new object.
 */
#include "CapeBoundary.h"

#include <oleauto.h>

#include "ComPtr.h"

namespace {

// Long enough for every message of ours; longer ones are cut, never overrun.
constexpr int kMaxMessage = 1024;

void widen(const std::string& text, wchar_t (&buffer)[kMaxMessage]) noexcept
{
    // One unit is held back for the terminator, since a conversion with an explicit length adds
    // none.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           buffer, kMaxMessage - 1);
    buffer[length > 0 ? length : 0] = L'\0';
}

void describeCode(HRESULT code, wchar_t (&buffer)[kMaxMessage]) noexcept
{
    if (code == E_OUTOFMEMORY)
        lstrcpynW(buffer, L"out of memory", kMaxMessage);
    else
        _snwprintf(buffer, kMaxMessage - 1, L"failed with 0x%08lX",
                   static_cast<unsigned long>(code));
    // _snwprintf adds no terminator when the text fills its limit.
    buffer[kMaxMessage - 1] = L'\0';
}

}  // namespace

void reportError(const char* source, REFIID iid, HRESULT code, const std::string& message) noexcept
{
    wchar_t description[kMaxMessage];
    if (message.empty())
        describeCode(code, description);
    else
        widen(message, description);
    wchar_t sourceText[kMaxMessage];
    widen(source, sourceText);

    ComPtr<ICreateErrorInfo> creator;
    // Giving up here loses only the description; capeBoundary still returns the HRESULT.
    if (FAILED(CreateErrorInfo(creator.put()))) return;
    creator->SetGUID(iid);
    creator->SetSource(sourceText);
    creator->SetDescription(description);
    ComPtr<IErrorInfo> info;
    // SetErrorInfo takes its own reference, so both holders can release theirs.
    if (SUCCEEDED(creator.queryInterface(IID_IErrorInfo, info))) SetErrorInfo(0, info.get());
}
