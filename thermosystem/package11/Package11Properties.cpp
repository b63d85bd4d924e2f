// ICapeThermoPropertyRoutine: properties of one phase from the phase's temperature, pressure and
// composition on the material (GetTPFraction), K values between two phases, and fugacity
// coefficients for a state the caller gives.
#include <cmath>
#include <string>
#include <vector>

#include "AutomationValues.h"
#include "PropertyPackage11.h"
#include "PackagePhases11.h"
#include "PhaseModel.h"
#include "StateChecks.h"
#include "TextCompare.h"
#include "Variant.h"

namespace {

using thermo::PropertyDefinition;

// The 1.1 name of the heat capacity at constant pressure, besides the 0.9.3 package's.
constexpr char kHeatCapacityCp[] = "heatCapacityCp";

// A single-phase property: every property of the model but the K values, which belong to a pair
// of phases.
const PropertyDefinition* findSinglePhaseProperty(const thermo::PackageModel& model,
                                                  std::string_view name) noexcept
{
    // The alias is tried first, so "heatCapacityCp" in any letter case yields the model's
    // "heatCapacity" definition. The plain name "heatCapacity" still works through the lookup
    // below.
    if (thermo::equalsIgnoringCase(name, kHeatCapacityCp)) return model.findProperty("heatCapacity");
    const PropertyDefinition* property = model.findProperty(name);
    // A K-value property that the model does know becomes nullptr here, so callers treat it
    // exactly like an unknown name.
    return property && property->id != thermo::PropertyId::KValues ? property : nullptr;
}

// The throwing form of findSinglePhaseProperty, for calculations. CalcSinglePhaseProp keeps the
// address of the returned definition, so it must refer to something that lives as long as the
// request, never to a temporary.
const PropertyDefinition& singlePhaseProperty(const thermo::PackageModel& model,
                                              const std::string& name)
{
    // The lookup is given the name as the caller spelled it, and the same spelling goes into the
    // message when nothing is found.
    if (const PropertyDefinition* property = findSinglePhaseProperty(model, name))
        return *property;
    throw CapeError(ECapeThrmPropertyNotAvailableHR, "the single-phase property '" + name +
                                                         "' is not known to " +
                                                         model.messageName());
}

// K values between two phases: x(first) / x(second) at equilibrium, which is
// phi(second) / phi(first).
struct TwoPhaseProperty {
    const char* name;
    // When true, ln K is handed out as calculated; when false, CalcTwoPhaseProp takes its
    // exponential.
    bool logarithm;
};
const TwoPhaseProperty kTwoPhaseProperties[] = {{"kvalue", false}, {"logKvalue", true}};

// Returns an entry of the static table, so its address may be kept. CalcTwoPhaseProp collects such
// addresses before it calculates anything.
const TwoPhaseProperty& twoPhaseProperty(const std::string& name, const std::string& package)
{
    if (const TwoPhaseProperty* property = thermo::findByName(kTwoPhaseProperties, name))
        return *property;
    throw CapeError(ECapeThrmPropertyNotAvailableHR,
                    "the two-phase property '" + name + "' is not known to " + package);
}

// Two different phases of the package.
std::vector<const PackagePhase*> phasePair(const VARIANT& labels, const std::string& package)
{
    // The labels are checked in order: the count first, then each label, then that they differ. An
    // unknown label therefore throws from packagePhase before the two are compared.
    const std::vector<std::string> texts = stringListOf(labels, "the phase labels");
    if (texts.size() != 2)
        throw CapeError(ECapeInvalidArgumentHR,
                        "a two-phase property needs two phase labels, not " +
                            std::to_string(texts.size()));
    const PackagePhase* first = &packagePhase(texts[0], package);
    const PackagePhase* second = &packagePhase(texts[1], package);
    // Comparing addresses is enough, because packagePhase returns entries of the one
    // kPackagePhases table. "vapor" and "VAPOR" give the same entry and are refused.
    if (first == second)
        throw CapeError(ECapeInvalidArgumentHR,
                        std::string("a two-phase property needs two different phases, not ") +
                            first->label + " twice");
    // The caller's order is kept, as it decides which way round K is: {Vapor, Liquid} gives the
    // vapour fraction over the liquid fraction, {Liquid, Vapor} its reciprocal.
    return {first, second};
}

// logFugacity takes thermo::Phase where the phase table holds thermo::PhaseLabel. Whatever is not
// Vapor maps to Liquid, so a further entry in kPackagePhases would need a case of its own here.
thermo::Phase modelPhase(const PackagePhase& phase)
{
    return phase.phase == thermo::PhaseLabel::Vapor ? thermo::Phase::Vapor : thermo::Phase::Liquid;
}

// VariantClear reads the old content in order to free it, so the caller's VARIANT must be
// initialised, if only to VT_EMPTY. The built value is handed over, not copied.
void replace(VARIANT* inOut, Variant& built)
{
    VariantClear(inOut);
    built.detachTo(inOut);
}

// The calculation flags of CalcAndGetLnPhi.
constexpr long kLnPhi = 1, kLnPhiDT = 2, kLnPhiDP = 4, kLnPhiDn = 8;

}  // namespace

// Runs in four steps: resolve names and label, read the phase's state, calculate, write. names,
// properties and results are parallel, so entry i of each belongs to the same request.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::CalcSinglePhaseProp(VARIANT props,
                                                                       BSTR phaseLabel)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CalcSinglePhaseProp", [&]() -> HRESULT {
            // Asked for first, so a missing material is reported even when the names or the label
            // are wrong too.
            const Material11Access& m = material();
            const std::vector<std::string> names = stringListOf(props, "the property names");
            std::vector<const PropertyDefinition*> properties;
            // One unknown name refuses the whole request before the state is even read.
            for (const std::string& name : names)
                properties.push_back(&singlePhaseProperty(*m_model, name));
            const PackagePhase& phase = packagePhase(utf8Of(phaseLabel), packageText());
            // An empty list succeeds, but only after the label has been checked; the material's
            // state is not read.
            if (names.empty()) return S_OK;

            double t = 0, p = 0;
            std::vector<double> x;
            // The label used from here on is the table's spelling, so a request for "vapor" reads
            // and writes "Vapor".
            m.tpFraction(phase.label, t, p, x);
            std::vector<std::vector<double>> results;
            for (const PropertyDefinition* property : properties)
                results.push_back(m.mixture().calculateProperty(
                    *property, phase.phase, thermo::CalculationType::Mixture, t, p, x));
            // Written under the name asked for, which is the one the host will read.
            for (std::size_t i = 0; i < names.size(); ++i)
                m.setSinglePhaseProp(names[i], phase.label, properties[i]->basis, results[i]);
            return S_OK;
        });
}

// Gets ln K for each compound as the difference of the two phases' log fugacity coefficients.
// These are calculated once per phase, however many properties are asked for, as "kvalue" and
// "logKvalue" derive from the same numbers.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::CalcTwoPhaseProp(VARIANT props,
                                                                    VARIANT phaseLabels)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CalcTwoPhaseProp", [&]() -> HRESULT {
            const Material11Access& m = material();
            const std::vector<std::string> names = stringListOf(props, "the property names");
            std::vector<const TwoPhaseProperty*> properties;
            for (const std::string& name : names)
                properties.push_back(&twoPhaseProperty(name, packageText()));
            const std::vector<const PackagePhase*> phases = phasePair(phaseLabels, packageText());
            // As in CalcSinglePhaseProp, an empty list still has the labels checked before it
            // succeeds.
            if (names.empty()) return S_OK;

            std::vector<double> logPhi[2];
            for (int i = 0; i < 2; ++i) {
                double t = 0, p = 0;
                std::vector<double> x;
                // Each phase is evaluated at its own temperature, pressure and composition as the
                // material holds them.
                m.tpFraction(phases[i]->label, t, p, x);
                // The model must define "logFugacityCoefficient", because the lookup's result is
                // dereferenced directly.
                logPhi[i] = m.mixture().calculateProperty(
                    *m_model->findProperty("logFugacityCoefficient"), phases[i]->phase,
                    thermo::CalculationType::Mixture, t, p, x);
            }
            const std::vector<std::string> labels = {phases[0]->label, phases[1]->label};
            std::vector<std::vector<double>> results;
            for (const TwoPhaseProperty* property : properties) {
                std::vector<double> values(logPhi[0].size());
                for (std::size_t c = 0; c < values.size(); ++c) {
                    // With ln phi of -0.1 in the first phase and 0.6 in the second, ln K is 0.7
                    // and K is exp(0.7), about 2.01: the compound favours the first phase.
                    const double logK = logPhi[1][c] - logPhi[0][c];
                    values[c] = property->logarithm ? logK : std::exp(logK);
                }
                results.push_back(std::move(values));
            }
            // The null stands where the single-phase write passes the property's basis; a ratio of
            // fractions has none.
            for (std::size_t i = 0; i < names.size(); ++i)
                m.setTwoPhaseProp(names[i], labels, nullptr, results[i]);
            return S_OK;
        });
}

// Uses the lookups that return nullptr instead of throwing, so an unknown name or label is the
// answer VARIANT_FALSE with S_OK. No material is needed.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::CheckSinglePhasePropSpec(BSTR property,
                                                                            BSTR phaseLabel,
                                                                            VARIANT_BOOL* valid)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CheckSinglePhasePropSpec", [&]() -> HRESULT {
            requireOut(valid, "the answer");
            const bool known = findSinglePhaseProperty(*m_model, utf8Of(property)) &&
                               findPackagePhase(utf8Of(phaseLabel));
            *valid = known ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
}

// A malformed list of labels is a plain no.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::CheckTwoPhasePropSpec(BSTR property,
                                                                         VARIANT phaseLabels,
                                                                         VARIANT_BOOL* valid)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CheckTwoPhasePropSpec", [&]() -> HRESULT {
            requireOut(valid, "the answer");
            bool known = thermo::findByName(kTwoPhaseProperties, utf8Of(property)) != nullptr;
            // phasePair is run only for its checks, so this answer follows the same rules as
            // CalcTwoPhaseProp. A wrong count, an unknown label or the same phase twice all end in
            // the handler; exceptions other than CapeError pass through it.
            try {
                phasePair(phaseLabels, packageText());
            } catch (const CapeError&) {
                known = false;
            }
            *valid = known ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
}

// Filters through the lookup the calculation uses, so each listed name is one CalcSinglePhaseProp
// accepts.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetSinglePhasePropList(VARIANT* props)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "GetSinglePhasePropList", [&]() -> HRESULT {
            requireOut(props, "the property list");
            std::vector<std::string> names;
            for (const PropertyDefinition& property : m_model->properties())
                if (findSinglePhaseProperty(*m_model, property.name))
                    names.push_back(property.name);
            // The alias is not one of the model's names and has to be added by hand; it stands
            // beside "heatCapacity", not instead of it.
            names.push_back(kHeatCapacityCp);
            putStrings(props, names);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetTwoPhasePropList(VARIANT* props)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "GetTwoPhasePropList", [&]() -> HRESULT {
            requireOut(props, "the property list");
            std::vector<std::string> names;
            for (const TwoPhaseProperty& property : kTwoPhaseProperties)
                names.push_back(property.name);
            putStrings(props, names);
            return S_OK;
        });
}

// Every result is calculated; those asked for are handed out.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::CalcAndGetLnPhi(
    BSTR phaseLabel, double temperature, double pressure, VARIANT moleNumbers, long fFlags,
    VARIANT* lnPhi, VARIANT* lnPhiDT, VARIANT* lnPhiDP, VARIANT* lnPhiDn)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CalcAndGetLnPhi", [&]() -> HRESULT {
            // Only the material's mixture is used. Temperature, pressure and amounts come from the
            // caller, and nothing is written to the material.
            const Material11Access& m = material();
            const PackagePhase& phase = packagePhase(utf8Of(phaseLabel), packageText());
            // The four flags add up to 15 and each number from 0 to 15 is some combination of
            // them, so a range check suffices. Zero is accepted and hands out nothing.
            if (fFlags < 0 || fFlags > (kLnPhi | kLnPhiDT | kLnPhiDP | kLnPhiDn))
                throw CapeError(ECapeInvalidArgumentHR,
                                "the calculation flags " + std::to_string(fFlags) +
                                    " are not a combination of 1, 2, 4 and 8");
            // The order follows the flag bits, and built below must keep the same order: flags of
            // 5, that is 1 and 4, select entries 0 and 2, lnPhi and lnPhiDP.
            VARIANT* const outputs[] = {lnPhi, lnPhiDT, lnPhiDP, lnPhiDn};
            // Pointers whose flag is not set may be null, since they are never touched.
            for (int bit = 0; bit < 4; ++bit)
                if (fFlags & (1L << bit)) requireOut(outputs[bit], "a result asked for");
            thermo::requirePositive("temperature", temperature, "K");
            thermo::requirePositive("pressure", pressure, "Pa");

            const std::size_t n = m.mixture().size();
            std::vector<double> moles(n);
            const std::size_t given = readNumbers(moleNumbers, "the mole numbers", moles.data(), n);
            // A short list must not pass: the remaining entries would silently stay at the zeros
            // moles was created with.
            if (given != n)
                throw CapeError(ECapeInvalidArgumentHR,
                                "the mole numbers have " + std::to_string(given) +
                                    " values where the material's " + std::to_string(n) +
                                    " compounds need one each");
            double total = 0;
            for (double amount : moles) {
                // Written as a negation so that NaN, which fails every comparison, is refused as
                // well; isfinite then catches infinity.
                if (!(amount >= 0) || !std::isfinite(amount))
                    throw CapeError(ECapeInvalidArgumentHR,
                                    "the mole numbers must be finite and not negative");
                total += amount;
            }
            // Single zeros are fine, as in {0, 2}, but with all amounts zero there is no
            // composition to evaluate.
            if (!(total > 0))
                throw CapeError(ECapeInvalidArgumentHR, "the mole numbers add up to nothing");

            const thermo::LogFugacity f =
                m.mixture().logFugacity(modelPhase(phase), temperature, pressure, moles);
            // All four are built before the first output is replaced, so a failure while building
            // leaves the caller's values as they were.
            Variant built[4];
            putDoubles(built[0].get(), f.lnPhi);
            putDoubles(built[1].get(), f.dT);
            putDoubles(built[2].get(), f.dP);
            putDoubles(built[3].get(), f.dn);
            for (int bit = 0; bit < 4; ++bit)
                if (fFlags & (1L << bit)) replace(outputs[bit], built[bit]);
            return S_OK;
        });
}
