// A simulation host in one file: what docs/HOSTS.md walks through. It creates the broker by its
// ProgID, configures a package, gets a material object from the broker's material template,
// sets temperature, pressure and composition, flashes, reads the results, and shows how a
// failure is reported. It also shows why a late-bound (script) host cannot get that far.
//
// Every interface pointer, BSTR and VARIANT is held by a small RAII holder (support/ComPtr.h,
// Bstr.h, Variant.h); any smart pointer does the same job. Exit code 0 when every step worked.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Bstr.h"
#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "ThermoBroker_h.h"
#include "Variant.h"

namespace {

// A host passes lists as one-dimensional SAFEARRAYs of BSTR or of double, lower bound 0.
void putStrings(Variant& out, const std::vector<const wchar_t*>& texts)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    for (LONG i = 0; array && i < static_cast<LONG>(texts.size()); ++i) {
        Bstr text(texts[i]);
        SafeArrayPutElement(array, &i, text.get());  // copies the string
    }
    VARIANT* v = out.put();
    v->vt = VT_ARRAY | VT_BSTR;
    v->parray = array;
}

void putDoubles(Variant& out, const std::vector<double>& values)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; array && i < static_cast<LONG>(values.size()); ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
    VARIANT* v = out.put();
    v->vt = VT_ARRAY | VT_R8;
    v->parray = array;
}

// GetProp answers VT_ARRAY|VT_R8.
std::vector<double> doublesOf(const Variant& value)
{
    std::vector<double> result;
    if (value.type() != (VT_ARRAY | VT_R8)) return result;
    LONG low = 0, high = -1;
    SafeArrayGetLBound(value.get()->parray, 1, &low);
    SafeArrayGetUBound(value.get()->parray, 1, &high);
    for (LONG i = low; i <= high; ++i) {
        double x = 0;
        SafeArrayGetElement(value.get()->parray, &i, &x);
        result.push_back(x);
    }
    return result;
}

// After a failed call: the description the failing component left through IErrorInfo.
std::wstring errorDescription()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return L"(no description)";
    Bstr description;
    info->GetDescription(description.put());
    return description.get() ? description.get() : L"(no description)";
}

bool check(HRESULT hr, const char* step)
{
    if (SUCCEEDED(hr)) return true;
    std::printf("%s failed: 0x%08lX %ls\n", step, static_cast<unsigned long>(hr),
                errorDescription().c_str());
    return false;
}

// Overall, Vapor or Liquid value of a property (one value, or one per component).
std::vector<double> getProp(ICapeThermoMaterialObject* material, const wchar_t* property,
                            const wchar_t* phase, const wchar_t* calcType)
{
    Bstr name(property), phaseName(phase), calc(calcType), basis(L"mole");
    Variant allComponents, result;  // VT_EMPTY ids: every component
    material->GetProp(name.get(), phaseName.get(), *allComponents.get(), calc.get(), basis.get(),
                      result.put());
    return doublesOf(result);
}

int run()
{
    // 1. The broker, by its ProgID, on the host's single-threaded apartment.
    CLSID clsid;
    if (!check(CLSIDFromProgID(L"Orvex.Quorvix", &clsid), "CLSIDFromProgID")) return 1;
    ComPtr<IThermoBroker> broker;
    if (!check(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IThermoBroker,
                                broker.putVoid()),
               "CoCreateInstance"))
        return 1;

    // 2. Configure it: the default property server (the reference thermo system), the ideal
    //    property package, two components and two phases. (LoadPackage(L"Default") does the same
    //    from a saved package.)
    Bstr packageName(L"Ideal");
    Variant components, phases;
    putStrings(components, {L"benzene", L"toluene"});
    putStrings(phases, {L"Vapor", L"Liquid"});
    if (!check(broker->SetPropertyPackageName(packageName.get()), "SetPropertyPackageName") ||
        !check(broker->SetComponentIds(*components.get()), "SetComponentIds") ||
        !check(broker->SetPhaseIds(*phases.get()), "SetPhaseIds"))
        return 1;

    // 3. The material template is another interface of the broker, reached by QueryInterface.
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    if (!check(broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate),
               "QueryInterface(template)"))
        return 1;
    ComPtr<IDispatch> created;
    if (!check(materialTemplate->CreateMaterialObject(created.put()), "CreateMaterialObject"))
        return 1;
    ComPtr<ICapeThermoMaterialObject> material;
    if (!check(created.queryInterface(IID_ICapeThermoMaterialObject, material),
               "QueryInterface(material)"))
        return 1;

    // 4. The state: temperature [K] and pressure [Pa], then the overall mole fractions.
    Variant names, values, noIds, fractions;
    putStrings(names, {L"Temperature", L"Pressure"});
    putDoubles(values, {368.0, 101325.0});
    putDoubles(fractions, {0.5, 0.5});
    Bstr fraction(L"fraction"), overall(L"Overall"), mole(L"mole");
    if (!check(material->SetIndependentVar(*names.get(), *values.get()), "SetIndependentVar") ||
        !check(material->SetProp(fraction.get(), overall.get(), *noIds.get(), nullptr, mole.get(),
                                 *fractions.get()),
               "SetProp(fraction)"))
        return 1;

    // 5. The flash, then the phase enthalpies, both calculated by the property package.
    Bstr tp(L"TP"), mixture(L"Mixture");
    Variant noProperties, enthalpy;
    putStrings(enthalpy, {L"enthalpy"});
    if (!check(material->CalcEquilibrium(tp.get(), *noProperties.get()), "CalcEquilibrium(TP)") ||
        !check(material->CalcProp(*enthalpy.get(), *phases.get(), mixture.get()),
               "CalcProp(enthalpy)"))
        return 1;

    // 6. The results.
    for (const wchar_t* phase : {L"Vapor", L"Liquid"}) {
        const auto amount = getProp(material.get(), L"phaseFraction", phase, nullptr);
        const auto x = getProp(material.get(), L"fraction", phase, nullptr);
        const auto h = getProp(material.get(), L"enthalpy", phase, L"Mixture");
        if (amount.size() != 1 || x.size() != 2 || h.size() != 1) {
            std::printf("%ls: results missing\n", phase);
            return 1;
        }
        std::printf("%-6ls phase fraction %.6f  benzene %.6f  toluene %.6f  enthalpy %.1f J/mol\n",
                    phase, amount[0], x[0], x[1], h[0]);
    }

    // 7. A failure: a flash type the package does not know. The HRESULT comes back unchanged
    //    and the package's description through IErrorInfo.
    Bstr unknownFlash(L"XY");
    SetErrorInfo(0, nullptr);
    const HRESULT failed = material->CalcEquilibrium(unknownFlash.get(), *noProperties.get());
    std::printf("CalcEquilibrium(\"XY\") failed as expected: 0x%08lX %ls\n",
                static_cast<unsigned long>(failed), errorDescription().c_str());
    if (SUCCEEDED(failed)) return 1;

    // 8. Late binding sees only IThermoBroker: CreateMaterialObject is not among its names, so a
    //    script host can configure the broker but not get a material object.
    LPOLESTR method = const_cast<LPOLESTR>(L"CreateMaterialObject");
    DISPID id = 0;
    const HRESULT lookup = broker->GetIDsOfNames(IID_NULL, &method, 1, LOCALE_USER_DEFAULT, &id);
    std::printf("IDispatch::GetIDsOfNames(\"CreateMaterialObject\") on the broker: 0x%08lX%s\n",
                static_cast<unsigned long>(lookup),
                lookup == DISP_E_UNKNOWNNAME ? " (DISP_E_UNKNOWNNAME)" : "");
    return lookup == DISP_E_UNKNOWNNAME ? 0 : 1;
}

}  // namespace

int main()
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const int result = run();  // every holder is released inside, before COM is shut down
    CoUninitialize();
    return result;
}
