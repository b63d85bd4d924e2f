/*
 * Mixes feed materials adiabatically through the CAPE-OPEN 1.1 thermo interfaces, as a mixer unit
 * would. The feeds are summed into component flows, an enthalpy flow and a lowest pressure; a
 * product material made from the first feed receives these totals and is flashed at fixed pressure
 * and enthalpy. The results are then read back from the product, so that a caller can compare the
 * enthalpy flow going in with that coming out. One Calls object accompanies the whole sequence and
 * keeps the name and HRESULT of the first call that failed.
 */
#include "UnitOperation11Client.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Bstr.h"
#include "Variant.h"

namespace unitop11 {
namespace {

// A VARIANT of another type, such as one a failed call left empty, gives an empty list rather than
// an error.
std::vector<std::wstring> textsOf(const Variant& list)
{
    std::vector<std::wstring> result;
    if (list.type() != (VT_ARRAY | VT_BSTR)) return result;
    // Starting at -1 means that an array without elements, whose upper bound is -1, gives no
    // rounds.
    LONG upper = -1;
    SafeArrayGetUBound(list.get()->parray, 1, &upper);
    for (LONG i = 0; i <= upper; ++i) {
        BSTR item = nullptr;
        // SafeArrayGetElement hands out a copy of the string, which is why it is freed below. A
        // NULL BSTR counts as empty text.
        SafeArrayGetElement(list.get()->parray, &i, &item);
        result.push_back(item ? item : L"");
        SysFreeString(item);
    }
    return result;
}

std::vector<double> numbersOf(const Variant& list)
{
    std::vector<double> result;
    if (list.type() != (VT_ARRAY | VT_R8)) return result;
    LONG upper = -1;
    SafeArrayGetUBound(list.get()->parray, 1, &upper);
    for (LONG i = 0; i <= upper; ++i) {
        double value = 0;
        SafeArrayGetElement(list.get()->parray, &i, &value);
        result.push_back(value);
    }
    return result;
}

// SafeArrayPutElement copies each string, so item can free its own at the end of the round. The
// finished array is handed to list.
void makeTexts(const std::vector<std::wstring>& items, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
        Bstr item(items[i].c_str());
        SafeArrayPutElement(array, &i, item.get());
    }
    list->vt = VT_ARRAY | VT_BSTR;
    list->parray = array;
}

// The const_cast is needed only because SafeArrayPutElement takes a non-const pointer; it copies
// the number and does not change it.
void makeNumbers(const std::vector<double>& values, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
    list->vt = VT_ARRAY | VT_R8;
    list->parray = array;
}

void makeLongs(const std::vector<LONG>& values, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
        SafeArrayPutElement(array, &i, const_cast<LONG*>(&values[i]));
    list->vt = VT_ARRAY | VT_I4;
    list->parray = array;
}

// Each wide character becomes one char, which keeps ASCII text such as the property names used
// here.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The calls of the mixer; the first failure is kept and every later call skipped.
class Calls {
public:
    // Both references must outlive this object, and failedCall must be empty at the start, because
    // empty text is what stands for success.
    explicit Calls(std::string& failedCall, HRESULT& hr) : m_failedCall(failedCall), m_hr(hr) {}

    bool ok() const { return m_failedCall.empty(); }

    // The call has already been made when its result arrives here; after a failure that result is
    // just ignored. Code that uses a pointer from an earlier call must therefore test ok() first.
    bool check(HRESULT result, const std::string& call)
    {
        if (!ok()) return false;
        if (FAILED(result)) {
            m_failedCall = call;
            m_hr = result;
        }
        return ok();
    }

    // basis is null for properties that have none, such as pressure and temperature.
    std::vector<double> overall(ICapeThermoMaterial& m, const wchar_t* property,
                                const wchar_t* basis)
    {
        Variant result;
        const Bstr name(property), basisText = basis ? Bstr(basis) : Bstr();
        check(m.GetOverallProp(name.get(), basisText.get(), result.get()),
              "GetOverallProp " + narrow(property));
        return numbersOf(result);
    }

    // A call that succeeds with no value or with several is recorded as a failure too. The 0.0
    // returned for an empty list is a placeholder, so callers test ok() before using it.
    double one(ICapeThermoMaterial& m, const wchar_t* property, const wchar_t* basis)
    {
        const std::vector<double> values = overall(m, property, basis);
        if (ok() && values.size() != 1) check(E_FAIL, "one value of " + narrow(property));
        return values.empty() ? 0.0 : values[0];
    }

    void setOverall(ICapeThermoMaterial& m, const wchar_t* property, const wchar_t* basis,
                    const std::vector<double>& values)
    {
        Variant list;
        makeNumbers(values, list);
        const Bstr name(property), basisText = basis ? Bstr(basis) : Bstr();
        check(m.SetOverallProp(name.get(), basisText.get(), *list.get()),
              "SetOverallProp " + narrow(property));
    }

    double phaseValue(ICapeThermoMaterial& m, const wchar_t* property, const std::wstring& phase)
    {
        Variant result;
        const Bstr name(property), label(phase.c_str()), mole(L"mole");
        check(m.GetSinglePhaseProp(name.get(), label.get(), mole.get(), result.get()),
              "GetSinglePhaseProp " + narrow(property) + " " + narrow(phase));
        const std::vector<double> values = numbersOf(result);
        return values.size() == 1 ? values[0] : 0.0;
    }

    // After a failure the list is normally empty, so loops over it do nothing.
    std::vector<std::wstring> presentPhases(ICapeThermoMaterial& m)
    {
        Variant labels, status;
        check(m.GetPresentPhases(labels.get(), status.get()), "GetPresentPhases");
        return textsOf(labels);
    }

private:
    std::string& m_failedCall;
    HRESULT& m_hr;
};

// Sums phase fraction times molar enthalpy: 0.25 at 40000 and 0.75 at 10000 give 17500. After a
// failure the result is NaN, so a partial sum cannot pass for a value.
double enthalpyOf(ICapeThermoMaterial& material, Calls& calls)
{
    ComPtr<ICapeThermoPropertyRoutine> routine;
    calls.check(material.QueryInterface(IID_ICapeThermoPropertyRoutine, routine.putVoid()),
                "QueryInterface ICapeThermoPropertyRoutine");
    double total = 0.0;
    for (const std::wstring& phase : calls.presentPhases(material)) {
        // Also protects routine, which is null when QueryInterface failed.
        if (!calls.ok()) break;
        Variant properties;
        makeTexts({L"enthalpy"}, properties);
        const Bstr label(phase.c_str());
        // Must come before the read of enthalpy below, as the routine puts its result into the
        // material.
        calls.check(routine->CalcSinglePhaseProp(*properties.get(), label.get()),
                    "CalcSinglePhaseProp enthalpy " + narrow(phase));
        const double amount = calls.phaseValue(material, L"phaseFraction", phase);
        const double h = calls.phaseValue(material, L"enthalpy", phase);
        total += amount * h;
    }
    return calls.ok() ? total : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// The HRESULT is dropped; the caller sees a failure as NaN and the name in failedCall.
double molarEnthalpy(ICapeThermoMaterial& material, std::string& failedCall)
{
    HRESULT hr = S_OK;
    Calls calls(failedCall, hr);
    return enthalpyOf(material, calls);
}

// Needs at least one feed, and the same components in the same order in every feed, because flows
// are added by index.
Outcome mix(const std::vector<ICapeThermoMaterial*>& feeds)
{
    Outcome outcome;
    Calls calls(outcome.failedCall, outcome.hr);
    std::vector<double> componentFlows;
    double pressure = 0.0;
    for (ICapeThermoMaterial* feed : feeds) {
        const double flow = calls.one(*feed, L"totalFlow", L"mole");
        const std::vector<double> fractions = calls.overall(*feed, L"fraction", L"mole");
        const double p = calls.one(*feed, L"pressure", nullptr);
        // The value is not used; the call only checks that the feed can give its temperature.
        calls.one(*feed, L"temperature", nullptr);
        if (!calls.ok()) return outcome;
        componentFlows.resize(fractions.size(), 0.0);
        // Feeds of 10 with {0.3, 0.7} and 30 with {0.5, 0.5} give {18, 22}.
        for (size_t i = 0; i < fractions.size(); ++i) componentFlows[i] += flow * fractions[i];
        // 0.0 means that no pressure has been taken yet; after that the lowest one wins.
        pressure = pressure == 0.0 ? p : std::min(pressure, p);
        outcome.inletEnthalpyFlow += flow * enthalpyOf(*feed, calls);
    }
    // The enthalpy of the last feed may have failed after the check inside the loop.
    if (!calls.ok()) return outcome;

    ComPtr<IDispatch> made;
    if (!calls.check(feeds[0]->CreateMaterial(made.put()), "CreateMaterial")) return outcome;
    ComPtr<ICapeThermoMaterial> product;
    if (!calls.check(made.queryInterface(IID_ICapeThermoMaterial, product),
                     "QueryInterface ICapeThermoMaterial"))
        return outcome;
    IDispatch* source = feeds[0];
    calls.check(product->CopyFromMaterial(&source), "CopyFromMaterial");

    double flow = 0.0;
    for (double f : componentFlows) flow += f;
    std::vector<double> fractions;
    // With flows {18, 22} the total is 40 and the fractions are {0.45, 0.55}.
    for (double f : componentFlows) fractions.push_back(f / flow);
    calls.setOverall(*product.get(), L"fraction", L"mole", fractions);
    calls.setOverall(*product.get(), L"totalFlow", L"mole", {flow});
    calls.setOverall(*product.get(), L"pressure", nullptr, {pressure});
    // The enthalpy is set per mole, hence the division by the total flow.
    calls.setOverall(*product.get(), L"enthalpy", L"mole", {outcome.inletEnthalpyFlow / flow});

    ComPtr<ICapeThermoPhases> phases;
    calls.check(product.queryInterface(IID_ICapeThermoPhases, phases),
                "QueryInterface ICapeThermoPhases");
    Variant labels, states, keys;
    if (calls.ok())
        calls.check(phases->GetPhaseList(labels.get(), states.get(), keys.get()), "GetPhaseList");
    if (calls.ok()) {
        // Every phase in the list is offered to the flash with unknown status, so the equilibrium
        // decides which are present.
        const std::vector<LONG> unknown(textsOf(labels).size(), CAPE_UNKNOWNPHASESTATUS);
        Variant status;
        makeLongs(unknown, status);
        calls.check(product->SetPresentPhases(*labels.get(), *status.get()), "SetPresentPhases");
    }

    ComPtr<ICapeThermoEquilibriumRoutine> equilibrium;
    calls.check(product.queryInterface(IID_ICapeThermoEquilibriumRoutine, equilibrium),
                "QueryInterface ICapeThermoEquilibriumRoutine");
    if (calls.ok()) {
        // Enthalpy and pressure are held at the values set above, and temperature follows from the
        // flash.
        Variant first, second;
        makeTexts({L"enthalpy", L"", L"overall"}, first);
        makeTexts({L"pressure", L"", L"overall"}, second);
        const Bstr solution(L"unspecified");
        calls.check(equilibrium->CalcEquilibrium(*first.get(), *second.get(), solution.get()),
                    "CalcEquilibrium PH");
    }
    // If an earlier call failed, these reads do not replace the failure already kept.
    outcome.outletTemperature = calls.one(*product.get(), L"temperature", nullptr);
    outcome.outletFlow = calls.one(*product.get(), L"totalFlow", L"mole");
    for (const std::wstring& phase : calls.presentPhases(*product.get()))
        outcome.outletPhases.push_back(narrow(phase));
    outcome.outletEnthalpyFlow = outcome.outletFlow * enthalpyOf(*product.get(), calls);
    // Moved last, because the lines above still use product; the outcome then keeps the material
    // alive for the caller.
    outcome.product = std::move(product);
    return outcome;
}

}  // namespace unitop11
