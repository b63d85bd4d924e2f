// The values that cross the bridge between a 0.9.3 material and a 1.1 package: text lists and
// number lists in VARIANTs, and texts compared the CAPE-OPEN way (ASCII letters without case,
// NULL the same as empty).
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "CString.h"
#include "CapeErrorCodes.h"
#include "CStringArray.h"

namespace bridge {

// Narrow text of a BSTR; NULL gives "".
CString textOf(BSTR text);
bool sameText(const CString& a, const char* b) noexcept;
// Whether `texts` holds `text`, compared as sameText does.
bool containsText(const CStringArray& texts, const CString& text) noexcept;

// Properties of a pair of phases in 1.1 (kvalue, logKvalue, surfaceTension); derivatives carry
// the name before the first dot.
bool isTwoPhaseProperty(const CString& property);

// The texts of a list argument: a one-dimensional VT_ARRAY|VT_BSTR, or VT_ARRAY|VT_VARIANT of
// texts, by reference too. E_INVALIDARG for anything else (VT_EMPTY included).
HRESULT readTexts(const VARIANT& list, CStringArray& texts);
// The numbers of a one-dimensional VT_ARRAY|VT_R8 (or VT_VARIANT of numbers) argument, by reference
// too; E_INVALIDARG for anything else or for an element that is not a number.
HRESULT readDoubles(const VARIANT& list, std::vector<double>& values);
// The element count of what readDoubles reads, its elements left unread; E_INVALIDARG as there.
HRESULT numberListLength(const VARIANT& list, size_t& length);
// The VT_ARRAY|VT_I4 phase status list (VT_VARIANT elements tolerated).
HRESULT readLongs(const VARIANT& list, std::vector<LONG>& values);

// New lists written into an empty (or cleared) VARIANT; on failure *out is left VT_EMPTY.
HRESULT makeTexts(const CStringArray& texts, VARIANT* out);
HRESULT makeDoubles(const std::vector<double>& values, VARIANT* out);
HRESULT makeLongs(const std::vector<LONG>& values, VARIANT* out);

// An [in, out] VARIANT* of a 1.1 call: NULL is refused, whatever it holds is cleared.
HRESULT clearOutput(VARIANT* out) noexcept;
// The same VARIANT when the answer is made whole first: NULL is refused, nothing is touched.
HRESULT checkOutput(const VARIANT* out) noexcept;
// Hands a whole answer over: what the caller's VARIANT held is cleared and `made` takes its place
// (and is left empty).
void handOver(VARIANT& made, VARIANT* out) noexcept;

}  // namespace bridge
