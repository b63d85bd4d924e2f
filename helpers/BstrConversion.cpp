#include "BstrConversion.h"

#include <new>
#include <utility>

#include "HelperFns.h"

int bstrToAnsi(BSTR text, CString& result)
{
    result.Empty();
    if (!text) return 0;
    // Short texts (names, labels, ids) convert in one pass straight into the string's own buffer;
    // only a longer one needs its size asked first. Length -1 ends the conversion at the first
    // null character, whatever length the BSTR has.
    char* inlineBuffer = result.GetBuffer(CString::kInlineCapacity);
    int written = WideCharToMultiByte(CP_ACP, 0, text, -1, inlineBuffer,
                                      CString::kInlineCapacity + 1, nullptr, nullptr);
    if (written > 0 || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        result.ReleaseBuffer(written > 0 ? written - 1 : 0);
        return written;
    }
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        result.ReleaseBuffer(0);
        return 0;
    }
    // GetBuffer adds room for a terminator: size bytes in all, the terminator included.
    char* buffer = result.GetBuffer(size - 1);
    written = WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, size, nullptr, nullptr);
    result.ReleaseBuffer(written > 0 ? written - 1 : 0);
    return written;
}

int CHelperFns::BSTRtoCString(BSTR text, CString& result) noexcept
{
    try {
        return bstrToAnsi(text, result);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

HRESULT replaceWithBstrText(BSTR text, CString& target) noexcept
{
    CString converted;
    if (CHelperFns::BSTRtoCString(text, converted) == 0) return E_FAIL;
    target = std::move(converted);
    return S_OK;
}
