// A property package for the material object's tests that works as a real 0.9.3 package does:
// it reads the material's state through the material's own methods, calculates, and writes its
// results back with SetProp. It knows three components, "A", "B" and "C" (boiling at 200, 300
// and 400 K), flashes at given temperature and pressure with Raoult's law, and calculates ideal
// enthalpies. It is registered in the test process under its own ProgID, so a broker in
// stand-alone mode creates it exactly as it would a real package.
//
// What it answers can be changed per test through behaviour(); what it saw is in record(). Both
// are reset by reset().
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <string>
#include <vector>

#include "CapeOpen_h.h"

namespace fakepackage {

inline constexpr wchar_t kProgId[] = L"Test.CallbackPackage";
extern const CLSID CLSID_CallbackPackage;

// CAPE-OPEN error codes the package fails with.
inline constexpr HRESULT kCapeInvalidArgument = static_cast<HRESULT>(0x80040506);
inline constexpr HRESULT kCapeNoImplementation = static_cast<HRESULT>(0x80040509);
inline constexpr HRESULT kCapeComputation = static_cast<HRESULT>(0x8004050B);

struct Component {
    std::string id, formula, name, casNo;
    double molecularWeight;
    double normalBoilingPoint;  // K
    double heatCapacity;        // J/(mol K), constant
};

// How a failing request reports its error: not at all, as the thread's error information (with
// ISupportErrorInfo saying so), or through the package object's own IErrorInfo.
enum class ErrorReport { None, ThreadErrorInfo, PackageErrorInfo };

// How GetComponentList hands out its four string lists.
enum class ListForm { Strings, Variants, Missing };

struct Behaviour {
    std::vector<Component> components;
    // GetComponentList's string outputs; parallel to `components` unless a test changes them.
    std::vector<std::string> ids, formulae, names, casNumbers;
    ListForm listForm = ListForm::Strings;
    HRESULT componentListResult = S_OK;

    // GetComponentConstant: by default one double per requested property ("molecularWeight",
    // "normalBoilingPoint") and per id of the material's ComponentIds, property-major. A test
    // may write the result itself instead.
    std::function<void(VARIANT& result)> constantAnswer;
    HRESULT constantResult = S_OK;

    // Any other code is what CalcProp and CalcEquilibrium return at once, without calling back.
    HRESULT calculationResult = S_OK;
    ErrorReport errorReport = ErrorReport::None;
    std::string errorDescription = "The package refused the request";
    std::string errorSource = "CallbackPackage";

    // Run with the material at the start of CalcProp and CalcEquilibrium, for tests of callbacks.
    std::function<void(ICapeThermoMaterialObject& material)> duringCalculation;
    // Run inside GetComponentList before it answers, for tests of what a request holds meanwhile.
    std::function<void()> duringComponentList;
};

// The arguments of one call as the package received them: types and the identity of what they
// hold, so a test can tell "passed on unchanged" from "copied".
struct Call {
    std::string method;
    IDispatch* material = nullptr;  // not owned; compared only
    VARTYPE propsType = VT_EMPTY;
    const void* propsData = nullptr;  // parray, or the reference of a by-reference VARIANT
    VARTYPE phasesType = VT_EMPTY;
    const void* phasesData = nullptr;
    BSTR text = nullptr;  // calcType or flashType, the pointer as received
};

// What a VARIANT holds by pointer: its array, or what it references; NULL otherwise.
const void* heldData(const VARIANT& v);

struct Record {
    std::vector<Call> calls;
    // Failures the package met while calling back into the material (method and HRESULT).
    std::vector<std::string> callbackFailures;
    int count(const std::string& method) const;
    const Call* last(const std::string& method) const;
};

Behaviour& behaviour();
Record& record();
// The default behaviour (three components, parallel lists) and an empty record.
void reset();

// Registers the class object in this process and its ProgID and CLSID keys (idempotent).
void registerPackage();

}  // namespace fakepackage
