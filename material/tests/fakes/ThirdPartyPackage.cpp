/*
 * Implements an in-process property package over the ideal mixture model, as a COM object that
 * tests can create through its registered class. Each request runs its body inside Package::run,
 * which turns a thrown Failure into an HRESULT and remembers it for the ECapeUser and ECapeRoot
 * getters. Calculations wrap the caller's material in a Stream, read composition and conditions
 * from it, call the ideal functions and write the results back. registerPackage has to run before
 * the class can be created, and one flag shared by all package objects can make flashes fail.
 */
#include "EarlyBoundOnly.h"
#include "ThirdPartyPackage.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bstr.h"
#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "ProcessFactory.h"
#include "ComTestEnv.h"
#include "IdealMixture.h"
#include "Variant.h"

namespace thirdparty {
namespace {

const CLSID CLSID_ThirdPartyPackage = {0x7d2e4b10, 0x93a1, 0x4c5e, {0xb1, 0, 0, 0, 0, 0, 0, 2}};

using namespace ideal;

// Shared by every package object in the process, and it stays as set until failNextFlashes changes
// it.
bool failFlashes = false;

// A failure with its CAPE-OPEN code, reported through ECapeUser.
struct Failure : std::runtime_error {
    // The text becomes what get_description returns, and the code becomes the HRESULT of the
    // failing method.
    Failure(HRESULT c, const std::string& what) : std::runtime_error(what), code(c) {}
    HRESULT code;
};

// Letter case is ignored, so "tp" selects the same flash as "TP".
bool sameText(const std::string& a, const char* b)
{
    return _stricmp(a.c_str(), b) == 0;
}

// Each character is cut to one byte, so only plain ASCII text survives. A null BSTR, which COM
// treats as an empty string, gives an empty result.
std::string narrow(BSTR text)
{
    std::string result;
    for (; text && *text; ++text) result += static_cast<char>(*text);
    return result;
}

// Widens byte by byte, so it too is for ASCII. The text must not be null; callers with optional
// arguments test for that first.
Bstr wide(const char* text)
{
    std::wstring result;
    for (; *text; ++text) result += static_cast<wchar_t>(*text);
    return Bstr(result.c_str());
}

std::vector<std::string> textsOf(const VARIANT& list)
{
    // Accepts a string array directly or through one by-reference VARIANT; every other form, a
    // single BSTR included, is an invalid argument.
    const VARIANT* value = (list.vt == (VT_BYREF | VT_VARIANT)) ? list.pvarVal : &list;
    if (value->vt != (VT_ARRAY | VT_BSTR)) throw Failure(kCapeInvalidArgument, "expected texts");
    // These starting values describe an empty range, so an array without elements skips the loop
    // and gives an empty list.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value->parray, 1, &lower);
    SafeArrayGetUBound(value->parray, 1, &upper);
    std::vector<std::string> texts;
    for (LONG i = lower; i <= upper; ++i) {
        BSTR item = nullptr;
        // SafeArrayGetElement returns a fresh copy of the string, which has to be freed here once
        // narrowed.
        SafeArrayGetElement(value->parray, &i, &item);
        texts.push_back(narrow(item));
        SysFreeString(item);
    }
    return texts;
}

// Builds a zero-based array of the given element type. The items must already match vt, since
// their own type is not checked, and out is overwritten without being cleared. The elements are
// copied, so the items may be released afterwards.
void putArray(VARTYPE vt, const std::vector<VARIANT>& items, VARIANT* out)
{
    SAFEARRAY* array = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(items.size()));
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
        const VARIANT& item = items[i];
        // SafeArrayPutElement wants the address of the element, except for a BSTR, where it wants
        // the string pointer itself.
        if (vt == VT_VARIANT)
            SafeArrayPutElement(array, &i, const_cast<VARIANT*>(&item));
        else if (vt == VT_BSTR)
            SafeArrayPutElement(array, &i, item.bstrVal);
        else
            SafeArrayPutElement(array, &i, const_cast<double*>(&item.dblVal));
    }
    out->vt = VT_ARRAY | vt;
    out->parray = array;
}

VARIANT number(double value)
{
    VARIANT v;
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

// Texts in VARIANTs that own them until the list goes.
struct TextList {
    // The items borrow their string pointers from these, so the list must outlive every use of
    // items, and the items must not be cleared on their own.
    std::vector<Bstr> owned;
    std::vector<VARIANT> items;
    void add(const char* text)
    {
        owned.push_back(wide(text));
        VARIANT v;
        v.vt = VT_BSTR;
        v.bstrVal = owned.back().get();
        items.push_back(v);
    }
};

void putDoubles(const std::vector<double>& values, VARIANT* out)
{
    std::vector<VARIANT> items;
    for (double value : values) items.push_back(number(value));
    putArray(VT_R8, items, out);
}

// The reference points into the constant component table, so a Stream can keep its address without
// owning anything.
const Component& knownComponent(const std::string& id)
{
    if (const Component* c = componentNamed(id)) return *c;
    throw Failure(kCapeInvalidArgument, "unknown component " + id);
}

// The package's side of a material: reads and writes with VT_EMPTY ids and, as such packages
// do, NULL calculation types and bases wherever it can.
class Stream {
public:
    explicit Stream(IDispatch* dispatch)
    {
        // A null dispatch is caught before it is used, and an object without the material
        // interface fails with the same code.
        if (!dispatch ||
            FAILED(dispatch->QueryInterface(IID_ICapeThermoMaterialObject, m_material.putVoid())))
            throw Failure(kCapeInvalidArgument, "not a material object");
        Variant ids;
        check(m_material->get_ComponentIds(ids.get()), "ComponentIds");
        // The material's own order is kept. If it lists toluene, then benzene, components[0] is
        // toluene and matches element 0 of every composition read from that material.
        for (const std::string& id : textsOf(*ids.get())) components.push_back(&knownComponent(id));
    }

    std::vector<double> get(const char* property, const char* phase, const char* calcType = nullptr,
                            const char* basis = nullptr)
    {
        Variant empty, result;
        const Bstr p = wide(property), ph = wide(phase);
        // A missing calculation type or basis goes to the material as a default Bstr, not as a
        // text of length zero built by wide.
        const Bstr type = calcType ? wide(calcType) : Bstr(), b = basis ? wide(basis) : Bstr();
        check(
            m_material->GetProp(p.get(), ph.get(), *empty.get(), type.get(), b.get(), result.get()),
            std::string("GetProp ") + property);
        // Only an array of doubles is accepted; an array of VARIANTs holding numbers fails here
        // and is not converted.
        if (result.type() != (VT_ARRAY | VT_R8)) throw Failure(kCapeComputation, "not doubles");
        // Only the upper bound is asked for, so the array is taken to start at index 0. An upper
        // bound of -1 gives an empty vector.
        LONG upper = -1;
        SafeArrayGetUBound(result->parray, 1, &upper);
        std::vector<double> values(static_cast<size_t>(upper + 1));
        for (LONG i = 0; i <= upper; ++i) SafeArrayGetElement(result->parray, &i, &values[i]);
        return values;
    }

    double one(const char* property, const char* phase, const char* calcType = nullptr,
               const char* basis = nullptr)
    {
        const std::vector<double> values = get(property, phase, calcType, basis);
        // Guards the scalar reads: a temperature or pressure that comes back empty or with several
        // values is an error, and no element is picked from it.
        if (values.size() != 1) throw Failure(kCapeComputation, std::string("one ") + property);
        return values[0];
    }

    void set(const char* property, const char* phase, const std::vector<double>& values,
             const char* calcType = nullptr)
    {
        // The VARIANT array made here stays owned by this function and is released after the
        // material has been given it.
        Variant empty, list;
        putDoubles(values, list.get());
        const Bstr p = wide(property), ph = wide(phase);
        const Bstr type = calcType ? wide(calcType) : Bstr();
        check(
            m_material->SetProp(p.get(), ph.get(), *empty.get(), type.get(), nullptr, *list.get()),
            std::string("SetProp ") + property);
    }

    std::vector<const Component*> components;

private:
    // The material's own HRESULT is dropped: whatever it returned, the package fails with
    // kCapeComputation, and the text names the refused call.
    static void check(HRESULT hr, const std::string& what)
    {
        if (FAILED(hr)) throw Failure(kCapeComputation, "the material refused " + what);
    }

    ComPtr<ICapeThermoMaterialObject> m_material;
};

class Package final : public EarlyBoundOnly<ICapeThermoPropertyPackage>,
                      public EarlyBoundOnly<ECapeUser>,
                      public EarlyBoundOnly<ECapeRoot> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        *ppv = nullptr;
        // With three interface bases there are several IUnknown subobjects. IUnknown and IDispatch
        // are both answered from the property package base, so a client that compares IUnknown
        // pointers sees a single object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, IID_ICapeThermoPropertyPackage))
            *ppv = static_cast<ICapeThermoPropertyPackage*>(this);
        else if (IsEqualIID(iid, IID_ECapeUser))
            *ppv = static_cast<ECapeUser*>(this);
        else if (IsEqualIID(iid, IID_ECapeRoot))
            *ppv = static_cast<ECapeRoot*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is taken before the delete, since the member is gone afterwards.
        const ULONG count = --m_cRef;
        if (count == 0) delete this;
        return count;
    }

    HRESULT STDMETHODCALLTYPE GetPhaseList(VARIANT* phases) override
    {
        return run("GetPhaseList", [&] {
            // These are the two phase names that CalcProp accepts and CalcEquilibrium writes.
            TextList list;
            list.add("Vapor");
            list.add("Liquid");
            putArray(VT_BSTR, list.items, phases);
        });
    }

    HRESULT STDMETHODCALLTYPE GetComponentList(VARIANT* ids, VARIANT* formulae, VARIANT* names,
                                               VARIANT* boilTemps, VARIANT* molWts,
                                               VARIANT* casNos) override
    {
        return run("GetComponentList", [&] {
            TextList idList, formulaList, casList;
            std::vector<double> boiling, weights;
            for (const Component& c : kComponents) {
                idList.add(c.id);
                formulaList.add(c.formula);
                casList.add(c.casNumber);
                boiling.push_back(c.boilingPoint);
                weights.push_back(c.molecularWeight);
            }
            // All six outputs are parallel, one entry per table row, and nothing is written until
            // every list is complete.
            putArray(VT_BSTR, idList.items, ids);
            putArray(VT_BSTR, formulaList.items, formulae);
            // The table holds no separate names, so the ids serve as names.
            putArray(VT_BSTR, idList.items, names);
            putDoubles(boiling, boilTemps);
            putDoubles(weights, molWts);
            putArray(VT_BSTR, casList.items, casNos);
        });
    }

    HRESULT STDMETHODCALLTYPE GetUniversalConstant(IDispatch*, VARIANT props,
                                                   VARIANT* values) override
    {
        return run("GetUniversalConstant", [&] {
            std::vector<VARIANT> items;
            // The answers follow the order of the request. One unknown name fails the whole call,
            // and values is then left unwritten.
            for (const std::string& name : textsOf(props)) {
                if (sameText(name, "molarGasConstant"))
                    items.push_back(number(kGasConstant));
                else if (sameText(name, "avogadroConstant"))
                    items.push_back(number(6.02214199e23));
                else
                    throw Failure(kCapeNoImplementation, "no universal constant " + name);
            }
            putArray(VT_VARIANT, items, values);
        });
    }

    // Each value keeps its natural type: texts for identifiers, numbers for the rest.
    HRESULT STDMETHODCALLTYPE GetComponentConstant(IDispatch* material, VARIANT props,
                                                   VARIANT* values) override
    {
        return run("GetComponentConstant", [&] {
            const Stream stream(material);
            TextList items;
            for (const std::string& name : textsOf(props)) {
                // Components vary fastest: for molecularWeight and casRegistryNumber of benzene
                // and toluene the result is 78.11, 92.14, "71-43-2", "108-88-3".
                for (const Component* c : stream.components) {
                    if (sameText(name, "casRegistryNumber"))
                        items.add(c->casNumber);
                    else if (sameText(name, "chemicalFormula"))
                        items.add(c->formula);
                    else if (sameText(name, "molecularWeight"))
                        items.items.push_back(number(c->molecularWeight));
                    else if (sameText(name, "normalBoilingPoint"))
                        items.items.push_back(number(c->boilingPoint));
                    else
                        throw Failure(kCapeNoImplementation, "no component constant " + name);
                }
            }
            putArray(VT_VARIANT, items.items, values);
        });
    }

    // Enthalpies of the phases asked for, written with the caller's calculation type.
    HRESULT STDMETHODCALLTYPE CalcProp(IDispatch* material, VARIANT props, VARIANT phases,
                                       BSTR calcType) override
    {
        return run("CalcProp", [&] {
            // All names are checked before the material is touched, so a request mixing enthalpy
            // with something else writes nothing.
            for (const std::string& name : textsOf(props))
                if (!sameText(name, "enthalpy"))
                    throw Failure(kCapeNoImplementation, "cannot calculate " + name);
            Stream stream(material);
            const double t = stream.one("temperature", "Overall");
            const std::string type = narrow(calcType);
            for (const std::string& phase : textsOf(phases)) {
                const bool vapour = sameText(phase, "Vapor");
                if (!vapour && !sameText(phase, "Liquid"))
                    throw Failure(kCapeInvalidArgument, "no phase " + phase);
                // The phase composition must already be on the material, for example from an
                // earlier CalcEquilibrium. Pure benzene at 353.2 K gives 82.4 * 55.05 = 4536.12
                // J/mol as vapour and 30720 less, -26183.88, as liquid.
                const std::vector<double> x = stream.get("fraction", phase.c_str());
                stream.set("enthalpy", phase.c_str(),
                           {phaseEnthalpy(stream.components, x, vapour, t)},
                           calcType ? type.c_str() : nullptr);
            }
        });
    }

    // Flashes the overall composition and writes the phases back to the material. The third
    // argument is ignored.
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(IDispatch* material, BSTR flashType, VARIANT) override
    {
        return run("CalcEquilibrium", [&] {
            Stream stream(material);
            const std::string type = narrow(flashType);
            const std::vector<double> z = stream.get("fraction", "Overall");
            const double p = stream.one("pressure", "Overall");
            Flash f;
            // The second condition is read only in the branch that needs it, so a PH flash does
            // not require a temperature on the material, nor a TP flash an enthalpy.
            if (sameText(type, "TP") || sameText(type, "PT"))
                f = flashTP(stream.components, z, stream.one("temperature", "Overall"), p);
            else if (sameText(type, "PH"))
                f = flashPH(stream.components, z, p,
                            stream.one("enthalpy", "Overall", "mixture", "mole"));
            else
                throw Failure(kCapeNoImplementation, "no " + type + " flash");
            // Tested after the inputs are read and the flash is solved but before the first write,
            // so a forced failure leaves the material's results as they were.
            if (failFlashes) throw Failure(kCapeComputation, "the flash did not converge");

            // Only the phases present.
            std::vector<double> fugacities;
            if (f.liquid()) {
                stream.set("fraction", "Liquid", f.x);
                stream.set("phaseFraction", "Liquid", {1 - f.beta});
                // At equilibrium a component's fugacity is equal in both phases: with x = 0.4, K =
                // 1.5 and p = 100000 Pa, y is 0.6 and both formulas give 60000 Pa.
                for (size_t i = 0; i < z.size(); ++i) fugacities.push_back(f.x[i] * f.k[i] * p);
                stream.set("fugacity", "Liquid", fugacities);
                // In an ideal solution the activity coefficients are 1, so activities equal mole
                // fractions.
                stream.set("activity", "Liquid", f.x);
            }
            if (f.vapour()) {
                stream.set("fraction", "Vapor", f.y);
                stream.set("phaseFraction", "Vapor", {f.beta});
                // The vector still holds the liquid values when both phases exist; without this
                // the vapour would be written with twice as many entries as components.
                fugacities.clear();
                for (size_t i = 0; i < z.size(); ++i) fugacities.push_back(f.y[i] * p);
                stream.set("fugacity", "Vapor", fugacities);
            }
            // K-values are written even for a single phase, since flashTP fills them in every
            // case.
            stream.set("kvalue", "Overall", f.k);
            // For a PH flash the temperature is a result, while for TP it was the caller's input
            // and is left alone.
            if (sameText(type, "PH")) stream.set("temperature", "Overall", {f.temperature});
        });
    }

    HRESULT STDMETHODCALLTYPE PropCheck(IDispatch*, VARIANT props, VARIANT* valid) override
    {
        return run("PropCheck", [&] {
            const std::vector<std::string> names = textsOf(props);
            SAFEARRAY* array = SafeArrayCreateVector(VT_BOOL, 0, static_cast<ULONG>(names.size()));
            for (LONG i = 0; i < static_cast<LONG>(names.size()); ++i) {
                // Uses the same test as CalcProp, so true means that CalcProp would accept the
                // name.
                VARIANT_BOOL known = sameText(names[i], "enthalpy") ? VARIANT_TRUE : VARIANT_FALSE;
                SafeArrayPutElement(array, &i, &known);
            }
            valid->vt = VT_ARRAY | VT_BOOL;
            valid->parray = array;
        });
    }

    HRESULT STDMETHODCALLTYPE ValidityCheck(IDispatch*, VARIANT, VARIANT*) override
    {
        // Thrown rather than returned, so that the refusal is also recorded for the error getters.
        return run("ValidityCheck", [&]() -> void {
            throw Failure(kCapeNoImplementation, "validity checks are not implemented");
        });
    }

    HRESULT STDMETHODCALLTYPE GetPropList(VARIANT* props) override
    {
        return run("GetPropList", [&] {
            // CalcProp calculates only the enthalpy; the other three are written by
            // CalcEquilibrium.
            TextList list;
            list.add("enthalpy");
            list.add("kvalue");
            list.add("fugacity");
            list.add("activity");
            putArray(VT_BSTR, list.items, props);
        });
    }

    // ECapeUser and ECapeRoot: the last failure, the only place this package reports it.
    HRESULT STDMETHODCALLTYPE get_code(LONG* code) override
    {
        *code = m_lastCode;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_description(BSTR* text) override
    {
        // Describes the most recent Failure. A later success does not clear it, so it means
        // something only straight after a failing call.
        return give(m_lastText, text);
    }
    HRESULT STDMETHODCALLTYPE get_scope(BSTR* text) override
    {
        return give("ThirdParty.Ideal", text);
    }
    HRESULT STDMETHODCALLTYPE get_interfaceName(BSTR* text) override
    {
        return give("ICapeThermoPropertyPackage", text);
    }
    HRESULT STDMETHODCALLTYPE get_operation(BSTR* text) override
    {
        return give(m_lastOperation, text);
    }
    HRESULT STDMETHODCALLTYPE get_moreInfo(BSTR* text) override { return give("", text); }
    HRESULT STDMETHODCALLTYPE get_name(BSTR* text) override { return give("ECapeUnknown", text); }

private:
    // Private, so that the object can end only through Release.
    ~Package() = default;

    // Hands out a newly allocated string that the caller must free.
    static HRESULT give(const std::string& value, BSTR* out)
    {
        *out = wide(value.c_str()).detach();
        return S_OK;
    }

    // Exceptions must not cross a COM call, so every request body runs in here.
    template <class Body>
    HRESULT run(const char* operation, Body&& body) noexcept
    {
        try {
            body();
            return S_OK;
        } catch (const Failure& failure) {
            m_lastCode = failure.code;
            m_lastText = failure.what();
            m_lastOperation = operation;
            return failure.code;
        } catch (...) {
            // Other exceptions, such as a failed allocation, become E_FAIL and leave the recorded
            // failure unchanged, so the getters may still describe an older one.
            return E_FAIL;
        }
    }

    // Starts at one, a reference that belongs to whoever creates the object.
    ULONG m_cRef = 1;
    HRESULT m_lastCode = S_OK;
    std::string m_lastText, m_lastOperation;
};

}  // namespace

void registerPackage()
{
    static bool registered = false;
    // Repeated calls do nothing, so each test may call this without registering the class twice.
    if (registered) return;
    registered = true;
    // Static, because the registration is given its address and may use it long after this
    // function returns.
    static ProcessFactory<Package, ICapeThermoPropertyPackage> factory;
    testenv::registerClassInProcess(CLSID_ThirdPartyPackage, kProgId, &factory);
}

void failNextFlashes(bool fail)
{
    // Nothing resets this by itself: after true, every flash that gets as far as the test fails
    // until a call with false.
    failFlashes = fail;
}

}  // namespace thirdparty
