// ICapeThermoPropertyRoutine, ICapeThermoEquilibriumRoutine and ICapeThermoUniversalConstant: the
// 1.1 requests answered by the package the broker resolved. A 1.1 package behind the bridge is
// given this object itself and asked in its own terms (its labels, its checks and lists); a 0.9.3
// package is asked through this object's own 0.9.3 requests (CalcProp, CalcEquilibrium,
// GetUniversalConstant, GetPropList).
#include "MaterialObject.h"

#include <vector>

#include "BridgeValues.h"
#include "Bstr.h"
#include "FlashTypes.h"
#include "Variant.h"

namespace {

// The constants CAPE-OPEN 1.1 names; their values are the package's.
const char* const kUniversalConstants[] = {
    "avogadroConstant", "boltzmannConstant",    "idealGasStateReferencePressure",
    "molarGasConstant", "speedOfLightInVacuum", "standardAccelerationOfGravity"};

// One text in a one-element list.
HRESULT listOfOne(const CString& text, Variant& list)
{
    // The 0.9.3 requests used below take lists of names even where a 1.1 request names one thing,
    // so a single phase or constant is wrapped: "Overall" becomes a list whose one item is
    // "Overall".
    CStringArray one;
    one.Add(text);
    return bridge::makeTexts(one, list.get());
}

// One condition of a 1.1 flash: property, basis, phase label (and an unused compound id).
struct Condition {
    // Item 0 of the caller's list goes here and item 2 goes to the phase. The basis, item 1, is
    // not kept, so nothing after readCondition can test it.
    CString property;
    CString phase;
};

// Accepts three or four texts. A list of "temperature", a basis and "Overall" gives property
// "temperature" and phase "Overall"; two texts lack the phase and are turned down, as are five. On
// false the condition is left as it was, so the caller must not go on to use it.
bool readCondition(const VARIANT& given, Condition& condition)
{
    CStringArray items;
    if (FAILED(bridge::readTexts(given, items)) || items.GetSize() < 3 || items.GetSize() > 4)
        return false;
    condition = {items[0], items[2]};
    return true;
}

// The phases a 1.1 package may use in a request, by its labels, all with one status.
void allow(bridge::PackageScope& scope, const CStringArray& labels, LONG status)
{
    // Labels and statuses are parallel arrays: status i belongs to label i. Both are replaced
    // together here so that they keep the same length, also when the label list is empty.
    scope.presentLabels.Copy(labels);
    scope.presentStatus.assign(static_cast<size_t>(labels.GetSize()), status);
}

}  // namespace

// Common path of the calls that need this object as the package's material: get the routine
// interface, hand the material over with the scope of phases it may use, make the call, and turn a
// failure into a described one. The caller fills the scope beforehand, and whatever the call
// lambda captures must stay alive until this returns. A success code from the package is returned
// unchanged.
template <class Routine, class Call>
HRESULT CMaterialObject::callPackage11(bridge::IBridgedPackage& bridged, REFIID iid,
                                       const char* interfaceName, const char* operation,
                                       bridge::PackageScope& scope, Call&& call)
{
    ComPtr<Routine> routine;
    HRESULT hr = package11Interface(bridged, iid, interfaceName, routine.putVoid());
    if (FAILED(hr)) return hr;
    // Declared after the routine pointer, so it is destroyed first: the material is let go while
    // the package's interface is still held. It also has to outlive the call and the description
    // of a failure, which is why it is not confined to a narrower block.
    bridge::MaterialSession session;
    hr = givePackageSelf(bridged, session, scope);
    if (FAILED(hr)) return hr;
    // COM error information is kept per thread. Without clearing it, text left by an earlier call
    // could be read as this package's explanation if the package fails without setting its own.
    clearThreadErrorInfo();
    hr = call(*routine.get());
    // Described now: letting go of the material may change what the package would say.
    return FAILED(hr) ? package11Failed(hr, *routine.get(), iid, operation) : hr;
}

// Translates this material's present phases into the package's labels, each with its own status.
// The flash and its check both use it, so the package sees the same phases when it is asked
// whether a flash is possible and when it is asked to do it.
void CMaterialObject::packagePresentPhases(const bridge::PackagePhases& package,
                                           bridge::PackageScope& scope)
{
    CStringArray labels;
    std::vector<LONG> status;
    // A present phase whose id the package does not know is skipped, not treated as an error. With
    // three phases present and two known, the scope gets two labels and two statuses, still in
    // matching order.
    for (const PresentPhase& phase : m_presentPhases)
        if (const bridge::PackagePhase* known = package.byPhaseId(phase.phaseId)) {
            labels.Add(known->label);
            status.push_back(phase.status);
        }
    // None listed: the package may use all its phases.
    if (labels.GetSize() == 0) {
        // This is reached with no present phases, and also when none of those present is known to
        // the package. The status says unknown because nothing has been established about these
        // phases; they are merely candidates.
        allow(scope, package.labels(), CAPE_UNKNOWNPHASESTATUS);
        return;
    }
    scope.presentLabels.Copy(labels);
    scope.presentStatus = std::move(status);
}

// Runs the flash in the package. The conditions are first rewritten with the package's own phase
// labels, then the package works on this material directly, so its results arrive as writes to
// this object during the call and not as return values.
HRESULT CMaterialObject::equilibriumOfPackage11(bridge::IBridgedPackage& bridged,
                                                const VARIANT& specification1,
                                                const VARIANT& specification2, BSTR solutionType)
{
    const auto phases = bridged.packagePhases();
    Variant conditions[2];
    if (!packageConditions(*phases, specification1, specification2, conditions))
        return fail(ECapeInvalidArgumentHR,
                    "a flash condition is not a list of property, basis and one of the "
                    "material's phase labels");
    bridge::PackageScope scope;
    packagePresentPhases(*phases, scope);
    // The watch has to be open before the package is called, since it reports whether phase
    // fractions were written while it was in force. Opened later, it would miss what the package
    // writes during the flash.
    const PhaseFractionWatch::Scope watch(m_phaseFractions);
    const HRESULT hr = callPackage11<ICapeThermoEquilibriumRoutine>(
        bridged, IID_ICapeThermoEquilibriumRoutine, "ICapeThermoEquilibriumRoutine",
        "CalcEquilibrium", scope, [&](ICapeThermoEquilibriumRoutine& routine) {
            return routine.CalcEquilibrium(*conditions[0].get(), *conditions[1].get(),
                                           solutionType);
        });
    if (FAILED(hr)) return hr;
    // Done after a successful flash alone; a failed one returns above with the package's error.
    // Whether the package wrote phase fractions itself is passed on, because the settling depends
    // on it.
    return settleEquilibrium(watch.written());
}

// Conditions the package could not be given are not supported; the package's own check decides
// the others.
HRESULT CMaterialObject::checkEquilibriumOfPackage11(bridge::IBridgedPackage& bridged,
                                                     const VARIANT& specification1,
                                                     const VARIANT& specification2,
                                                     BSTR solutionType, VARIANT_BOOL* isSupported)
{
    const auto phases = bridged.packagePhases();
    Variant conditions[2];
    // The same translation as for the real flash, but a failure here is an answer and not an
    // error: the caller asked whether the conditions work, so it gets FALSE with S_OK.
    if (!packageConditions(*phases, specification1, specification2, conditions)) {
        *isSupported = VARIANT_FALSE;
        return S_OK;
    }
    bridge::PackageScope scope;
    packagePresentPhases(*phases, scope);
    // The package writes to a local, so a failed check leaves the caller's output untouched. The
    // result is then reduced to exactly VARIANT_TRUE or VARIANT_FALSE, as a package might return
    // some other nonzero value.
    VARIANT_BOOL answer = VARIANT_FALSE;
    const HRESULT hr = callPackage11<ICapeThermoEquilibriumRoutine>(
        bridged, IID_ICapeThermoEquilibriumRoutine, "ICapeThermoEquilibriumRoutine",
        "CheckEquilibriumSpec", scope, [&](ICapeThermoEquilibriumRoutine& routine) {
            return routine.CheckEquilibriumSpec(*conditions[0].get(), *conditions[1].get(),
                                                solutionType, &answer);
        });
    if (FAILED(hr)) return hr;
    *isSupported = answer != VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Turns two 1.1 conditions into the one flash type name that a 0.9.3 package understands. A
// refusal decided here fills the reason text; a failure to get the phases leaves it empty. Both
// callers rely on that difference, so a new refusal must set the text as well.
HRESULT CMaterialObject::flashOfConditions(const VARIANT& first, const VARIANT& second,
                                           BSTR solutionType, const char*& flashType, CString& why)
{
    Condition conditions[2];
    if (!readCondition(first, conditions[0]) || !readCondition(second, conditions[1])) {
        why = "a flash condition is not a list of property, basis and phase label";
        return ECapeInvalidArgumentHR;
    }
    // The 0.9.3 request made from this result has no argument for a solution type, so a type that
    // asks for something special cannot be passed on and is refused. An empty text is accepted
    // like "Unspecified" and "Normal".
    const CString solution = bridge::textOf(solutionType);
    if (!solution.IsEmpty() && !bridge::sameText(solution, "Unspecified") &&
        !bridge::sameText(solution, "Normal")) {
        why = "the solution type '" + solution + "' is not calculated (Unspecified and Normal are)";
        return ECapeLimitedImplHR;
    }
    // Only the property names choose the flash; the phases they are specified for are checked
    // further down. A null result means that the pair has no 0.9.3 counterpart.
    const bridge::FlashMapping* flash =
        bridge::flashOfConditions(conditions[0].property, conditions[1].property);
    if (!flash) {
        why = "no flash of '" + conditions[0].property + "' and '" + conditions[1].property +
              "' is calculated (temperature, pressure, enthalpy, entropy and the vapour's "
              "phaseFraction are)";
        return ECapeLimitedImplHR;
    }
    // Fetched after the cheaper checks on the texts. The vapour is the first phase of vapour
    // aggregation, and it is null if the material has none.
    bridge::PackagePhases phases;
    const HRESULT hr = phases11(phases);
    if (FAILED(hr)) return hr;
    const bridge::PackagePhase* vapour = phases.first(bridge::Aggregation::Vapor);
    // A phaseFraction must name the vapour; any other property must be given for "Overall". So
    // temperature on "Overall" passes, while temperature on the vapour's label is refused.
    // Comparing addresses is enough for the vapour, since both pointers come from the same phase
    // collection. Without a vapour phase each phaseFraction condition is refused.
    for (const Condition& condition : conditions) {
        const bool onVapour = bridge::sameText(condition.property, "phaseFraction");
        const bool placed = onVapour ? vapour && (phases.byLabel(condition.phase) == vapour)
                                     : bridge::sameText(condition.phase, "Overall");
        if (!placed) {
            why = "'" + condition.property + "' is specified for '" + condition.phase +
                  "'; it is calculated for " + (onVapour ? "the vapour phase" : "Overall");
            return ECapeInvalidArgumentHR;
        }
    }
    flashType = flash->flashType;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CalcEquilibrium(VARIANT specification1,
                                                           VARIANT specification2,
                                                           BSTR solutionType)
{
    return reported11("ICapeThermoEquilibriumRoutine", IID_ICapeThermoEquilibriumRoutine,
                      "CalcEquilibrium", [&]() -> HRESULT {
                          ComPtr<bridge::IBridgedPackage> bridged;
                          HRESULT hr = bridgedPackage(bridged);
                          if (FAILED(hr)) return hr;
                          // S_OK from bridgedPackage means that a 1.1 package is behind the
                          // bridge. Another success code means there is none, and the request goes
                          // through the 0.9.3 interface. The comparison must therefore be with
                          // S_OK: SUCCEEDED would be true for both.
                          if (hr == S_OK)
                              return equilibriumOfPackage11(*bridged.get(), specification1,
                                                            specification2, solutionType);
                          const char* flashType = nullptr;
                          CString why;
                          hr = flashOfConditions(specification1, specification2, solutionType,
                                                 flashType, why);
                          // With a reason text the failure is raised here together with that text.
                          // Without one the code comes from the phase lookup and is passed on as
                          // it is.
                          if (FAILED(hr)) return why.IsEmpty() ? hr : fail(hr, why);
                          const Bstr type = Bstr::fromAnsi(flashType);
                          if (!type.valid()) return E_OUTOFMEMORY;
                          // The second argument of the 0.9.3 CalcEquilibrium lists properties to
                          // calculate along with the flash. The 1.1 request has no such list, so
                          // none are asked for.
                          Variant none;
                          return classic().CalcEquilibrium(type.get(), *none.get());
                      });
}

// Malformed or unsupported flash conditions are answered FALSE, not refused.
HRESULT STDMETHODCALLTYPE CMaterialObject::CheckEquilibriumSpec(VARIANT specification1,
                                                                VARIANT specification2,
                                                                BSTR solutionType,
                                                                VARIANT_BOOL* isSupported)
{
    return reported11(
        "ICapeThermoEquilibriumRoutine", IID_ICapeThermoEquilibriumRoutine, "CheckEquilibriumSpec",
        [&]() -> HRESULT {
            // Tested before anything else, because both routes below write their answer through
            // this pointer.
            if (!isSupported) return fail(E_POINTER, "the output argument is NULL");
            ComPtr<bridge::IBridgedPackage> bridged;
            HRESULT hr = bridgedPackage(bridged);
            if (FAILED(hr)) return hr;
            if (hr == S_OK)
                return checkEquilibriumOfPackage11(*bridged.get(), specification1, specification2,
                                                   solutionType, isSupported);
            const char* flashType = nullptr;
            CString why;
            hr = flashOfConditions(specification1, specification2, solutionType, flashType, why);
            // A reason text marks a refused condition, which here means "not supported". For
            // example, a solution type other than the accepted ones fails with a text and becomes
            // FALSE with S_OK. A failure without a text means the question could not be settled,
            // so it stays an error.
            if (FAILED(hr) && why.IsEmpty()) return hr;
            *isSupported = SUCCEEDED(hr) ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
}

// Reads exactly the expected number of labels and translates each to the package's own, keeping
// their order. The count is 1 or 2, and the error texts are worded for those two cases. If the
// second label fails, the output already holds the first, so it must not be used after a failure.
HRESULT CMaterialObject::packageLabels(const bridge::PackagePhases& package, const VARIANT& labels,
                                       int count, CStringArray& translated)
{
    CStringArray given;
    if (FAILED(bridge::readTexts(labels, given)) || given.GetSize() != count)
        return fail(ECapeInvalidArgumentHR, count == 1 ? CString("the phase label is not a text")
                                                       : CString("the phase labels are not a list "
                                                                 "of two texts"));
    translated.RemoveAll();
    for (int i = 0; i < count; ++i) {
        CString label;
        const HRESULT hr = packageLabelOf(package, given[i], label);
        if (FAILED(hr)) return hr;
        translated.Add(label);
    }
    return S_OK;
}

// The phase asked for is there, as the caller says.
HRESULT CMaterialObject::singlePhaseScope(const bridge::PackagePhases& package, BSTR phaseLabel,
                                          Bstr& labelText, bridge::PackageScope& scope)
{
    // The translated label is used twice: as the text passed in the call and as the sole entry of
    // the scope. If the two differed, the package would be asked about a phase it may not use. The
    // caller owns the BSTR, which has to stay alive for the whole call.
    CString label;
    const HRESULT hr = packageLabelOf(package, bridge::textOf(phaseLabel), label);
    if (FAILED(hr)) return hr;
    labelText = Bstr::fromAnsi(label);
    if (!labelText.valid()) return E_OUTOFMEMORY;
    CStringArray present;
    present.Add(label);
    allow(scope, present, CAPE_ATEQUILIBRIUM);
    return S_OK;
}

// The property names go to the package untranslated on both routes; only the phase is rewritten. A
// 1.1 package gets its own label for it, a 0.9.3 package gets the phase id in a one-element list.
HRESULT STDMETHODCALLTYPE CMaterialObject::CalcSinglePhaseProp(VARIANT props, BSTR phaseLabel)
{
    return reported11(
        "ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine, "CalcSinglePhaseProp",
        [&]() -> HRESULT {
            ComPtr<bridge::IBridgedPackage> bridged;
            HRESULT hr = bridgedPackage(bridged);
            if (FAILED(hr)) return hr;
            if (hr == S_OK) {
                Bstr labelText;
                bridge::PackageScope scope;
                hr = singlePhaseScope(*bridged->packagePhases(), phaseLabel, labelText, scope);
                if (FAILED(hr)) return hr;
                return callPackage11<ICapeThermoPropertyRoutine>(
                    *bridged.get(), IID_ICapeThermoPropertyRoutine, "ICapeThermoPropertyRoutine",
                    "CalcSinglePhaseProp", scope, [&](ICapeThermoPropertyRoutine& routine) {
                        return routine.CalcSinglePhaseProp(props, labelText.get());
                    });
            }
            // From here on each step runs only if those before it succeeded, so the first failure
            // code reaches the return. CalcProp is not called with a phase list that was never
            // filled.
            bridge::PackagePhases phases;
            CString phaseId;
            hr = phases11(phases);
            if (SUCCEEDED(hr)) hr = phaseIdOf(phases, bridge::textOf(phaseLabel), phaseId);
            Variant phaseList;
            if (SUCCEEDED(hr)) hr = listOfOne(phaseId, phaseList);
            // CalcProp wants a calculation type that the 1.1 request does not carry; "Mixture"
            // asks for values of the mixture and not of pure compounds.
            const Bstr mixture = Bstr::fromAnsi("Mixture");
            if (SUCCEEDED(hr) && !mixture.valid()) hr = E_OUTOFMEMORY;
            return FAILED(hr) ? hr : classic().CalcProp(props, *phaseList.get(), mixture.get());
        });
}

// The two routes treat the pair differently. A 1.1 package receives both labels, translated and in
// the caller's order. On the 0.9.3 route the pair is merely checked, and CalcProp is asked for
// "Overall", so the labels themselves do not reach that package.
HRESULT STDMETHODCALLTYPE CMaterialObject::CalcTwoPhaseProp(VARIANT props, VARIANT phaseLabels)
{
    return reported11(
        "ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine, "CalcTwoPhaseProp",
        [&]() -> HRESULT {
            ComPtr<bridge::IBridgedPackage> bridged;
            HRESULT hr = bridgedPackage(bridged);
            if (FAILED(hr)) return hr;
            if (hr == S_OK) {
                CStringArray pair;
                Variant pairList;
                hr = packageLabels(*bridged->packagePhases(), phaseLabels, 2, pair);
                if (SUCCEEDED(hr)) hr = bridge::makeTexts(pair, pairList.get());
                if (FAILED(hr)) return hr;
                bridge::PackageScope scope;
                // The scope holds these two phases alone, both marked as at equilibrium, whatever
                // other phases the material has at the moment.
                allow(scope, pair, CAPE_ATEQUILIBRIUM);
                return callPackage11<ICapeThermoPropertyRoutine>(
                    *bridged.get(), IID_ICapeThermoPropertyRoutine, "ICapeThermoPropertyRoutine",
                    "CalcTwoPhaseProp", scope, [&](ICapeThermoPropertyRoutine& routine) {
                        return routine.CalcTwoPhaseProp(props, *pairList.get());
                    });
            }
            hr = checkPhasePair(phaseLabels);
            Variant overall;
            if (SUCCEEDED(hr)) hr = listOfOne("Overall", overall);
            const Bstr mixture = Bstr::fromAnsi("Mixture");
            if (SUCCEEDED(hr) && !mixture.valid()) hr = E_OUTOFMEMORY;
            return FAILED(hr) ? hr : classic().CalcProp(props, *overall.get(), mixture.get());
        });
}

// A 0.9.3 package has one property list for everything, while 1.1 asks for single-phase and
// two-phase names separately. Each listed name is sorted by isTwoPhaseProperty, so it shows up in
// exactly one of the two answers, in the package's order.
HRESULT CMaterialObject::propertyList(bool twoPhase, CStringArray& names)
{
    Variant all;
    HRESULT hr = classic().GetPropList(all.get());
    if (FAILED(hr)) return hr;
    CStringArray listed;
    // An empty VARIANT counts as a list without names and gives an empty result with S_OK.
    // Anything else that cannot be read as texts is an error.
    if (all.type() != VT_EMPTY && FAILED(bridge::readTexts(*all.get(), listed)))
        return fail(ECapeInvalidArgumentHR, "the package's property list is not a list of names");
    names.RemoveAll();
    for (int i = 0; i < listed.GetSize(); ++i)
        if (bridge::isTwoPhaseProperty(listed[i]) == twoPhase) names.Add(listed[i]);
    return S_OK;
}

// Serves both list requests; the flag picks the kind. The list is built in a local and handed over
// at the end, so the package never writes straight into the caller's VARIANT. Unlike the
// calculations, this does not go through callPackage11: the package is not given the material for
// it.
HRESULT CMaterialObject::answerPropertyList(bool twoPhase, VARIANT* props)
{
    if (FAILED(bridge::checkOutput(props))) return fail(E_POINTER, "the output argument is NULL");
    ComPtr<bridge::IBridgedPackage> bridged;
    HRESULT hr = bridgedPackage(bridged);
    if (FAILED(hr)) return hr;
    Variant made;
    if (hr == S_OK) {
        // The package's own list.
        ComPtr<ICapeThermoPropertyRoutine> routine;
        hr = package11Interface(*bridged.get(), IID_ICapeThermoPropertyRoutine,
                                "ICapeThermoPropertyRoutine", routine.putVoid());
        if (FAILED(hr)) return hr;
        clearThreadErrorInfo();
        hr = twoPhase ? routine->GetTwoPhasePropList(made.get())
                      : routine->GetSinglePhasePropList(made.get());
        if (FAILED(hr))
            return package11Failed(hr, *routine.get(), IID_ICapeThermoPropertyRoutine,
                                   twoPhase ? "GetTwoPhasePropList" : "GetSinglePhasePropList");
    } else {
        CStringArray names;
        hr = propertyList(twoPhase, names);
        if (SUCCEEDED(hr)) hr = bridge::makeTexts(names, made.get());
        if (FAILED(hr)) return hr;
    }
    // Both routes meet here, and every failure has returned before this point.
    bridge::handOver(*made.get(), props);
    return S_OK;
}

// The check for a 0.9.3 package, made from its property list. The answer is TRUE if the name is in
// the list of the requested kind and the caller found the phases known. A two-phase property asked
// about as a single-phase one is therefore FALSE, because the list has been filtered. A failure to
// get the list is returned as an error, even if the phases were unknown.
HRESULT CMaterialObject::checkPropertySpec(BSTR property, bool twoPhase, bool phasesKnown,
                                           VARIANT_BOOL* valid)
{
    CStringArray names;
    const HRESULT hr = propertyList(twoPhase, names);
    if (FAILED(hr)) return hr;
    bool listed = false;
    const CString name = bridge::textOf(property);
    for (int i = 0; i < names.GetSize() && !listed; ++i) listed = bridge::sameText(names[i], name);
    *valid = listed && phasesKnown ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// The package's own check, on the phases asked about; phases the package lacks are a no, and so
// is either binding's "property not available".
HRESULT CMaterialObject::checkPropertyOfPackage11(bridge::IBridgedPackage& bridged, BSTR property,
                                                  const VARIANT& phaseLabels, int count,
                                                  VARIANT_BOOL* valid)
{
    // The count tells which check is meant: 1 for a single phase, 2 for a pair. It also decides
    // the form of the phase argument below, a BSTR for one label and a list of texts for two.
    CStringArray labels;
    if (FAILED(packageLabels(*bridged.packagePhases(), phaseLabels, count, labels))) {
        *valid = VARIANT_FALSE;
        return S_OK;
    }
    Variant pairList;
    Bstr single;
    HRESULT hr = count == 2 ? bridge::makeTexts(labels, pairList.get()) : S_OK;
    if (SUCCEEDED(hr) && count == 1) {
        single = Bstr::fromAnsi(labels[0]);
        if (!single.valid()) hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr)) return hr;
    bridge::PackageScope scope;
    allow(scope, labels, CAPE_ATEQUILIBRIUM);
    VARIANT_BOOL answer = VARIANT_FALSE;
    hr = callPackage11<ICapeThermoPropertyRoutine>(
        bridged, IID_ICapeThermoPropertyRoutine, "ICapeThermoPropertyRoutine",
        count == 2 ? "CheckTwoPhasePropSpec" : "CheckSinglePhasePropSpec", scope,
        [&](ICapeThermoPropertyRoutine& routine) -> HRESULT {
            // The "not available" code is turned into an answer inside the lambda. Left to return,
            // it would count as a failure in callPackage11 and be described as a package error
            // instead of a plain no. Other failure codes do take that path.
            const HRESULT checked =
                count == 2 ? routine.CheckTwoPhasePropSpec(property, *pairList.get(), &answer)
                           : routine.CheckSinglePhasePropSpec(property, single.get(), &answer);
            if (isPropertyNotAvailable(checked)) {
                answer = VARIANT_FALSE;
                return S_OK;
            }
            return checked;
        });
    if (FAILED(hr)) return hr;
    *valid = answer != VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetSinglePhasePropList(VARIANT* props)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "GetSinglePhasePropList", [&] { return answerPropertyList(false, props); });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetTwoPhasePropList(VARIANT* props)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "GetTwoPhasePropList", [&] { return answerPropertyList(true, props); });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CheckSinglePhasePropSpec(BSTR property, BSTR phaseLabel,
                                                                    VARIANT_BOOL* valid)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "CheckSinglePhasePropSpec", [&]() -> HRESULT {
                          if (!valid) return fail(E_POINTER, "the output argument is NULL");
                          ComPtr<bridge::IBridgedPackage> bridged;
                          HRESULT hr = bridgedPackage(bridged);
                          if (FAILED(hr)) return hr;
                          if (hr == S_OK) {
                              // The shared check reads its labels from a VARIANT, as the two-phase
                              // request supplies them, so the single label is wrapped to fit.
                              Variant label;
                              hr = listOfOne(bridge::textOf(phaseLabel), label);
                              return FAILED(hr) ? hr
                                                : checkPropertyOfPackage11(*bridged.get(), property,
                                                                           *label.get(), 1, valid);
                          }
                          bridge::PackagePhases phases;
                          hr = phases11(phases);
                          if (FAILED(hr)) return hr;
                          const CString label = bridge::textOf(phaseLabel);
                          // On the 0.9.3 route the text may be either the 1.1 label or the
                          // package's phase id; a match on one is enough. An unknown phase gives
                          // FALSE, not an error.
                          const bool known = phases.byLabel(label) || phases.byPhaseId(label);
                          return checkPropertySpec(property, false, known, valid);
                      });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::CheckTwoPhasePropSpec(BSTR property, VARIANT phaseLabels,
                                                                 VARIANT_BOOL* valid)
{
    return reported11("ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine,
                      "CheckTwoPhasePropSpec", [&]() -> HRESULT {
                          if (!valid) return fail(E_POINTER, "the output argument is NULL");
                          ComPtr<bridge::IBridgedPackage> bridged;
                          HRESULT hr = bridgedPackage(bridged);
                          if (FAILED(hr)) return hr;
                          if (hr == S_OK)
                              return checkPropertyOfPackage11(*bridged.get(), property, phaseLabels,
                                                              2, valid);
                          // The pair check's failure is reduced to a no. The property list is
                          // still read afterwards, and a failure there is reported.
                          const bool known = SUCCEEDED(checkPhasePair(phaseLabels));
                          return checkPropertySpec(property, true, known, valid);
                      });
}

// Answered by a 1.1 package that calculates it, on this material's phase; the outputs the caller
// gave are written only when the package succeeded.
HRESULT STDMETHODCALLTYPE CMaterialObject::CalcAndGetLnPhi(BSTR phaseLabel, double temperature,
                                                           double pressure, VARIANT moleNumbers,
                                                           LONG fFlags, VARIANT* lnPhi,
                                                           VARIANT* lnPhiDT, VARIANT* lnPhiDP,
                                                           VARIANT* lnPhiDn)
{
    return reported11(
        "ICapeThermoPropertyRoutine", IID_ICapeThermoPropertyRoutine, "CalcAndGetLnPhi",
        [&]() -> HRESULT {
            ComPtr<bridge::IBridgedPackage> bridged;
            HRESULT hr = bridgedPackage(bridged);
            if (FAILED(hr)) return hr;
            if (hr != S_OK)
                return fail(ECapeNoImplHR,
                            "fugacity coefficients at given conditions are calculated only by a "
                            "CAPE-OPEN 1.1 package; the package behind this material answers "
                            "CAPE-OPEN 0.9.3: use CalcSinglePhaseProp");
            Bstr labelText;
            bridge::PackageScope scope;
            hr = singlePhaseScope(*bridged->packagePhases(), phaseLabel, labelText, scope);
            if (FAILED(hr)) return hr;
            // The package is given four real outputs even where the caller passed null, so it
            // never sees the caller's pointers. Results the caller did not ask for are dropped
            // with these locals.
            Variant made[4];
            VARIANT* outputs[] = {lnPhi, lnPhiDT, lnPhiDP, lnPhiDn};
            hr = callPackage11<ICapeThermoPropertyRoutine>(
                *bridged.get(), IID_ICapeThermoPropertyRoutine, "ICapeThermoPropertyRoutine",
                "CalcAndGetLnPhi", scope, [&](ICapeThermoPropertyRoutine& routine) {
                    return routine.CalcAndGetLnPhi(labelText.get(), temperature, pressure,
                                                   moleNumbers, fFlags, made[0].get(),
                                                   made[1].get(), made[2].get(), made[3].get());
                });
            if (FAILED(hr)) return hr;
            // A null pointer means the caller does not want that result. The order of the two
            // arrays must match: made[1] is the temperature derivative and goes to lnPhiDT, and so
            // on.
            for (int i = 0; i < 4; ++i)
                if (outputs[i]) bridge::handOver(*made[i].get(), outputs[i]);
            return hr;
        });
}

// There is no split by package version here: the question is always put through the 0.9.3 request,
// which takes a list of names and answers with a list of values. One name goes in, so one number
// must come back.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetUniversalConstant(BSTR constantId, VARIANT* value)
{
    return reported11("ICapeThermoUniversalConstant", IID_ICapeThermoUniversalConstant,
                      "GetUniversalConstant", [&]() -> HRESULT {
                          if (FAILED(bridge::checkOutput(value)))
                              return fail(E_POINTER, "the output argument is NULL");
                          const CString id = bridge::textOf(constantId);
                          Variant names, answer;
                          HRESULT hr = listOfOne(id, names);
                          if (SUCCEEDED(hr))
                              hr = classic().GetUniversalConstant(*names.get(), answer.get());
                          if (FAILED(hr)) return hr;
                          std::vector<double> values;
                          // An answer of no numbers or of two is refused as well as one that is
                          // not numeric, since 1.1 returns a single value and there would be no
                          // telling which one belongs to the name.
                          if (FAILED(bridge::readDoubles(*answer.get(), values)) ||
                              values.size() != 1)
                              return fail(ECapeInvalidArgumentHR,
                                          "the package gave no single number for '" + id + "'");
                          // The caller's VARIANT is cleared and then filled as a plain VT_R8, not
                          // as a list of one. This happens after the answer has been accepted, and
                          // the clear releases whatever the VARIANT held.
                          VariantClear(value);
                          value->vt = VT_R8;
                          value->dblVal = values[0];
                          return S_OK;
                      });
}

// The names come from the fixed table and no package is asked. A name in this list can thus still
// fail in GetUniversalConstant if the package has no value for it.
HRESULT STDMETHODCALLTYPE CMaterialObject::GetUniversalConstantList(VARIANT* constantIds)
{
    return reported11("ICapeThermoUniversalConstant", IID_ICapeThermoUniversalConstant,
                      "GetUniversalConstantList", [&]() -> HRESULT {
                          if (FAILED(bridge::checkOutput(constantIds)))
                              return fail(E_POINTER, "the output argument is NULL");
                          CStringArray ids;
                          for (const char* id : kUniversalConstants) ids.Add(id);
                          Variant made;
                          const HRESULT hr = bridge::makeTexts(ids, made.get());
                          if (SUCCEEDED(hr)) bridge::handOver(*made.get(), constantIds);
                          return hr;
                      });
}
