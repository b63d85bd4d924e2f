// The adapter's requests that work on the calling material: flashes, properties and checks. Each
// hands the 1.1 package the material for the request only (MaterialRequest).
#include "PackageAdapter.h"

#include "BridgeValues.h"
#include "Bstr.h"
#include "FlashTypes.h"
#include "MaterialRequest.h"
#include "MaterialValues11.h"
#include "OverallMixture.h"
#include "PackageFailure.h"
#include "PropertyVocabulary.h"
#include "SafeArrayData.h"
#include "Variant.h"

namespace bridge {
namespace {

// eCapePhaseStatus
constexpr LONG kUnknownPhaseStatus = 0;
// Used by CalcProp, whose caller names the phases that exist. A flash passes the unknown status
// instead, since finding the phases is its task.
constexpr LONG kAtEquilibrium = 1;

// One of the two conditions a 1.1 flash is given: property, basis, phase label.
HRESULT flashCondition(const char* property, const char* basis, const CString& phase, Variant& spec)
{
    // The package tells the three texts apart by position, so an unused basis must still be added
    // as an empty text.
    CStringArray items;
    items.Add(property);
    items.Add(basis);
    items.Add(phase);
    return makeTexts(items, spec.get());
}

}  // namespace

// Gets the package's material context and starts the request on it with the phases, compounds and
// terms given. The request belongs to the caller and must stay alive for as long as the package
// works on the material. Both CalcEquilibrium and CalcProp come through here, after their own
// argument checks.
HRESULT CPackageAdapter::beginRequest(MaterialRequest& request, ICapeThermoMaterialObject& material,
                                      const MaterialRequest::Terms& terms)
{
    ComPtr<ICapeThermoMaterialContext> context;
    HRESULT hr =
        packageInterface(IID_ICapeThermoMaterialContext, "ICapeThermoMaterialContext", context);
    if (FAILED(hr)) return hr;
    FailureCause cause;
    hr = request.begin(*context.get(), material, m_phases, m_compounds, m_viewTypes, terms, cause);
    if (FAILED(hr)) {
        // Only the text is extended; the rest of the cause is passed on to m_failures as
        // request.begin left it.
        cause.text = "the package did not take the material: " + cause.text;
        return m_failures.fail(hr, cause);
    }
    return S_OK;
}

// Stores phase fraction 0 for each package phase that the flash did not leave present, so that a
// fraction from an earlier flash does not survive. With a vapour and a liquid phase and only the
// liquid present, the vapour gets 0 and the liquid is not touched. The first refusal ends the
// loop, and zeros already stored stay.
HRESULT CPackageAdapter::markAbsentPhases(ICapeThermoMaterialObject& material,
                                          const CStringArray& present)
{
    for (const PackagePhase& phase : m_phases->all()) {
        bool isPresent = false;
        for (int i = 0; i < present.GetSize() && !isPresent; ++i)
            isPresent = phase.label.CompareNoCase(present[i]) == 0;
        // Only the material's own phases keep a phase fraction.
        if (isPresent || !phaseTableFromLabel(phase.phaseId)) continue;
        // Left VT_EMPTY: a phase fraction belongs to the phase as a whole, so the value is a list
        // of one number with no component ids.
        Variant all, zero;
        std::vector<double> none{0.0};
        HRESULT hr = makeDoubles(none, zero.get());
        const Bstr property = Bstr::fromAnsi("phaseFraction"),
                   phaseId = Bstr::fromAnsi(phase.phaseId), mixture = Bstr::fromAnsi("Mixture"),
                   mole = Bstr::fromAnsi("mole");
        // The texts are checked together before the call, so running out of memory is reported as
        // such and not as a refusal by the material.
        if (SUCCEEDED(hr) &&
            (!property.valid() || !phaseId.valid() || !mixture.valid() || !mole.valid()))
            hr = E_OUTOFMEMORY;
        if (SUCCEEDED(hr))
            hr = material.SetProp(property.get(), phaseId.get(), *all.get(), mixture.get(),
                                  mole.get(), *zero.get());
        if (FAILED(hr))
            return fail(hr, "the material did not take phase fraction 0 for the absent phase '" +
                                phase.phaseId + "'");
    }
    return S_OK;
}

// Translates the flash type into two 1.1 conditions, lends the material to the package, runs its
// equilibrium routine and then clears the fractions of absent phases. Type, material, vapour phase
// and interface are all checked before the material is lent, so a request refused there has not
// reached the package's routine. The last argument, a property list, is ignored.
HRESULT STDMETHODCALLTYPE CPackageAdapter::CalcEquilibrium(IDispatch* materialObject,
                                                           BSTR flashType, VARIANT)
{
    return reported("CalcEquilibrium", [&]() -> HRESULT {
        const CString type = textOf(flashType);
        const FlashMapping* flash = flashOfType(type);
        // Refused as 0.9.3 packages refuse a flash type they do not know, and as a 1.1 package
        // refuses a flash condition it cannot read.
        if (!flash)
            return fail(ECapeInvalidArgumentHR,
                        "the flash type '" + type +
                            "' has no counterpart in a CAPE-OPEN 1.1 package (TP, PT, PH, PS, TVF "
                            "and PVF have)");
        ComPtr<ICapeThermoMaterialObject> material;
        HRESULT hr = callingMaterial(materialObject, material);
        if (FAILED(hr)) return hr;
        // May be null for a package without a vapour phase. That matters only for the vapour
        // fraction flashes, and the test below is what permits vapour->label to be used further
        // down.
        const PackagePhase* vapour = m_phases->first(Aggregation::Vapor);
        if (flash->vapourFraction && !vapour)
            return fail(ECapeInvalidArgumentHR,
                        "the package has no vapour phase for a " + type + " flash");
        ComPtr<ICapeThermoEquilibriumRoutine> routine;
        hr = packageInterface(IID_ICapeThermoEquilibriumRoutine, "ICapeThermoEquilibriumRoutine",
                              routine);
        if (FAILED(hr)) return hr;
        Variant first, second;
        // The first condition always concerns the overall mixture. The second does too, except for
        // TVF and PVF, where it is the mole-based fraction of the vapour phase.
        hr = flashCondition(flash->first, "", "Overall", first);
        if (SUCCEEDED(hr))
            hr = flash->vapourFraction
                     ? flashCondition(flash->second, "mole", vapour->label, second)
                     : flashCondition(flash->second, "", "Overall", second);
        // A vapour fraction can be met at more than one state, as in retrograde condensation, so
        // the normal solution is named for those flashes; the other types leave the choice open.
        const Bstr solution = Bstr::fromAnsi(flash->vapourFraction ? "Normal" : "Unspecified");
        if (SUCCEEDED(hr) && !solution.valid()) hr = E_OUTOFMEMORY;
        if (FAILED(hr)) return hr;

        // Lives until the lambda returns. The failure description and markAbsentPhases are
        // evaluated as part of the return statements, so both still run while the request is open.
        MaterialRequest request;
        const CStringArray all = m_phases->labels();
        // All the package's phases are offered with unknown status, because which of them exist is
        // what the flash has to find out.
        hr = beginRequest(request, *material.get(), {all, kUnknownPhaseStatus, kOverallPhase});
        if (FAILED(hr)) return hr;
        // Removes any error object left on the thread by an earlier call, so that what
        // packageFailed may find there comes from this one.
        clearThreadErrorInfo();
        hr = routine->CalcEquilibrium(*first.get(), *second.get(), solution.get());
        // Described now: letting go of the material may change what the package would say.
        if (FAILED(hr))
            return packageFailed(hr, IID_ICapeThermoEquilibriumRoutine, "CalcEquilibrium");
        // The flash counts as successful only once the absent phases have been stored as well; a
        // refusal there becomes the result of the whole call.
        return markAbsentPhases(*material.get(), request.presentLabels());
    });
}

// Splits the names into single-phase and two-phase properties, because the 1.1 routine has a
// separate call for each, and settles the phases for both before the material is lent. It then
// calculates phase by phase, next the vapour-liquid pair, and last the mixture for Overall.
// Example: enthalpy of Overall, with material in vapour and liquid, puts both labels in the list,
// calls CalcSinglePhaseProp twice and stores one mixed enthalpy.
HRESULT STDMETHODCALLTYPE CPackageAdapter::CalcProp(IDispatch* materialObject, VARIANT props,
                                                    VARIANT phases, BSTR calcType)
{
    return reported("CalcProp", [&]() -> HRESULT {
        CStringArray names, phaseIds;
        if (FAILED(readTexts(props, names)) || names.GetSize() == 0)
            return fail(ECapeInvalidArgumentHR, "the properties are not a list of names");
        if (FAILED(readTexts(phases, phaseIds)))
            return fail(ECapeInvalidArgumentHR, "the phases are not a list of phase ids");
        // Pure-component values take their own path and return here, so the phase checks and the
        // material request below do not apply to them.
        if (sameText(textOf(calcType), "Pure")) {
            ComPtr<ICapeThermoMaterialObject> material;
            const HRESULT hr = callingMaterial(materialObject, material);
            return FAILED(hr) ? hr : calcPureProperties(*material.get(), names, phaseIds);
        }
        CStringArray single, pair;
        for (int i = 0; i < names.GetSize(); ++i)
            (isTwoPhaseProperty(names[i]) ? pair : single).Add(names[i]);
        CStringArray labels;
        // Overall: the phases with material are calculated and mixed.
        bool overall = false;
        // Phase ids are looked up only when a single-phase property needs them. A request for
        // two-phase properties alone is therefore not refused over its phase ids, and its labels
        // list stays empty.
        if (single.GetSize() > 0) {
            for (int i = 0; i < phaseIds.GetSize(); ++i) {
                // Overall is not a phase of the package, so looking it up would fail; it is
                // remembered as a flag and resolved later from the phases that hold material.
                if (sameText(phaseIds[i], kOverallPhase)) {
                    overall = true;
                    continue;
                }
                const PackagePhase* phase = m_phases->byPhaseId(phaseIds[i]);
                if (!phase)
                    return fail(ECapeInvalidArgumentHR,
                                "the package has no phase '" + phaseIds[i] + "'");
                labels.Add(phase->label);
            }
        }
        const PackagePhase* vapour = m_phases->first(Aggregation::Vapor);
        const PackagePhase* liquid = m_phases->first(Aggregation::Liquid);
        CStringArray vapourLiquid;
        if (pair.GetSize() > 0) {
            if (!vapour || !liquid)
                return fail(ECapeInvalidArgumentHR,
                            "the package has no vapour and liquid phase for "
                            "two-phase properties");
            // Vapour first, liquid second: this list goes to CalcTwoPhaseProp as it stands, and
            // PropCheck builds its pair in the same order.
            vapourLiquid.Add(vapour->label);
            vapourLiquid.Add(liquid->label);
        }
        // Checked before anything is calculated, so one name that cannot be mixed refuses the
        // request as a whole instead of leaving it half done. Without Overall the loop does not
        // run.
        for (int i = 0; overall && i < single.GetSize(); ++i)
            if (!isMixedFromPhases(single[i]))
                return fail(ECapeInvalidArgumentHR,
                            "'" + single[i] +
                                "' of Overall is not mixed from the phases (enthalpy, entropy, "
                                "the energies and the volume are)");
        ComPtr<ICapeThermoMaterialObject> material;
        HRESULT hr = callingMaterial(materialObject, material);
        if (FAILED(hr)) return hr;
        std::vector<MixedPhase> mixed;
        if (overall) {
            hr = phasesWithMaterial(*material.get(), *m_phases, m_failures, mixed);
            if (FAILED(hr)) return hr;
            for (const MixedPhase& part : mixed) {
                // A phase may be both named by the caller and found to hold material. For phases
                // Overall and vapour, the vapour is already listed and is not calculated a second
                // time.
                bool listed = false;
                for (int i = 0; i < labels.GetSize() && !listed; ++i)
                    listed = sameText(labels[i], part.phase->label);
                if (!listed) labels.Add(part.phase->label);
            }
        }
        ComPtr<ICapeThermoPropertyRoutine> routine;
        hr =
            packageInterface(IID_ICapeThermoPropertyRoutine, "ICapeThermoPropertyRoutine", routine);
        if (FAILED(hr)) return hr;
        // Each list is made only if it has names. singleList can stay empty without harm: labels
        // is then empty too, and the loop that passes singleList does not run.
        Variant singleList, pairList, pairLabels;
        if (single.GetSize() > 0) hr = makeTexts(single, singleList.get());
        if (SUCCEEDED(hr) && pair.GetSize() > 0) hr = makeTexts(pair, pairList.get());
        if (SUCCEEDED(hr) && pair.GetSize() > 0) hr = makeTexts(vapourLiquid, pairLabels.get());
        if (FAILED(hr)) return hr;

        // The phases the caller names are the phases there are.
        CStringArray present;
        // The vapour-liquid pair is added to the named phases because the package must also see
        // those two when only two-phase properties are requested.
        present.Copy(labels);
        for (int i = 0; i < vapourLiquid.GetSize(); ++i) present.Add(vapourLiquid[i]);
        // Two-phase values go where a 0.9.3 package would store them: the one phase the host
        // named, else Overall.
        MaterialRequest request;
        hr = beginRequest(request, *material.get(),
                          {present, kAtEquilibrium,
                           phaseIds.GetSize() == 1 ? phaseIds[0] : CString(kOverallPhase)});
        if (FAILED(hr)) return hr;
        // One call per phase, each with the full list of single-phase names; the first failure
        // ends the request and is described with the name of the call that failed.
        for (int i = 0; i < labels.GetSize(); ++i) {
            const Bstr label = Bstr::fromAnsi(labels[i]);
            if (!label.valid()) return E_OUTOFMEMORY;
            clearThreadErrorInfo();
            hr = routine->CalcSinglePhaseProp(*singleList.get(), label.get());
            if (FAILED(hr))
                return packageFailed(hr, IID_ICapeThermoPropertyRoutine, "CalcSinglePhaseProp");
        }
        if (pair.GetSize() > 0) {
            clearThreadErrorInfo();
            hr = routine->CalcTwoPhaseProp(*pairList.get(), *pairLabels.get());
            if (FAILED(hr))
                return packageFailed(hr, IID_ICapeThermoPropertyRoutine, "CalcTwoPhaseProp");
        }
        // Must come after the loop over the phases, since the mixture is formed from the phase
        // values calculated there.
        for (int i = 0; overall && i < single.GetSize(); ++i) {
            hr = storeOverallMixture(*material.get(), single[i], mixed, m_failures);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    });
}

// A property counts as available when the package can calculate it for some phase (a two-phase
// property: for its vapour and liquid). A check answered "property not available" is a no.
HRESULT STDMETHODCALLTYPE CPackageAdapter::PropCheck(IDispatch*, VARIANT props, VARIANT* valid)
{
    // No material is lent to the package: the question is answered from its property checks and
    // its compound interface, and the material argument is ignored. The answers keep the order of
    // the names.
    return reported("PropCheck", [&]() -> HRESULT {
        if (!valid) return fail(E_INVALIDARG, "the output argument is NULL");
        CStringArray names;
        if (FAILED(readTexts(props, names)))
            return fail(ECapeInvalidArgumentHR, "the properties are not a list of names");
        ComPtr<ICapeThermoPropertyRoutine> routine;
        HRESULT hr =
            packageInterface(IID_ICapeThermoPropertyRoutine, "ICapeThermoPropertyRoutine", routine);
        if (FAILED(hr)) return hr;
        const PackagePhase* vapour = m_phases->first(Aggregation::Vapor);
        const PackagePhase* liquid = m_phases->first(Aggregation::Liquid);
        // Stays VT_EMPTY when the package lacks a vapour or a liquid phase; a two-phase property
        // is then answered no without asking the routine.
        Variant pairLabels;
        if (vapour && liquid) {
            CStringArray pair;
            pair.Add(vapour->label);
            pair.Add(liquid->label);
            hr = makeTexts(pair, pairLabels.get());
            if (FAILED(hr)) return hr;
        }
        // Pure-component properties the compound interface gives are available too.
        CStringArray byTemperature, byPressure;
        ComPtr<ICapeThermoCompounds> compounds;
        // The compound interface is optional here. Without it both lists stay empty and the
        // routine alone decides, but an interface that is present and fails to give its names
        // fails the check.
        if (SUCCEEDED(m_package->query(IID_ICapeThermoCompounds, compounds))) {
            hr = dependentPropertyNames(*compounds.get(), byTemperature, byPressure);
            if (FAILED(hr)) return hr;
        }
        SafeArrayHolder answers(
            SafeArrayCreateVector(VT_BOOL, 0, static_cast<ULONG>(names.GetSize())));
        if (!answers.get()) return E_OUTOFMEMORY;
        for (LONG i = 0; i < names.GetSize(); ++i) {
            const Bstr name = Bstr::fromAnsi(names[i]);
            if (!name.valid()) return E_OUTOFMEMORY;
            // Starts as no for each name, which is the answer kept when no check is made, as for a
            // two-phase property without a phase pair.
            VARIANT_BOOL answer = VARIANT_FALSE;
            clearThreadErrorInfo();
            // Tested first, so a name found in either list is a yes and the routine is not asked
            // about it.
            if (containsText(byTemperature, names[i]) || containsText(byPressure, names[i])) {
                answer = VARIANT_TRUE;
            } else if (isTwoPhaseProperty(names[i])) {
                if (pairLabels.type() != VT_EMPTY)
                    hr = routine->CheckTwoPhasePropSpec(name.get(), *pairLabels.get(), &answer);
            } else {
                for (const PackagePhase& phase : m_phases->all()) {
                    const Bstr label = Bstr::fromAnsi(phase.label);
                    if (!label.valid()) return E_OUTOFMEMORY;
                    hr = routine->CheckSinglePhasePropSpec(name.get(), label.get(), &answer);
                    if (FAILED(hr) || answer != VARIANT_FALSE) break;
                }
            }
            // Either binding's "not available" is a no, not a failure of the check.
            if (isPropertyNotAvailable(hr)) {
                // Both are reset: hr so that the failure test below does not end the loop over the
                // names, and answer because a failing call may have written to it.
                hr = S_OK;
                answer = VARIANT_FALSE;
            }
            if (FAILED(hr))
                return packageFailed(hr, IID_ICapeThermoPropertyRoutine, "its property checks");
            // A package may return any nonzero value for yes, such as 1, while VARIANT_TRUE is -1.
            // Normalising lets a caller compare with VARIANT_TRUE.
            answer = answer != VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE;
            hr = SafeArrayPutElement(answers.get(), &i, &answer);
            if (FAILED(hr)) return hr;
        }
        // The output is written only after the last name has been answered, so a failure before
        // this point leaves it alone. VariantInit frees nothing, so whatever the caller's variant
        // held is overwritten, not released. Detaching passes the array to the caller; otherwise
        // the holder would destroy it on return.
        VariantInit(valid);
        valid->vt = VT_ARRAY | VT_BOOL;
        valid->parray = answers.detach();
        return S_OK;
    });
}

// The output is left as the caller gave it, as by every failing call.
HRESULT STDMETHODCALLTYPE CPackageAdapter::ValidityCheck(IDispatch*, VARIANT, VARIANT*)
{
    // No argument is examined, so the refusal is the same for every call, and it takes the same
    // reporting path as the other requests.
    return reported("ValidityCheck", [&]() -> HRESULT {
        return fail(ECapeNoImplHR, "a CAPE-OPEN 1.1 package has no validity check");
    });
}

}  // namespace bridge
