/*
 * Implements an ideal-mixture property package as a COM object and registers its class for this
 * process. A calculation request carries only a material object: the package logs the request,
 * gets the material's interface, reads the inputs from it and writes the results back through
 * MaterialAccess, returning just a status. What it should do comes from behaviour(), including
 * components, forced results, hooks and the way errors are reported; what happened goes into
 * record(). Both are single objects shared by every Package in the process, so reset() has to run
 * between tests to keep one from affecting the next.
 */
#include "EarlyBoundOnly.h"
#include "CallbackPackage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "BrokerTestSupport.h"
#include "ComPtr.h"
#include "ProcessFactory.h"
#include "MaterialTestSupport.h"

namespace fakepackage {

const CLSID CLSID_CallbackPackage = {0x7d2e4b10, 0x93a1, 0x4c5e, {0xb1, 0, 0, 0, 0, 0, 0, 1}};

namespace {

using brokertest::bstr;
using brokertest::narrow;
using brokertest::Strings;

constexpr double kAtmosphere = 101325.0;          // Pa
constexpr double kReferenceTemperature = 298.15;  // K, where the enthalpies are zero

// The sizes are compared first because std::equal takes its length from `a` alone. The casts
// matter since tolower is undefined for negative char values.
bool sameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Ignores case and returns the first match, or null for an unknown id. The pointer leads into
// behaviour().components, so it must not be kept once that list changes.
const Component* componentWithId(const std::string& id)
{
    for (const Component& component : behaviour().components)
        if (sameText(component.id, id)) return &component;
    return nullptr;
}

// The strings of a VT_ARRAY|VT_BSTR argument; false for any other form.
bool stringsOf(const VARIANT& list, Strings& result)
{
    // The match is exact, so a by-reference array is refused too, and `result` is then left as it
    // was.
    if (list.vt != (VT_ARRAY | VT_BSTR)) return false;
    result = brokertest::stringsOf(list);
    return true;
}

void putStrings(const Strings& items, VARIANT* output)
{
    // Missing leaves the caller's variant untouched while the request itself can still succeed.
    if (behaviour().listForm == ListForm::Missing) return;
    Variant list;
    brokertest::makeStringList(items, list, behaviour().listForm == ListForm::Variants);
    list.detachTo(output);
}

// Unlike putStrings, this pays no heed to listForm, so numbers are written even when the string
// lists are withheld.
void putDoubles(const std::vector<double>& values, VARIANT* output)
{
    Variant list;
    materialtest::makeDoubles(values, list);
    list.detachTo(output);
}

// The package's side of the callbacks: every read and write goes through the material's own
// methods, with VT_EMPTY component ids as real packages pass them. Failures are recorded and
// make the request fail.
class MaterialAccess {
public:
    // Keeps a plain reference without AddRef, so the caller's ComPtr must outlive this object.
    explicit MaterialAccess(ICapeThermoMaterialObject& material) : m_material(material) {}

    bool ok() const { return m_ok; }

    Strings componentIds()
    {
        Variant ids;
        Strings result;
        check("ComponentIds", m_material.get_ComponentIds(ids.get()));
        // The type is looked at only if the call succeeded, so one failure is not recorded twice.
        if (m_ok && !stringsOf(*ids.get(), result)) check("ComponentIds type", E_FAIL);
        return result;
    }

    // calcType and basis may be NULL, as packages often pass them.
    std::vector<double> get(const char* property, const char* phase, const char* calcType,
                            const char* basis)
    {
        Variant empty, result;
        const HRESULT hr =
            m_material.GetProp(text(property).get(), text(phase).get(), *empty.get(),
                               text(calcType).get(), text(basis).get(), result.get());
        check(std::string("GetProp ") + property, hr);
        // Looks at this call's own result, not at m_ok: a read that works after an earlier failure
        // still returns its values, while ok() stays false. Callers can therefore do several reads
        // and test ok() once.
        if (FAILED(hr)) return {};
        if (result.type() != (VT_ARRAY | VT_R8)) {
            check(std::string("GetProp type ") + property, E_FAIL);
            return {};
        }
        return materialtest::doublesOf(*result.get());
    }

    void set(const char* property, const char* phase, const char* calcType, const char* basis,
             const std::vector<double>& values)
    {
        Variant empty, list;
        materialtest::makeDoubles(values, list);
        check(std::string("SetProp ") + property,
              m_material.SetProp(text(property).get(), text(phase).get(), *empty.get(),
                                 text(calcType).get(), text(basis).get(), *list.get()));
    }

private:
    static Bstr text(const char* value) { return value ? bstr(value) : Bstr(); }

    // Clears m_ok for good and records the call with its code as eight hex digits; E_FAIL from
    // reading a fraction becomes "GetProp fraction 80004005".
    void check(const std::string& what, HRESULT hr)
    {
        if (SUCCEEDED(hr)) return;
        m_ok = false;
        char code[16];
        std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(hr));
        record().callbackFailures.push_back(what + " " + code);
    }

    ICapeThermoMaterialObject& m_material;
    bool m_ok = true;
};

// Raoult's law with a Clausius-Clapeyron vapour pressure through the normal boiling point.
double kValue(const Component& component, double temperature, double pressure)
{
    // At the boiling point the exponent is 0, so K is 101325 / pressure, which is 1 at one
    // atmosphere. For a boiling point of 300 K at 330 K the exponent is 10 - 9.09 = 0.91, giving K
    // of about 2.48 at one atmosphere. Temperature and pressure must not be zero.
    const double tb = component.normalBoilingPoint;
    return kAtmosphere * std::exp(10.0 * tb * (1.0 / tb - 1.0 / temperature)) / pressure;
}

// The vapour fraction that solves Rachford-Rice, 0 or 1 outside the two-phase region.
double vapourFraction(const std::vector<double>& z, const std::vector<double>& k)
{
    // For positive K values this never rises with beta, so the signs at 0 and 1 settle whether
    // there are two phases, and bisection finds the root between them. With z = {0.5, 0.5} and k =
    // {2, 0.5} it is 0.25 at 0 and -0.25 at 1, and crosses zero at beta = 0.5.
    auto balance = [&](double beta) {
        double sum = 0.0;
        for (size_t i = 0; i < z.size(); ++i)
            sum += z[i] * (k[i] - 1.0) / (1.0 + beta * (k[i] - 1.0));
        return sum;
    };
    // Tested first, so a mixture whose K values are all 1, which balances at every beta, counts as
    // liquid. An empty composition also ends here.
    if (balance(0.0) <= 0.0) return 0.0;
    if (balance(1.0) >= 0.0) return 1.0;
    double low = 0.0, high = 1.0;
    // There is no tolerance test; 200 halvings narrow the interval to the limit of double
    // precision, and the fixed count guarantees an end.
    for (int step = 0; step < 200; ++step) {
        const double mid = 0.5 * (low + high);
        (balance(mid) > 0.0 ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// The package, its ISupportErrorInfo and its IErrorInfo are one object with one reference count.
// Methods that calculate go through start(), which applies the configured result and runs the
// test's hook, and leave through fail(), which publishes error information if asked to. The object
// keeps no state between requests beyond its reference count.
class Package final : public EarlyBoundOnly<ICapeThermoPropertyPackage>,
                      public ISupportErrorInfo,
                      public IErrorInfo {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        *ppv = nullptr;
        // IUnknown and IDispatch are both answered through the package interface, because COM
        // identity needs the same IUnknown pointer each time. IErrorInfo is offered only when the
        // package is set to be its own error object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, IID_ICapeThermoPropertyPackage))
            *ppv = static_cast<ICapeThermoPropertyPackage*>(this);
        else if (IsEqualIID(iid, IID_ISupportErrorInfo))
            *ppv = static_cast<ISupportErrorInfo*>(this);
        else if (IsEqualIID(iid, IID_IErrorInfo) &&
                 behaviour().errorReport == ErrorReport::PackageErrorInfo)
            *ppv = static_cast<IErrorInfo*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Copied to a local because the member is gone once the object deletes itself.
        const ULONG count = --m_cRef;
        if (count == 0) delete this;
        return count;
    }

    // These are the names under which CalcEquilibrium writes its phases, so the two must change
    // together. This list does not follow listForm.
    HRESULT STDMETHODCALLTYPE GetPhaseList(VARIANT* phases) override
    {
        Variant list;
        brokertest::makeStringList({"Vapor", "Liquid"}, list);
        list.detachTo(phases);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetComponentList(VARIANT* ids, VARIANT* formulae, VARIANT* names,
                                               VARIANT* boilTemps, VARIANT* molWts,
                                               VARIANT* casNos) override
    {
        // Recorded ahead of the hook and the forced result, so a refused request is counted as
        // well.
        record().calls.push_back({"GetComponentList"});
        if (behaviour().duringComponentList) behaviour().duringComponentList();
        const Behaviour& b = behaviour();
        if (FAILED(b.componentListResult)) return b.componentListResult;
        std::vector<double> boiling, weights;
        for (const Component& component : b.components) {
            boiling.push_back(component.normalBoilingPoint);
            weights.push_back(component.molecularWeight);
        }
        // The strings come from the separate lists in the behaviour, the numbers from its
        // components. A test can thus alter a list it hands out without changing what
        // componentWithId() finds.
        putStrings(b.ids, ids);
        putStrings(b.formulae, formulae);
        putStrings(b.names, names);
        putDoubles(boiling, boilTemps);
        putDoubles(weights, molWts);
        putStrings(b.casNumbers, casNos);
        return S_OK;
    }

    // Only the gas constant is known.
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(IDispatch* material, VARIANT props,
                                                   VARIANT* result) override
    {
        recordCall("GetUniversalConstant", material, props, nullptr, nullptr);
        Strings names;
        if (!stringsOf(props, names)) return kCapeInvalidArgument;
        std::vector<double> values;
        for (const std::string& name : names) {
            // One unknown name refuses the whole request, before anything is written to `result`.
            if (!sameText(name, "molarGasConstant")) return kCapeNoImplementation;
            values.push_back(8.314472);
        }
        putDoubles(values, result);
        return S_OK;
    }

    // Property-major over the material's own component list, as the material object expects.
    HRESULT STDMETHODCALLTYPE GetComponentConstant(IDispatch* materialDispatch, VARIANT props,
                                                   VARIANT* result) override
    {
        recordCall("GetComponentConstant", materialDispatch, props, nullptr, nullptr);
        const Behaviour& b = behaviour();
        // A forced failure wins over constantAnswer, and either one ends the request before the
        // material is touched.
        if (FAILED(b.constantResult)) return b.constantResult;
        if (b.constantAnswer) {
            b.constantAnswer(*result);
            return S_OK;
        }
        ComPtr<ICapeThermoMaterialObject> material;
        Strings properties;
        if (FAILED(materialOf(materialDispatch, material)) || !stringsOf(props, properties))
            return kCapeInvalidArgument;
        MaterialAccess access(*material.get());
        const Strings ids = access.componentIds();
        if (!access.ok()) return kCapeComputation;
        std::vector<double> values;
        // For two properties and components A and B the order is first property of A, of B, then
        // second property of A, of B. An unknown id or property returns before the output is
        // written, so no partial list gets out.
        for (const std::string& property : properties) {
            for (const std::string& id : ids) {
                const Component* component = componentWithId(id);
                if (!component) return kCapeInvalidArgument;
                if (sameText(property, "molecularWeight"))
                    values.push_back(component->molecularWeight);
                else if (sameText(property, "normalBoilingPoint"))
                    values.push_back(component->normalBoilingPoint);
                else
                    return kCapeInvalidArgument;
            }
        }
        putDoubles(values, result);
        return S_OK;
    }

    // Ideal enthalpies for each requested phase: one per component ("Pure") or of the phase.
    HRESULT STDMETHODCALLTYPE CalcProp(IDispatch* materialDispatch, VARIANT props, VARIANT phases,
                                       BSTR calcType) override
    {
        recordCall("CalcProp", materialDispatch, props, &phases, calcType);
        ComPtr<ICapeThermoMaterialObject> material;
        HRESULT hr = S_OK;
        if (!start(materialDispatch, material, hr)) return hr;
        Strings properties, phaseList;
        if (!stringsOf(props, properties) || !stringsOf(phases, phaseList))
            return fail(kCapeInvalidArgument);
        // Enthalpy is the one property accepted, so the names are not needed again: each requested
        // phase gets its enthalpy written once, however often the name is repeated.
        for (const std::string& property : properties)
            if (!sameText(property, "enthalpy")) return fail(kCapeNoImplementation);

        const std::string type = narrow(calcType);
        const bool pure = sameText(type, "Pure");
        MaterialAccess access(*material.get());
        const Strings ids = access.componentIds();
        const std::vector<double> temperature =
            access.get("temperature", "Overall", nullptr, nullptr);
        if (!access.ok() || temperature.size() != 1) return fail(kCapeComputation);
        std::vector<double> pureEnthalpies;
        for (const std::string& id : ids) {
            const Component* component = componentWithId(id);
            if (!component) return fail(kCapeInvalidArgument);
            // Linear in temperature and negative below the reference: a heat capacity of 30 at
            // 308.15 K gives 30 x 10 = 300 J/mol.
            pureEnthalpies.push_back(component->heatCapacity *
                                     (temperature[0] - kReferenceTemperature));
        }
        for (const std::string& phase : phaseList) {
            if (pure) {
                // Needs no composition, and the values are the same for every phase, as there is
                // no heat of vaporisation in this model.
                access.set("enthalpy", phase.c_str(), type.c_str(), "mole", pureEnthalpies);
                continue;
            }
            // Any type other than "Pure" is taken as a mixture and passed back to the material as
            // it came. Fractions {0.25, 0.75} with pure enthalpies {400, 800} give 100 + 600 =
            // 700. If a later phase has no usable composition the request fails, but enthalpies
            // already set for earlier phases remain.
            const std::vector<double> x = access.get("fraction", phase.c_str(), nullptr, "mole");
            if (x.size() != ids.size()) return fail(kCapeComputation);
            double h = 0.0;
            for (size_t i = 0; i < x.size(); ++i) h += x[i] * pureEnthalpies[i];
            access.set("enthalpy", phase.c_str(), type.c_str(), "mole", {h});
        }
        return access.ok() ? S_OK : fail(kCapeComputation);
    }

    // A flash at given temperature and pressure ("TP" or "PT"); other flash types are refused.
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(IDispatch* materialDispatch, BSTR flashType,
                                              VARIANT props) override
    {
        // The flash type goes into the record's text field, where CalcProp puts its calcType.
        // `props` is only recorded here, not used.
        recordCall("CalcEquilibrium", materialDispatch, props, nullptr, flashType);
        ComPtr<ICapeThermoMaterialObject> material;
        HRESULT hr = S_OK;
        if (!start(materialDispatch, material, hr)) return hr;
        const std::string flash = narrow(flashType);
        // Comes after start(), so the test's hook has already run when a flash type is refused.
        if (!sameText(flash, "TP") && !sameText(flash, "PT")) return fail(kCapeNoImplementation);

        MaterialAccess access(*material.get());
        const Strings ids = access.componentIds();
        const std::vector<double> z = access.get("fraction", "Overall", nullptr, "mole");
        const std::vector<double> t = access.get("temperature", "Overall", nullptr, nullptr);
        const std::vector<double> p = access.get("pressure", "Overall", nullptr, nullptr);
        // The sizes are checked because t[0] and p[0] are read below and z is indexed alongside k.
        if (!access.ok() || z.size() != ids.size() || t.size() != 1 || p.size() != 1)
            return fail(kCapeComputation);
        std::vector<double> k;
        for (const std::string& id : ids) {
            const Component* component = componentWithId(id);
            if (!component) return fail(kCapeInvalidArgument);
            k.push_back(kValue(*component, t[0], p[0]));
        }
        const double beta = vapourFraction(z, k);
        std::vector<double> x, y;
        for (size_t i = 0; i < z.size(); ++i) {
            // With z = {0.5, 0.5}, k = {2, 0.5} and beta = 0.5 this gives x = {0.333, 0.667} and y
            // = {0.667, 0.333}. In a single phase the formula returns the feed's composition: x
            // equals z at beta 0, and y equals z at beta 1.
            x.push_back(z[i] / (1.0 + beta * (k[i] - 1.0)));
            y.push_back(k[i] * x.back());
        }
        // An absent phase is not written at all, not even with a zero fraction. Between the two
        // phase regions' limits both blocks run, and their phase fractions add up to 1.
        if (beta < 1.0) {
            access.set("fraction", "Liquid", nullptr, nullptr, x);
            access.set("phaseFraction", "Liquid", nullptr, nullptr, {1.0 - beta});
        }
        if (beta > 0.0) {
            access.set("fraction", "Vapor", nullptr, nullptr, y);
            access.set("phaseFraction", "Vapor", nullptr, nullptr, {beta});
        }
        return access.ok() ? S_OK : fail(kCapeComputation);
    }

    // Whether each property is one the package calculates.
    HRESULT STDMETHODCALLTYPE PropCheck(IDispatch* material, VARIANT props,
                                        VARIANT* result) override
    {
        recordCall("PropCheck", material, props, nullptr, nullptr);
        Strings names;
        if (!stringsOf(props, names)) return kCapeInvalidArgument;
        SAFEARRAY* array = SafeArrayCreateVector(VT_BOOL, 0, static_cast<ULONG>(names.size()));
        for (LONG i = 0; i < static_cast<LONG>(names.size()); ++i) {
            // VT_BOOL elements are 16-bit VARIANT_BOOLs, so a C++ bool could not be stored through
            // its address. Only enthalpy is reported as known, matching what CalcProp accepts;
            // GetPropList also names the fractions that the flash writes.
            VARIANT_BOOL known = sameText(names[i], "enthalpy") ? VARIANT_TRUE : VARIANT_FALSE;
            SafeArrayPutElement(array, &i, &known);
        }
        result->vt = VT_ARRAY | VT_BOOL;
        result->parray = array;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ValidityCheck(IDispatch*, VARIANT, VARIANT*) override
    {
        return kCapeNoImplementation;
    }
    HRESULT STDMETHODCALLTYPE GetPropList(VARIANT* props) override
    {
        Variant list;
        brokertest::makeStringList({"enthalpy", "fraction", "phaseFraction"}, list);
        list.detachTo(props);
        return S_OK;
    }

    // ISupportErrorInfo: yes for the package interface when it reports through the thread.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override
    {
        // S_FALSE means "no" but is a success code, so callers have to compare with S_OK instead
        // of using SUCCEEDED.
        return behaviour().errorReport == ErrorReport::ThreadErrorInfo &&
                       IsEqualIID(iid, IID_ICapeThermoPropertyPackage)
                   ? S_OK
                   : S_FALSE;
    }

    // IErrorInfo of the package object itself.
    HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) override
    {
        *guid = IID_ICapeThermoPropertyPackage;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) override
    {
        *source = bstr(behaviour().errorSource).detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) override
    {
        *description = bstr(behaviour().errorDescription).detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* helpFile) override
    {
        *helpFile = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* context) override
    {
        *context = 0;
        return S_OK;
    }

private:
    // Private, so that an instance can end only through Release().
    ~Package() = default;

    static void recordCall(const char* method, IDispatch* material, const VARIANT& props,
                           const VARIANT* phases, BSTR text)
    {
        Call call;
        call.method = method;
        call.material = material;
        call.propsType = props.vt;
        // Only the address is kept, for comparing identity. Neither it nor the material pointer
        // holds a reference, so they must not be followed after the request unless the test itself
        // keeps the objects alive.
        call.propsData = heldData(props);
        if (phases) {
            call.phasesType = phases->vt;
            call.phasesData = heldData(*phases);
        }
        call.text = text;
        record().calls.push_back(call);
    }

    static HRESULT materialOf(IDispatch* dispatch, ComPtr<ICapeThermoMaterialObject>& material)
    {
        if (!dispatch) return E_POINTER;
        return dispatch->QueryInterface(IID_ICapeThermoMaterialObject, material.putVoid());
    }

    // False with the configured answer in `hr`, or true with the material to work on after the
    // test's callbacks have run.
    bool start(IDispatch* dispatch, ComPtr<ICapeThermoMaterialObject>& material, HRESULT& hr)
    {
        hr = behaviour().calculationResult;
        // Any code but S_OK stops the calculation, so a configured S_FALSE is also returned
        // without any work done. fail() publishes nothing for such success codes.
        if (hr != S_OK) {
            fail(hr);
            return false;
        }
        if (FAILED(materialOf(dispatch, material))) {
            hr = fail(kCapeInvalidArgument);
            return false;
        }
        // Runs before the calculation reads its inputs, so changes the hook makes to the material
        // are taken into account.
        if (behaviour().duringCalculation) behaviour().duringCalculation(*material.get());
        return true;
    }

    // Reports a failure as configured and returns the code.
    static HRESULT fail(HRESULT hr)
    {
        if (SUCCEEDED(hr) || behaviour().errorReport != ErrorReport::ThreadErrorInfo) return hr;
        ComPtr<ICreateErrorInfo> created;
        ComPtr<IErrorInfo> info;
        // If the error object cannot be made, the original code is still returned, so reporting
        // never hides the failure itself.
        if (FAILED(CreateErrorInfo(created.put()))) return hr;
        created->SetGUID(IID_ICapeThermoPropertyPackage);
        created->SetDescription(bstr(behaviour().errorDescription).get());
        created->SetSource(bstr(behaviour().errorSource).get());
        // SetErrorInfo takes its own reference for the thread, so both local pointers may be
        // released on return.
        if (SUCCEEDED(created.queryInterface(IID_IErrorInfo, info))) SetErrorInfo(0, info.get());
        return hr;
    }

    // Starts at one, the reference that belongs to whoever creates the object.
    ULONG m_cRef = 1;
};

}  // namespace

const void* heldData(const VARIANT& v)
{
    // Tested before VT_ARRAY because a by-reference array has both flags set, and its union then
    // holds a pointer to the array pointer. Scalars and empty variants give null.
    if (v.vt & VT_BYREF) return v.byref;
    if (v.vt & VT_ARRAY) return v.parray;
    return nullptr;
}

int Record::count(const std::string& method) const
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const Call& call) { return call.method == method; }));
}

// Searches from the newest call back and returns null if there is none. The pointer leads into
// `calls`, so it should not be kept past the next recorded call or reset().
const Call* Record::last(const std::string& method) const
{
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->method == method) return &*it;
    return nullptr;
}

Behaviour& behaviour()
{
    // Built on first use, so it is ready even if another file's static initialisation asks for it.
    static Behaviour theBehaviour;
    return theBehaviour;
}

Record& record()
{
    static Record theRecord;
    return theRecord;
}

void reset()
{
    Behaviour& b = behaviour();
    // Assigned in place, so references obtained earlier from behaviour() stay valid and see the
    // new values.
    b = Behaviour();
    b.components = {{"A", "FA", "Alpha", "100-01-1", 10.0, 200.0, 30.0},
                    {"B", "FB", "Beta", "100-02-2", 20.0, 300.0, 40.0},
                    {"C", "FC", "Gamma", "100-03-3", 30.0, 400.0, 50.0}};
    // The lists are copies: a test that changes the components afterwards must change these as
    // well if they are to agree.
    for (const Component& component : b.components) {
        b.ids.push_back(component.id);
        b.formulae.push_back(component.formula);
        b.names.push_back(component.name);
        b.casNumbers.push_back(component.casNo);
    }
    record() = Record();
}

void registerPackage()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Static because the registration keeps using the factory's address after this function
    // returns. The flag makes repeated calls harmless, so each test may ask for the package.
    static ProcessFactory<Package, ICapeThermoPropertyPackage> factory;
    std::string progId;
    for (const wchar_t* p = kProgId; *p; ++p) progId += static_cast<char>(*p);
    testenv::registerClassInProcess(CLSID_CallbackPackage, progId.c_str(), &factory);
}

}  // namespace fakepackage
