/*
 * Every call goes through Calls, which writes the first failure into the Outcome it shares with
 * run() and lets nothing later overwrite it. run() reads the feed, works on a duplicate of it, and
 * walks the phases of both, so inlet and outlet enthalpies are summed the same way. After a
 * failure the reading methods return empty lists or 0, so ok() has to be tested before their
 * values are relied on. The free functions turn C++ strings and vectors into the BSTR and
 * SAFEARRAY forms that the interface takes.
 */
#include "UnitOperationClient.h"

#include "Bstr.h"
#include "ComPtr.h"
#include "Variant.h"

namespace unitop {
namespace {

// Null is how callers leave out a calcType or basis; it becomes a default Bstr and is never read
// as a string.
Bstr text(const wchar_t* value)
{
    return value ? Bstr(value) : Bstr();
}

// Cuts each wchar_t to one char, so only ASCII text comes through unchanged.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

void makeTexts(const std::vector<std::wstring>& items, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
        // SafeArrayPutElement stores its own copy of a BSTR, so this one can go at the end of each
        // turn.
        Bstr item(items[i].c_str());
        SafeArrayPutElement(array, &i, item.get());
    }
    // The old content of the variant is overwritten, not released, so callers must pass an empty
    // one.
    list->vt = VT_ARRAY | VT_BSTR;
    list->parray = array;
}

void makeNumbers(const std::vector<double>& values, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    // For VT_R8 the function wants the address of the value, where a BSTR is passed itself; it
    // only reads through the pointer, hence the cast.
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
    list->vt = VT_ARRAY | VT_R8;
    list->parray = array;
}

// The calls of the unit operation; the first failure is kept and every later call skipped.
class Calls {
public:
    explicit Calls(Outcome& outcome) : m_outcome(outcome) {}

    bool ok() const { return m_outcome.failedCall.empty(); }

    // The HRESULT is already computed when this runs, so after a failure a later call can still
    // reach the material, but its result is ignored.
    bool check(HRESULT hr, const std::string& call)
    {
        if (!ok()) return false;
        if (FAILED(hr)) {
            m_outcome.failedCall = call;
            m_outcome.hr = hr;
        }
        return ok();
    }

    std::vector<std::wstring> phases(ICapeThermoMaterialObject& m)
    {
        Variant ids;
        std::vector<std::wstring> result;
        if (!check(m.get_PhaseIds(ids.get()), "PhaseIds")) return result;
        if (ids.type() != (VT_ARRAY | VT_BSTR)) {
            check(E_FAIL, "PhaseIds type");
            return result;
        }
        // Stays -1 for an empty array, whose upper bound is also -1, so the loop does not run.
        LONG upper = -1;
        SafeArrayGetUBound(ids->parray, 1, &upper);
        for (LONG i = 0; i <= upper; ++i) {
            // SafeArrayGetElement hands out a copy of the string, which has to be freed here; a
            // null element is kept as an empty name.
            BSTR item = nullptr;
            SafeArrayGetElement(ids->parray, &i, &item);
            result.push_back(item ? item : L"");
            SysFreeString(item);
        }
        return result;
    }

    std::vector<double> get(ICapeThermoMaterialObject& m, const wchar_t* property,
                            const wchar_t* phase, const wchar_t* calcType, const wchar_t* basis)
    {
        Variant empty, result;
        const std::string call = "GetProp " + narrow(property) + " " + narrow(phase);
        std::vector<double> values;
        if (!check(m.GetProp(text(property).get(), text(phase).get(), *empty.get(),
                             text(calcType).get(), text(basis).get(), result.get()),
                   call))
            return values;
        if (result.type() != (VT_ARRAY | VT_R8)) {
            check(E_FAIL, call + " type");
            return values;
        }
        LONG upper = -1;
        SafeArrayGetUBound(result->parray, 1, &upper);
        values.resize(static_cast<size_t>(upper + 1));
        for (LONG i = 0; i <= upper; ++i) SafeArrayGetElement(result->parray, &i, &values[i]);
        return values;
    }

    double one(ICapeThermoMaterialObject& m, const wchar_t* property, const wchar_t* phase,
               const wchar_t* calcType, const wchar_t* basis)
    {
        const std::vector<double> values = get(m, property, phase, calcType, basis);
        // Demanding exactly one value is what makes values[0] valid below.
        if (ok() && values.size() != 1) check(E_FAIL, "GetProp " + narrow(property) + " count");
        return ok() ? values[0] : 0.0;
    }

    void set(ICapeThermoMaterialObject& m, const wchar_t* property, const wchar_t* phase,
             const wchar_t* calcType, const wchar_t* basis, const std::vector<double>& values)
    {
        Variant empty, list;
        makeNumbers(values, list);
        check(m.SetProp(text(property).get(), text(phase).get(), *empty.get(), text(calcType).get(),
                        text(basis).get(), *list.get()),
              "SetProp " + narrow(property));
    }

    // Each phase's fraction; the enthalpy of those present, calculated by the package.
    double walk(ICapeThermoMaterialObject& m, std::vector<PhaseState>& states)
    {
        double total = 0;
        for (const std::wstring& phase : phases(m)) {
            PhaseState state;
            state.phase = narrow(phase);
            state.fraction = one(m, L"phaseFraction", phase.c_str(), nullptr, L"mole");
            // An absent phase is still listed, with enthalpy 0, but no property is requested for
            // it. Fractions 0.25 and 0.75 with enthalpies 4000 and 1000 total 1000 + 750 = 1750
            // J/mol.
            if (ok() && state.fraction > 0) {
                Variant props, phaseList;
                makeTexts({L"enthalpy"}, props);
                makeTexts({phase}, phaseList);
                check(m.CalcProp(*props.get(), *phaseList.get(), text(L"mixture").get()),
                      "CalcProp enthalpy " + state.phase);
                state.enthalpy = one(m, L"enthalpy", phase.c_str(), L"mixture", L"mole");
                total += state.fraction * state.enthalpy;
            }
            // Leaves before the push, so the phase that failed is not among the states.
            if (!ok()) break;
            states.push_back(state);
        }
        return total;
    }

private:
    Outcome& m_outcome;
};

}  // namespace

Outcome run(ICapeThermoMaterialObject& feed, double duty)
{
    Outcome outcome;
    Calls calls(outcome);
    outcome.inletEnthalpy = calls.walk(feed, outcome.inlet);
    const std::vector<double> z = calls.get(feed, L"fraction", L"Overall", nullptr, L"mole");
    const double pressure = calls.one(feed, L"pressure", L"Overall", nullptr, nullptr);
    if (!calls.ok()) return outcome;

    ComPtr<IDispatch> copy;
    ComPtr<ICapeThermoMaterialObject> product;
    if (!calls.check(feed.Duplicate(copy.put()), "Duplicate") ||
        !calls.check(copy->QueryInterface(IID_ICapeThermoMaterialObject, product.putVoid()),
                     "QueryInterface"))
        return outcome;
    ICapeThermoMaterialObject& out = *product.get();
    calls.set(out, L"fraction", L"Overall", nullptr, L"mole", z);
    calls.set(out, L"pressure", L"Overall", nullptr, nullptr, {pressure});
    // The sum over the phases is per mole of the whole feed, so the duty adds directly: 1750 with
    // a duty of 500 sets 2250 J/mol.
    calls.set(out, L"enthalpy", L"overall", L"mixture", L"mole", {outcome.inletEnthalpy + duty});
    Variant none;
    calls.check(out.CalcEquilibrium(text(L"PH").get(), *none.get()), "CalcEquilibrium PH");
    // Read before the TP flash, so that it is the PH result that gets reported.
    outcome.outletTemperature = calls.one(out, L"temperature", L"Overall", nullptr, nullptr);
    calls.check(out.CalcEquilibrium(text(L"TP").get(), *none.get()), "CalcEquilibrium TP");
    if (!calls.ok()) return outcome;
    outcome.outletEnthalpy = calls.walk(out, outcome.outlet);
    return outcome;
}

}  // namespace unitop
