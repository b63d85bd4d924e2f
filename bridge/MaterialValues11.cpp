/*
 * Turns single reads and writes in the 1.1 manner into GetProp and SetProp calls on a 0.9.3
 * material. readMaterialValue and writeMaterialValue follow the same path: check the arguments and
 * the basis, pick the phase the value is stored under, call the material, and put a failure into
 * words on the caller's report. readOverallNumber unpacks such a read into one double, and
 * readTPFraction joins two of those with a read of the fractions. Nothing is kept between calls.
 */
#include "MaterialValues11.h"

#include <vector>

#include "BridgeValues.h"
#include "Bstr.h"
#include "Variant.h"

namespace bridge {
namespace {

// Sent as the calculation type with each GetProp and SetProp here, whatever the property is.
constexpr char kMixture[] = "Mixture";

// Throws instead of returning a code, so the functions that use it can be left by an exception and
// need a caller that turns it into an HRESULT.
Bstr wide(const char* text)
{
    Bstr result = Bstr::fromAnsi(text);
    if (!result.valid()) throw std::bad_alloc();
    return result;
}

// A "temperature" asked for under any phase id is looked up under "Overall", while "fraction"
// keeps the phase id it came with. Reads and writes both go through here, so a value is found
// where it was put.
CString storedPhase(const CString& property, const CString& phaseId)
{
    const bool materialWide = sameText(property, "temperature") || sameText(property, "pressure");
    return materialWide ? CString(kOverallPhase) : phaseId;
}

}  // namespace

// A missing basis passes, and the reads below rely on that when they hand over nullptr. "mass" is
// refused as a limit of this material, any other word as a bad argument, so the caller can tell
// the two apart.
HRESULT checkBasis(FailureReport& failures, BSTR basis)
{
    const CString text = textOf(basis);
    if (text.IsEmpty() || sameText(text, "mole") || sameText(text, "undefined")) return S_OK;
    if (sameText(text, "mass"))
        return failures.fail(ECapeLimitedImplHR, "this material keeps values on a mole basis only");
    return failures.fail(ECapeInvalidArgumentHR, "'" + text + "' is no basis (mole, mass or none)");
}

HRESULT readMaterialValue(ICapeThermoMaterialObject& material, FailureReport& failures,
                          BSTR property, const CString& phaseId, BSTR basis, VARIANT* results)
{
    HRESULT hr = checkOutput(results);
    if (FAILED(hr)) return failures.fail(E_POINTER, "the results argument is NULL");
    if (!property) return failures.fail(ECapeInvalidArgumentHR, "the property name is NULL");
    hr = checkBasis(failures, basis);
    if (FAILED(hr)) return hr;
    const CString name = textOf(property);
    const CString phase = storedPhase(name, phaseId);
    // Left empty, it stands in the place of the compound ids: no selection, the values of all
    // compounds.
    Variant all;
    const Bstr phaseText = wide(phase), mixture = wide(kMixture);
    // Into a value of our own: the caller's stays as it was unless the answer is whole.
    Variant answer;
    hr =
        material.GetProp(property, phaseText.get(), *all.get(), mixture.get(), basis, answer.get());
    // The material answers E_FAIL for a value it does not hold: for a 1.1 caller that is a
    // property not available.
    if (hr == E_FAIL)
        return failures.fail(ECapeThrmPropertyNotAvailableHR, "the material holds no value of '" +
                                                                  name + "' for phase '" + phase +
                                                                  "'");
    if (FAILED(hr))
        return failures.fail(hr,
                             "the material did not give '" + name + "' for phase '" + phase + "'");
    handOver(*answer.get(), results);
    return hr;
}

// Unlike in a read, E_FAIL is passed on as it is: a value that could not be stored is not one that
// is missing.
HRESULT writeMaterialValue(ICapeThermoMaterialObject& material, FailureReport& failures,
                           BSTR property, const CString& phaseId, BSTR basis, const VARIANT& values)
{
    if (!property) return failures.fail(ECapeInvalidArgumentHR, "the property name is NULL");
    HRESULT hr = checkBasis(failures, basis);
    if (FAILED(hr)) return hr;
    const CString name = textOf(property);
    const CString phase = storedPhase(name, phaseId);
    Variant all;
    const Bstr phaseText = wide(phase), mixture = wide(kMixture);
    hr = material.SetProp(property, phaseText.get(), *all.get(), mixture.get(), basis, values);
    if (FAILED(hr))
        return failures.fail(hr,
                             "the material did not store '" + name + "' for phase '" + phase + "'");
    return hr;
}

// An empty list or a list of two numbers is refused as well as a value that is no number; value is
// assigned only when exactly one came back.
HRESULT readOverallNumber(ICapeThermoMaterialObject& material, FailureReport& failures,
                          const char* property, double& value)
{
    Variant result;
    const Bstr name = wide(property);
    HRESULT hr =
        readMaterialValue(material, failures, name.get(), kOverallPhase, nullptr, result.get());
    if (FAILED(hr)) return hr;
    std::vector<double> values;
    if (FAILED(readDoubles(*result.get(), values)) || values.size() != 1)
        return failures.fail(ECapeInvalidArgumentHR,
                             CString("the material's ") + property + " is not one number");
    value = values[0];
    return S_OK;
}

HRESULT readTPFraction(ICapeThermoMaterialObject& material, FailureReport& failures,
                       const CString& phaseId, double* temperature, double* pressure,
                       VARIANT* composition)
{
    if (!temperature || !pressure) return failures.fail(E_POINTER, "an output argument is NULL");
    // Both numbers wait in locals and the composition is read last, so a failure at any of the
    // three reads leaves all the caller's outputs unwritten.
    double t = 0, p = 0;
    HRESULT hr = readOverallNumber(material, failures, "temperature", t);
    if (SUCCEEDED(hr)) hr = readOverallNumber(material, failures, "pressure", p);
    const Bstr fraction = wide("fraction");
    if (SUCCEEDED(hr))
        hr = readMaterialValue(material, failures, fraction.get(), phaseId, nullptr, composition);
    if (FAILED(hr)) return hr;
    *temperature = t;
    *pressure = p;
    return S_OK;
}

}  // namespace bridge
