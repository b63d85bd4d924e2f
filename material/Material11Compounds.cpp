// ICapeThermoCompounds: the broker's components, described by the package's component list, and
// their constants as the package answers them through GetComponentConstant.
#include "MaterialObject.h"

#include <vector>

#include "BridgeValues.h"
#include "ListArguments.h"
#include "SafeArrayData.h"
#include "Variant.h"

namespace {

constexpr char kNoLists[] =
    "the property package behind this material answers CAPE-OPEN 0.9.3, which has no lists "
    "of compound constants or temperature- and pressure-dependent properties";

// One of the package's lists, or nothing when it gave none that fits.
CStringArray textsOf(const Variant& list)
{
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

// The index of `id` in the package's ids, without letter case; -1 when it has none.
int indexOf(const CStringArray& ids, const CString& id) noexcept
{
    for (int i = 0; i < ids.GetSize(); ++i)
        if (ids[i].CompareNoCase(id) == 0) return i;
    return -1;
}

// A VT_ARRAY|VT_R8 answer as the VT_ARRAY|VT_VARIANT that 1.1 callers read.
HRESULT asVariants(VARIANT& answer)
{
    if (answer.vt != (VT_ARRAY | VT_R8)) return S_OK;
    std::vector<double> numbers;
    HRESULT hr = bridge::readDoubles(answer, numbers);
    if (FAILED(hr)) return hr;
    SafeArrayHolder array(SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(numbers.size())));
    if (!array.get()) return E_OUTOFMEMORY;
    if (!numbers.empty()) {
        SafeArrayData<VARIANT> data(array.get());
        if (FAILED(data.result())) return data.result();
        for (size_t i = 0; i < numbers.size(); ++i) {
            data.data()[i].vt = VT_R8;
            data.data()[i].dblVal = numbers[i];
        }
    }
    VariantClear(&answer);
    answer.vt = VT_ARRAY | VT_VARIANT;
    answer.parray = array.detach();
    return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CMaterialObject::GetCompoundList(VARIANT* compIds, VARIANT* formulae,
                                                           VARIANT* names, VARIANT* boilTemps,
                                                           VARIANT* molwts, VARIANT* casnos)
{
    return reported11(
        "ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetCompoundList", [&]() -> HRESULT {
            VARIANT* outputs[] = {compIds, formulae, names, boilTemps, molwts, casnos};
            for (VARIANT* output : outputs)
                if (FAILED(bridge::clearOutput(output)))
                    return fail(E_POINTER, "an output argument is NULL");
            CallIds listed;
            HRESULT hr = brokerComponentIds(m_broker.get(), listed);
            if (FAILED(hr)) return fail(hr, "the broker's component ids cannot be read");
            ComPtr<ICapeThermoPropertyPackage> package;
            hr = propertyPackage(package);
            if (FAILED(hr)) return hr;
            Variant known[6];
            clearThreadErrorInfo();
            hr = package->GetComponentList(known[0].get(), known[1].get(), known[2].get(),
                                           known[3].get(), known[4].get(), known[5].get());
            if (FAILED(hr)) return packageFailed(hr, package.get());
            const CStringArray knownIds = textsOf(known[0]), knownFormulae = textsOf(known[1]),
                               knownNames = textsOf(known[2]), knownCas = textsOf(known[5]);
            const std::vector<double> knownBoiling = numbersOf(known[3]),
                                      knownWeights = numbersOf(known[4]);
            const CStringArray& ids = listed.list();
            CStringArray formulaList, nameList, casList;
            std::vector<double> boiling, weights;
            // A compound the package does not list is described by its id alone.
            for (int i = 0; i < ids.GetSize(); ++i) {
                const int at = indexOf(knownIds, ids[i]);
                const auto text = [&](const CStringArray& list, const CString& none) {
                    return at >= 0 && at < list.GetSize() ? list[at] : none;
                };
                const auto number = [&](const std::vector<double>& list) {
                    return at >= 0 && static_cast<size_t>(at) < list.size() ? list[at] : 0.0;
                };
                formulaList.Add(text(knownFormulae, ""));
                nameList.Add(text(knownNames, ids[i]));
                casList.Add(text(knownCas, ""));
                boiling.push_back(number(knownBoiling));
                weights.push_back(number(knownWeights));
            }
            Variant made[6];
            hr = bridge::makeTexts(ids, made[0].get());
            if (SUCCEEDED(hr)) hr = bridge::makeTexts(formulaList, made[1].get());
            if (SUCCEEDED(hr)) hr = bridge::makeTexts(nameList, made[2].get());
            if (SUCCEEDED(hr)) hr = bridge::makeDoubles(boiling, made[3].get());
            if (SUCCEEDED(hr)) hr = bridge::makeDoubles(weights, made[4].get());
            if (SUCCEEDED(hr)) hr = bridge::makeTexts(casList, made[5].get());
            if (FAILED(hr)) return hr;
            for (int i = 0; i < 6; ++i) made[i].detachTo(outputs[i]);
            return S_OK;
        });
}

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
            if (FAILED(bridge::clearOutput(propVals)))
                return fail(E_POINTER, "the output argument is NULL");
            Variant ids;
            if (compIds.vt == VT_EMPTY) {
                CallIds listed;
                HRESULT hr = brokerComponentIds(m_broker.get(), listed);
                if (SUCCEEDED(hr)) hr = bridge::makeTexts(listed.list(), ids.get());
                if (FAILED(hr)) return fail(hr, "the broker's component ids cannot be read");
            } else {
                HRESULT hr = dereferenceArgument(ids.get(), compIds);
                if (FAILED(hr)) return fail(ECapeInvalidArgumentHR, "the ids cannot be read");
            }
            Variant answer;
            HRESULT hr = classic().GetComponentConstant(props, *ids.get(), answer.get());
            if (FAILED(hr)) return hr;
            hr = asVariants(*answer.get());
            if (FAILED(hr)) return hr;
            answer.detachTo(propVals);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetConstPropList(VARIANT* props)
{
    return reported11("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetConstPropList",
                      [&]() -> HRESULT {
                          bridge::clearOutput(props);
                          return fail(ECapeNoImplHR, kNoLists);
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetTDependentPropList(VARIANT* props)
{
    return reported11("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetTDependentPropList",
                      [&]() -> HRESULT {
                          bridge::clearOutput(props);
                          return fail(ECapeNoImplHR, kNoLists);
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetPDependentPropList(VARIANT* props)
{
    return reported11("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetPDependentPropList",
                      [&]() -> HRESULT {
                          bridge::clearOutput(props);
                          return fail(ECapeNoImplHR, kNoLists);
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetTDependentProperty(VARIANT, double, VARIANT,
                                                                 VARIANT* propVals)
{
    return reported11("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetTDependentProperty",
                      [&]() -> HRESULT {
                          bridge::clearOutput(propVals);
                          return fail(ECapeNoImplHR, kNoLists);
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetPDependentProperty(VARIANT, double, VARIANT,
                                                                 VARIANT* propVals)
{
    return reported11("ICapeThermoCompounds", IID_ICapeThermoCompounds, "GetPDependentProperty",
                      [&]() -> HRESULT {
                          bridge::clearOutput(propVals);
                          return fail(ECapeNoImplHR, kNoLists);
                      });
}
