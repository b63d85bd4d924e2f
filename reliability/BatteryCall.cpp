/*
 * Builds the arguments of one method call and judges what the call did to them. The constructor
 * turns a parameter list into slots, each with its good argument and with outputs primed with
 * markers; one slot may then be given a bad argument before the accessors hand the pieces to the
 * callee. Afterwards the result decides which check applies: outputs must still hold their markers
 * after a failure, and something well formed after a success. A by-reference input is compared
 * with a snapshot taken when it was put in. The subjects must outlive the arguments, which borrow
 * the material from them.
 */
#include "BatteryCall.h"

#include <oleauto.h>

#include <cstring>

#include "BrokerTestSupport.h"
#include "CountingDispatch.h"
#include "MaterialTestSupport.h"

namespace {

// Primed into long outputs and, as a VT_I4, into VARIANT outputs. A callee that stored exactly
// this number would count as not having written.
constexpr LONG kMarker = 0x5eed;

// Outputs are compared with this BSTR by address, so a callee returning its own BSTR with the same
// characters still counts as having written. It is allocated once and shared by all slots.
BSTR markerText()
{
    static const BSTR marker = SysAllocString(L"unwritten");
    return marker;
}

IDispatch* markerObject()
{
    static CountingDispatch marker;
    return &marker;
}

// Covers the type tag as well as the payload: a callee that merely calls VariantInit on a primed
// output turns VT_I4 into VT_EMPTY and so counts as having written.
bool sameBytes(const VARIANT& a, const VARIANT& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What a by-reference VARIANT refers to, as far as a VARIANT reaches; NULL for other VARIANTs.
const void* referent(const VARIANT& v)
{
    return (v.vt & VT_BYREF) ? v.byref : nullptr;
}

size_t referentSize(const VARIANT& v)
{
    if (v.vt == (VT_BYREF | VT_VARIANT) || v.vt == (VT_BYREF | VT_DECIMAL)) return sizeof(VARIANT);
    return sizeof(LONGLONG);
}

// An array as arrays are handed out: one dimension, lower bound 0, of the declared type.
bool wellFormedArray(const VARIANT& v)
{
    SAFEARRAY* array = v.parray;
    LONG lower = -1;
    VARTYPE stored = VT_EMPTY;
    // The null test comes first because the later calls need an array. The mask strips VT_ARRAY,
    // so a VARIANT of type 0x2005 (VT_ARRAY|VT_R8) is compared as 5 (VT_R8) with the type the
    // array itself records.
    return array && SafeArrayGetDim(array) == 1 &&
           SUCCEEDED(SafeArrayGetLBound(array, 1, &lower)) && lower == 0 &&
           SUCCEEDED(SafeArrayGetVartype(array, &stored)) && stored == (v.vt & VT_TYPEMASK);
}

}  // namespace

Param text(const char* good)
{
    return {Kind::Text, good, {}, {}};
}
Param strings(std::vector<const char*> good)
{
    return {Kind::Value, nullptr, std::move(good), {}};
}
Param numbers(std::vector<double> good)
{
    return {Kind::Value, nullptr, {}, std::move(good)};
}
Param emptyValue()
{
    return {Kind::Value, nullptr, {}, {}};
}
Param material()
{
    return {Kind::Object, nullptr, {}, {}};
}
// An [in, out] parameter made here brings no value of its own: unless replaced, the callee
// receives the primed VT_I4.
Param out(Kind kind)
{
    return {kind, nullptr, {}, {}};
}

// The slots are sized once and never resized, so the pointers the accessors hand out stay valid as
// long as this object.
Args::Args(const std::vector<Param>& params, ComSubjects& subjects) : m_slots(params.size())
{
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        Slot& s = m_slots[i];
        s.kind = p.kind;
        if (p.text) s.goodText = brokertest::bstr(p.text);
        s.text = s.goodText.get();
        if (!p.strings.empty())
            brokertest::makeStringList(brokertest::Strings(p.strings.begin(), p.strings.end()),
                                       s.goodValue);
        if (!p.numbers.empty()) materialtest::makeDoubles(p.numbers, s.goodValue);
        // A bitwise copy: goodValue keeps ownership of the array, so value must not be cleared.
        s.value = *s.goodValue.get();
        if (p.kind == Kind::Object) s.object = subjects.get(Subject::Material);
        s.textOut = markerText();
        s.valueOut->vt = VT_I4;
        s.valueOut->lVal = kMarker;
        s.valueOutGiven = *s.valueOut.get();
        s.objectOut = markerObject();
        s.countOut = kMarker;
    }
}

// Releases what the callee stored and leaves the shared markers alone. SysFreeString accepts NULL;
// Release needs the test.
Args::~Args()
{
    for (Slot& s : m_slots) {
        if (s.textOut != markerText()) SysFreeString(s.textOut);
        if (s.objectOut && s.objectOut != markerObject()) s.objectOut->Release();
    }
}

BSTR* Args::textOut(size_t i)
{
    return m_slots[i].nullPointer ? nullptr : &m_slots[i].textOut;
}

VARIANT* Args::valueOut(size_t i)
{
    return m_slots[i].nullPointer ? nullptr : m_slots[i].valueOut.get();
}

IDispatch** Args::objectOut(size_t i)
{
    return m_slots[i].nullPointer ? nullptr : &m_slots[i].objectOut;
}

LONG* Args::countOut(size_t i)
{
    return m_slots[i].nullPointer ? nullptr : &m_slots[i].countOut;
}

bool Args::replaceValue(size_t i, const VARIANT& bad)
{
    Slot& s = m_slots[i];
    if (s.kind == Kind::ValueInOut) {
        if (FAILED(VariantCopy(s.valueOut.put(), const_cast<VARIANT*>(&bad)))) return false;
        // The baseline moves to the copy, otherwise an untouched bad value would look like a
        // written output.
        s.valueOutGiven = *s.valueOut.get();
        return true;
    }
    s.value = bad;
    if (const void* r = referent(bad)) std::memcpy(s.referentBefore, r, referentSize(bad));
    return true;
}

// Slots passed as a NULL pointer need no exception: the callee never saw them, so their markers
// are intact.
std::string Args::writtenOnFailure() const
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        const std::string which = "output " + std::to_string(i + 1);
        switch (s.kind) {
        case Kind::TextOut:
            if (s.textOut != markerText()) return which + " (BSTR) was written";
            break;
        case Kind::ValueOut:
        case Kind::ValueInOut:
            if (!sameBytes(*s.valueOut.get(), s.valueOutGiven))
                return which + " (VARIANT) was written";
            break;
        case Kind::ObjectOut:
            if (s.objectOut && s.objectOut != markerObject()) return which + " holds an object";
            break;
        case Kind::CountOut:
            if (s.countOut != kMarker) return which + " (long) was written";
            break;
        default: break;
        }
    }
    return "";
}

std::string Args::malformedOnSuccess() const
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        const std::string which = "output " + std::to_string(i + 1);
        // The callee had nowhere to write, so markers still in the slot are expected.
        if (s.nullPointer) continue;
        switch (s.kind) {
        case Kind::TextOut:
            if (!s.textOut || s.textOut == markerText()) return which + " holds no text";
            break;
        case Kind::CountOut:
            if (s.countOut == kMarker) return which + " (long) was not written";
            break;
        case Kind::ValueOut:
        case Kind::ValueInOut: {
            const VARIANT& v = *s.valueOut.get();
            if (sameBytes(v, s.valueOutGiven)) break;  // not written: a method that answers nothing
            if (!(v.vt & VT_ARRAY) || !wellFormedArray(v))
                return which + " is not a one-dimensional array from 0 of its declared type";
            break;
        }
        case Kind::ObjectOut:
            if (!s.objectOut || s.objectOut == markerObject()) return which + " holds no object";
            break;
        default: break;
        }
    }
    return "";
}

std::string Args::changedInput() const
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        // Good values are arrays or VT_EMPTY, so only a replaced value that is a non-NULL
        // reference gets past this test, and replaceValue took its snapshot.
        if (s.kind != Kind::Value || !referent(s.value)) continue;
        if (std::memcmp(s.referentBefore, referent(s.value), referentSize(s.value)) != 0)
            return "argument " + std::to_string(i + 1) + ": what it refers to was changed";
    }
    return "";
}
