/*
 * Turns a package's failed call into the text of a FailureCause. packageFailureCause tries
 * fromErrorInfo, then fromCapeUser if that gave no description; both write to the same description
 * and cause, and the first description that is not empty is appended to the caller's phrase. When
 * neither has one, the text is made from the HRESULT alone.
 */
#include "PackageFailure.h"

#include "Bstr.h"
#include "CapeErrorCodes.h"
#include "ComPtr.h"

namespace {

CString textOf(const Bstr& text)
{
    CString result;
    if (!text.valid()) return result;
    const int length = WideCharToMultiByte(CP_ACP, 0, text.get(), -1, nullptr, 0, nullptr, nullptr);
    // The length counts the terminator, so 1 is an empty text and 0 a failed conversion; both give
    // an empty string.
    if (length <= 1) return result;
    WideCharToMultiByte(CP_ACP, 0, text.get(), -1, result.GetBuffer(length), length, nullptr,
                        nullptr);
    result.ReleaseBuffer();
    return result;
}

ComPtr<IErrorInfo> packageErrorInfo(IUnknown& package, REFIID called)
{
    ComPtr<IErrorInfo> info;
    ComPtr<ISupportErrorInfo> support;
    // Both answers are compared with S_OK because S_FALSE, which SUCCEEDED would accept, means no
    // here. GetErrorInfo also clears the thread's error object, so it is called only after the
    // package has claimed the interface.
    if (SUCCEEDED(package.QueryInterface(IID_ISupportErrorInfo, support.putVoid())) &&
        support->InterfaceSupportsErrorInfo(called) == S_OK &&
        GetErrorInfo(0, info.put()) == S_OK && info)
        return info;
    package.QueryInterface(IID_IErrorInfo, info.putVoid());
    return info;
}

// From IErrorInfo: the description, and the source as the package names itself.
bool fromErrorInfo(IUnknown& package, REFIID called, CString& description, FailureCause& cause)
{
    const ComPtr<IErrorInfo> info = packageErrorInfo(package, called);
    if (!info) return false;
    Bstr text, source;
    info->GetDescription(text.put());
    info->GetSource(source.put());
    description = textOf(text);
    cause.source = textOf(source);
    return !description.IsEmpty();
}

// From ECapeUser: the description, and where the package says it failed.
bool fromCapeUser(IUnknown& package, CString& description, FailureCause& cause)
{
    ComPtr<ECapeUser> user;
    if (FAILED(package.QueryInterface(IID_ECapeUser, user.putVoid()))) return false;
    Bstr text, interfaceName, operation, scope;
    user->get_description(text.put());
    user->get_interfaceName(interfaceName.put());
    user->get_operation(operation.put());
    user->get_scope(scope.put());
    description = textOf(text);
    cause.moreInfo.Format("reported by the property package through ECapeUser: interface '%s', "
                          "operation '%s', scope '%s'",
                          static_cast<const char*>(textOf(interfaceName)),
                          static_cast<const char*>(textOf(operation)),
                          static_cast<const char*>(textOf(scope)));
    return !description.IsEmpty();
}

}  // namespace

FailureCause packageFailureCause(IUnknown& package, REFIID called, HRESULT code, const char* failed)
{
    FailureCause cause;
    // Tested before the lookups, since each starts with a QueryInterface, itself a call on the
    // package.
    if (code == RPC_E_WRONG_THREAD) {
        cause.text = "the property package cannot be called on this thread (RPC_E_WRONG_THREAD)";
        return cause;
    }
    CString description;
    if (fromErrorInfo(package, called, description, cause) ||
        fromCapeUser(package, description, cause)) {
        cause.text = failed;
        cause.text += ": ";
        cause.text += description;
        return cause;
    }
    // The lookups may have filled source or moreInfo before finding no description; starting
    // afresh keeps those out of a cause that rests on the code alone.
    cause = FailureCause();
    const char* meaning = codeMeaning(code);
    cause.text.Format("%s with 0x%08lX%s%s%s and gave no description", failed,
                      static_cast<unsigned long>(code), *meaning ? " (" : "", meaning,
                      *meaning ? ")" : "");
    return cause;
}
