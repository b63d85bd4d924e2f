#include "Bstr.h"

#include <windows.h>

Bstr Bstr::fromAnsi(const char* text) noexcept
{
    Bstr result;
    if (!text) return result;
    // Short texts convert in one pass through a stack buffer; longer ones are measured first.
    wchar_t shortText[64];
    int wideLength = MultiByteToWideChar(CP_ACP, 0, text, -1, shortText, 64);
    if (wideLength > 0) {
        *result.put() = SysAllocStringLen(shortText, static_cast<UINT>(wideLength - 1));
        return result;
    }
    wideLength = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (wideLength <= 0) return result;
    // SysAllocStringLen reserves the terminator itself.
    BSTR s = SysAllocStringLen(nullptr, static_cast<UINT>(wideLength - 1));
    if (!s) return result;
    MultiByteToWideChar(CP_ACP, 0, text, -1, s, wideLength);
    *result.put() = s;
    return result;
}

HRESULT copyAnsiToBstr(const char* text, BSTR* out) noexcept
{
    if (!out) return E_INVALIDARG;
    Bstr copy = Bstr::fromAnsi(text);
    if (!copy.valid()) return E_OUTOFMEMORY;
    *out = copy.detach();
    return S_OK;
}
