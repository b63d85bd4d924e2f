/*
 * Wraps the calls on a CAPE-OPEN material object so that callers pass C++ strings and vectors
 * while BSTRs and VARIANT arrays are made and released here. Writes and calculations go through
 * comCall() and throw HostFailure when they fail. Reads go through find(), which reports a failure
 * as nullopt, and value() turns that into an exception where a number is required. Results stay in
 * the material object, so a calculation has to come before the reads that depend on it.
 */
#include "MaterialStream.h"

#include "Bstr.h"
#include "ComCall.h"
#include "ComValues.h"
#include "Variant.h"

namespace {

// NULL stays NULL: packages treat a NULL BSTR and "" alike, and hosts send both.
Bstr optionalBstr(const wchar_t* text)
{
    // A null result is an error only when there was text to copy; only then does it mean that
    // memory ran out.
    Bstr result(text);
    if (text && !result.valid()) throw std::bad_alloc();
    return result;
}

std::wstring quotedCall(const wchar_t* method, const std::wstring& argument)
{
    // Gives the call as a user would write it, for example CalcEquilibrium("TP"), for the start of
    // the failure message.
    return std::wstring(method) + L"(\"" + argument + L"\")";
}

}  // namespace

void MaterialStream::setIndependentVar(const wchar_t* name, double value)
{
    Variant names, values;
    // The interface takes lists, so a single variable travels as two arrays of one element:
    // {"Temperature"} and {350.0}.
    setStringArray(names, {name});
    setDoubleArray(values, {value});
    comCall(ExitCode::CalculationFailed, quotedCall(L"SetIndependentVar", name),
            [&] { return m_material->SetIndependentVar(*names.get(), *values.get()); });
}

void MaterialStream::setProp(const wchar_t* property, const wchar_t* phase, const wchar_t* calcType,
                             const std::vector<double>& values)
{
    Bstr name = optionalBstr(property), phaseText = optionalBstr(phase),
         calc = optionalBstr(calcType), basis = optionalBstr(L"mole");
    // `all` is passed as constructed, naming no components; the array then holds the values for
    // the whole list, such as one fraction per component of the feed.
    Variant all, array;
    setDoubleArray(array, values);
    comCall(ExitCode::CalculationFailed, quotedCall(L"SetProp", property), [&] {
        return m_material->SetProp(name.get(), phaseText.get(), *all.get(), calc.get(), basis.get(),
                                   *array.get());
    });
}

void MaterialStream::setOverallFractions(const std::vector<double>& fractions)
{
    setProp(L"fraction", L"Overall", nullptr, fractions);
}

void MaterialStream::setOverallEnthalpy(double enthalpy)
{
    // One value for the whole mixture, in J/mol because setProp() sends the basis "mole".
    setProp(L"enthalpy", L"Overall", L"Mixture", {enthalpy});
}

void MaterialStream::calcEquilibrium(const wchar_t* flashType)
{
    Bstr type = optionalBstr(flashType);
    // No further properties are requested with the flash; phase enthalpies are asked for
    // afterwards through calcProp().
    Variant noProperties;
    comCall(ExitCode::CalculationFailed, quotedCall(L"CalcEquilibrium", flashType),
            [&] { return m_material->CalcEquilibrium(type.get(), *noProperties.get()); });
}

void MaterialStream::calcProp(const wchar_t* property, const std::vector<std::wstring>& phases,
                              const wchar_t* calcType)
{
    // The values are not returned here: read them with find() or value(), using the same phase
    // label and calculation type.
    Variant properties, phaseList;
    setStringArray(properties, {property});
    setStringArray(phaseList, phases);
    Bstr calc = optionalBstr(calcType);
    comCall(ExitCode::CalculationFailed, quotedCall(L"CalcProp", property),
            [&] { return m_material->CalcProp(*properties.get(), *phaseList.get(), calc.get()); });
}

std::optional<std::vector<double>> MaterialStream::find(const wchar_t* property,
                                                        const std::wstring& phase,
                                                        const wchar_t* calcType,
                                                        const wchar_t* basis)
{
    Bstr name = optionalBstr(property), phaseText = optionalBstr(phase.c_str()),
         calc = optionalBstr(calcType), basisText = optionalBstr(basis);
    Variant all, result;
    clearErrorInfo();
    // A failure is an ordinary answer here, since it is how phasesFound() learns that a phase is
    // absent. The code itself is dropped, so other causes look the same to the caller.
    if (FAILED(m_material->GetProp(name.get(), phaseText.get(), *all.get(), calc.get(),
                                   basisText.get(), result.put())))
        return std::nullopt;
    return readDoubleArray(*result.get());
}

double MaterialStream::value(const wchar_t* property, const std::wstring& phase,
                             const wchar_t* calcType, const wchar_t* basis)
{
    const auto values = find(property, phase, calcType, basis);
    // Exactly one value is required, so a list of two is refused like a missing one. A value of 0
    // is valid, as for an incipient phase.
    if (!values || values->size() != 1)
        throw HostFailure{ExitCode::CalculationFailed, L"The material object holds no " +
                                                           std::wstring(property) + L" for phase " +
                                                           phase + L" after the calculation."};
    return values->front();
}
