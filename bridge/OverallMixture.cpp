/*
 * Works out molar properties of a whole material as the sum over its phases of phase fraction
 * times the phase's value. phasesWithMaterial reads the fractions off the material and lists the
 * phases that hold some; storeOverallMixture then takes that list, reads one property of each
 * listed phase and writes the single total to the Overall phase. Both read through
 * readPhaseNumber, so a value that is not exactly one number ends the call with a failure in the
 * shared FailureReport.
 */
#include "OverallMixture.h"

#include "BridgeValues.h"
#include "Bstr.h"
#include "MaterialValues11.h"
#include "PropertyVocabulary.h"
#include "Variant.h"

namespace bridge {
namespace {

// Molar properties of a mixture of phases: each phase contributes in proportion to its amount.
const char* const kMixedProperties[] = {"enthalpy",        "entropy",        "gibbsEnergy",
                                        "helmholtzEnergy", "internalEnergy", "volume"};

// Throws where the conversion yields no string, so calls belong inside code that turns exceptions
// into an HRESULT.
Bstr wide(const CString& text)
{
    Bstr result = Bstr::fromAnsi(text);
    if (!result.valid()) throw std::bad_alloc();
    return result;
}

// One number of a phase, read as a 1.1 caller reads it.
HRESULT readPhaseNumber(ICapeThermoMaterialObject& material, FailureReport& failures,
                        const CString& property, const CString& phaseId, double& value)
{
    Variant result;
    const Bstr name = wide(property);
    HRESULT hr = readMaterialValue(material, failures, name.get(), phaseId, nullptr, result.get());
    if (FAILED(hr)) return hr;
    std::vector<double> values;
    if (FAILED(readDoubles(*result.get(), values)) || values.size() != 1)
        return failures.fail(ECapeInvalidArgumentHR, "the material's " + property + " of '" +
                                                         phaseId + "' is not one number");
    value = values[0];
    return S_OK;
}

}  // namespace

bool isMixedFromPhases(const CString& property)
{
    for (const char* name : kMixedProperties)
        if (sameText(property, name)) return true;
    return false;
}

HRESULT phasesWithMaterial(ICapeThermoMaterialObject& material, const PackagePhases& phases,
                           FailureReport& failures, std::vector<MixedPhase>& mixed)
{
    mixed.clear();
    for (const PackagePhase& phase : phases.all()) {
        // Only the material's own phases keep a phase fraction.
        if (!phaseTableFromLabel(phase.phaseId)) continue;
        double fraction = 0.0;
        const HRESULT hr =
            readPhaseNumber(material, failures, kPhaseFraction, phase.phaseId, fraction);
        // A phase without a phase fraction holds nothing yet.
        if (hr == ECapeThrmPropertyNotAvailableHR) continue;
        if (FAILED(hr)) return hr;
        // The entry points at the phase rather than copying it, so the list is usable only as long
        // as the phases behind `phases` live.
        if (fraction > 0.0) mixed.push_back({&phase, fraction});
    }
    if (mixed.empty())
        return failures.fail(ECapeInvalidArgumentHR,
                             "no phase of the material has a phase fraction above 0 to mix "
                             "Overall values from; flash the material first");
    return S_OK;
}

HRESULT storeOverallMixture(ICapeThermoMaterialObject& material, const CString& property,
                            const std::vector<MixedPhase>& mixed, FailureReport& failures)
{
    double total = 0.0;
    for (const MixedPhase& part : mixed) {
        double value = 0.0;
        const HRESULT hr =
            readPhaseNumber(material, failures, property, part.phase->phaseId, value);
        if (FAILED(hr)) return hr;
        // Fractions of 0.25 and 0.75 with values 1000 and 2000 give 250 + 1500 = 1750. Nothing
        // divides by the sum of the fractions, so the result is a molar value only when they add
        // up to 1.
        total += part.fraction * value;
    }
    Variant values;
    HRESULT hr = makeDoubles({total}, values.get());
    if (FAILED(hr)) return hr;
    const Bstr name = wide(property);
    return writeMaterialValue(material, failures, name.get(), kOverallPhase, nullptr,
                              *values.get());
}

}  // namespace bridge
