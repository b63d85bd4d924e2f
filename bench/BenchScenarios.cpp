#include "BenchScenarios.h"

#include <cstdio>
#include <cstdlib>

#include "ComTestEnv.h"
#include "Flash.h"
#include "ProductFacts.h"

namespace {

const std::vector<std::string> kTenComponents = {"methane",   "ethane",   "propane", "n-butane",
                                                 "n-pentane", "n-hexane", "benzene", "toluene",
                                                 "water",     "ethanol"};

HRESULT registerDll(const std::wstring& path)
{
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module) return HRESULT_FROM_WIN32(GetLastError());
    using Register = HRESULT(STDAPICALLTYPE*)();
    auto entry = reinterpret_cast<Register>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    return entry ? entry() : E_NOINTERFACE;
}

void stringList(const std::vector<std::string>& items, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
        Bstr item = Bstr::fromAnsi(items[i].c_str());
        SafeArrayPutElement(array, &i, item.get());
    }
    list->vt = VT_ARRAY | VT_BSTR;
    list->parray = array;
}

void doubleList(const std::vector<double>& values, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    double* data = nullptr;
    SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    for (size_t i = 0; i < values.size(); ++i) data[i] = values[i];
    SafeArrayUnaccessData(array);
    list->vt = VT_ARRAY | VT_R8;
    list->parray = array;
}

DISPID dispIdOf(IDispatch* dispatch, const wchar_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    return id;
}

void check(HRESULT hr, const char* what)
{
    if (FAILED(hr)) {
        std::printf("%s failed: 0x%08lX\n", what, static_cast<unsigned long>(hr));
        std::exit(1);
    }
}

// Narrow copies of a BSTR in a stack buffer, as every property call must make.
int toNarrow(BSTR text, char (&buffer)[256])
{
    return WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
}

}  // namespace

BenchSession::BenchSession()
{
    const struct {
        const char* what;
        HRESULT hr;
    } steps[] = {{"registering the broker", registerDll(testenv::brokerDllPath())},
                 {"registering the reference thermo system", registerDll(THERMOSYSTEM_DLL_PATH_W)},
                 {"registering the type libraries", testenv::registerBothTypeLibraries()}};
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

ComPtr<IThermoBroker> BenchSession::broker(const std::vector<std::string>& components)
{
    CLSID clsid;
    check(CLSIDFromProgID(product::kBrokerIndependentProgIdW, &clsid), "CLSIDFromProgID");
    ComPtr<IThermoBroker> broker;
    check(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IThermoBroker, broker.putVoid()),
        "creating the broker");
    Bstr package(L"Ideal");
    check(broker->SetPropertyPackageName(package.get()), "SetPropertyPackageName");
    Variant ids;
    stringList(components, ids);
    check(broker->SetComponentIds(*ids.get()), "SetComponentIds");
    Variant phases;
    stringList({"Vapor", "Liquid"}, phases);
    check(broker->SetPhaseIds(*phases.get()), "SetPhaseIds");
    return broker;
}

ComPtr<ICapeThermoMaterialObject> BenchSession::material(IThermoBroker* broker)
{
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    check(broker->QueryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate.putVoid()),
          "template");
    ComPtr<IDispatch> created;
    check(materialTemplate->CreateMaterialObject(created.put()), "CreateMaterialObject");
    ComPtr<ICapeThermoMaterialObject> material;
    check(created->QueryInterface(IID_ICapeThermoMaterialObject, material.putVoid()), "material");
    return material;
}

StreamOfN::StreamOfN(BenchSession& session, int n) : m_property(L"fraction"), m_phase(L"Liquid")
{
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
        m_idText.push_back("component" + std::to_string(i));
        values.push_back(1.0 / n);
        m_floorTable.SetAt(m_idText.back().c_str(), values.back());
    }
    m_broker = session.broker(m_idText);
    m_material = session.material(m_broker.get());
    stringList(m_idText, m_ids);
    doubleList(values, m_values);
    stringList({"Temperature", "Pressure"}, m_layout);
    doubleList({350.0, 101325.0}, m_state);
    check(m_material->SetProp(m_property.get(), m_phase.get(), *m_ids.get(), nullptr, nullptr,
                              *m_values.get()),
          "SetProp");
    m_getPropId = dispIdOf(m_material.get(), L"GetProp");
    m_setPropId = dispIdOf(m_material.get(), L"SetProp");
}

void StreamOfN::getProp(bool allComponents)
{
    Variant result;
    m_material->GetProp(m_property.get(), m_phase.get(),
                        allComponents ? *m_empty.get() : *m_ids.get(), nullptr, nullptr,
                        result.get());
}

void StreamOfN::setProp(bool allComponents)
{
    m_material->SetProp(m_property.get(), m_phase.get(),
                        allComponents ? *m_empty.get() : *m_ids.get(), nullptr, nullptr,
                        *m_values.get());
}

void StreamOfN::invokeGetProp()
{
    // Arguments right to left: basis, calcType, compIds, phase, property.
    VARIANTARG args[5];
    args[0].vt = VT_BSTR;
    args[0].bstrVal = nullptr;
    args[1].vt = VT_BSTR;
    args[1].bstrVal = nullptr;
    args[2] = *m_ids.get();
    args[3].vt = VT_BSTR;
    args[3].bstrVal = m_phase.get();
    args[4].vt = VT_BSTR;
    args[4].bstrVal = m_property.get();
    DISPPARAMS params = {args, nullptr, 5, 0};
    Variant result;
    m_material->Invoke(m_getPropId, IID_NULL, 0, DISPATCH_METHOD, &params, result.get(), nullptr,
                       nullptr);
}

void StreamOfN::invokeSetProp()
{
    VARIANTARG args[6];
    args[0] = *m_values.get();
    args[1].vt = VT_BSTR;
    args[1].bstrVal = nullptr;
    args[2].vt = VT_BSTR;
    args[2].bstrVal = nullptr;
    args[3] = *m_ids.get();
    args[4].vt = VT_BSTR;
    args[4].bstrVal = m_phase.get();
    args[5].vt = VT_BSTR;
    args[5].bstrVal = m_property.get();
    DISPPARAMS params = {args, nullptr, 6, 0};
    m_material->Invoke(m_setPropId, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                       nullptr);
}

void StreamOfN::mixedCall(int i)
{
    switch (i % 4) {
    case 0: getProp(false); break;
    case 1: setProp(true); break;
    case 2: m_material->SetIndependentVar(*m_layout.get(), *m_state.get()); break;
    default: {
        Variant values;
        m_material->GetIndependentVar(*m_layout.get(), values.get());
        break;
    }
    }
}

void StreamOfN::floorRead()
{
    char property[256], phase[256];
    toNarrow(m_property.get(), property);
    toNarrow(m_phase.get(), phase);
    SAFEARRAY* result = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(m_idText.size()));
    double* data = nullptr;
    SafeArrayAccessData(result, reinterpret_cast<void**>(&data));
    for (size_t i = 0; i < m_idText.size(); ++i) m_floorTable.Lookup(m_idText[i].c_str(), data[i]);
    SafeArrayUnaccessData(result);
    SafeArrayDestroy(result);
}

void StreamOfN::floorReadWithIds()
{
    char property[256], phase[256], id[256];
    toNarrow(m_property.get(), property);
    toNarrow(m_phase.get(), phase);
    SAFEARRAY* result = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(m_idText.size()));
    double* data = nullptr;
    BSTR* ids = nullptr;
    SafeArrayAccessData(result, reinterpret_cast<void**>(&data));
    SafeArrayAccessData(m_ids->parray, reinterpret_cast<void**>(&ids));
    for (size_t i = 0; i < m_idText.size(); ++i) {
        toNarrow(ids[i], id);
        m_floorTable.Lookup(id, data[i]);
    }
    SafeArrayUnaccessData(m_ids->parray);
    SafeArrayUnaccessData(result);
    SafeArrayDestroy(result);
}

void StreamOfN::floorWrite()
{
    char property[256], phase[256];
    toNarrow(m_property.get(), property);
    toNarrow(m_phase.get(), phase);
    SAFEARRAY* values = m_values->parray;
    double* data = nullptr;
    SafeArrayAccessData(values, reinterpret_cast<void**>(&data));
    for (size_t i = 0; i < m_idText.size(); ++i) m_floorTable.SetAt(m_idText[i].c_str(), data[i]);
    SafeArrayUnaccessData(values);
}

TenComponentFlash::TenComponentFlash(BenchSession& session)
    : m_flashType(L"TP"), m_mixture(thermo::IdealMixture::fromIds(kTenComponents)),
      m_feed(kTenComponents.size(), 1.0 / kTenComponents.size())
{
    m_broker = session.broker(kTenComponents);
    m_material = session.material(m_broker.get());
    Variant names, values;
    stringList({"Temperature", "Pressure"}, names);
    doubleList({330.0, 101325.0}, values);
    check(m_material->SetIndependentVar(*names.get(), *values.get()), "SetIndependentVar");
    Variant feed;
    doubleList(m_feed, feed);
    Bstr fraction(L"fraction"), overall(L"Overall");
    Variant all;
    check(m_material->SetProp(fraction.get(), overall.get(), *all.get(), nullptr, nullptr,
                              *feed.get()),
          "SetProp fraction");
    throughMaterial();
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
