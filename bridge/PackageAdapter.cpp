// The adapter's life with its package, and the requests that need no material state: lists,
// constants and identification.
#include "PackageAdapter.h"

#include "BridgeValues.h"
#include "Bstr.h"
#include "PackageFailure.h"
#include "SafeArrayData.h"
#include "TypeInformation.h"
#include "Variant.h"

namespace bridge {
namespace {

// A failure of the package before the adapter exists, described as the broker reports it.
HRESULT creationFailed(IUnknown& package, REFIID called, HRESULT hr, const char* what,
                       FailureCause& cause)
{
    // The description is asked of the package itself, so the package must still be alive here.
    cause = packageFailureCause(package, called, hr, what);
    return hr;
}

// A universal constant as 0.9.3 callers take it: one value, not an array of one.
HRESULT singleValue(VARIANT& value)
{
    // A plain value is already in the form wanted and stays untouched, as does an array of more
    // than one dimension.
    if (!(value.vt & VT_ARRAY) || !value.parray || SafeArrayGetDim(value.parray) != 1) return S_OK;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    // Exactly one element passes, whatever the lower bound: 0..0 and 1..1 do, 0..2 does not, and
    // neither does an empty array, whose bounds are 0..-1.
    if (upper != lower) return ECapeInvalidArgumentHR;
    Variant element;
    // Without the array flag the element type remains: VT_ARRAY | VT_R8 becomes VT_R8.
    const VARTYPE vt = value.vt & ~VT_ARRAY;
    HRESULT hr = S_OK;
    if (vt == VT_VARIANT) {
        hr = SafeArrayGetElement(value.parray, &lower, element.get());
    } else if (vt == VT_R8) {
        element->vt = VT_R8;
        hr = SafeArrayGetElement(value.parray, &lower, &element->dblVal);
    } else {
        return ECapeInvalidArgumentHR;
    }
    if (FAILED(hr)) return hr;
    // SafeArrayGetElement made a copy, so the array can be destroyed before the element takes its
    // place. Every failure returns above this line and leaves `value` as it was.
    VariantClear(&value);
    element.detachTo(&value);
    return S_OK;
}

}  // namespace

// The answer to QueryInterface alone decides; the reference it yields is given up again when
// `context` goes out of scope.
bool isPackage11(IUnknown& object) noexcept
{
    ComPtr<ICapeThermoMaterialContext> context;
    return SUCCEEDED(object.QueryInterface(IID_ICapeThermoMaterialContext, context.putVoid()));
}

HRESULT adaptPackage(ComPtr<IDispatch> package, ComPtr<IDispatch>& adapter,
                     FailureCause& cause) noexcept
{
    return comBoundary([&]() -> HRESULT {
        if (!package) return E_POINTER;
        // Taken before the move below empties `package`. The reference stays good while `owned`
        // holds the object, which covers each creationFailed call here.
        IDispatch& raw = *package.get();
        auto owned = std::make_unique<InitializedPackage>(std::move(package));
        // Error information left on the thread by an earlier call would otherwise be taken for
        // this package's own description. The same clearing comes before both loads.
        clearThreadErrorInfo();
        HRESULT hr = owned->initialize();
        if (FAILED(hr))
            return creationFailed(raw, IID_ICapeUtilities, hr, "the package did not initialise",
                                  cause);
        ComPtr<ICapeThermoPhases> phaseList;
        ComPtr<ICapeThermoCompounds> compoundList;
        // Both interfaces are required: the adapter is built from the phase and compound lists
        // read below, so a package lacking either is turned down.
        if (FAILED(owned->query(IID_ICapeThermoPhases, phaseList)) ||
            FAILED(owned->query(IID_ICapeThermoCompounds, compoundList))) {
            cause.text = "the CAPE-OPEN 1.1 package lists no phases or no compounds "
                         "(ICapeThermoPhases, ICapeThermoCompounds)";
            return E_NOINTERFACE;
        }
        auto phases = std::make_shared<PackagePhases>();
        auto compounds = std::make_shared<PackageCompounds>();
        CString why;
        clearThreadErrorInfo();
        // A failed load is told apart by `why`: with a text, the load itself explains what was
        // wrong and that text becomes the cause; with none, the cause is drawn from the package's
        // error information.
        hr = phases->load(*phaseList.get(), why);
        if (FAILED(hr) && why.IsEmpty())
            return creationFailed(raw, IID_ICapeThermoPhases, hr, "the package gave no phase list",
                                  cause);
        // Compounds are read only once the phases are in, so the check after this block serves
        // both loads and `why` belongs to whichever one failed.
        if (SUCCEEDED(hr)) {
            clearThreadErrorInfo();
            hr = compounds->load(*compoundList.get(), why);
            if (FAILED(hr) && why.IsEmpty())
                return creationFailed(raw, IID_ICapeThermoCompounds, hr,
                                      "the package gave no compound list", cause);
        }
        if (FAILED(hr)) {
            cause.text = why;
            return hr;
        }
        // On failure the package goes with `owned`, terminated.
        return CPackageAdapter::create(IID_IDispatch, adapter.putVoid(), std::move(owned),
                                       std::move(phases), std::move(compounds),
                                       MaterialViewTypes::load());
    });
}

CPackageAdapter::CPackageAdapter(std::unique_ptr<InitializedPackage>&& package,
                                 std::shared_ptr<const PackagePhases> phases,
                                 std::shared_ptr<const PackageCompounds> compounds,
                                 std::shared_ptr<const MaterialViewTypes> viewTypes) noexcept
    : m_package(std::move(package)), m_phases(std::move(phases)), m_compounds(std::move(compounds)),
      m_viewTypes(std::move(viewTypes))
{
}

// IDispatch and ICapeThermoPropertyPackage share one table, so a caller that asks for plain
// IDispatch reaches the property package methods. An interface missing from these rows is not
// offered by the adapter.
InterfaceList<CPackageAdapter> CPackageAdapter::interfaces() noexcept
{
    static const InterfaceRow<CPackageAdapter> rows[] = {
        {&IID_IDispatch, &tableOf<CPackageAdapter, ICapeThermoPropertyPackage>, true},
        {&IID_ICapeThermoPropertyPackage, &tableOf<CPackageAdapter, ICapeThermoPropertyPackage>,
         true},
        {&IID_ICapeIdentification, &tableOf<CPackageAdapter, ICapeIdentification>, true},
        {&IID_IBridgedPackage, &tableOf<CPackageAdapter, IBridgedPackage>, false},
    };
    return rows;
}

// Fills m_typeInfo from the type library registered as version 0.93. Both dispatchTarget overloads
// hand that pointer on, so this has to succeed before calls by name can be resolved.
HRESULT CPackageAdapter::loadTypeInfo() noexcept
{
    return loadRegisteredTypeInfo(LIBID_CapeOpen, 0, 93, IID_ICapeThermoPropertyPackage,
                                  m_typeInfo);
}

DispatchTarget CPackageAdapter::dispatchTarget(ICapeThermoPropertyPackage*) noexcept
{
    return {m_typeInfo.get(), static_cast<ICapeThermoPropertyPackage*>(this)};
}

// As on the material object: identification dispatches to the primary interface.
DispatchTarget CPackageAdapter::dispatchTarget(ICapeIdentification*) noexcept
{
    return dispatchTarget(static_cast<ICapeThermoPropertyPackage*>(this));
}

// Asks the package, not the adapter: the interface handed out belongs to the package's own COM
// identity, so querying it further does not lead back to the adapter. The caller owns the
// reference received.
HRESULT CPackageAdapter::queryPackage(REFIID iid, void** object) noexcept
{
    if (!object) return E_POINTER;
    return m_package->get().QueryInterface(iid, object);
}

// Reads the error information the failed call left on the thread, so callers clear it just before
// the call and come here straight after, with no other COM call between. For GetCompoundList the
// text begins "the CAPE-OPEN 1.1 package failed in GetCompoundList".
HRESULT CPackageAdapter::packageFailed(HRESULT code, REFIID called, const char* operation)
{
    const CString failed = CString("the CAPE-OPEN 1.1 package failed in ") + operation;
    return m_failures.fail(code, packageFailureCause(m_package->get(), called, code, failed));
}

// `material` may be used only after success. The NULL test comes first because the query goes
// through the pointer.
HRESULT CPackageAdapter::callingMaterial(IDispatch* materialObject,
                                         ComPtr<ICapeThermoMaterialObject>& material)
{
    if (!materialObject ||
        FAILED(materialObject->QueryInterface(IID_ICapeThermoMaterialObject, material.putVoid())))
        return fail(ECapeInvalidArgumentHR,
                    "the material object is NULL or no CAPE-OPEN material object");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPackageAdapter::GetPhaseList(VARIANT* phases)
{
    return reported("GetPhaseList", [&]() -> HRESULT {
        if (!phases) return fail(E_INVALIDARG, "the output argument is NULL");
        CStringArray ids;
        for (const PackagePhase& phase : m_phases->all()) ids.Add(phase.phaseId);
        // The output argument may hold garbage on entry, so it is initialised, not cleared;
        // clearing could free memory that was never allocated.
        VariantInit(phases);
        return makeTexts(ids, phases);
    });
}

// The package writes straight into the caller's six VARIANTs, with no conversion on the way. A
// single NULL among them refuses the whole call before the package is asked.
HRESULT STDMETHODCALLTYPE CPackageAdapter::GetComponentList(VARIANT* compIds, VARIANT* formulae,
                                                            VARIANT* names, VARIANT* boilTemps,
                                                            VARIANT* molWts, VARIANT* casNos)
{
    return reported("GetComponentList", [&]() -> HRESULT {
        if (!compIds || !formulae || !names || !boilTemps || !molWts || !casNos)
            return fail(E_INVALIDARG, "an output argument is NULL");
        ComPtr<ICapeThermoCompounds> compounds;
        HRESULT hr = packageInterface(IID_ICapeThermoCompounds, "ICapeThermoCompounds", compounds);
        if (FAILED(hr)) return hr;
        clearThreadErrorInfo();
        hr = compounds->GetCompoundList(compIds, formulae, names, boilTemps, molWts, casNos);
        // Returning `hr` rather than S_OK keeps a success code other than S_OK as the package gave
        // it.
        return FAILED(hr) ? packageFailed(hr, IID_ICapeThermoCompounds, "GetCompoundList") : hr;
    });
}

HRESULT STDMETHODCALLTYPE CPackageAdapter::GetUniversalConstant(IDispatch*, VARIANT props,
                                                                VARIANT* propVals)
{
    // The material argument is unnamed because universal constants do not depend on it. The 1.1
    // call takes one name at a time, so the list is walked and the answers are gathered in the
    // order of the names.
    return reported("GetUniversalConstant", [&]() -> HRESULT {
        if (!propVals) return fail(E_INVALIDARG, "the output argument is NULL");
        CStringArray names;
        if (FAILED(readTexts(props, names)))
            return fail(ECapeInvalidArgumentHR, "the constants asked for are not a list of names");
        ComPtr<ICapeThermoUniversalConstant> constants;
        HRESULT hr = packageInterface(IID_ICapeThermoUniversalConstant,
                                      "ICapeThermoUniversalConstant", constants);
        if (FAILED(hr)) return hr;
        // One VARIANT slot per name, counted from 0, so the loop index is also the array index. An
        // empty list of names gives an empty array, not a failure.
        SafeArrayHolder values(
            SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(names.GetSize())));
        if (!values.get()) return E_OUTOFMEMORY;
        for (LONG i = 0; i < names.GetSize(); ++i) {
            const Bstr name = Bstr::fromAnsi(names[i]);
            if (!name.valid()) return E_OUTOFMEMORY;
            // Declared inside the loop so that each constant starts from an empty value and the
            // previous one is freed.
            Variant value;
            clearThreadErrorInfo();
            hr = constants->GetUniversalConstant(name.get(), value.get());
            if (FAILED(hr))
                return packageFailed(hr, IID_ICapeThermoUniversalConstant, "GetUniversalConstant");
            // A constant that arrives as an array of one number is unwrapped here, so the caller
            // finds the number itself in its slot. Two or more numbers, or none, end the request.
            if (FAILED(singleValue(*value.get())))
                return fail(ECapeInvalidArgumentHR, "the package gave more than one value for the "
                                                    "universal constant '" +
                                                        names[i] + "'");
            // SafeArrayPutElement stores a copy, so `value` still frees its own contents at the
            // end of the pass.
            hr = SafeArrayPutElement(values.get(), &i, value.get());
            if (FAILED(hr)) return hr;
        }
        // The output is touched only when every constant has been stored. Detaching hands the
        // array to the caller; otherwise the holder would destroy it on return.
        VariantInit(propVals);
        propVals->vt = VT_ARRAY | VT_VARIANT;
        propVals->parray = values.detach();
        return S_OK;
    });
}

// The package answers over the material's components, in their order, as 0.9.3 packages do.
HRESULT STDMETHODCALLTYPE CPackageAdapter::GetComponentConstant(IDispatch* materialObject,
                                                                VARIANT props, VARIANT* propVals)
{
    return reported("GetComponentConstant", [&]() -> HRESULT {
        if (!propVals) return fail(E_INVALIDARG, "the output argument is NULL");
        ComPtr<ICapeThermoMaterialObject> material;
        HRESULT hr = callingMaterial(materialObject, material);
        if (FAILED(hr)) return hr;
        // Passed on as the texts 1.1 expects, whether the caller sent texts or VARIANTs.
        CStringArray asked;
        Variant names, ids;
        // Reading the names and writing them out again gives the package the same form of list
        // whichever form the caller used.
        if (FAILED(readTexts(props, asked)))
            return fail(ECapeInvalidArgumentHR, "the constants asked for are not a list of names");
        hr = makeTexts(asked, names.get());
        if (FAILED(hr)) return hr;
        // The ids go to the package just as the material lists them, which is what ties the order
        // of the answers to the material's components.
        hr = material->get_ComponentIds(ids.get());
        if (FAILED(hr)) return fail(hr, "the material did not give its component ids");
        ComPtr<ICapeThermoCompounds> compounds;
        hr = packageInterface(IID_ICapeThermoCompounds, "ICapeThermoCompounds", compounds);
        if (FAILED(hr)) return hr;
        // Into a value of our own: whatever a failing package wrote stays out of the caller's.
        Variant answer;
        clearThreadErrorInfo();
        hr = compounds->GetCompoundConstant(*names.get(), *ids.get(), answer.get());
        if (FAILED(hr)) return packageFailed(hr, IID_ICapeThermoCompounds, "GetCompoundConstant");
        // Reached only after success, so on failure the caller's VARIANT is left as it came.
        // Detaching moves the contents without a copy and leaves `answer` with nothing to free.
        VariantInit(propVals);
        answer.detachTo(propVals);
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE CPackageAdapter::GetPropList(VARIANT* props)
{
    return reported("GetPropList", [&]() -> HRESULT {
        if (!props) return fail(E_INVALIDARG, "the output argument is NULL");
        ComPtr<ICapeThermoPropertyRoutine> routine;
        HRESULT hr =
            packageInterface(IID_ICapeThermoPropertyRoutine, "ICapeThermoPropertyRoutine", routine);
        if (FAILED(hr)) return hr;
        CStringArray all;
        using ListGetter = HRESULT (STDMETHODCALLTYPE ICapeThermoPropertyRoutine::*)(VARIANT*);
        // Both getters have the same signature, so one loop body serves the two lists,
        // single-phase names first.
        for (ListGetter getter : {&ICapeThermoPropertyRoutine::GetSinglePhasePropList,
                                  &ICapeThermoPropertyRoutine::GetTwoPhasePropList}) {
            Variant list;
            clearThreadErrorInfo();
            hr = (routine.get()->*getter)(list.get());
            if (FAILED(hr))
                return packageFailed(hr, IID_ICapeThermoPropertyRoutine, "its property lists");
            CStringArray names;
            // A package without two-phase properties may answer an empty VARIANT.
            if (list.type() != VT_EMPTY && FAILED(readTexts(*list.get(), names)))
                return fail(ECapeInvalidArgumentHR,
                            "the package's property list is not a list of names");
            for (int i = 0; i < names.GetSize(); ++i) all.Add(names[i]);
        }
        // Pure-component properties: calculated through the compound interface.
        ComPtr<ICapeThermoCompounds> compounds;
        // Queried directly instead of through packageInterface, so that a missing compound
        // interface merely leaves these names out and records no failure.
        if (SUCCEEDED(m_package->query(IID_ICapeThermoCompounds, compounds))) {
            CStringArray byTemperature, byPressure;
            hr = dependentPropertyNames(*compounds.get(), byTemperature, byPressure);
            if (FAILED(hr)) return hr;
            // Each name is compared with all collected so far, including those just added: a
            // property that depends on both temperature and pressure is listed once.
            for (const CStringArray* names : {&byTemperature, &byPressure})
                for (int i = 0; i < names->GetSize(); ++i)
                    if (!containsText(all, (*names)[i])) all.Add((*names)[i]);
        }
        VariantInit(props);
        return makeTexts(all, props);
    });
}

// Shared path of the four identification methods. Arg is deduced from the method pointer, BSTR*
// for the getters and BSTR for the setters, and the argument goes to the package unchanged.
template <class Arg>
HRESULT CPackageAdapter::packageIdentification(
    const char* operation, HRESULT (STDMETHODCALLTYPE ICapeIdentification::*method)(Arg),
    Arg argument) noexcept
{
    return identified(operation, [&]() -> HRESULT {
        ComPtr<ICapeIdentification> identification;
        HRESULT hr =
            packageInterface(IID_ICapeIdentification, "ICapeIdentification", identification);
        if (FAILED(hr)) return hr;
        clearThreadErrorInfo();
        // `operation` is only the name used in reports; the method pointer decides what is called,
        // so the two must be kept in step at each call.
        hr = (identification.get()->*method)(argument);
        return FAILED(hr) ? packageFailed(hr, IID_ICapeIdentification, operation) : hr;
    });
}

HRESULT STDMETHODCALLTYPE CPackageAdapter::get_ComponentName(BSTR* name)
{
    return packageIdentification("get_ComponentName", &ICapeIdentification::get_ComponentName,
                                 name);
}

HRESULT STDMETHODCALLTYPE CPackageAdapter::put_ComponentName(BSTR name)
{
    // The new name is set on the package itself. The adapter keeps no copy, so a later
    // get_ComponentName asks the package again.
    return packageIdentification("put_ComponentName", &ICapeIdentification::put_ComponentName,
                                 name);
}

HRESULT STDMETHODCALLTYPE CPackageAdapter::get_ComponentDescription(BSTR* desc)
{
    return packageIdentification("get_ComponentDescription",
                                 &ICapeIdentification::get_ComponentDescription, desc);
}

HRESULT STDMETHODCALLTYPE CPackageAdapter::put_ComponentDescription(BSTR desc)
{
    // As with the name, the description lives in the package alone.
    return packageIdentification("put_ComponentDescription",
                                 &ICapeIdentification::put_ComponentDescription, desc);
}

}  // namespace bridge
