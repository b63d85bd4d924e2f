/*
 * Converts between Automation VARIANTs and C++ strings and vectors. Incoming lists go through
 * forEachItem, which dereferences the argument and passes on each array element, or a lone value,
 * as a VARIANT; stringListOf and numberListOf check its type and convert it. Outgoing vectors go
 * through putArray, which fills a new SAFEARRAY before it touches the caller's VARIANT. Bad input
 * is thrown as CapeError and failed allocation as std::bad_alloc, so callers need an error
 * boundary around these functions.
 */
#include "AutomationValues.h"

#include <new>

#include "CapeErrors.h"
#include "Variant.h"

namespace {

// Element types read straight out of an array into a VARIANT's 8-byte value slot.
bool fitsValueSlot(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR:
    case VT_R8:
    case VT_R4:
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT: return true;
    default: return false;
    }
}

// VT_DECIMAL is a number but takes 16 bytes, so it is accepted as a lone value or inside an array
// of VARIANTs, while an array of VT_DECIMAL is refused.
bool isNumber(VARTYPE vt)
{
    return vt != VT_BSTR && (fitsValueSlot(vt) || vt == VT_DECIMAL);
}

// Keeps lack of memory apart from bad input, so that the caller's argument is not blamed for it.
void check(HRESULT hr, const std::string& what)
{
    if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(hr)) throw CapeError(ECapeInvalidArgumentHR, what + " cannot be read");
}

void copyDereferenced(const VARIANT& in, Variant& out, const std::string& what)
{
    check(dereferenceArgument(out.put(), in), what);
}

// Calls take(element) with each element of a one-dimensional array of vt, as a VARIANT. The
// element type is the one the holding VARIANT declares, and the array must hold that type.
template <class Take>
void forEachElement(SAFEARRAY* array, VARTYPE vt, const std::string& what, Take take)
{
    if (!array) return;
    if (SafeArrayGetDim(array) != 1)
        throw CapeError(ECapeInvalidArgumentHR, what + " must be a one-dimensional array");
    // An empty array has an upper bound one below its lower bound, so the loop does not run. The
    // lower bound need not be 0: an array declared 1 to 3 is read at 1, 2 and 3.
    LONG lower = 0, upper = -1;
    check(SafeArrayGetLBound(array, 1, &lower), what);
    check(SafeArrayGetUBound(array, 1, &upper), what);
    if (vt != VT_VARIANT && !fitsValueSlot(vt))
        throw CapeError(ECapeInvalidArgumentHR,
                        what + ": arrays of this element type are not read");
    // SafeArrayGetElement copies what the array holds, whatever the VARIANT declares: elements of
    // another type would be read as the declared one, or copied past the end of the slot.
    VARTYPE stored = VT_EMPTY;
    const ULONG slotSize = vt == VT_VARIANT ? sizeof(VARIANT) : sizeof(LONGLONG);
    if (FAILED(SafeArrayGetVartype(array, &stored)) || stored != vt || array->cbElements > slotSize)
        throw CapeError(ECapeInvalidArgumentHR,
                        what + " does not hold the type of elements it declares");
    for (LONG i = lower; i <= upper; ++i) {
        Variant element;
        // A VARIANT element may itself be a reference, and SafeArrayGetElement copies it as it is,
        // hence the second, dereferencing copy.
        if (vt == VT_VARIANT) {
            Variant stored;
            check(SafeArrayGetElement(array, &i, stored.get()), what);
            copyDereferenced(*stored.get(), element, what);
        } else {
            // llVal only supplies the address of the slot, which all value members share: a VT_I2
            // element fills its first 2 bytes and is read back as iVal. If the copy fails, the
            // type is still VT_EMPTY and nothing is freed.
            check(SafeArrayGetElement(array, &i, &element->llVal), what);
            element->vt = vt;  // only now does the VARIANT own what was copied
        }
        take(*element.get());
    }
}

// VT_EMPTY counts as an empty list and a lone value as a list of one. For an array of doubles the
// type is 0x2005, and the mask leaves 5, VT_R8.
template <class Take>
void forEachItem(const VARIANT& list, const std::string& what, Take take)
{
    Variant value;
    copyDereferenced(list, value, what);
    if (value.type() == VT_EMPTY) return;
    if (value.type() & VT_ARRAY)
        forEachElement(value->parray, static_cast<VARTYPE>(value.type() & VT_TYPEMASK), what, take);
    else
        take(*value.get());
}

// T must be the C++ type of a vt element. The VARIANT is overwritten without being cleared, so it
// must own nothing on entry; if convert throws, it has not been written. No values give an array
// of no elements, not VT_EMPTY.
template <class T, class Values, class Convert>
void putArray(VARIANT* out, VARTYPE vt, const Values& values, Convert convert)
{
    SafeArrayHolder array(SafeArrayCreateVector(vt, 0, static_cast<ULONG>(values.size())));
    if (!array.get()) throw std::bad_alloc();
    {
        SafeArrayData<T> data(array.get());
        if (FAILED(data.result())) throw std::bad_alloc();
        for (std::size_t i = 0; i < values.size(); ++i) data.data()[i] = convert(values[i]);
    }
    out->vt = static_cast<VARTYPE>(VT_ARRAY | vt);
    out->parray = array.detach();
}

}  // namespace

// The first call measures and the second fills. Passing the length keeps embedded NULs and leaves
// the terminator out; a NULL BSTR has length 0 and gives an empty string.
std::string utf8Of(BSTR text)
{
    const int wideLength = static_cast<int>(SysStringLen(text));
    if (wideLength == 0) return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text, wideLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wideLength, result.data(), length, nullptr, nullptr);
    return result;
}

Bstr bstrOf(std::string_view utf8)
{
    const int length = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    Bstr result;
    *result.put() = SysAllocStringLen(nullptr, static_cast<UINT>(wideLength));
    if (!result.valid()) throw std::bad_alloc();
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, result.get(), wideLength);
    return result;
}

std::vector<std::string> stringListOf(const VARIANT& list, const std::string& what)
{
    std::vector<std::string> texts;
    forEachItem(list, what, [&](const VARIANT& item) {
        if (item.vt != VT_BSTR) throw CapeError(ECapeInvalidArgumentHR, what + " must hold texts");
        texts.push_back(utf8Of(item.bstrVal));
    });
    return texts;
}

// The type is checked before the conversion because VariantChangeType would also accept a text
// such as "1.5", turn VT_EMPTY into 0 and a true VT_BOOL into -1.
std::vector<double> numberListOf(const VARIANT& values, const std::string& what)
{
    std::vector<double> numbers;
    forEachItem(values, what, [&](const VARIANT& item) {
        if (!isNumber(item.vt))
            throw CapeError(ECapeInvalidArgumentHR, what + " must hold numbers");
        Variant number;
        check(VariantChangeType(number.get(), const_cast<VARIANT*>(&item), 0, VT_R8), what);
        numbers.push_back(number->dblVal);
    });
    return numbers;
}

// detach hands each BSTR to the array, which frees its strings when it is destroyed.
void putStrings(VARIANT* out, const std::vector<std::string>& values)
{
    putArray<BSTR>(out, VT_BSTR, values, [](const std::string& s) { return bstrOf(s).detach(); });
}

void putDoubles(VARIANT* out, const std::vector<double>& values)
{
    putArray<double>(out, VT_R8, values, [](double v) { return v; });
}

// Automation's true is -1, with all bits set, so a bool cannot be stored as it is.
void putBooleans(VARIANT* out, const std::vector<bool>& values)
{
    putArray<VARIANT_BOOL>(out, VT_BOOL, values,
                           [](bool v) { return v ? VARIANT_TRUE : VARIANT_FALSE; });
}

void putLongs(VARIANT* out, const std::vector<LONG>& values)
{
    putArray<LONG>(out, VT_I4, values, [](LONG v) { return v; });
}
