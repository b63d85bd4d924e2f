// ICapeThermoPropertyRoutine: properties of one phase from the phase's temperature, pressure and
// composition on the material (GetTPFraction), K values between two phases, and fugacity
// coefficients for a state the caller gives.
#include <cmath>
#include <string>
#include <vector>

#include "AutomationValues.h"
#include "IdealPropertyPackage11.h"
#include "PackagePhases11.h"
#include "PhaseModel.h"
#include "StateChecks.h"
#include "TextCompare.h"
#include "VaporPressure.h"
#include "Variant.h"

namespace {

using thermo::PropertyDefinition;

// The 1.1 name of the heat capacity at constant pressure, besides the 0.9.3 package's.
constexpr char kHeatCapacityCp[] = "heatCapacityCp";

// A single-phase property: every property of the thermodynamics but the K values, which belong
// to a pair of phases.
const PropertyDefinition* findSinglePhaseProperty(std::string_view name) noexcept
{
    // An alias, not a second property: both names lead to the same definition and so to the same
    // values and basis.
    if (thermo::equalsIgnoringCase(name, kHeatCapacityCp))
        return thermo::findProperty("heatCapacity");
    const PropertyDefinition* property = thermo::findProperty(name);
    // The K values are known to the thermodynamics, yet get the same null as an unknown name, so
    // callers need only one test.
    return property && property->id != thermo::PropertyId::KValues ? property : nullptr;
}

// The lookup for calculations, where an unknown name is an error; CheckSinglePhasePropSpec uses
// the one above, which answers null instead.
const PropertyDefinition& singlePhaseProperty(const std::string& name)
{
    if (const PropertyDefinition* property = findSinglePhaseProperty(name)) return *property;
    throw CapeError(ECapeThrmPropertyNotAvailableHR,
                    "the single-phase property '" + name + "' is not known to the ideal package");
}

// K values between two phases: x(first) / x(second) at equilibrium, which is
// phi(second) / phi(first).
struct TwoPhaseProperty {
    const char* name;
    // True for the natural logarithm of K, false for K itself.
    bool logarithm;
};
// Serves the lookup, the check and the list, so the three agree on which names exist.
const TwoPhaseProperty kTwoPhaseProperties[] = {{"kvalue", false}, {"logKvalue", true}};

const TwoPhaseProperty& twoPhaseProperty(const std::string& name)
{
    if (const TwoPhaseProperty* property = thermo::findByName(kTwoPhaseProperties, name))
        return *property;
    throw CapeError(ECapeThrmPropertyNotAvailableHR,
                    "the two-phase property '" + name + "' is not known to the ideal package");
}

// Two different phases of the package.
std::vector<const PackagePhase*> phasePair(const VARIANT& labels)
{
    const std::vector<std::string> texts = stringListOf(labels, "the phase labels");
    if (texts.size() != 2)
        throw CapeError(ECapeInvalidArgumentHR,
                        "a two-phase property needs two phase labels, not " +
                            std::to_string(texts.size()));
    // The labels are looked up first and the entries found are compared, not the texts, so two
    // spellings that lead to one entry still count as the same phase.
    const PackagePhase* first = &packagePhase(texts[0]);
    const PackagePhase* second = &packagePhase(texts[1]);
    if (first == second)
        throw CapeError(ECapeInvalidArgumentHR,
                        std::string("a two-phase property needs two different phases, not ") +
                            first->label + " twice");
    // The caller's order is kept, as it decides which phase is on top of the ratio: swapping the
    // labels turns a K of 2 into 0.5.
    return {first, second};
}

// Translates between two enums: calculateProperty takes the PhaseLabel kept in PackagePhase,
// logFugacityCoefficient takes a Phase. Whatever is not vapour counts as liquid, so a further kind
// of phase would need a case here.
thermo::Phase modelPhase(const PackagePhase& phase)
{
    return phase.phase == thermo::PhaseLabel::Vapor ? thermo::Phase::Vapor : thermo::Phase::Liquid;
}

// Frees what the caller's [in, out] VARIANT holds, then moves the finished result in. Both steps
// come after all calculation, so an error before them leaves the old value untouched.
void replace(VARIANT* inOut, Variant& built)
{
    VariantClear(inOut);
    built.detachTo(inOut);
}

// The calculation flags of CalcAndGetLnPhi.
constexpr long kLnPhi = 1, kLnPhiDT = 2, kLnPhiDP = 4, kLnPhiDn = 8;

// d ln(phi)/dT of a pure compound in the liquid: d ln Psat / dT (the vapour's phi is 1). The
// vapour-pressure correlation gives no derivative of its own: a central difference, accurate to
// about 1e-8 relative.
double liquidLogPhiDT(const thermo::PureComponent& compound, double t)
{
    // The step scales with T: at 300 K it is 0.003 K, and the slope is taken over 0.006 K. A much
    // smaller step would lose digits in the subtraction, a much larger one would feel the
    // curvature. The correlation is evaluated slightly to either side of t.
    const double h = t * 1e-5;
    return (thermo::logVaporPressure(compound, t + h) - thermo::logVaporPressure(compound, t - h)) /
           (2 * h);
}

}  // namespace

// Resolves all names and the phase, reads the phase's state once, calculates every property and
// only then writes. The order matters: an unknown name or a failed calculation ends the call
// before the material has received any result.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::CalcSinglePhaseProp(VARIANT props,
                                                                       BSTR phaseLabel)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CalcSinglePhaseProp", [&]() -> HRESULT {
            const Material11Access& m = material();
            const std::vector<std::string> names = stringListOf(props, "the property names");
            std::vector<const PropertyDefinition*> properties;
            for (const std::string& name : names) properties.push_back(&singlePhaseProperty(name));
            const PackagePhase& phase = packagePhase(utf8Of(phaseLabel));
            // Placed after the phase lookup, so a wrong label is reported even when no property is
            // asked for, while the material's temperature, pressure and composition need not be
            // set.
            if (names.empty()) return S_OK;

            double t = 0, p = 0;
            std::vector<double> x;
            m.tpFraction(phase.label, t, p, x);
            std::vector<std::vector<double>> results;
            // The results stay parallel to names and properties; the writing loop below relies on
            // the shared index.
            for (const PropertyDefinition* property : properties)
                results.push_back(thermo::calculateProperty(m.mixture(), *property, phase.phase,
                                                            thermo::CalculationType::Mixture, t, p,
                                                            x));
            // Written under the name asked for, which is the one the host will read.
            for (std::size_t i = 0; i < names.size(); ++i)
                m.setSinglePhaseProp(names[i], phase.label, properties[i]->basis, results[i]);
            return S_OK;
        });
}

// Both K values and their logarithms come from one set of fugacity coefficients, calculated once
// per phase. As with single phases, everything asked for is checked first and the material is
// written to last.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::CalcTwoPhaseProp(VARIANT props,
                                                                    VARIANT phaseLabels)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CalcTwoPhaseProp", [&]() -> HRESULT {
            const Material11Access& m = material();
            const std::vector<std::string> names = stringListOf(props, "the property names");
            std::vector<const TwoPhaseProperty*> properties;
            for (const std::string& name : names) properties.push_back(&twoPhaseProperty(name));
            const std::vector<const PackagePhase*> phases = phasePair(phaseLabels);
            if (names.empty()) return S_OK;

            // Indexed like phases: 0 is the first label the caller gave, 1 the second.
            std::vector<double> logPhi[2];
            for (int i = 0; i < 2; ++i) {
                double t = 0, p = 0;
                std::vector<double> x;
                // Each phase is read at its own temperature, pressure and composition; they are
                // not compared, so with unequal states each coefficient belongs to the state of
                // its own phase.
                m.tpFraction(phases[i]->label, t, p, x);
                logPhi[i] = thermo::calculateProperty(
                    m.mixture(), *thermo::findProperty("logFugacityCoefficient"), phases[i]->phase,
                    thermo::CalculationType::Mixture, t, p, x);
            }
            const std::vector<std::string> labels = {phases[0]->label, phases[1]->label};
            std::vector<std::vector<double>> results;
            for (const TwoPhaseProperty* property : properties) {
                std::vector<double> values(logPhi[0].size());
                for (std::size_t c = 0; c < values.size(); ++c) {
                    // Subtracting logarithms gives ln(phi(second) / phi(first)). With vapour
                    // first, ln phi is 0; a liquid with Psat = 2e5 Pa at 1e5 Pa has ln 2 = 0.693,
                    // so logKvalue is 0.693 and kvalue is 2.
                    const double logK = logPhi[1][c] - logPhi[0][c];
                    values[c] = property->logarithm ? logK : std::exp(logK);
                }
                results.push_back(std::move(values));
            }
            // K is a ratio without a unit or a molar or mass basis, hence the null where the
            // single-phase call passes one.
            for (std::size_t i = 0; i < names.size(); ++i)
                m.setTwoPhaseProp(names[i], labels, nullptr, results[i]);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::CheckSinglePhasePropSpec(BSTR property,
                                                                            BSTR phaseLabel,
                                                                            VARIANT_BOOL* valid)
{
    // Uses the lookups behind the calculation, so the answer covers the same names, the alias
    // included. No material has to be set, and an unknown property or phase is a no, not an error.
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CheckSinglePhasePropSpec", [&]() -> HRESULT {
            requireOut(valid, "the answer");
            const bool known =
                findSinglePhaseProperty(utf8Of(property)) && findPackagePhase(utf8Of(phaseLabel));
            *valid = known ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
}

// A malformed list of labels is a plain no.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::CheckTwoPhasePropSpec(BSTR property,
                                                                         VARIANT phaseLabels,
                                                                         VARIANT_BOOL* valid)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CheckTwoPhasePropSpec", [&]() -> HRESULT {
            requireOut(valid, "the answer");
            bool known = thermo::findByName(kTwoPhaseProperties, utf8Of(property)) != nullptr;
            // phasePair reports a wrong count, an unknown label or a repeated phase by throwing,
            // and each of these means no here. Only CapeError is caught; any other exception goes
            // on to guarded.
            try {
                phasePair(phaseLabels);
            } catch (const CapeError&) {
                known = false;
            }
            *valid = known ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetSinglePhasePropList(VARIANT* props)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "GetSinglePhasePropList", [&]() -> HRESULT {
            requireOut(props, "the property list");
            std::vector<std::string> names;
            // Passing each name through the lookup leaves the K values out by the same rule the
            // calculation applies, so the list cannot offer something CalcSinglePhaseProp refuses.
            for (const PropertyDefinition& property : thermo::allProperties())
                if (findSinglePhaseProperty(property.name)) names.push_back(property.name);
            // Not among the names of the thermodynamics, so it is added by hand; heat capacity
            // thus appears under both names.
            names.push_back(kHeatCapacityCp);
            putStrings(props, names);
            return S_OK;
        });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::GetTwoPhasePropList(VARIANT* props)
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

// The ideal model's fugacity coefficients do not depend on composition, so the derivatives by
// mole numbers are zero; the mole numbers are still checked.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::CalcAndGetLnPhi(
    BSTR phaseLabel, double temperature, double pressure, VARIANT moleNumbers, long fFlags,
    VARIANT* lnPhi, VARIANT* lnPhiDT, VARIANT* lnPhiDP, VARIANT* lnPhiDn)
{
    return guarded<ICapeThermoPropertyRoutine>(
        "ICapeThermoPropertyRoutine", "CalcAndGetLnPhi", [&]() -> HRESULT {
            // The material supplies only the compounds; temperature, pressure and amounts are the
            // caller's arguments, and nothing is written back to it.
            const Material11Access& m = material();
            const PackagePhase& phase = packagePhase(utf8Of(phaseLabel));
            // The four flags add up to 15, so the range test admits exactly their combinations: 5
            // asks for ln phi and its pressure derivative, 16 is refused. 0 is allowed, and then
            // the arguments are checked but no output is written.
            if (fFlags < 0 || fFlags > (kLnPhi | kLnPhiDT | kLnPhiDP | kLnPhiDn))
                throw CapeError(ECapeInvalidArgumentHR,
                                "the calculation flags " + std::to_string(fFlags) +
                                    " are not a combination of 1, 2, 4 and 8");
            // The order must follow the flags: index 0 belongs to flag 1, index 3 to flag 8. The
            // array built below uses the same indices.
            VARIANT* const outputs[] = {lnPhi, lnPhiDT, lnPhiDP, lnPhiDn};
            // Only results asked for need a place to go; the other pointers may be null and are
            // never touched.
            for (int bit = 0; bit < 4; ++bit)
                if (fFlags & (1L << bit)) requireOut(outputs[bit], "a result asked for");
            thermo::requirePositive("temperature", temperature, "K");
            thermo::requirePositive("pressure", pressure, "Pa");

            const std::size_t n = m.mixture().size();
            std::vector<double> moles(n);
            const std::size_t given = readNumbers(moleNumbers, "the mole numbers", moles.data(), n);
            if (given != n)
                throw CapeError(ECapeInvalidArgumentHR,
                                "the mole numbers have " + std::to_string(given) +
                                    " values where the material's " + std::to_string(n) +
                                    " compounds need one each");
            double total = 0;
            for (double amount : moles) {
                // Written as a negated comparison because NaN fails every comparison and is caught
                // this way; isfinite then stops positive infinity. Single zeros are allowed.
                if (!(amount >= 0) || !std::isfinite(amount))
                    throw CapeError(ECapeInvalidArgumentHR,
                                    "the mole numbers must be finite and not negative");
                total += amount;
            }
            // A mixture of nothing has no composition, so all zeros are refused, though no result
            // below depends on the amounts.
            if (!(total > 0))
                throw CapeError(ECapeInvalidArgumentHR, "the mole numbers add up to nothing");

            const thermo::Phase model = modelPhase(phase);
            const bool liquid = model == thermo::Phase::Liquid;
            // All results are completed here before the first output is replaced, so a failure
            // halfway leaves the four outputs as they were.
            Variant built[4];
            if (fFlags & kLnPhi) {
                std::vector<double> values(n);
                for (std::size_t i = 0; i < n; ++i)
                    values[i] = thermo::logFugacityCoefficient(m.mixture().component(i), model,
                                                               temperature, pressure);
                putDoubles(built[0].get(), values);
            }
            if (fFlags & kLnPhiDT) {
                // Starts at zero, which is already the answer for the vapour, whose ln phi is 0 at
                // any temperature.
                std::vector<double> values(n, 0.0);
                if (liquid)
                    for (std::size_t i = 0; i < n; ++i)
                        values[i] = liquidLogPhiDT(m.mixture().component(i), temperature);
                putDoubles(built[1].get(), values);
            }
            // For the liquid ln phi = ln Psat - ln P, and Psat does not depend on P, which leaves
            // -1/P: at 1e5 Pa that is -1e-5 per Pa. The vapour's is zero.
            if (fFlags & kLnPhiDP)
                putDoubles(built[2].get(), std::vector<double>(n, liquid ? -1 / pressure : 0.0));
            // One derivative per pair of compounds, as a flat list: 3 compounds give 9 zeros.
            if (fFlags & kLnPhiDn) putDoubles(built[3].get(), std::vector<double>(n * n, 0.0));
            // The same bit test as above, so each pointer used here has been through requireOut.
            for (int bit = 0; bit < 4; ++bit)
                if (fFlags & (1L << bit)) replace(outputs[bit], built[bit]);
            return S_OK;
        });
}
