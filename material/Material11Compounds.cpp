// ICapeThermoCompounds: the broker's components, described by the package's component list, and
// their constants as the package answers them through GetComponentConstant. The lists of
// constants and of temperature- and pressure-dependent properties, and those properties, are a
// 1.1 package's own; a 0.9.3 package has none.
#include "MaterialObject.h"

#include <vector>

#include "BridgeValues.h"
#include "ListArguments.h"
#include "SafeArrayData.h"
#include "Variant.h"

namespace {

constexpr char kNoLists[] =
    "the property package behind this material answers CAPE-OPEN 0.9.3, which has no lists "
    "of compound constants or temperature- and pressure-dependent properties; ask it for "
    "pure-component properties with CalcProp, calculation type \"Pure\", at the material's "
    "temperature";

// One of the package's lists, or nothing when it gave none that fits.
CStringArray textsOf(const Variant& list)
{
    // Anything read before a failure is dropped, so a list is either whole or empty.
    CStringArray texts;
    if (FAILED(bridge::readTexts(*list.get(), texts))) texts.RemoveAll();
    return texts;
}

std::vector<double> numbersOf(const Variant& list)
{
    std::vector<double> numbers;
    if (FAILED(bridge::readDoubles(*list.get(), numbers))) numbers.clear();
    return numbers;
}

// The package's compounds from its six lists; lists that do not fit describe nothing.
std::vector<bridge::PackageCompound> compoundsOf(const Variant (&lists)[6])
{
    // The indexes follow GetComponentList's argument order: ids 0, formulae 1, names 2, boiling
    // temperatures 3, molecular weights 4, CAS numbers 5. Both callers of that order, this
    // function and GetCompoundList, must change together.
    const CStringArray ids = textsOf(lists[0]), formulae = textsOf(lists[1]),
                       names = textsOf(lists[2]), cas = textsOf(lists[5]);
    const std::vector<double> boiling = numbersOf(lists[3]), weights = numbersOf(lists[4]);
    // The package's lists may differ in length, so every read past an end gives a neutral value.
    // With three ids and two formulae, the third compound gets an empty formula.
    const auto text = [](const CStringArray& list, int at) {
        return at < list.GetSize() ? list[at] : CString();
    };
    // The same for numbers: a missing boiling temperature or molecular weight becomes 0.0, which
    // cannot be told apart from a 0.0 the package gave.
    const auto number = [](const std::vector<double>& list, int at) {
        return static_cast<size_t>(at) < list.size() ? list[static_cast<size_t>(at)] : 0.0;
    };
    // The id list alone decides how many compounds there are. Surplus entries in the other lists
    // are dropped, and an unreadable id list gives no compounds even when the other five could be
    // read.
    std::vector<bridge::PackageCompound> compounds;
    for (int i = 0; i < ids.GetSize(); ++i)
        compounds.push_back({ids[i], text(formulae, i), text(names, i), text(cas, i),
                             number(boiling, i), number(weights, i)});
    return compounds;
}

// The first compound whose id equals the given one without letter case, or NULL. The pointer
// refers into the vector, so it holds only while that vector lives and is not changed.
const bridge::PackageCompound* byId(const std::vector<bridge::PackageCompound>& compounds,
                                    const CString& id) noexcept
{
    for (const bridge::PackageCompound& compound : compounds)
        if (compound.id.CompareNoCase(id) == 0) return &compound;
    return nullptr;
}

// A VT_ARRAY|VT_R8 answer as the VT_ARRAY|VT_VARIANT that 1.1 callers read.
HRESULT asVariants(VARIANT& answer)
{
    // An answer of any other type, such as one that already holds VARIANTs, passes through
    // untouched.
    if (answer.vt != (VT_ARRAY | VT_R8)) return S_OK;
    std::vector<double> numbers;
    HRESULT hr = bridge::readDoubles(answer, numbers);
    if (FAILED(hr)) return hr;
    // The holder owns the new array until detach, so the early returns below do not leak it.
    // Numbers 78.4 and 100.0 become an array of two VARIANTs, each VT_R8.
    SafeArrayHolder array(SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(numbers.size())));
    if (!array.get()) return E_OUTOFMEMORY;
    // With no numbers there is no element to write, and the answer becomes an array of length
    // zero.
    if (!numbers.empty()) {
        SafeArrayData<VARIANT> data(array.get());
        if (FAILED(data.result())) return data.result();
        for (size_t i = 0; i < numbers.size(); ++i) {
            // SafeArrayCreateVector zeroes its elements, so each starts as VT_EMPTY and can be
            // written without clearing it first.
            data.data()[i].vt = VT_R8;
            data.data()[i].dblVal = numbers[i];
        }
    }
    // The old array is freed only once its replacement is complete: a failure above leaves the
    // answer with its doubles. Ownership of the new array then passes to the answer.
    VariantClear(&answer);
    answer.vt = VT_ARRAY | VT_VARIANT;
    answer.parray = array.detach();
    return S_OK;
}

}  // namespace

// Rows follow the broker's components in the broker's order; the package's compounds only supply
// the descriptions. All six outputs are therefore of the same length, whatever the lengths of the
// package's lists.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetCompoundList(VARIANT* compIds, VARIANT* formulae,
                                                           VARIANT* names, VARIANT* boilTemps,
                                                           VARIANT* molwts, VARIANT* casnos)
{
    return reported11(
        "ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetCompoundList", [&]() -> HRESULT {
            // Same order as GetComponentList's arguments and as made below, since the last loop
            // pairs them by index.
            VARIANT* outputs[] = {compIds, formulae, names, boilTemps, molwts, casnos};
            for (VARIANT* output : outputs)
                if (FAILED(bridge::checkOutput(output)))
                    return fail(E_POINTER, "an output argument is NULL");
            CallIds listed;
            HRESULT hr = brokerComponentIds(m_broker.get(), listed);
            if (FAILED(hr)) return fail(hr, "the broker's component ids cannot be read");
            // A holding 1.1 package's compounds were read when it was adapted; otherwise the
            // package is asked.
            std::vector<bridge::PackageCompound> asked;
            // A pointer lets the lookup below use either source without copying the scope's list;
            // it points at asked, which is filled only when the package has to be queried.
            const std::vector<bridge::PackageCompound>* known = &asked;
            if (m_scope && m_scope->compounds) {
                known = &m_scope->compounds->all();
            } else {
                ComPtr<ICapeThermoPropertyPackage> package;
                hr = propertyPackage(package);
                if (FAILED(hr)) return hr;
                Variant lists[6];
                // Error information left on this thread by an earlier call must not be taken for
                // this call's.
                clearThreadErrorInfo();
                hr = package->GetComponentList(lists[0].get(), lists[1].get(), lists[2].get(),
                                               lists[3].get(), lists[4].get(), lists[5].get());
                if (FAILED(hr)) return packageFailed(hr, package.get());
                asked = compoundsOf(lists);
            }
            const CStringArray& ids = listed.list();
            CStringArray formulaList, nameList, casList;
            std::vector<double> boiling, weights;
            // A compound the package does not list is described by its id alone.
            for (int i = 0; i < ids.GetSize(); ++i) {
                // Matching by id makes the package's order irrelevant: for broker ids A, B and
                // package ids b, a, row 0 is described by the package's second compound.
                const bridge::PackageCompound* compound = byId(*known, ids[i]);
                formulaList.Add(compound ? compound->formula : CString());
                // Only the name falls back to the id, both for an unlisted compound and for a
                // listed one with an empty name. Formula and CAS number stay empty in these cases.
                nameList.Add(compound && !compound->name.IsEmpty() ? compound->name : ids[i]);
                casList.Add(compound ? compound->casNumber : CString());
                boiling.push_back(compound ? compound->boilingPoint : 0.0);
                weights.push_back(compound ? compound->molecularWeight : 0.0);
            }
            // Everything is built in local Variants first, so a failure in any of the six
            // conversions hands nothing to the caller, rather than some lists without the others.
            Variant made[6];
            hr = bridge::makeTexts(ids, made[0].get());
            if (SUCCEEDED(hr)) hr = bridge::makeTexts(formulaList, made[1].get());
            if (SUCCEEDED(hr)) hr = bridge::makeTexts(nameList, made[2].get());
            if (SUCCEEDED(hr)) hr = bridge::makeDoubles(boiling, made[3].get());
            if (SUCCEEDED(hr)) hr = bridge::makeDoubles(weights, made[4].get());
            if (SUCCEEDED(hr)) hr = bridge::makeTexts(casList, made[5].get());
            if (FAILED(hr)) return hr;
            for (int i = 0; i < 6; ++i) bridge::handOver(*made[i].get(), outputs[i]);
            return S_OK;
        });
}

// Counts the same broker list that GetCompoundList uses for its rows, so the two agree as long as
// the broker's list does not change. The package is not asked.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetNumCompounds(LONG* num)
{
    return reported11("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetNumCompounds",
                      [&]() -> HRESULT {
                          if (!num) return fail(E_POINTER, "the output argument is NULL");
                          CallIds listed;
                          const HRESULT hr = brokerComponentIds(m_broker.get(), listed);
                          if (FAILED(hr))
                              return fail(hr, "the broker's component ids cannot be read");
                          *num = static_cast<LONG>(listed.list().GetSize());
                          return S_OK;
                      });
}

// VT_EMPTY ids are the material's compounds; the values are those of GetComponentConstant, each
// in a VARIANT.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetCompoundConstant(VARIANT props, VARIANT compIds,
                                                               VARIANT* propVals)
{
    return reported11(
        "ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetCompoundConstant", [&]() -> HRESULT {
            if (FAILED(bridge::checkOutput(propVals)))
                return fail(E_POINTER, "the output argument is NULL");
            // The names are read here only to refuse a bad argument with the 1.1 error code;
            // GetComponentConstant below receives props itself.
            CStringArray names;
            if (FAILED(bridge::readTexts(props, names)))
                return fail(ECapeInvalidArgumentHR,
                            "the constants asked for are not a list of names");
            Variant ids;
            // The default is written out as an explicit list of the broker's ids, so the values
            // come back in the broker's order.
            if (compIds.vt == VT_EMPTY) {
                CallIds listed;
                HRESULT hr = brokerComponentIds(m_broker.get(), listed);
                if (SUCCEEDED(hr)) hr = bridge::makeTexts(listed.list(), ids.get());
                if (FAILED(hr)) return fail(hr, "the broker's component ids cannot be read");
            } else {
                // A caller's list may come by reference; the classic method gets the dereferenced
                // copy. Whether it really is a list of ids is left to that method.
                HRESULT hr = dereferenceArgument(ids.get(), compIds);
                if (FAILED(hr)) return fail(ECapeInvalidArgumentHR, "the ids cannot be read");
            }
            Variant answer;
            HRESULT hr = classic().GetComponentConstant(props, *ids.get(), answer.get());
            if (FAILED(hr)) return hr;
            // Converted while still local, so a failed conversion hands nothing to the caller.
            hr = asVariants(*answer.get());
            if (FAILED(hr)) return hr;
            bridge::handOver(*answer.get(), propVals);
            return S_OK;
        });
}

// The common path of the five methods below: it checks the output, finds the 1.1 package behind
// the bridge, lets ask make the one call that differs, and hands the result over only on success.
// The operation name serves both the report and the package's failure text.
HRESULT CMaterialObject::askPackageCompounds(const char* operation, const AskCompounds& ask,
                                             VARIANT* answer)
{
    return reported11(
        "ICapeThermoCompounds", IID_ICapeThermoCompounds, operation, [&]() -> HRESULT {
            if (FAILED(bridge::checkOutput(answer)))
                return fail(E_POINTER, "the output argument is NULL");
            ComPtr<bridge::IBridgedPackage> bridged;
            HRESULT hr = bridgedPackage(bridged);
            if (FAILED(hr)) return hr;
            // bridgedPackage returns S_FALSE for a package that is not behind the bridge. That is
            // a success code, so FAILED lets it through, and bridged must not be used then.
            if (hr != S_OK) return fail(ECapeNoImplHR, kNoLists);
            ComPtr<ICapeThermoCompounds> compounds;
            hr = package11Interface(*bridged.get(), IID_ICapeThermoCompounds,
                                    "ICapeThermoCompounds", compounds.putVoid());
            // package11Interface has already recorded the failure through fail, so the code is
            // returned as it is.
            if (FAILED(hr)) return hr;
            Variant made;
            clearThreadErrorInfo();
            // The package writes into a local Variant, so whatever it leaves there on failure does
            // not reach the caller.
            hr = ask(*compounds.get(), made.get());
            if (FAILED(hr))
                return package11Failed(hr, *compounds.get(), IID_ICapeThermoCompounds, operation);
            bridge::handOver(*made.get(), answer);
            return S_OK;
        });
}

// A list of names needs no input, so the lambda captures nothing and simply forwards the call.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetConstPropList(VARIANT* props)
{
    return askPackageCompounds(
        "GetConstPropList",
        [](ICapeThermoCompounds& compounds, VARIANT* made) {
            return compounds.GetConstPropList(made);
        },
        props);
}

// The names come from the package as it gives them, without translation to the material's own
// vocabulary.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetTDependentPropList(VARIANT* props)
{
    return askPackageCompounds(
        "GetTDependentPropList",
        [](ICapeThermoCompounds& compounds, VARIANT* made) {
            return compounds.GetTDependentPropList(made);
        },
        props);
}

// Takes the same path as the temperature-dependent list; a 0.9.3 package gets the kNoLists refusal
// here too.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetPDependentPropList(VARIANT* props)
{
    return askPackageCompounds(
        "GetPDependentPropList",
        [](ICapeThermoCompounds& compounds, VARIANT* made) {
            return compounds.GetPDependentPropList(made);
        },
        props);
}

// The temperature is the caller's argument, not the material's stored one. props and compIds go to
// the package as they came: unlike in GetCompoundConstant, VT_EMPTY ids are not replaced by the
// broker's list.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetTDependentProperty(VARIANT props, double temperature,
                                                                 VARIANT compIds, VARIANT* propVals)
{
    return askPackageCompounds(
        "GetTDependentProperty",
        [&](ICapeThermoCompounds& compounds, VARIANT* made) {
            // Capturing by reference is sound because askPackageCompounds runs the lambda before
            // it returns, while the arguments still exist.
            return compounds.GetTDependentProperty(props, temperature, compIds, made);
        },
        propVals);
}

// The counterpart for pressure, with the same rules: the caller's pressure is used, and names and
// ids are passed on without checks of their own.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetPDependentProperty(VARIANT props, double pressure,
                                                                 VARIANT compIds, VARIANT* propVals)
{
    return askPackageCompounds(
        "GetPDependentProperty",
        [&](ICapeThermoCompounds& compounds, VARIANT* made) {
            return compounds.GetPDependentProperty(props, pressure, compIds, made);
        },
        propVals);
}
