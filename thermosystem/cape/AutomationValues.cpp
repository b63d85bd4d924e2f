#include "AutomationValues.h"

#include <cstring>
#include <new>

#include "CapeErrors.h"
#include "Variant.h"

namespace {

// Texts up to this many UTF-16 units convert in one pass through a buffer on the stack (at most
// three UTF-8 bytes per unit); longer ones ask for the size first.
constexpr int kShortText = 128;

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

bool isNumber(VARTYPE vt)
{
    return vt != VT_BSTR && (fitsValueSlot(vt) || vt == VT_DECIMAL);
}

// An item taken as it stands, with no copy: a text or a number, not by reference.
bool isPlainItem(VARTYPE vt)
{
    return vt == VT_BSTR || isNumber(vt);
}

// The size of one element of an array of vt, for the element types that are read.
ULONG elementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_BSTR: return sizeof(BSTR);
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2: return 2;
    case VT_R4:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: return 4;
    default: return 8;
    }
}

[[noreturn]] void refuse(const ValueName& what, const char* why)
{
    throw CapeError(ECapeInvalidArgumentHR, what.text() + why);
}

void check(HRESULT hr, const ValueName& what)
{
    if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(hr)) refuse(what, " cannot be read");
}

void copyDereferenced(const VARIANT& in, Variant& out, const ValueName& what)
{
    check(dereferenceArgument(out.put(), in), what);
}

// One element of an array of VARIANTs. Anything but a plain text or number is copied and then
// dereferenced, as it always was, so that it is read or refused as before.
template <class Take>
void takeVariantElement(const VARIANT& element, const ValueName& what, Take& take)
{
    if (isPlainItem(element.vt)) {
        take(element);
        return;
    }
    Variant stored, dereferenced;
    check(VariantCopy(stored.get(), const_cast<VARIANT*>(&element)), what);
    copyDereferenced(*stored.get(), dereferenced, what);
    take(*dereferenced.get());
}

// Calls reserve(count) and then take(element) with each element of a one-dimensional array of
// vt, read in place. The element type is the one the holding VARIANT declares; the array must
// hold that type in elements of that type's size, or its cells would be read at wrong offsets.
template <class Reserve, class Take>
void forEachElement(SAFEARRAY* array, VARTYPE vt, const ValueName& what, Reserve reserve, Take take)
{
    if (!array) return;
    if (SafeArrayGetDim(array) != 1) refuse(what, " must be a one-dimensional array");
    if (vt != VT_VARIANT && !fitsValueSlot(vt))
        refuse(what, ": arrays of this element type are not read");
    VARTYPE stored = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(array, &stored)) || stored != vt ||
        array->cbElements != elementSize(vt))
        refuse(what, " does not hold the type of elements it declares");
    const ULONG count = array->rgsabound[0].cElements;
    if (count == 0) return;
    // Elements without data cannot be read (and data the holder is not given stays locked).
    if (!array->pvData) refuse(what, " cannot be read");
    const SafeArrayData<const unsigned char> data(array);
    check(data.result(), what);
    reserve(count);
    for (ULONG i = 0; i < count; ++i) {
        const unsigned char* cell = data.data() + std::size_t{i} * array->cbElements;
        if (vt == VT_VARIANT) {
            takeVariantElement(*reinterpret_cast<const VARIANT*>(cell), what, take);
            continue;
        }
        VARIANT element;  // a view: what it points to stays the array's
        element.vt = vt;
        element.llVal = 0;
        std::memcpy(&element.llVal, cell, array->cbElements);
        take(element);
    }
}

// Calls reserve(count) once the number of items is known, then take(item) with each.
template <class Reserve, class Take>
void forEachItem(const VARIANT& list, const ValueName& what, Reserve reserve, Take take)
{
    if (list.vt == VT_EMPTY) return;
    if ((list.vt & ~VT_TYPEMASK) == VT_ARRAY) {
        const auto elements = static_cast<VARTYPE>(list.vt & VT_TYPEMASK);
        if (elements == VT_VARIANT || fitsValueSlot(elements)) {
            forEachElement(list.parray, elements, what, reserve, take);
            return;
        }
    } else if (isPlainItem(list.vt)) {
        reserve(1);
        take(list);
        return;
    }
    Variant value;
    copyDereferenced(list, value, what);
    if (value.type() == VT_EMPTY) return;
    if (value.type() & VT_ARRAY) {
        forEachElement(value->parray, static_cast<VARTYPE>(value.type() & VT_TYPEMASK), what,
                       reserve, take);
    } else {
        reserve(1);
        take(*value.get());
    }
}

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

std::string utf8Of(BSTR text)
{
    const int wideLength = static_cast<int>(SysStringLen(text));
    if (wideLength == 0) return {};
    if (wideLength <= kShortText) {
        char buffer[3 * kShortText];
        const int length = WideCharToMultiByte(CP_UTF8, 0, text, wideLength, buffer, sizeof buffer,
                                               nullptr, nullptr);
        if (length > 0) return std::string(buffer, static_cast<std::size_t>(length));
    }
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text, wideLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wideLength, result.data(), length, nullptr, nullptr);
    return result;
}

Bstr bstrOf(std::string_view utf8)
{
    const int length = static_cast<int>(utf8.size());
    Bstr result;
    if (length <= kShortText) {
        // Never more UTF-16 units than UTF-8 bytes.
        wchar_t buffer[kShortText];
        const int wideLength =
            length ? MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, buffer, kShortText) : 0;
        *result.put() = SysAllocStringLen(buffer, static_cast<UINT>(wideLength));
        if (!result.valid()) throw std::bad_alloc();
        return result;
    }
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    *result.put() = SysAllocStringLen(nullptr, static_cast<UINT>(wideLength));
    if (!result.valid()) throw std::bad_alloc();
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, result.get(), wideLength);
    return result;
}

std::vector<std::string> stringListOf(const VARIANT& list, const ValueName& what)
{
    std::vector<std::string> texts;
    forEachItem(
        list, what, [&](std::size_t count) { texts.reserve(count); },
        [&](const VARIANT& item) {
            if (item.vt != VT_BSTR) refuse(what, " must hold texts");
            texts.push_back(utf8Of(item.bstrVal));
        });
    return texts;
}

std::size_t readNumbers(const VARIANT& values, const ValueName& what, double* out,
                        std::size_t capacity)
{
    std::size_t count = 0;
    forEachItem(
        values, what, [](std::size_t) {},
        [&](const VARIANT& item) {
            double number = item.dblVal;
            if (item.vt != VT_R8) {
                if (!isNumber(item.vt)) refuse(what, " must hold numbers");
                Variant converted;
                check(VariantChangeType(converted.get(), const_cast<VARIANT*>(&item), 0, VT_R8),
                      what);
                number = converted->dblVal;
            }
            if (count < capacity) out[count] = number;
            ++count;
        });
    return count;
}

void putStrings(VARIANT* out, const std::vector<std::string>& values)
{
    putArray<BSTR>(out, VT_BSTR, values, [](const std::string& s) { return bstrOf(s).detach(); });
}

void putDoubles(VARIANT* out, const std::vector<double>& values)
{
    putArray<double>(out, VT_R8, values, [](double v) { return v; });
}

void putBooleans(VARIANT* out, const std::vector<bool>& values)
{
    putArray<VARIANT_BOOL>(out, VT_BOOL, values,
                           [](bool v) { return v ? VARIANT_TRUE : VARIANT_FALSE; });
}

void putLongs(VARIANT* out, const std::vector<LONG>& values)
{
    putArray<LONG>(out, VT_I4, values, [](LONG v) { return v; });
}

void putMixed(VARIANT* out, const std::vector<MixedValue>& values)
{
    // Each element is built in a holder first, so a failure part-way frees what was made.
    putArray<VARIANT>(out, VT_VARIANT, values, [](const MixedValue& value) {
        Variant element;
        if (const double* number = std::get_if<double>(&value)) {
            element->vt = VT_R8;
            element->dblVal = *number;
        } else if (const std::string* text = std::get_if<std::string>(&value)) {
            element->bstrVal = bstrOf(*text).detach();
            element->vt = VT_BSTR;
        }
        VARIANT handed;
        element.detachTo(&handed);
        return handed;
    });
}
