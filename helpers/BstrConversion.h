// BSTR to narrow text, shared by BSTRtoCString and the string-array reader; the reader needs to
// tell running out of memory from other failures, so this one lets std::bad_alloc through.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "CString.h"

// Converts text (ANSI code page) up to its first null character. Returns the bytes written
// including the terminator; 0 for a NULL text and when the conversion fails. result is emptied
// first, so it is empty on every failure. Throws std::bad_alloc.
int bstrToAnsi(BSTR text, CString& result);

// A text setter's conversion: target takes the converted text, or keeps what it held for a NULL
// text and when the conversion fails, so a refused call changes nothing. S_OK or E_FAIL.
HRESULT replaceWithBstrText(BSTR text, CString& target) noexcept;
