// One call of the malformed-input battery: the parameters of a method, the good arguments it is
// called with, one of them replaced by a bad one, and what the call left in its outputs.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>
#include <vector>

#include "Bstr.h"
#include "ComSubjects.h"
#include "Variant.h"

enum class Kind {
    Text,        // [in] BSTR
    Value,       // [in] VARIANT
    Object,      // [in] IDispatch*, the material a package works on
    TextOut,     // [out] BSTR*
    ValueOut,    // [out] VARIANT*
    ObjectOut,   // [out] IDispatch**
    CountOut,    // [out] long*
    ValueInOut,  // [in, out] VARIANT*
};

// A parameter and its good argument: a text (nullptr: a NULL BSTR), a VT_ARRAY|VT_BSTR of
// strings, a VT_ARRAY|VT_R8 of numbers, VT_EMPTY when neither is given, or the subjects'
// material for an Object.
struct Param {
    Kind kind;
    const char* text = nullptr;
    std::vector<const char*> strings;
    std::vector<double> numbers;
};

Param text(const char* good);
Param strings(std::vector<const char*> good);
Param numbers(std::vector<double> good);
Param emptyValue();
Param material();
Param out(Kind kind);

class Args {
public:
    Args(const std::vector<Param>& params, ComSubjects& subjects);
    ~Args();
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;

    BSTR text(size_t i) const { return m_slots[i].text; }
    VARIANT value(size_t i) const { return m_slots[i].value; }
    IDispatch* object(size_t i) const { return m_slots[i].object; }
    BSTR* textOut(size_t i);
    VARIANT* valueOut(size_t i);  // ValueOut and ValueInOut
    IDispatch** objectOut(size_t i);
    LONG* countOut(size_t i);

    void replaceText(size_t i, BSTR bad) { m_slots[i].text = bad; }
    // For an [in, out] parameter the callee owns the VARIANT it is given: it gets a copy, and
    // false comes back when the bad value cannot be copied.
    bool replaceValue(size_t i, const VARIANT& bad);
    void replaceObject(size_t i, IDispatch* bad) { m_slots[i].object = bad; }
    void passNullPointer(size_t i) { m_slots[i].nullPointer = true; }

    // After a failed call: what it wrote into an output, or "" when every output is as primed
    // (an interface pointer may also be NULL, as COM asks of failing methods).
    std::string writtenOnFailure() const;
    // After a successful call: an output holding something malformed, or "".
    std::string malformedOnSuccess() const;
    // An [in] VARIANT whose referent the call changed (it may change only its own copy); or "".
    std::string changedInput() const;

private:
    struct Slot {
        Kind kind;
        bool nullPointer = false;
        Bstr goodText;
        BSTR text = nullptr;
        Variant goodValue;
        VARIANT value{};  // an [in] VARIANT is passed as it is, without a copy
        unsigned char referentBefore[sizeof(VARIANT)] = {};
        IDispatch* object = nullptr;
        BSTR textOut = nullptr;
        Variant valueOut;  // also the [in, out] VARIANT
        VARIANT valueOutGiven{};
        IDispatch* objectOut = nullptr;
        LONG countOut = 0;
    };
    std::vector<Slot> m_slots;
};

// A method as the battery calls it: on which subject, through which interface, with which
// parameters, and what it answers when every argument is good.
struct Method {
    std::string name;
    Subject subject;
    IID iid;
    std::vector<Param> params;
    std::function<HRESULT(IUnknown& target, Args& args)> call;
    HRESULT good = S_OK;
};

template <class Interface>
Method method(Subject subject, const char* name, std::vector<Param> params,
              HRESULT (*call)(Interface&, Args&), HRESULT good = S_OK)
{
    return {std::string(name) + " on the " + subjectName(subject),
            subject,
            __uuidof(Interface),
            std::move(params),
            [call](IUnknown& target, Args& args) {
                return call(static_cast<Interface&>(target), args);
            },
            good};
}

// Every method of every interface of the broker, the material object, the package and the thermo
// system (their IUnknown and IDispatch methods aside).
std::vector<Method> brokerMethods();
std::vector<Method> materialMethods();
std::vector<Method> packageMethods();
// The reference DLL's 1.1 "Ideal" package behind the bridge, and its 1.1 manager.
std::vector<Method> package11Methods();
