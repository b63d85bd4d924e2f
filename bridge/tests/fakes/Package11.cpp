/*
 * Provides an in-process CAPE-OPEN 1.1 package manager and a property package that calculates an
 * ideal mixture. A client gets a package from the manager or by its class, hands it a material
 * with SetMaterial, and then asks for properties or a flash; the package reads the conditions from
 * that material and writes the results back into it. Failures thrown inside run() become result
 * codes, with their details kept for ECapeUser and ECapeRoot. Packages share one Record, which
 * counts what happens to them, and one Behaviour, which tests use to change their answers; reset()
 * restores both. registerClasses() has to run before a client can create either class.
 */
#include "EarlyBoundOnly.h"
#include "Package11.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "Bstr.h"
#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "ComTestEnv.h"
#include "IdealMixture.h"
#include "ProcessFactory.h"
#include "Variant.h"

namespace package11 {
namespace {

using namespace ideal;
using Texts = std::vector<std::string>;
using Values = std::vector<double>;

const CLSID CLSID_Manager11 = {0x7d2e4b10, 0x93a1, 0x4c5e, {0xb1, 0, 0, 0, 0, 0, 1, 1}};
const CLSID CLSID_Package11 = {0x7d2e4b10, 0x93a1, 0x4c5e, {0xb1, 0, 0, 0, 0, 0, 1, 2}};

// Labels of this package's own. GetPhaseList pairs "Gas" with the state "Vapor", so a client has
// to match phases by state and then use these labels in its calls.
constexpr char kGas[] = "Gas";
constexpr char kLiquid[] = "Liquid";
constexpr LONG kAtEquilibrium = 1;

// Shared by all packages in the process, so counts and switches carry over from one test to the
// next unless reset() is called.
Record theRecord;
Behaviour theBehaviour;

// Carries the result code along with the text, so that run() can return the one and keep the
// other.
struct Failure : std::runtime_error {
    Failure(HRESULT c, const std::string& what) : std::runtime_error(what), code(c) {}
    HRESULT code;
};

// Ignores case, so "Enthalpy" and "enthalpy" name the same property.
bool same(const std::string& a, const char* b)
{
    return _stricmp(a.c_str(), b) == 0;
}

// Cuts each character down to one byte, which keeps ASCII text only. A null BSTR gives an empty
// string.
std::string narrow(BSTR text)
{
    std::string result;
    for (; text && *text; ++text) result += static_cast<char>(*text);
    return result;
}

// Widens byte by byte, the reverse of narrow(), and so is likewise meant for ASCII text.
Bstr wide(const std::string& text)
{
    return Bstr(std::wstring(text.begin(), text.end()).c_str());
}

// Looks through one level of reference, for callers that pass a VARIANT pointing to another
// VARIANT. The result refers to the caller's data and must not outlive it.
const VARIANT& valueOf(const VARIANT& v)
{
    return v.vt == (VT_BYREF | VT_VARIANT) ? *v.pvarVal : v;
}

Texts textsOf(const VARIANT& list, const char* what)
{
    const VARIANT& value = valueOf(list);
    if (value.vt != (VT_ARRAY | VT_BSTR))
        throw Failure(kCapeInvalidArgument, std::string(what) + " is not a list of texts");
    // Starting from 0 and -1 makes the loop below run zero times if the bounds cannot be read. The
    // lower bound is honoured, so an array counting from 1 to 3 gives three texts.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    Texts texts;
    for (LONG i = lower; i <= upper; ++i) {
        Bstr item;
        // SafeArrayGetElement returns a copy of the string, which `item` owns and frees on each
        // pass.
        SafeArrayGetElement(value.parray, &i, item.put());
        texts.push_back(narrow(item.get()));
    }
    return texts;
}

// Expects an array that counts from 0: an upper bound of 2 gives three values, and -1, an empty
// array, gives none.
Values valuesOf(const VARIANT& list, const std::string& what)
{
    if (list.vt != (VT_ARRAY | VT_R8))
        throw Failure(kCapeInvalidArgument, what + " is not numbers");
    LONG upper = -1;
    SafeArrayGetUBound(list.parray, 1, &upper);
    Values values(static_cast<size_t>(upper + 1));
    for (LONG i = 0; i <= upper; ++i) SafeArrayGetElement(list.parray, &i, &values[i]);
    return values;
}

// Clears `out` first, so it must be an initialised VARIANT; its old content is freed, and the new
// array belongs to whoever owns the VARIANT.
void putTexts(const Texts& texts, VARIANT* out)
{
    VariantClear(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    // For strings SafeArrayPutElement takes the BSTR itself, not its address, and stores a copy,
    // so the temporary from wide() may go at the end of the statement.
    for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i)
        SafeArrayPutElement(array, &i, wide(texts[i]).get());
    out->vt = VT_ARRAY | VT_BSTR;
    out->parray = array;
}

void putValues(const Values& values, VARIANT* out)
{
    VariantClear(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    // The cast only satisfies the signature, which takes a non-const pointer; the value is copied
    // from it.
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
    out->vt = VT_ARRAY | VT_R8;
    out->parray = array;
}

// Turns a refused call into a Failure with the same code. E_INVALIDARG from GetTPFraction, for
// example, reads "the material refused GetTPFraction (0x80070057)". Success codes other than S_OK
// pass.
void check(HRESULT hr, const std::string& what)
{
    if (FAILED(hr)) {
        char code[16];
        wsprintfA(code, "%08lX", static_cast<unsigned long>(hr));
        throw Failure(hr, "the material refused " + what + " (0x" + code + ")");
    }
}

// The last failure, which ECapeUser and ECapeRoot describe.
class LastFailure : public EarlyBoundOnly<ECapeUser>, public EarlyBoundOnly<ECapeRoot> {
public:
    HRESULT STDMETHODCALLTYPE get_code(LONG* code) override
    {
        *code = m_code;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_description(BSTR* text) override { return give(m_text, text); }
    HRESULT STDMETHODCALLTYPE get_scope(BSTR* text) override { return give("Test.Ideal11", text); }
    HRESULT STDMETHODCALLTYPE get_interfaceName(BSTR* text) override
    {
        return give(m_interface, text);
    }
    HRESULT STDMETHODCALLTYPE get_operation(BSTR* text) override { return give(m_operation, text); }
    HRESULT STDMETHODCALLTYPE get_moreInfo(BSTR* text) override { return give("", text); }
    HRESULT STDMETHODCALLTYPE get_name(BSTR* text) override { return give("ECapeUser", text); }

protected:
    // Wraps the body of a COM method so that no exception crosses the interface. A Failure is
    // stored with the interface and operation names and its code returned. Success does not clear
    // the stored details, so they describe the last Failure and are meaningful only right after a
    // call that returned one.
    template <class Body>
    HRESULT run(const char* interfaceName, const char* operation, Body&& body) noexcept
    {
        try {
            body();
            return S_OK;
        } catch (const Failure& failure) {
            m_code = failure.code;
            m_text = failure.what();
            m_interface = interfaceName;
            m_operation = operation;
            return failure.code;
        } catch (...) {
            return E_FAIL;
        }
    }

private:
    // detach() gives the string to the caller, who has to free it.
    static HRESULT give(const std::string& value, BSTR* out)
    {
        if (!out) return E_POINTER;
        *out = wide(value).detach();
        return S_OK;
    }

    HRESULT m_code = S_OK;
    std::string m_text, m_interface, m_operation;
};

class Package final : public EarlyBoundOnly<ICapeIdentification>,
                      public EarlyBoundOnly<ICapeUtilities>,
                      public EarlyBoundOnly<ICapeThermoMaterialContext>,
                      public EarlyBoundOnly<ICapeThermoCompounds>,
                      public EarlyBoundOnly<ICapeThermoPhases>,
                      public EarlyBoundOnly<ICapeThermoPropertyRoutine>,
                      public EarlyBoundOnly<ICapeThermoEquilibriumRoutine>,
                      public EarlyBoundOnly<ICapeThermoUniversalConstant>,
                      public LastFailure {
public:
    // The destructor takes back `alive` but not `created`, so a test can tell how many packages
    // were made and how many are still held.
    Package()
    {
        ++theRecord.created;
        ++theRecord.alive;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        *ppv = nullptr;
        // Each interface base brings its own IUnknown and IDispatch, so the cast has to pick one.
        // The property routine serves for both ids whichever pointer the question came through;
        // COM needs the same IUnknown each time to recognise one object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, IID_ICapeThermoPropertyRoutine))
            *ppv = static_cast<ICapeThermoPropertyRoutine*>(this);
        else if (IsEqualIID(iid, IID_ICapeIdentification))
            *ppv = static_cast<ICapeIdentification*>(this);
        else if (IsEqualIID(iid, IID_ICapeUtilities))
            *ppv = static_cast<ICapeUtilities*>(this);
        else if (IsEqualIID(iid, IID_ICapeThermoMaterialContext))
            *ppv = static_cast<ICapeThermoMaterialContext*>(this);
        else if (IsEqualIID(iid, IID_ICapeThermoCompounds))
            *ppv = static_cast<ICapeThermoCompounds*>(this);
        else if (IsEqualIID(iid, IID_ICapeThermoPhases))
            *ppv = static_cast<ICapeThermoPhases*>(this);
        else if (IsEqualIID(iid, IID_ICapeThermoEquilibriumRoutine))
            *ppv = static_cast<ICapeThermoEquilibriumRoutine*>(this);
        else if (IsEqualIID(iid, IID_ICapeThermoUniversalConstant))
            *ppv = static_cast<ICapeThermoUniversalConstant*>(this);
        else if (IsEqualIID(iid, IID_ECapeUser))
            *ppv = static_cast<ECapeUser*>(this);
        else if (IsEqualIID(iid, IID_ECapeRoot))
            *ppv = static_cast<ECapeRoot*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // Plain increments rather than interlocked ones: references are to be taken and released on
    // one thread at a time.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG count = --m_cRef;
        if (count == 0) delete this;
        return count;
    }

    // ICapeIdentification
    HRESULT STDMETHODCALLTYPE get_ComponentName(BSTR* name) override
    {
        *name = wide(m_name).detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ComponentName(BSTR name) override
    {
        m_name = narrow(name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ComponentDescription(BSTR* desc) override
    {
        *desc = wide("Ideal vapour-liquid equilibrium, CAPE-OPEN 1.1").detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ComponentDescription(BSTR) override { return S_OK; }

    // ICapeUtilities
    HRESULT STDMETHODCALLTYPE get_parameters(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_simulationContext(IDispatch*) override { return S_OK; }
    // Sets the flag that the destructor looks at; Terminate clears it again.
    HRESULT STDMETHODCALLTYPE Initialize() override
    {
        ++theRecord.initialized;
        m_initialized = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Terminate() override
    {
        ++theRecord.terminated;
        m_initialized = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Edit() override { return E_NOTIMPL; }

    // ICapeThermoMaterialContext
    HRESULT STDMETHODCALLTYPE SetMaterial(IDispatch* material) override
    {
        // Drops the previous material and component list before looking at the new one, so nothing
        // of the old material is used after this call.
        return run("ICapeThermoMaterialContext", "SetMaterial", [&] {
            m_material.reset();
            m_compounds.reset();
            m_components.clear();
            if (!material ||
                FAILED(material->QueryInterface(IID_ICapeThermoMaterial, m_material.putVoid())) ||
                FAILED(material->QueryInterface(IID_ICapeThermoCompounds, m_compounds.putVoid()))) {
                m_material.reset();
                throw Failure(kCapeInvalidArgument, "not a CAPE-OPEN 1.1 material");
            }
            Variant ids, formulae, names, boiling, weights, cas;
            check(m_compounds->GetCompoundList(ids.get(), formulae.get(), names.get(),
                                               boiling.get(), weights.get(), cas.get()),
                  "GetCompoundList");
            // Keeps the components in the material's order, not the package's. Compositions read
            // from the material are indexed the same way, so x[i] belongs to m_components[i].
            for (const std::string& id : textsOf(*ids.get(), "the material's compounds")) {
                const Component* c = componentNamed(id);
                if (!c) throw Failure(kCapeInvalidArgument, "unknown compound " + id);
                m_components.push_back(c);
            }
            ++theRecord.materialsSet;
        });
    }
    // Releases the material, after which calculations fail with kCapeBadInvOrder until SetMaterial
    // is called again. The component list stays but is rebuilt there.
    HRESULT STDMETHODCALLTYPE UnsetMaterial() override
    {
        m_material.reset();
        m_compounds.reset();
        ++theRecord.materialsUnset;
        return S_OK;
    }

    // ICapeThermoCompounds: values property-major, texts and numbers in their own types.
    HRESULT STDMETHODCALLTYPE GetCompoundConstant(VARIANT props, VARIANT compIds,
                                                  VARIANT* propVals) override
    {
        return run("ICapeThermoCompounds", "GetCompoundConstant", [&] {
            std::vector<const Component*> asked;
            // No ids means all compounds of the package, in the package's own order; otherwise the
            // values follow the order of the ids asked for.
            if (valueOf(compIds).vt == VT_EMPTY) {
                for (const Component& c : kComponents) asked.push_back(&c);
            } else {
                for (const std::string& id : textsOf(compIds, "the compound ids")) {
                    const Component* c = componentNamed(id);
                    if (!c) throw Failure(kCapeInvalidArgument, "unknown compound " + id);
                    asked.push_back(c);
                }
            }
            std::vector<Variant> values;
            // Read before the array is created, so a bad list can throw without leaving an array
            // behind.
            const Texts names = textsOf(props, "the constants");
            SAFEARRAY* array = SafeArrayCreateVector(
                VT_VARIANT, 0, static_cast<ULONG>(names.size() * asked.size()));
            // Runs through the flat result with the compounds as the inner loop: for two constants
            // and three compounds, entries 0 to 2 hold the first constant and 3 to 5 the second.
            LONG at = 0;
            for (const std::string& name : names) {
                for (const Component* c : asked) {
                    Variant value;
                    if (same(name, "casRegistryNumber")) {
                        value->vt = VT_BSTR;
                        // The VARIANT takes over the string through detach(); the array stores a
                        // copy of it, and `value` frees its own at the end of the pass.
                        value->bstrVal = wide(c->casNumber).detach();
                    } else if (same(name, "chemicalFormula")) {
                        value->vt = VT_BSTR;
                        value->bstrVal = wide(c->formula).detach();
                    } else if (same(name, "molecularWeight")) {
                        value->vt = VT_R8;
                        value->dblVal = c->molecularWeight;
                    } else if (same(name, "normalBoilingPoint")) {
                        value->vt = VT_R8;
                        value->dblVal = c->boilingPoint;
                    } else {
                        // Nothing owns the raw array until it is put into propVals, so it is
                        // destroyed, with the entries stored so far, before the exception leaves.
                        SafeArrayDestroy(array);
                        throw Failure(kCapeThrmPropertyNotAvailable,
                                      "no compound constant " + name);
                    }
                    SafeArrayPutElement(array, &at, value.get());
                    ++at;
                }
            }
            // The caller's VARIANT is touched only once all values have been found; on failure it
            // keeps its old content.
            VariantClear(propVals);
            propVals->vt = VT_ARRAY | VT_VARIANT;
            propVals->parray = array;
        });
    }
    HRESULT STDMETHODCALLTYPE GetCompoundList(VARIANT* compIds, VARIANT* formulae, VARIANT* names,
                                              VARIANT* boilTemps, VARIANT* molwts,
                                              VARIANT* casnos) override
    {
        // Describes all the package's compounds, whether or not a material is set. The six lists
        // run parallel, and the ids serve as the names too.
        Texts ids, formulaList, casList;
        Values boiling, weights;
        for (const Component& c : kComponents) {
            ids.push_back(c.id);
            formulaList.push_back(c.formula);
            casList.push_back(c.casNumber);
            boiling.push_back(c.boilingPoint);
            weights.push_back(c.molecularWeight);
        }
        putTexts(ids, compIds);
        putTexts(formulaList, formulae);
        putTexts(ids, names);
        putValues(boiling, boilTemps);
        putValues(weights, molwts);
        putTexts(casList, casnos);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConstPropList(VARIANT* props) override
    {
        putTexts({"casRegistryNumber", "chemicalFormula", "molecularWeight", "normalBoilingPoint"},
                 props);
        return S_OK;
    }
    // Has to agree with the number of entries in kComponents, which GetCompoundList walks.
    HRESULT STDMETHODCALLTYPE GetNumCompounds(LONG* num) override
    {
        *num = 3;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPDependentProperty(VARIANT, double, VARIANT, VARIANT*) override
    {
        return kCapeNoImpl;
    }
    HRESULT STDMETHODCALLTYPE GetPDependentPropList(VARIANT*) override { return kCapeNoImpl; }
    HRESULT STDMETHODCALLTYPE GetTDependentProperty(VARIANT, double, VARIANT, VARIANT*) override
    {
        return kCapeNoImpl;
    }
    HRESULT STDMETHODCALLTYPE GetTDependentPropList(VARIANT*) override { return kCapeNoImpl; }

    // ICapeThermoPhases
    HRESULT STDMETHODCALLTYPE GetNumPhases(LONG* num) override
    {
        *num = theBehaviour.secondLiquid ? 3 : 2;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPhaseInfo(BSTR, BSTR, VARIANT*) override { return kCapeNoImpl; }
    HRESULT STDMETHODCALLTYPE GetPhaseList(VARIANT* labels, VARIANT* states, VARIANT* keys) override
    {
        // The three lists run parallel. With the switch on, two phases have the state "Liquid" and
        // the aqueous one, with "water" as its key compound, comes first, so the state alone no
        // longer picks one liquid. The calculations still take only the labels kGas and kLiquid.
        if (theBehaviour.secondLiquid) {
            putTexts({"Aqueous", kGas, kLiquid}, labels);
            putTexts({"Liquid", "Vapor", "Liquid"}, states);
            putTexts({"water", "", ""}, keys);
        } else {
            putTexts({kGas, kLiquid}, labels);
            putTexts({"Vapor", "Liquid"}, states);
            putTexts({"", ""}, keys);
        }
        return S_OK;
    }

    // ICapeThermoPropertyRoutine
    HRESULT STDMETHODCALLTYPE CalcAndGetLnPhi(BSTR, double, double, VARIANT, LONG, VARIANT*,
                                              VARIANT*, VARIANT*, VARIANT*) override
    {
        return kCapeNoImpl;
    }
    HRESULT STDMETHODCALLTYPE CalcSinglePhaseProp(VARIANT props, BSTR phaseLabel) override
    {
        // Takes temperature, pressure and composition of the phase from the material and stores
        // each result there under the same label; the caller reads them from the material
        // afterwards.
        return run("ICapeThermoPropertyRoutine", "CalcSinglePhaseProp", [&] {
            requireMaterial();
            const std::string label = narrow(phaseLabel);
            const bool vapour = same(label, kGas);
            if (!vapour && !same(label, kLiquid))
                throw Failure(kCapeInvalidArgument, "no phase " + label);
            // Gives the test's hook the material before the conditions are read, so a change it
            // makes to them counts in this calculation.
            if (theBehaviour.duringCalculation) theBehaviour.duringCalculation(m_material.get());
            double t = 0, p = 0;
            Variant composition;
            check(m_material->GetTPFraction(phaseLabel, &t, &p, composition.get()),
                  "GetTPFraction");
            const Values x = valuesOf(*composition.get(), "the composition");
            for (const std::string& name : textsOf(props, "the properties")) {
                Values result;
                if (same(name, "enthalpy")) {
                    result.push_back(phaseEnthalpy(m_components, x, vapour, t));
                } else if (same(name, "fugacity")) {
                    // Ideal fugacity is the mole fraction times pressure, and in the liquid times
                    // the K-value as well. With x = 0.5, p = 101325 and K = 1.2 the gas gives
                    // 50662.5 and the liquid 60795.
                    for (size_t i = 0; i < x.size(); ++i)
                        result.push_back(x[i] * p *
                                         (vapour ? 1.0 : kValue(*m_components[i], t, p)));
                } else {
                    throw Failure(kCapeThrmPropertyNotAvailable, "cannot calculate " + name);
                }
                // Stored one property at a time, so if a later name in the list is refused, the
                // results before it are already in the material.
                setPhase(name.c_str(), phaseLabel, result);
            }
        });
    }
    HRESULT STDMETHODCALLTYPE CalcTwoPhaseProp(VARIANT props, VARIANT phaseLabels) override
    {
        return run("ICapeThermoPropertyRoutine", "CalcTwoPhaseProp", [&] {
            requireMaterial();
            const Texts labels = textsOf(phaseLabels, "the phase labels");
            if (labels.size() != 2) throw Failure(kCapeInvalidArgument, "not two phases");
            double t = 0, p = 0;
            Variant composition;
            // Temperature and pressure come from the first phase named. The composition has to be
            // fetched with them but is not used, since the K-values depend on the component, t and
            // p only.
            check(m_material->GetTPFraction(wide(labels[0]).get(), &t, &p, composition.get()),
                  "GetTPFraction");
            for (const std::string& name : textsOf(props, "the properties")) {
                if (!same(name, "kvalue"))
                    throw Failure(kCapeThrmPropertyNotAvailable, "cannot calculate " + name);
                Values k;
                for (const Component* c : m_components) k.push_back(kValue(*c, t, p));
                Variant values;
                putValues(k, values.get());
                // The labels go back as the caller passed them, so the material files the values
                // under the same pair of phases in the same order.
                check(m_material->SetTwoPhaseProp(wide(name).get(), phaseLabels, nullptr,
                                                  *values.get()),
                      "SetTwoPhaseProp");
            }
        });
    }
    // Refuses an unknown property with an error code and leaves `valid` unwritten, so a caller may
    // read `valid` only on success. CheckTwoPhasePropSpec instead succeeds and answers
    // VARIANT_FALSE.
    HRESULT STDMETHODCALLTYPE CheckSinglePhasePropSpec(BSTR property, BSTR,
                                                       VARIANT_BOOL* valid) override
    {
        const std::string name = narrow(property);
        // As packages built on the .NET bindings answer for a property they do not know.
        if (!same(name, "enthalpy") && !same(name, "fugacity"))
            return kCapeThrmPropertyNotAvailableNet;
        *valid = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CheckTwoPhasePropSpec(BSTR property, VARIANT,
                                                    VARIANT_BOOL* valid) override
    {
        *valid = same(narrow(property), "kvalue") ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSinglePhasePropList(VARIANT* props) override
    {
        putTexts({"enthalpy", "fugacity"}, props);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTwoPhasePropList(VARIANT* props) override
    {
        putTexts({"kvalue"}, props);
        return S_OK;
    }

    // ICapeThermoEquilibriumRoutine
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(VARIANT specification1, VARIANT specification2,
                                              BSTR solutionType) override
    {
        // Works in three stages: read the specifications and their values from the material,
        // solve, then write phases and results back. A failure in the first two leaves this
        // method's results out of the material altogether.
        return run("ICapeThermoEquilibriumRoutine", "CalcEquilibrium", [&] {
            requireMaterial();
            const Texts first = textsOf(specification1, "specification1");
            const Texts second = textsOf(specification2, "specification2");
            // A condition lists property, basis and phase, in this order, such as phaseFraction,
            // mole, Gas. Items 0, 1 and 2 are used below, so shorter lists are refused.
            if (first.size() < 3 || second.size() < 3)
                throw Failure(kCapeInvalidArgument, "a flash condition has fewer than three items");
            if (theBehaviour.duringCalculation) theBehaviour.duringCalculation(m_material.get());
            Variant allowed, status;
            // The client must have told the material which phases are allowed before it asks for a
            // flash. Only that is checked; the list does not limit the phases the flash may find.
            check(m_material->GetPresentPhases(allowed.get(), status.get()), "GetPresentPhases");
            if (allowed.type() == VT_EMPTY) throw Failure(kCapeBadInvOrder, "no phases allowed");
            // Read for every flash type, so the overall composition has to be set even for the TP
            // flash, which takes its own copy along with t and p.
            const Values z = overall("fraction", "mole");
            // The pair is matched in this order: "temperature/pressure" is known, while
            // "pressure/temperature" ends in kCapeLimitedImpl.
            const std::string spec = first[0] + "/" + second[0];
            Flash f;
            if (same(spec, "temperature/pressure")) {
                double t = 0, p = 0;
                Variant composition;
                check(m_material->GetOverallTPFraction(&t, &p, composition.get()),
                      "GetOverallTPFraction");
                f = flashTP(m_components, valuesOf(*composition.get(), "the composition"), t, p);
            } else if (same(spec, "pressure/enthalpy")) {
                f = flashPH(m_components, z, overall("pressure")[0],
                            overall("enthalpy", "mole")[0]);
            } else if (same(spec, "temperature/phaseFraction") ||
                       same(spec, "pressure/phaseFraction")) {
                // `beta` is the vapour's share in the flash functions, so a fraction given for the
                // liquid is refused and not converted.
                if (!same(second[2], kGas))
                    throw Failure(kCapeInvalidArgument, "the phase fraction is not the gas's");
                // The solution type is looked at only for flashes with a phase fraction; the TP
                // and PH flashes accept whatever is passed.
                if (!same(narrow(solutionType), "Normal") &&
                    !same(narrow(solutionType), "Unspecified"))
                    throw Failure(kCapeInvalidArgument, "unknown solution type");
                Variant fraction;
                check(m_material->GetSinglePhaseProp(wide("phaseFraction").get(), wide(kGas).get(),
                                                     wide(second[1]).get(), fraction.get()),
                      "GetSinglePhaseProp phaseFraction");
                // The wanted fraction is read from the gas phase of the material, on the basis the
                // condition names, so the client has to store it there before the flash.
                const double beta = valuesOf(*fraction.get(), "the phase fraction")[0];
                f = same(first[0], "temperature")
                        ? flashTVF(m_components, z, overall("temperature")[0], beta)
                        : flashPVF(m_components, z, overall("pressure")[0], beta);
            } else {
                throw Failure(kCapeLimitedImpl, "no " + spec + " flash in this package");
            }
            // Placed after the solving and before the first write, so a flash made to fail has
            // read its input but stored no results.
            if (theBehaviour.failFlashes)
                throw Failure(kCapeSolvingError, "the flash did not converge");

            // With the switch on, both phases are reported even if the flash found only one, as
            // some packages do; otherwise only those that exist are listed.
            const bool both = theBehaviour.listEmptyPhasesPresent;
            Texts present;
            if (f.vapour() || both) present.push_back(kGas);
            if (f.liquid() || both) present.push_back(kLiquid);
            Variant labels, statusList;
            putTexts(present, labels.get());
            statusList->vt = VT_ARRAY | VT_I4;
            statusList->parray =
                SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(present.size()));
            for (LONG i = 0; i < static_cast<LONG>(present.size()); ++i) {
                // One status per label, as a LONG to match the VT_I4 array.
                LONG atEquilibrium = kAtEquilibrium;
                SafeArrayPutElement(statusList->parray, &i, &atEquilibrium);
            }
            // Comes before the phase values below, because CAPE-OPEN 1.1 has a phase made present
            // before its properties are set.
            check(m_material->SetPresentPhases(*labels.get(), *statusList.get()),
                  "SetPresentPhases");
            ++theRecord.presentPhaseCalls;
            for (const std::string& label : present) {
                const bool vapour = label == kGas;
                // A phase that is listed but was not found gets a composition of zeros, of the
                // same length as the feed. For an all-vapour result the liquid then has zeros and
                // a phase fraction of 1 - 1 = 0.
                const bool there = vapour ? f.vapour() : f.liquid();
                const Bstr l = wide(label);
                setPhase("fraction", l.get(), there ? (vapour ? f.y : f.x) : Values(z.size(), 0.0),
                         "mole");
                setPhase("phaseFraction", l.get(), {vapour ? f.beta : 1 - f.beta}, "mole");
                setPhase("temperature", l.get(), {f.temperature});
                setPhase("pressure", l.get(), {f.pressure});
            }
            // Writes back overall values the flash had to find and leaves the specified ones
            // alone: PH and PVF set the temperature, TVF sets the pressure, and TP sets neither.
            if (!same(first[0], "temperature")) setOverall("temperature", {f.temperature});
            if (!same(first[0], "pressure") && !same(spec, "temperature/pressure"))
                setOverall("pressure", {f.pressure});
        });
    }
    // Agrees to any specification; whether a flash is really available shows only when
    // CalcEquilibrium is called.
    HRESULT STDMETHODCALLTYPE CheckEquilibriumSpec(VARIANT, VARIANT, BSTR,
                                                   VARIANT_BOOL* supported) override
    {
        *supported = VARIANT_TRUE;
        return S_OK;
    }

    // ICapeThermoUniversalConstant: one typed number each.
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(BSTR constantId, VARIANT* value) override
    {
        return run("ICapeThermoUniversalConstant", "GetUniversalConstant", [&] {
            const std::string id = narrow(constantId);
            double number = 0;
            if (same(id, "molarGasConstant"))
                number = kGasConstant;
            else if (same(id, "avogadroConstant"))
                number = 6.02214076e23;
            else
                throw Failure(kCapeInvalidArgument, "no universal constant " + id);
            // Reached only for a known id, so an unknown one leaves the caller's value as it was.
            VariantClear(value);
            value->vt = VT_R8;
            value->dblVal = number;
        });
    }
    HRESULT STDMETHODCALLTYPE GetUniversalConstantList(VARIANT* ids) override
    {
        putTexts({"molarGasConstant", "avogadroConstant"}, ids);
        return S_OK;
    }

private:
    ~Package()
    {
        // Counts packages let go between Initialize and Terminate, so a test can see that a client
        // skipped Terminate.
        if (m_initialized) ++theRecord.releasedUnterminated;
        --theRecord.alive;
    }

    // Called at the start of each calculation, before m_material is used; run() turns the Failure
    // into kCapeBadInvOrder.
    void requireMaterial()
    {
        if (!m_material) throw Failure(kCapeBadInvOrder, "no material: call SetMaterial first");
    }

    // Reads an overall property as a list, even if it is one number; callers take [0] for
    // temperature, pressure and enthalpy. Without a basis a null BSTR is passed.
    Values overall(const char* property, const char* basis = nullptr)
    {
        Variant result;
        const Bstr b = basis ? wide(basis) : Bstr();
        check(m_material->GetOverallProp(wide(property).get(), b.get(), result.get()),
              std::string("GetOverallProp ") + property);
        return valuesOf(*result.get(), property);
    }

    // Passes no basis, which suits its uses, temperature and pressure; a property that depends on
    // amounts would need one.
    void setOverall(const char* property, const Values& values)
    {
        Variant list;
        putValues(values, list.get());
        check(m_material->SetOverallProp(wide(property).get(), nullptr, *list.get()),
              std::string("SetOverallProp ") + property);
    }

    // Stores a phase property under a label the caller keeps and frees. The basis is passed for
    // fractions and left null for the other properties.
    void setPhase(const char* property, BSTR label, const Values& values,
                  const char* basis = nullptr)
    {
        Variant list;
        putValues(values, list.get());
        const Bstr b = basis ? wide(basis) : Bstr();
        check(m_material->SetSinglePhaseProp(wide(property).get(), label, b.get(), *list.get()),
              std::string("SetSinglePhaseProp ") + property);
    }

    ULONG m_cRef = 1;  // the creator's
    bool m_initialized = false;
    std::string m_name = kPackageName;
    // This and m_compounds are two interfaces of the same material and are set and released
    // together.
    ComPtr<ICapeThermoMaterial> m_material;
    ComPtr<ICapeThermoCompounds> m_compounds;
    // Pointers to the package's components in the order of the current material, as SetMaterial
    // left them.
    Components m_components;
};

class Manager final : public EarlyBoundOnly<ICapeThermoPropertyPackageManager>, public LastFailure {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        *ppv = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, IID_ICapeThermoPropertyPackageManager))
            *ppv = static_cast<ICapeThermoPropertyPackageManager*>(this);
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
        const ULONG count = --m_cRef;
        if (count == 0) delete this;
        return count;
    }

    HRESULT STDMETHODCALLTYPE GetPropertyPackageList(VARIANT* names) override
    {
        putTexts({kPackageName}, names);
        return S_OK;
    }
    // The name is compared without regard to case. Each call makes a new package, so two clients
    // do not share a material, though they share the record and the behaviour.
    HRESULT STDMETHODCALLTYPE GetPropertyPackage(BSTR name, IDispatch** package) override
    {
        return run("ICapeThermoPropertyPackageManager", "GetPropertyPackage", [&] {
            *package = nullptr;
            if (!same(narrow(name), kPackageName))
                throw Failure(kCapeInvalidArgument, "no package named '" + narrow(name) + "'");
            // The caller owns the one reference handed out.
            ComPtr<ICapeThermoPropertyRoutine> made(new Package);
            // QueryInterface adds the caller's reference, and `made` drops the creator's at the
            // end of the block: the count goes 1, 2, 1.
            made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(package));
        });
    }

private:
    ~Manager() = default;
    ULONG m_cRef = 1;  // the creator's
};

}  // namespace

const Record& record()
{
    return theRecord;
}

// Returned for writing: a test changes the switches here, and packages already created follow them
// on their next call.
Behaviour& behaviour()
{
    return theBehaviour;
}

void reset()
{
    // Carried over because packages from before the reset may still be held. If it started from 0,
    // releasing one of them later would bring the count to -1.
    const int alive = theRecord.alive;
    theRecord = Record();
    theRecord.alive = alive;
    theBehaviour = Behaviour();
}

void registerClasses()
{
    // Registers once per process; later calls return at once, so each test may call this.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Static, because the registration is given their addresses and they must stay valid after
    // this function returns.
    static ProcessFactory<Manager, ICapeThermoPropertyPackageManager> managers;
    static ProcessFactory<Package, ICapeThermoPropertyRoutine> packages;
    testenv::registerClassInProcess(CLSID_Manager11, kManagerProgId, &managers);
    testenv::registerClassInProcess(CLSID_Package11, kPackageProgId, &packages);
}

}  // namespace package11
