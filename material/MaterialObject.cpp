// The material object's frame: construction, destruction, interface map, type information,
// identification, and the methods answered by the broker or not at all.
#include "MaterialObject.h"

#include <iterator>

#include "Bstr.h"
#include "BstrConversion.h"
#include "CapeErrorCodes.h"
#include "ProductFacts.h"
#include "TypeInformation.h"

namespace {

// Where a failure of ours happened, as ECapeUser's scope names it.
constexpr char kFailureScope[] = PRODUCT_BROKER_INDEPENDENT_PROGID ".MaterialObject";

// One text for both causes, as the two setters that use it attach it to whatever failure
// replaceWithBstrText returns.
constexpr char kUnconvertibleText[] =
    "the text is NULL or cannot be converted to the ANSI code page";
constexpr char kNullOutput[] = "the output argument is NULL";

// The 1.1 interfaces, in the order of their type information.
const IID* const kInterfaces11[] = {
    &IID_ICapeThermoMaterial,        &IID_ICapeThermoCompounds,
    &IID_ICapeThermoPhases,          &IID_ICapeThermoUniversalConstant,
    &IID_ICapeThermoPropertyRoutine, &IID_ICapeThermoEquilibriumRoutine,
};

}  // namespace

// broker must not be NULL, as it is used at once. Type information is left to loadTypeInfo, which
// can return a failure where a constructor cannot.
CMaterialObject::CMaterialObject(IUnknown* broker) noexcept : m_broker(broker)
{
    broker->AddRef();  // the reference m_broker releases
}

// The flag in each row says whether failures of that interface leave error information. Several
// bases derive from IDispatch, so its row has to pick one: a caller asking for plain IDispatch
// gets the 0.9.3 interface. That matters for names both versions have with different arguments,
// such as CalcEquilibrium and GetUniversalConstant.
InterfaceList<CMaterialObject> CMaterialObject::interfaces() noexcept
{
    // Static, so the rows are shared by all material objects and stay valid after the return.
    static const InterfaceRow<CMaterialObject> rows[] = {
        {&IID_IDispatch, &tableOf<CMaterialObject, ICapeThermoMaterialObject>, true},
        {&IID_ICapeThermoMaterialObject, &tableOf<CMaterialObject, ICapeThermoMaterialObject>,
         true},
        {&IID_ICapeIdentification, &tableOf<CMaterialObject, ICapeIdentification>, true},
        // They describe failures; their own getters do not fail for reasons worth describing.
        {&IID_ECapeUser, &tableOf<CMaterialObject, ECapeUser>, false},
        {&IID_ECapeRoot, &tableOf<CMaterialObject, ECapeRoot>, false},
        {&IID_ICapeThermoMaterial, &tableOf<CMaterialObject, ICapeThermoMaterial>, true},
        {&IID_ICapeThermoCompounds, &tableOf<CMaterialObject, ICapeThermoCompounds>, true},
        {&IID_ICapeThermoPhases, &tableOf<CMaterialObject, ICapeThermoPhases>, true},
        {&IID_ICapeThermoUniversalConstant, &tableOf<CMaterialObject, ICapeThermoUniversalConstant>,
         true},
        {&IID_ICapeThermoPropertyRoutine, &tableOf<CMaterialObject, ICapeThermoPropertyRoutine>,
         true},
        {&IID_ICapeThermoEquilibriumRoutine,
         &tableOf<CMaterialObject, ICapeThermoEquilibriumRoutine>, true},
        {&IID_IMaterialStore, &tableOf<CMaterialObject, IMaterialStore>, false},
        {&bridge::IID_IScopedMaterial, &tableOf<CMaterialObject, bridge::IScopedMaterial>, false},
    };
    return rows;
}

// The result speaks for the 0.9.3 library and its material object interface alone. What is missing
// beyond these leaves a NULL pointer and does not stop the object from being created.
HRESULT CMaterialObject::loadTypeInfo() noexcept
{
    ComPtr<ITypeLib> library;
    HRESULT hr = loadRegisteredTypeLib(LIBID_CapeOpen, 0, 93, library);
    // A bare file name: the platform's search rules decide where the library is found.
    if (FAILED(hr)) hr = LoadTypeLib(product::kCapeOpenTypeLibraryW, library.put());
    // hr is the outcome of whichever load came last, so either source of the library will do.
    if (SUCCEEDED(hr))
        hr = library->GetTypeInfoOfGuid(IID_ICapeThermoMaterialObject, m_typeInfo.put());
    if (SUCCEEDED(hr)) {
        // The results are dropped on purpose: hr must stay that of the primary interface, or a
        // library without the error interfaces would make creation fail.
        library->GetTypeInfoOfGuid(IID_ECapeUser, m_userErrorTypeInfo.put());
        library->GetTypeInfoOfGuid(IID_ECapeRoot, m_rootErrorTypeInfo.put());
    }
    ComPtr<ITypeLib> library11;
    if (SUCCEEDED(hr) && SUCCEEDED(loadRegisteredTypeLib(LIBID_CapeOpen11, 1, 1, library11))) {
        // The index ties three places together: kInterfaces11, m_typeInfo11 and the fixed numbers
        // 0 to 5 in the dispatchTarget overloads. Reordering one alone would pair an interface
        // with another's type information. A seventh interface also needs a larger m_typeInfo11.
        for (size_t i = 0; i < std::size(kInterfaces11); ++i)
            library11->GetTypeInfoOfGuid(*kInterfaces11[i], m_typeInfo11[i].put());
    }
    return hr;
}

// The unnamed parameter only selects the overload. Type information and pointer must describe the
// same interface, because ITypeInfo::Invoke calls through the pointer's method table at the
// offsets the type information gives.
DispatchTarget CMaterialObject::dispatchTarget(ICapeThermoMaterialObject*) noexcept
{
    return {m_typeInfo.get(), static_cast<ICapeThermoMaterialObject*>(this)};
}

// As on the broker: no type information of ours describes ICapeIdentification, so its rows
// describe and dispatch to the primary interface.
DispatchTarget CMaterialObject::dispatchTarget(ICapeIdentification*) noexcept
{
    // The cast picks the overload above; the pointer's value is not used.
    return dispatchTarget(static_cast<ICapeThermoMaterialObject*>(this));
}

DispatchTarget CMaterialObject::dispatchTarget(ECapeUser*) noexcept
{
    return {m_userErrorTypeInfo.get(), static_cast<ECapeUser*>(this)};
}

DispatchTarget CMaterialObject::dispatchTarget(ECapeRoot*) noexcept
{
    return {m_rootErrorTypeInfo.get(), static_cast<ECapeRoot*>(this)};
}

DispatchTarget CMaterialObject::dispatchTarget(ICapeThermoMaterial*) noexcept
{
    // Entry 0 of kInterfaces11; the overloads below follow that array's order. The pointer is NULL
    // when no 1.1 library was loaded.
    return {m_typeInfo11[0].get(), static_cast<ICapeThermoMaterial*>(this)};
}

DispatchTarget CMaterialObject::dispatchTarget(ICapeThermoCompounds*) noexcept
{
    return {m_typeInfo11[1].get(), static_cast<ICapeThermoCompounds*>(this)};
}

DispatchTarget CMaterialObject::dispatchTarget(ICapeThermoPhases*) noexcept
{
    return {m_typeInfo11[2].get(), static_cast<ICapeThermoPhases*>(this)};
}

DispatchTarget CMaterialObject::dispatchTarget(ICapeThermoUniversalConstant*) noexcept
{
    return {m_typeInfo11[3].get(), static_cast<ICapeThermoUniversalConstant*>(this)};
}

DispatchTarget CMaterialObject::dispatchTarget(ICapeThermoPropertyRoutine*) noexcept
{
    return {m_typeInfo11[4].get(), static_cast<ICapeThermoPropertyRoutine*>(this)};
}

DispatchTarget CMaterialObject::dispatchTarget(ICapeThermoEquilibriumRoutine*) noexcept
{
    return {m_typeInfo11[5].get(), static_cast<ICapeThermoEquilibriumRoutine*>(this)};
}

// The error getters read m_failures directly, not through reported(), so asking about a failure is
// not itself run as a reported operation.
HRESULT STDMETHODCALLTYPE CMaterialObject::get_code(LONG* code)
{
    if (!code) return E_INVALIDARG;
    *code = m_failures.last().code;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_description(BSTR* description)
{
    return copyAnsiToBstr(m_failures.last().description, description);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_scope(BSTR* scope)
{
    // S_OK as the last code means no failure is noted, so there is no place to name.
    return copyAnsiToBstr(m_failures.last().code == S_OK ? "" : kFailureScope, scope);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_interfaceName(BSTR* interfaceName)
{
    return copyAnsiToBstr(m_failures.last().interfaceName, interfaceName);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_operation(BSTR* operation)
{
    return copyAnsiToBstr(m_failures.last().operation, operation);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_moreInfo(BSTR* moreInfo)
{
    return copyAnsiToBstr(m_failures.last().moreInfo, moreInfo);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_name(BSTR* name)
{
    // Derived from the code at each call, so the name always matches what get_code returns.
    return copyAnsiToBstr(capeErrorName(m_failures.last().code), name);
}

// Joins our text and the broker's: "the broker did not answer" and a description "X" give "the
// broker did not answer: X". Callers must clear the thread's error information before the broker
// call, or an older description would be blamed on the broker, and must come here before another
// call can replace it.
HRESULT CMaterialObject::brokerFailed(HRESULT code, const char* what)
{
    CString cause(what);
    const CString brokerSaid = takeThreadErrorDescription();
    if (!brokerSaid.IsEmpty()) {
        cause += ": ";
        cause += brokerSaid;
    }
    return m_failures.fail(code, FailureCause{cause, {}, {}});
}

// Notes its own failure, so callers just pass the code on.
HRESULT CMaterialObject::thermoBroker(ComPtr<IThermoBroker>& broker)
{
    const HRESULT hr = m_broker.queryInterface(IID_IThermoBroker, broker);
    return FAILED(hr) ? fail(hr, "the broker does not answer IThermoBroker") : hr;
}

HRESULT CMaterialObject::propertyPackage(ComPtr<ICapeThermoPropertyPackage>& package)
{
    ComPtr<IThermoBroker> broker;
    HRESULT hr = thermoBroker(broker);
    if (FAILED(hr)) return hr;
    // Holds the broker's reference until `package` takes it over below, without a further AddRef
    // or Release. The cast there asks nothing of the object, so it relies on the broker handing
    // out exactly that interface.
    IDispatch* resolved = nullptr;
    clearThreadErrorInfo();
    hr = broker->GetPropertyPackage(&resolved);
    if (FAILED(hr)) return brokerFailed(hr, "the broker has no property package");
    // The broker hands out the package's ICapeThermoPropertyPackage interface as IDispatch.
    *package.put() = static_cast<ICapeThermoPropertyPackage*>(resolved);
    return hr;
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_ComponentName(BSTR* name)
{
    return identified("get_ComponentName", [&] {
        const HRESULT hr = copyAnsiToBstr(m_strName, name);
        // E_INVALIDARG is taken to mean a missing output argument; other failures go back without
        // that text.
        return hr == E_INVALIDARG ? fail(hr, kNullOutput) : hr;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::put_ComponentName(BSTR name)
{
    return identified("put_ComponentName", [&] {
        const HRESULT hr = replaceWithBstrText(name, m_strName);
        return FAILED(hr) ? fail(hr, kUnconvertibleText) : hr;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_ComponentDescription(BSTR* desc)
{
    return identified("get_ComponentDescription", [&] {
        const HRESULT hr = copyAnsiToBstr(m_strDescription, desc);
        return hr == E_INVALIDARG ? fail(hr, kNullOutput) : hr;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::put_ComponentDescription(BSTR desc)
{
    return identified("put_ComponentDescription", [&] {
        const HRESULT hr = replaceWithBstrText(desc, m_strDescription);
        return FAILED(hr) ? fail(hr, kUnconvertibleText) : hr;
    });
}

// The broker's answer, passed straight through to the caller's output.
template <class Out>
HRESULT CMaterialObject::askBroker(const char* operation,
                                   HRESULT (STDMETHODCALLTYPE IThermoBroker::*method)(Out*),
                                   Out* out) noexcept
{
    // Both arguments fix Out, so a getter and an output of different types do not compile:
    // GetNumComponents passes a LONG pointer, the id lists a VARIANT pointer.
    return reported(operation, [&]() -> HRESULT {
        // Checked first, so that the broker is never called with a NULL output.
        if (!out) return fail(E_INVALIDARG, kNullOutput);
        ComPtr<IThermoBroker> broker;
        HRESULT hr = thermoBroker(broker);
        if (FAILED(hr)) return hr;
        // Cleared after thermoBroker and right before the call, so that a description found
        // afterwards stems from this call.
        clearThreadErrorInfo();
        hr = (broker.get()->*method)(out);
        return FAILED(hr) ? brokerFailed(hr, "the broker did not answer") : hr;
    });
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_ComponentIds(VARIANT* compIds)
{
    return askBroker("get_ComponentIds", &IThermoBroker::GetComponentIds, compIds);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::get_PhaseIds(VARIANT* phaseIds)
{
    return askBroker("get_PhaseIds", &IThermoBroker::GetPhaseIds, phaseIds);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetNumComponents(LONG* numComp)
{
    // The broker counts for itself; no id list is fetched and measured here.
    return askBroker("GetNumComponents", &IThermoBroker::GetComponentCount, numComp);
}

HRESULT STDMETHODCALLTYPE CMaterialObject::GetPropList(VARIANT* props)
{
    // Not an askBroker call, since the answer is the package's. The broker only supplies the
    // package, and a failure to get one has already been noted by propertyPackage.
    return reported("GetPropList", [&]() -> HRESULT {
        if (!props) return fail(E_INVALIDARG, kNullOutput);
        ComPtr<ICapeThermoPropertyPackage> package;
        HRESULT hr = propertyPackage(package);
        if (FAILED(hr)) return hr;
        // Cleared again although propertyPackage did so before its own call: that call to the
        // broker may have left something on the thread since.
        clearThreadErrorInfo();
        hr = package->GetPropList(props);
        // packageFailed also gets the package, as the description is looked for there.
        return FAILED(hr) ? packageFailed(hr, package.get()) : hr;
    });
}

// Removes nothing: every stored value stays readable, as hosts of this component rely on.
HRESULT STDMETHODCALLTYPE CMaterialObject::RemoveResults(VARIANT)
{
    // The argument is not read, so a call with any content succeeds. ClearAllProps is the method
    // that empties the store.
    return S_OK;
}
