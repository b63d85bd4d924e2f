// GetProp: answers one property from the store, deriving a few overall values from the phase
// values when they are not stored, and component constants from the property package.
#include "MaterialObject.h"

#include <algorithm>
#include <utility>

#include "ComBoundary.h"
#include "ComponentStrings.h"
#include "HelperFns.h"
#include "ListArguments.h"
#include "PropertyRequest.h"
#include "PropertyVocabulary.h"
#include "StringArrayVariant.h"

namespace {

// Per-component answers cover at most this many of the requested components.
long answeredComponents(const PropertyRequest& request) noexcept
{
    return std::min(static_cast<long>(request.idCount()), kMaxListValues);
}

// Whether an absent value is mixed from the liquid and vapour values: enthalpy, fraction and flow
// of phase Overall.
bool mixedFromPhases(const PropertyRequest& request) noexcept
{
    return request.phaseTable == PhaseTable::Overall && (request.facts() & kOverallMixed);
}

// Every answer below fills slots[0 .. count-1]: the numbers are assembled on the stack and only
// the result array is allocated.
struct StoreReader {
    const CPhasePropSet& mix;
    const CComponentPropMap& components;
    PropertyRequest& request;
    double* slots;
    long& count;
    bool idsUnreadable = false;  // a derivation failed for want of the broker's ids

    HRESULT takeBrokerIds()
    {
        const HRESULT hr = request.takeBrokerIds();
        idsUnreadable = FAILED(hr);
        return hr;
    }

    // Found when at least one component has a value; the others read 0.0.
    bool perComponent()
    {
        // Key and phase resolved once, not once per component.
        const CPhasePropSet::Slot slot = request.slot();
        count = answeredComponents(request);
        bool found = false;
        for (long i = 0; i < count; ++i) {
            slots[i] = 0.0;
            if (components.GetComponentSlotValue(request.idKey(i), slot, &slots[i])) found = true;
        }
        return found;
    }

    bool single()
    {
        count = 1;
        slots[0] = 0.0;
        return mix.GetSlotValue(request.slot(), &slots[0]) != FALSE;
    }

    // Overall = (1 - beta) x liquid + beta x vapour, beta being the vapour phase fraction: per
    // component for pure-component values, otherwise from the single phase values.
    HRESULT mixOverall()
    {
        double beta = 0.0;
        if (!mix.GetValue(kPhaseFraction, phaseLabel(PhaseTable::Vapor), &beta)) return E_FAIL;
        if (!nameHas(request.calcType, kPureCalculation)) {
            double liquid = 0.0, vapour = 0.0;
            if (!mix.GetValue(request.name, phaseLabel(PhaseTable::Liquid), &liquid) ||
                !mix.GetValue(request.name, phaseLabel(PhaseTable::Vapor), &vapour))
                return E_FAIL;
            count = 1;
            slots[0] = (1.0 - beta) * liquid + beta * vapour;
            return S_OK;
        }
        const HRESULT hr = takeBrokerIds();
        if (FAILED(hr)) return hr;
        count = answeredComponents(request);
        const CPhasePropSet::Slot liquidSlot =
            CPhasePropSet::ResolveSlot(request.name, phaseLabel(PhaseTable::Liquid));
        const CPhasePropSet::Slot vaporSlot =
            CPhasePropSet::ResolveSlot(request.name, phaseLabel(PhaseTable::Vapor));
        bool found = false;
        for (long i = 0; i < count; ++i) {
            const HashedText id = request.idKey(i);
            double liquid = 0.0, vapour = 0.0;
            if (components.GetComponentSlotValue(id, liquidSlot, &liquid)) found = true;
            if (components.GetComponentSlotValue(id, vaporSlot, &vapour)) found = true;
            slots[i] = (1.0 - beta) * liquid + beta * vapour;
        }
        return found ? S_OK : E_FAIL;
    }

    // Over every requested component, not only those a per-component answer would cover.
    HRESULT sumComponentFlows()
    {
        const HRESULT hr = takeBrokerIds();
        if (FAILED(hr)) return hr;
        double sum = 0.0;
        bool found = false;
        const CPhasePropSet::Slot slot = CPhasePropSet::ResolveSlot(kComponentFlow, request.phase);
        for (int i = 0; i < request.idCount(); ++i) {
            double flow = 0.0;
            if (components.GetComponentSlotValue(request.idKey(i), slot, &flow)) {
                sum += flow;
                found = true;
            }
        }
        if (!found) return E_FAIL;
        count = 1;
        slots[0] = sum;
        return S_OK;
    }

    HRESULT derive()
    {
        if (mixedFromPhases(request)) return mixOverall();
        if (request.facts() & kTotalFlow) return sumComponentFlows();
        return E_FAIL;
    }
};

CString notStored(const PropertyRequest& request)
{
    CString text;
    text.Format("no value of '%s' is stored for phase '%s'%s%s%s",
                static_cast<const char*>(request.name), static_cast<const char*>(request.phase),
                request.shape.perComponent ? " and the components asked for" : "",
                request.calcType.IsEmpty() ? "" : " with calculation type ",
                request.calcType.IsEmpty() ? "" : static_cast<const char*>(request.calcType));
    if (mixedFromPhases(request))
        text += ", nor can it be mixed from the liquid and vapour values and the vapour fraction";
    return text;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CMaterialObject::GetProp(BSTR property, BSTR phase, VARIANT compIds,
                                                   BSTR calcType, BSTR /*basis*/, VARIANT* results)
{
    return reported("GetProp", [&]() -> HRESULT {
        if (!results) return fail(E_INVALIDARG, "the output argument is NULL");
        if (!property) return fail(E_FAIL, "the property name is NULL");
        PropertyRequest request;
        HRESULT hr = takePropertyRequest(m_broker.get(), property, phase, compIds, calcType,
                                         MixtureRule::WhenNoCalcType, request);
        if (FAILED(hr)) return fail(hr, componentIdsRefusal(compIds));

        const ComponentListOutput constant =
            request.row ? request.row->constant : ComponentListOutput::None;
        CStringArray strings;
        double slots[kMaxListValues];
        long count = 0;
        StoreReader store{m_mixProps, m_compProps, request, slots, count};
        bool found = false;
        if (constant != ComponentListOutput::None && request.shape.perComponent) {
            ComPtr<ICapeThermoPropertyPackage> package;
            hr = propertyPackage(package);
            if (FAILED(hr)) return hr;
            hr = packageComponentStrings(std::move(package), constant, request.ids(), strings);
            if (FAILED(hr)) return fail(hr, "the property package's component list cannot be read");
            found = true;
        } else {
            found = request.shape.perComponent ? store.perComponent() : store.single();
        }
        if (!found) {
            hr = store.derive();
            if (FAILED(hr) && store.idsUnreadable) return fail(hr, componentIdsRefusal(compIds));
            if (FAILED(hr)) return fail(hr, notStored(request));
        }
        // A constant's name stored as a single value answers with the (empty) string list.
        if (constant != ComponentListOutput::None) return stringArrayToVariant(strings, results);
        return CHelperFns::DoubleArray2Variant(count, slots, *results);
    });
}
