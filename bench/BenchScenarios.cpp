/*
 * Sets up the COM objects that the benchmarks time and makes the calls on both sides of each
 * ratio: the call through the material object, and a floor that does less. A session registers the
 * DLLs first; each scenario then gets a broker from it, a material from that broker, and puts its
 * state on the material. The constructors make their main calls once with checks, so a path that
 * fails ends the program before it is timed.
 */
#include "BenchScenarios.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ComTestEnv.h"
#include "Flash.h"
#include "HostMaterial.h"
#include "ProductFacts.h"

namespace {

const std::vector<std::string> kTenComponents = {"methane",   "ethane",   "propane", "n-butane",
                                                 "n-pentane", "n-hexane", "benzene", "toluene",
                                                 "water",     "ethanol"};

std::vector<std::string> componentNames(int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("component" + std::to_string(i));
    return names;
}

// Registers a DLL from inside this process by calling its DllRegisterServer. A load failure comes
// back as the Win32 error turned into an HRESULT, a missing export as E_NOINTERFACE.
HRESULT registerDll(const std::wstring& path)
{
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) return HRESULT_FROM_WIN32(GetLastError());
    using Register = HRESULT(STDAPICALLTYPE*)();
    auto entry = reinterpret_cast<Register>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    return entry ? entry() : E_NOINTERFACE;
}

DISPID dispIdOf(IDispatch* dispatch, const wchar_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    return id;
}

// Ends the whole process on failure, so the code after a check can rely on the call's success.
// std::exit doesn't unwind the stack, so the callers' locals, COM pointers included, are not
// destroyed.
void check(HRESULT hr, const char* what)
{
    if (FAILED(hr)) {
        std::printf("%s failed: 0x%08lX\n", what, static_cast<unsigned long>(hr));
        std::exit(1);
    }
}

// Names in the bench are ASCII.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace

BenchSession::BenchSession()
{
    // All three registrations run, in this order, while the array is initialised; the loop just
    // looks for the first failure, so a failed step doesn't stop the ones after it.
    const struct {
        const char* what;
        HRESULT hr;
    } steps[] = {{"registering the broker", registerDll(testenv::brokerDllPath())},
                 {"registering the reference thermo system", registerDll(THERMOSYSTEM_DLL_PATH_W)},
                 {"registering the type libraries", testenv::registerAllTypeLibraries()}};
    for (const auto& step : steps) {
        if (FAILED(step.hr)) {
            fail(step.what, step.hr);
            return;
        }
    }
}

void BenchSession::fail(const std::string& what, HRESULT hr)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    m_error = what + ": " + code;
}

// Returns a broker set up with a property package, the components and two phases. A null server
// skips SetPropertyServer; a given one is set before the package name, which is to be found in it.
ComPtr<IThermoBroker> BenchSession::broker(const std::vector<std::string>& components,
                                           const wchar_t* package, const wchar_t* server)
{
    CLSID clsid;
    check(CLSIDFromProgID(product::kBrokerIndependentProgIdW, &clsid), "CLSIDFromProgID");
    ComPtr<IThermoBroker> broker;
    check(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IThermoBroker, broker.putVoid()),
        "creating the broker");
    if (server) check(broker->SetPropertyServer(Bstr(server).get()), "SetPropertyServer");
    const Bstr name(package);
    check(broker->SetPropertyPackageName(name.get()), "SetPropertyPackageName");
    Variant ids;
    putStringList(components, ids);
    check(broker->SetComponentIds(*ids.get()), "SetComponentIds");
    Variant phases;
    putStringList({"Vapor", "Liquid"}, phases);
    check(broker->SetPhaseIds(*phases.get()), "SetPhaseIds");
    return broker;
}

ComPtr<ICapeThermoMaterialObject> BenchSession::material(IThermoBroker* broker)
{
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    check(broker->QueryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate.putVoid()),
          "template");
    // The new material arrives as an IDispatch, so a second QueryInterface fetches the early-bound
    // interface that the scenarios call.
    ComPtr<IDispatch> created;
    check(materialTemplate->CreateMaterialObject(created.put()), "CreateMaterialObject");
    ComPtr<ICapeThermoMaterialObject> material;
    check(created->QueryInterface(IID_ICapeThermoMaterialObject, material.putVoid()), "material");
    return material;
}

StreamOfN::StreamOfN(BenchSession& session, int n)
    : m_floor(L"fraction", L"Liquid", componentNames(n))
{
    m_broker = session.broker(componentNames(n));
    m_material = session.material(m_broker.get());
    putStringList({"Temperature", "Pressure"}, m_layout);
    putDoubleList({350.0, 101325.0}, m_state);
    // What is timed must be the path that succeeds.
    check(setProp(Ids::Given), "SetProp, explicit ids");
    check(setProp(Ids::All), "SetProp, VT_EMPTY ids");
    check(getProp(Ids::Given), "GetProp, explicit ids");
    check(getProp(Ids::All), "GetProp, VT_EMPTY ids");
    // Looked up once here, so the late-bound timings hold Invoke itself and not the name lookup.
    m_getPropId = dispIdOf(m_material.get(), L"GetProp");
    m_setPropId = dispIdOf(m_material.get(), L"SetProp");
}

HRESULT StreamOfN::getProp(Ids ids)
{
    Variant result;
    return m_material->GetProp(m_floor.property(), m_floor.phase(), m_floor.idsFor(ids), nullptr,
                               nullptr, result.get());
}

HRESULT StreamOfN::setProp(Ids ids)
{
    return m_material->SetProp(m_floor.property(), m_floor.phase(), m_floor.idsFor(ids), nullptr,
                               nullptr, m_floor.values());
}

void StreamOfN::invokeGetProp()
{
    // Arguments right to left: basis, calcType, compIds, phase, property.
    VARIANTARG args[5];
    // A null BSTR counts as an empty string, matching the nullptr that getProp passes for calcType
    // and basis.
    args[0].vt = VT_BSTR;
    args[0].bstrVal = nullptr;
    args[1].vt = VT_BSTR;
    args[1].bstrVal = nullptr;
    // A shallow copy: the array, like the strings below, still belongs to m_floor, and args is not
    // cleared after the call.
    args[2] = m_floor.ids();
    args[3].vt = VT_BSTR;
    args[3].bstrVal = m_floor.phase();
    args[4].vt = VT_BSTR;
    args[4].bstrVal = m_floor.property();
    DISPPARAMS params = {args, nullptr, 5, 0};
    Variant result;
    m_material->Invoke(m_getPropId, IID_NULL, 0, DISPATCH_METHOD, &params, result.get(), nullptr,
                       nullptr);
}

// The values are SetProp's last parameter, so they take args[0] and push GetProp's five arguments
// one index up, property for example from 4 to 5. There is no return value, so the result pointer
// is null.
void StreamOfN::invokeSetProp()
{
    VARIANTARG args[6];
    args[0] = m_floor.values();
    args[1].vt = VT_BSTR;
    args[1].bstrVal = nullptr;
    args[2].vt = VT_BSTR;
    args[2].bstrVal = nullptr;
    args[3] = m_floor.ids();
    args[4].vt = VT_BSTR;
    args[4].bstrVal = m_floor.phase();
    args[5].vt = VT_BSTR;
    args[5].bstrVal = m_floor.property();
    DISPPARAMS params = {args, nullptr, 6, 0};
    m_material->Invoke(m_setPropId, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                       nullptr);
}

void StreamOfN::mixedCall(int i)
{
    // Four consecutive numbers make one round: 8 reads the fractions, 9 writes them, 10 sets
    // temperature and pressure, 11 reads those back.
    switch (i % 4) {
    case 0: getProp(Ids::Given); break;
    case 1: setProp(Ids::All); break;
    case 2: m_material->SetIndependentVar(*m_layout.get(), *m_state.get()); break;
    default: {
        Variant values;
        m_material->GetIndependentVar(*m_layout.get(), values.get());
        break;
    }
    }
}

// The feed is 1/10 of each component. State and feed must be on the material before the first
// flash, and that flash must succeed before its callbacks are recorded. direct() repeats the 330 K
// and 101325 Pa; change both together, or figure and floor would flash different states.
TenComponentFlash::TenComponentFlash(BenchSession& session)
    : m_flashType(L"TP"), m_mixture(thermo::IdealMixture::fromIds(kTenComponents)),
      m_feed(kTenComponents.size(), 1.0 / kTenComponents.size())
{
    m_broker = session.broker(kTenComponents);
    m_material = session.material(m_broker.get());
    Variant names, values;
    putStringList({"Temperature", "Pressure"}, names);
    putDoubleList({330.0, 101325.0}, values);
    check(m_material->SetIndependentVar(*names.get(), *values.get()), "SetIndependentVar");
    Variant feed;
    putDoubleList(m_feed, feed);
    Bstr fraction(L"fraction"), overall(L"Overall");
    // Left as VT_EMPTY, which addresses all components at once, so the feed follows the order
    // given to the broker.
    Variant all;
    check(m_material->SetProp(fraction.get(), overall.get(), *all.get(), nullptr, nullptr,
                              *feed.get()),
          "SetProp fraction");
    throughMaterial();
    recordCallbacks();
}

void TenComponentFlash::throughMaterial()
{
    Variant none;
    check(m_material->CalcEquilibrium(m_flashType.get(), *none.get()), "CalcEquilibrium");
}

void TenComponentFlash::direct()
{
    const thermo::FlashResult result = thermo::flashTP(m_mixture, m_feed, 330.0, 101325.0);
    if (result.vaporFraction < 0) std::exit(2);  // keeps the call from being optimised away
}

// The bare flash plus a minimal replay of each recorded callback that has a floor, so the ratio to
// throughMaterial() shows the cost beyond the thermodynamics and the exchange of values.
void TenComponentFlash::callbackFloor()
{
    direct();
    for (const auto& floor : m_callbackFloors) floor();
}

// The package called directly with a recorder in front of the material object: the same
// callbacks the material object's CalcEquilibrium leads to, each with its size.
void TenComponentFlash::recordCallbacks()
{
    CallbackRecorder recorder(m_material);  // outlives the package's references to it
    ComPtr<ICapeThermoPropertyPackage> package;
    CLSID clsid;
    check(CLSIDFromProgID(product::kPackageIndependentProgIdW, &clsid), "CLSIDFromProgID package");
    check(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ICapeThermoPropertyPackage,
                           package.putVoid()),
          "creating the package");
    Variant none;
    check(package->CalcEquilibrium(&recorder, m_flashType.get(), *none.get()),
          "CalcEquilibrium through the recorder");
    m_callbacks = recorder.callbacks();
    for (const Callback& callback : m_callbacks) {
        // Takes the first count names, at most ten: a count of 1 gives methane alone, a count
        // above ten the whole list.
        const std::vector<std::string> ids(kTenComponents.begin(),
                                           kTenComponents.begin() +
                                               std::min(callback.count, kTenComponents.size()));
        switch (callback.kind) {
        case Callback::Kind::ComponentIds: {
            // The lambda holds a reference to the element, so the container must keep its elements
            // in place while it grows; a copy of this object would have lambdas that still refer
            // to the original's floors.
            ComponentListFloor& floor = m_listFloors.emplace_back(ids);
            m_callbackFloors.push_back([&floor] { floor.makeAndRead(); });
            break;
        }
        case Callback::Kind::GetProp:
        case Callback::Kind::SetProp: {
            PropertyFloor& floor = m_propertyFloors.emplace_back(callback.property.c_str(),
                                                                 callback.phase.c_str(), ids);
            // Captured by value, because this local ends with the loop pass while the lambda lives
            // on in m_callbackFloors.
            const Ids which = callback.ids;
            if (callback.kind == Callback::Kind::GetProp)
                m_callbackFloors.push_back([&floor, which] { floor.read(which); });
            else
                m_callbackFloors.push_back([&floor, which] { floor.write(which); });
            break;
        }
        case Callback::Kind::Other: break;  // no floor: callbackList() names it
        }
    }
}

std::string TenComponentFlash::callbackList() const
{
    // Indexed by Callback::Kind, so the order here must follow the enumerators, and a new kind
    // needs its name in the same place.
    static const char* const kKinds[] = {"ComponentIds", "GetProp", "SetProp", "other"};
    std::string list;
    for (const Callback& callback : m_callbacks) {
        list += "  " + std::string(kKinds[static_cast<int>(callback.kind)]);
        if (callback.kind == Callback::Kind::Other)
            list += " " + narrow(callback.property) + " (no floor)";
        else if (callback.kind != Callback::Kind::ComponentIds)
            list += "(" + narrow(callback.property) + ", " + narrow(callback.phase) + ", " +
                    (callback.ids == Ids::All ? "VT_EMPTY ids" : "explicit ids") + ")";
        list += ": " + std::to_string(callback.count) + "\n";
    }
    return list;
}

// Puts the state of TenComponentFlash, 330 K, 101325 Pa and 0.1 of each component, on one material
// whose package comes from a package manager. The three timed paths share that material, and each
// runs once at the end to show that it succeeds.
BridgedFlash::BridgedFlash(BenchSession& session) : m_flashType(L"TP"), m_solution(L"Unspecified")
{
    m_broker = session.broker(kTenComponents, L"Ideal", product::kPackageManagerProgIdW);
    m_material = session.material(m_broker.get());
    Variant names, values;
    putStringList({"Temperature", "Pressure"}, names);
    putDoubleList({330.0, 101325.0}, values);
    check(m_material->SetIndependentVar(*names.get(), *values.get()), "SetIndependentVar");
    Variant feed;
    putDoubleList(std::vector<double>(kTenComponents.size(), 1.0 / kTenComponents.size()), feed);
    Bstr fraction(L"fraction"), overall(L"Overall");
    Variant all;
    check(m_material->SetProp(fraction.get(), overall.get(), *all.get(), nullptr, nullptr,
                              *feed.get()),
          "SetProp fraction");
    check(m_material->QueryInterface(IID_ICapeThermoEquilibriumRoutine, m_routine.putVoid()),
          "ICapeThermoEquilibriumRoutine");
    // Each specification is a triple of property, basis and phase; the basis is empty because
    // temperature and pressure have none.
    putStringList({"temperature", "", "Overall"}, m_temperature);
    putStringList({"pressure", "", "Overall"}, m_pressure);
    ComPtr<IDispatch> package;
    check(m_broker->GetPropertyPackage(package.put()), "GetPropertyPackage");
    check(package->QueryInterface(IID_ICapeThermoPropertyPackage, m_package.putVoid()),
          "ICapeThermoPropertyPackage");
    m_hostMaterial = hostmaterial::wrap(m_material);
    direct11();
    direct093();
    throughView();
}

void BridgedFlash::direct11()
{
    check(m_routine->CalcEquilibrium(*m_temperature.get(), *m_pressure.get(), m_solution.get()),
          "CalcEquilibrium, 1.1");
}

void BridgedFlash::direct093()
{
    Variant none;
    check(m_material->CalcEquilibrium(m_flashType.get(), *none.get()), "CalcEquilibrium, 0.9.3");
}

// Bypasses the material's own CalcEquilibrium: the package that the constructor fetched from the
// broker is called directly on the wrapped material, which makes this the floor for both direct
// paths.
void BridgedFlash::throughView()
{
    Variant none;
    check(m_package->CalcEquilibrium(m_hostMaterial.get(), m_flashType.get(), *none.get()),
          "CalcEquilibrium of a host's material");
}
