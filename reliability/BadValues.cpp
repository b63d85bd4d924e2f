/*
 * Builds tables of labelled VARIANTs and BSTRs that a method taking loosely typed arguments may be
 * handed: scalars, nulls, objects, arrays of differing shape and type, and references to them.
 * Small builders make one VARIANT each, makeArray fills arrays through element and putElement,
 * directValues collects the results, and withReferences adds two by-reference forms of each. Each
 * table is built on the first call of its function and returned unchanged afterwards. Copies of a
 * VARIANT share its string, array or object pointer, so no entry may be cleared while the tables
 * are in use.
 */
#include "BadValues.h"

#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <limits>

namespace badvalues {
namespace {

// A size in bytes, not characters; oneMegabyteText divides it by the size of an OLECHAR.
constexpr UINT kOneMegabyte = 1u << 20;
constexpr ULONG kLargeCount = 100000;

// Texts that mean something to the methods (a variable, a component, a phase, a property), so
// that string arrays get past the first check and into the code behind it.
const wchar_t* const kNames[] = {L"Temperature", L"methane",           L"Vapor",
                                 L"Pressure",    L"Liquidcomposition", L"enthalpy"};

// Ends the process, so callers use the value they just checked without a failure path, and no
// table is ever returned with an entry missing.
[[noreturn]] void tableFault(const char* what)
{
    std::fprintf(stderr, "bad value table: %s\n", what);
    std::abort();
}

const char* typeName(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY: return "VT_EMPTY";
    case VT_NULL: return "VT_NULL";
    case VT_I1: return "VT_I1";
    case VT_UI1: return "VT_UI1";
    case VT_I2: return "VT_I2";
    case VT_UI2: return "VT_UI2";
    case VT_I4: return "VT_I4";
    case VT_UI4: return "VT_UI4";
    case VT_INT: return "VT_INT";
    case VT_UINT: return "VT_UINT";
    case VT_I8: return "VT_I8";
    case VT_UI8: return "VT_UI8";
    case VT_R4: return "VT_R4";
    case VT_R8: return "VT_R8";
    case VT_CY: return "VT_CY";
    case VT_DATE: return "VT_DATE";
    case VT_BOOL: return "VT_BOOL";
    case VT_ERROR: return "VT_ERROR";
    case VT_DECIMAL: return "VT_DECIMAL";
    case VT_BSTR: return "VT_BSTR";
    case VT_VARIANT: return "VT_VARIANT";
    case VT_DISPATCH: return "VT_DISPATCH";
    case VT_UNKNOWN: return "VT_UNKNOWN";
    default: return "an unknown type";
    }
}

// Labels the flags first and then the base type, which the mask isolates for typeName:
// VT_BYREF|VT_ARRAY|VT_R8 gives that same text, and 0x0FFF gives "an unknown type".
std::string typeLabel(VARTYPE vt)
{
    std::string label = (vt & VT_BYREF) ? "VT_BYREF|" : "";
    if (vt & VT_ARRAY) label += "VT_ARRAY|";
    return label + typeName(vt & VT_TYPEMASK);
}

// Sets only the type. VariantInit does not promise cleared data, so a caller that needs a defined
// value must fill the union itself.
VARIANT typed(VARTYPE vt)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}

// Takes over the BSTR without copying it; a null pointer is kept as a null string.
VARIANT text(BSTR s)
{
    VARIANT v = typed(VT_BSTR);
    v.bstrVal = s;
    return v;
}

// Lets OLE convert from a double, so one builder serves every numeric type. The value must fit the
// target: 255 works for VT_UI1, while 256 would overflow and end the process.
VARIANT number(VARTYPE vt, double value)
{
    VARIANT source = typed(VT_R8);
    source.dblVal = value;
    VARIANT v = typed(VT_EMPTY);
    if (FAILED(VariantChangeType(&v, &source, 0, vt))) tableFault(typeName(vt));
    return v;
}

// Adds no reference, so the result must not be cleared unless the caller calls AddRef first, as
// element does. Setting pdispVal serves VT_UNKNOWN too, because both pointers share one slot of
// the union.
VARIANT object(VARTYPE vt, bool null)
{
    VARIANT v = typed(vt);
    v.pdispVal = null ? nullptr : &heldObject();
    return v;
}

BSTR oneMegabyteText()
{
    // With two-byte characters this is 1048576 / 2 = 524288. SysAllocStringLen leaves the text
    // uninitialised when given no source, hence the loop that fills it.
    const UINT length = kOneMegabyte / sizeof(OLECHAR);
    BSTR s = SysAllocStringLen(nullptr, length);
    if (!s) tableFault("1 MB BSTR");
    for (UINT i = 0; i < length; ++i) s[i] = L'A';
    return s;
}

// Element i of an array of element type vt; the caller clears it once it is stored.
VARIANT element(VARTYPE vt, LONG i)
{
    switch (vt) {
    case VT_BSTR: return text(SysAllocString(kNames[i % std::size(kNames)]));
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        VARIANT v = object(vt, i % 2 != 0);
        // Balances the Release that VariantClear makes in putElement. Odd elements are null, so
        // three elements hold object, null, object.
        if (v.punkVal) v.punkVal->AddRef();
        return v;
    }
    case VT_ERROR: {
        VARIANT v = typed(VT_ERROR);
        v.scode = DISP_E_PARAMNOTFOUND;
        return v;
    }
    case VT_VARIANT:
        // Mixes the types within one array: elements 0, 1 and 2 are a string, the number 301 and a
        // VT_NULL, then the cycle repeats.
        switch (i % 3) {
        case 0: return text(SysAllocString(L"Pressure"));
        case 1: return number(VT_R8, 300.0 + i);
        default: return typed(VT_NULL);
        }
    default: return number(vt, 1.0 + i);
    }
}

void putElement(SAFEARRAY* array, LONG* indices, VARTYPE vt, VARIANT& value)
{
    // SafeArrayPutElement wants a pointer to the data for plain values, but the string or
    // interface pointer itself for BSTRs and objects. A DECIMAL overlays the whole VARIANT, so it
    // has its own address.
    void* data = &value.llVal;
    if (vt == VT_VARIANT) data = &value;
    if (vt == VT_DECIMAL) data = &value.decVal;
    if (vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN) data = value.byref;
    if (FAILED(SafeArrayPutElement(array, indices, data))) tableFault("put element");
    // The array now holds its own copy of the string or its own reference, so the source is
    // released here.
    VariantClear(&value);
}

// A one-dimensional array (columns 0) or a rows x columns array, filled with element().
SAFEARRAY* makeArray(VARTYPE vt, ULONG rows, LONG lower = 0, ULONG columns = 0)
{
    SAFEARRAYBOUND bounds[2] = {{rows, lower}, {columns, lower}};
    SAFEARRAY* array = SafeArrayCreate(vt, columns ? 2 : 1, bounds);
    if (!array) tableFault(typeName(vt));
    LONG n = 0;
    for (LONG r = lower; r < lower + static_cast<LONG>(rows); ++r) {
        // A one-dimensional array runs this loop once per row and its second index goes unused.
        // With zero rows nothing is stored and the array stays empty; a lower bound of 1 with
        // three rows gives indices 1 to 3.
        for (LONG c = lower; c < lower + static_cast<LONG>(columns ? columns : 1); ++c) {
            LONG indices[2] = {r, c};
            VARIANT value = element(vt, n++);
            putElement(array, indices, vt, value);
        }
    }
    return array;
}

// The declared type is not compared with the array's own element type, and a null array is
// accepted; the mismatched and null entries depend on both.
VARIANT arrayOf(VARTYPE declared, SAFEARRAY* array)
{
    VARIANT v = typed(VT_ARRAY | declared);
    v.parray = array;
    return v;
}

// An array made from a bare descriptor: element size 8, no flags and no recorded element type.
SAFEARRAY* untypedArray()
{
    SAFEARRAY* array = nullptr;
    if (FAILED(SafeArrayAllocDescriptor(1, &array))) tableFault("descriptor");
    // Element size and bounds must be set before SafeArrayAllocData, which computes the block size
    // from them: 3 x 8 = 24 bytes.
    array->cbElements = sizeof(double);
    array->rgsabound[0] = {3, 0};
    if (FAILED(SafeArrayAllocData(array))) tableFault("descriptor data");
    return array;
}

SAFEARRAY* stringsWithNullElement()
{
    SAFEARRAY* array = makeArray(VT_BSTR, 3);
    // Index 1 lies between "Temperature" and "Vapor", so a reader passes one good string before
    // reaching it.
    LONG middle = 1;
    SafeArrayPutElement(array, &middle, nullptr);
    return array;
}

// Referents of the by-reference values: stable addresses for the life of the program.
std::deque<VARIANT>& referents()
{
    // A deque keeps its elements in place when push_back grows it; a vector would move them and
    // leave the earlier references dangling.
    static std::deque<VARIANT> held;
    return held;
}

VARIANT referenceTo(const VARIANT& value)
{
    referents().push_back(value);
    VARIANT v = typed(VT_BYREF | VT_VARIANT);
    v.pvarVal = &referents().back();
    return v;
}

// VT_BYREF | its own type, referring to its value (a DECIMAL fills the whole VARIANT).
VARIANT typedReferenceTo(const VARIANT& value)
{
    referents().push_back(value);
    VARIANT& held = referents().back();
    VARIANT v = typed(VT_BYREF | value.vt);
    // The union members share one address, so &llVal serves scalars, strings, objects and array
    // pointers alike.
    v.byref = value.vt == VT_DECIMAL ? static_cast<void*>(&held.decVal) : &held.llVal;
    return v;
}

VARIANT nullReference(VARTYPE vt)
{
    VARIANT v = typed(VT_BYREF | vt);
    v.byref = nullptr;
    return v;
}

VARIANT variantArrayOfOddities()
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 4);
    if (!array) tableFault("oddities");
    VARIANT items[4] = {arrayOf(VT_BSTR, makeArray(VT_BSTR, 2)), object(VT_DISPATCH, false),
                        referenceTo(number(VT_R8, 1.0)), arrayOf(VT_R8, nullptr)};
    for (LONG i = 0; i < 4; ++i)
        if (FAILED(SafeArrayPutElement(array, &i, &items[i]))) tableFault("oddity");
    // Only the first item owns anything, and the array has copied it. The object carries no
    // reference of its own, the reference does not own its referent, and the last item is null.
    VariantClear(&items[0]);
    return arrayOf(VT_VARIANT, array);
}

std::vector<BadValue> directValues()
{
    std::vector<BadValue> v;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    VARIANT missing = typed(VT_ERROR);
    missing.scode = DISP_E_PARAMNOTFOUND;
    VARIANT boolean = typed(VT_BOOL);
    boolean.boolVal = VARIANT_TRUE;
    VARIANT unknownType = typed(0x0FFF);
    unknownType.llVal = 0;

    v.push_back({"VT_EMPTY", typed(VT_EMPTY)});
    v.push_back({"VT_NULL", typed(VT_NULL)});
    v.push_back({"VT_I2 7", number(VT_I2, 7)});
    v.push_back({"VT_I4 42", number(VT_I4, 42)});
    v.push_back({"VT_I8 2^40", number(VT_I8, 1099511627776.0)});
    v.push_back({"VT_UI1 255", number(VT_UI1, 255)});
    v.push_back({"VT_R4 1.5", number(VT_R4, 1.5)});
    v.push_back({"VT_R8 300", number(VT_R8, 300)});
    v.push_back({"VT_R8 NaN", number(VT_R8, nan)});
    v.push_back({"VT_R8 -infinity", number(VT_R8, -infinity)});
    v.push_back({"VT_CY 1", number(VT_CY, 1)});
    v.push_back({"VT_DATE", number(VT_DATE, 45000)});
    v.push_back({"VT_DECIMAL 12", number(VT_DECIMAL, 12)});
    v.push_back({"VT_BOOL true", boolean});
    v.push_back({"VT_ERROR (argument left out)", missing});
    v.push_back({"VT_BSTR \"Temperature\"", text(SysAllocString(L"Temperature"))});
    v.push_back({"VT_BSTR NULL", text(nullptr)});
    v.push_back({"VT_BSTR empty", text(SysAllocString(L""))});
    v.push_back({"VT_BSTR 1 MB", text(oneMegabyteText())});
    v.push_back({"VT_DISPATCH (not a material)", object(VT_DISPATCH, false)});
    v.push_back({"VT_DISPATCH NULL", object(VT_DISPATCH, true)});
    v.push_back({"VT_UNKNOWN", object(VT_UNKNOWN, false)});
    v.push_back({"VT_UNKNOWN NULL", object(VT_UNKNOWN, true)});
    v.push_back({"type 0x0FFF (no such type)", unknownType});

    for (VARTYPE vt : {VT_I1,   VT_UI1,   VT_I2,      VT_UI2,  VT_I4,      VT_UI4,      VT_INT,
                       VT_UINT, VT_I8,    VT_UI8,     VT_R4,   VT_R8,      VT_CY,       VT_DATE,
                       VT_BOOL, VT_ERROR, VT_DECIMAL, VT_BSTR, VT_VARIANT, VT_DISPATCH, VT_UNKNOWN})
        v.push_back({typeLabel(VT_ARRAY | vt) + " (3 elements)", arrayOf(vt, makeArray(vt, 3))});
    for (VARTYPE vt : {VT_BSTR, VT_R8, VT_VARIANT}) {
        const std::string label = typeLabel(VT_ARRAY | vt);
        v.push_back({label + " two-dimensional 2x2", arrayOf(vt, makeArray(vt, 2, 0, 2))});
        v.push_back({label + " lower bound 1", arrayOf(vt, makeArray(vt, 3, 1))});
        v.push_back({label + " empty", arrayOf(vt, makeArray(vt, 0))});
    }
    v.push_back({"VT_ARRAY|VT_R8 100000 elements", arrayOf(VT_R8, makeArray(VT_R8, kLargeCount))});

    // The VARIANT claims one element type while the array was created with another. Reading three
    // BSTR pointers from the VT_I2 array, for example, would run past its 6 bytes of data.
    const struct {
        VARTYPE declared, actual;
    } mismatches[] = {{VT_R8, VT_BSTR},      {VT_BSTR, VT_R8},      {VT_BSTR, VT_I2},
                      {VT_I4, VT_VARIANT},   {VT_VARIANT, VT_BSTR}, {VT_VARIANT, VT_R8},
                      {VT_DISPATCH, VT_BSTR}};
    for (const auto& m : mismatches)
        v.push_back(
            {typeLabel(VT_ARRAY | m.declared) + " holding " + typeName(m.actual) + " elements",
             arrayOf(m.declared, makeArray(m.actual, 3))});
    v.push_back({"VT_ARRAY|VT_BSTR with a NULL array", arrayOf(VT_BSTR, nullptr)});
    v.push_back({"VT_ARRAY|VT_R8 without a recorded element type", arrayOf(VT_R8, untypedArray())});
    v.push_back(
        {"VT_ARRAY|VT_BSTR with a NULL element", arrayOf(VT_BSTR, stringsWithNullElement())});
    v.push_back({"VT_ARRAY|VT_VARIANT holding an array, an object, a reference and a NULL array",
                 variantArrayOfOddities()});
    return v;
}

// The values followed by both of their by-reference forms.
std::vector<BadValue> withReferences(std::vector<BadValue> all)
{
    // The count is fixed before anything is appended; testing all.size() in the loop would also
    // wrap the new entries and never end. N values become 3N.
    const size_t direct = all.size();
    for (size_t i = 0; i < direct; ++i) {
        // Must be a copy: push_back may reallocate the vector, which would invalidate a reference
        // into it.
        const BadValue d = all[i];
        all.push_back({"VT_BYREF|VT_VARIANT to " + d.label, referenceTo(d.value)});
        all.push_back(
            {typeLabel(VT_BYREF | d.value.vt) + " to " + d.label, typedReferenceTo(d.value)});
    }
    return all;
}

std::vector<BadValue> allValues()
{
    std::vector<BadValue> all = withReferences(directValues());
    // Two levels of indirection: the outer reference leads to a held reference, which leads to the
    // VT_EMPTY at the front of the table.
    all.push_back({"VT_BYREF|VT_VARIANT to a VT_BYREF|VT_VARIANT",
                   referenceTo(referenceTo(all.front().value))});
    all.push_back({"VT_BYREF|VT_VARIANT with a NULL reference", nullReference(VT_VARIANT)});
    all.push_back(
        {"VT_BYREF|VT_ARRAY|VT_BSTR with a NULL reference", nullReference(VT_ARRAY | VT_BSTR)});
    return all;
}

}  // namespace

CountingDispatch& heldObject()
{
    static CountingDispatch held;
    return held;
}

const std::vector<BadText>& texts()
{
    // The embedded null makes the recorded length 11 + 1 + 4 = 16 characters, while a scan for the
    // terminator stops at 11. The odd string has 3 bytes, so its length in whole characters rounds
    // down to 1.
    static const std::vector<BadText> table = {
        {"NULL BSTR", nullptr},
        {"empty BSTR", SysAllocString(L"")},
        {"1 MB BSTR", oneMegabyteText()},
        {"BSTR with an embedded null", SysAllocStringLen(L"Temperature\0junk", 16)},
        {"BSTR of odd byte length", SysAllocStringByteLen("abc", 3)},
        {"BSTR with a lone surrogate", SysAllocString(L"\xD800x")},
    };
    return table;
}

const std::vector<BadValue>& values()
{
    static const std::vector<BadValue> table = allValues();
    return table;
}

// Not part of values(), so a caller must ask for these separately. The two arrays give six
// entries, and the by-reference forms point at the same arrays instead of duplicating 100000
// elements.
const std::vector<BadValue>& largeStringArrays()
{
    static const std::vector<BadValue> table = withReferences({
        {"VT_ARRAY|VT_BSTR 100000 elements", arrayOf(VT_BSTR, makeArray(VT_BSTR, kLargeCount))},
        {"VT_ARRAY|VT_VARIANT 100000 elements",
         arrayOf(VT_VARIANT, makeArray(VT_VARIANT, kLargeCount))},
    });
    return table;
}

}  // namespace badvalues
