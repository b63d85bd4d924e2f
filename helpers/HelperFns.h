// The conversion, classification and probe functions that ThermoBroker.dll exports for the other
// components of the suite. The DLL uses them itself for every array and string that crosses its
// COM boundary.
//
// Arrays handed out are one-dimensional with lower bound 0 and belong to the caller
// (SafeArrayDestroy, or hand them on inside a VARIANT). Narrow text is in the ANSI code page.
// No function throws: out-of-memory is returned as E_OUTOFMEMORY (or 0 where the result is a
// count). long results are HRESULTs.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "CString.h"
#include "CStringArray.h"

class CHelperFns {
public:
    // A new array of `count` elements of type vt in *ppsa (NULL when it cannot be made).
    // E_INVALIDARG for a NULL ppsa or a negative count; E_OUTOFMEMORY when the array cannot be
    // made: too large, or of an element type an array cannot hold (VT_EMPTY, for example).
    static long CreateOneDimSafeArray(unsigned short vt, long count, SAFEARRAY** ppsa) noexcept;

    // A new VT_BSTR array in *ppsa holding copies of strings[0..count-1] (a NULL entry gives an
    // empty element). count <= 0: S_OK and *ppsa is not written. A failure while filling leaves
    // the partly filled array in *ppsa for the caller to destroy.
    static long CreateSafeArrayOfStrings(int count, char** strings, SAFEARRAY** ppsa) noexcept;
    static long CStringArrayToSafeArray(CStringArray& strings, SAFEARRAY** ppsa) noexcept;

    // Replaces the contents of `strings` with the elements of a one-dimensional VT_BSTR or
    // VT_VARIANT array (variants in their text form), read from index 0 on. E_FAIL for a NULL
    // array or one without exactly one dimension, E_INVALIDARG for other element types,
    // E_OUTOFMEMORY for more elements than a list holds; these leave `strings` untouched. A
    // failing element (out of memory among the reasons) ends the read with its HRESULT: `strings`
    // then has the array's size, and the elements not reached keep their previous or empty value.
    static long SafeArraytoCStringArray(SAFEARRAY* psa, CStringArray& strings) noexcept;

    // Reads at most maxCount elements of a one-dimensional VT_R8 or VT_VARIANT array into
    // values, from index 0 on, and returns how many were stored: reading stops at the first
    // element that cannot be fetched or made a number. 0 for any other array.
    static int SafeArray2DoubleArray(SAFEARRAY* psa, double* values, long maxCount) noexcept;

    // A new VT_R8 vector in *ppsa holding values[0..count-1]. E_INVALIDARG for a NULL ppsa, or
    // NULL values with a positive count (*ppsa not written), and when the vector cannot be made,
    // a negative or too large count among the reasons (*ppsa NULL).
    static long DoubleArray2SafeArray(long count, double* values, SAFEARRAY** ppsa) noexcept;

    // Sets result to VT_ARRAY|VT_R8 holding values[0..count-1]. The previous content of result
    // is not released: pass an empty or cleared VARIANT. On failure result is untouched.
    static long DoubleArray2Variant(long count, double* values, VARIANT& result) noexcept;

    // Converts text up to its first null character. Returns the bytes written including the
    // terminator; 0 for a NULL text (result empty) and on failure (result empty).
    static int BSTRtoCString(BSTR text, CString& result) noexcept;

    // Whether the property, calculated with calcType, has one value per component. The flags,
    // written only when their pointer is not NULL, tell whether the vector belongs to a mixture
    // calculation and whether the value depends on a basis. Names compare without letter case.
    static bool PropertyHasVectorValue(const CString& property, const CString& calcType,
                                       bool* pbMixture, bool* pbBasisDependent) noexcept;

    // Whether the maker's process simulator or stand-alone property product is installed.
    static bool IsCorvaneInstalled() noexcept;
    static bool IsMirelleInstalled() noexcept;

private:
    CHelperFns() = default;
};
