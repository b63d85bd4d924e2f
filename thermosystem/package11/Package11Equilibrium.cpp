// ICapeThermoEquilibriumRoutine: the flash of the material set, given two conditions of
// three or four texts each (property, basis, phase label[, compound id]). Supported pairs, in
// either order: temperature + pressure, pressure + enthalpy or entropy, temperature or
// pressure + a phase fraction. The material's state is read, the flash computed, and only then is anything written:
// the present phases (CAPE_ATEQUILIBRIUM), each present phase's fraction, phaseFraction,
// temperature and pressure, and the overall temperature or pressure that was solved for.
#include <string>
#include <utility>
#include <vector>

#include "AutomationValues.h"
#include "Flash.h"
#include "PropertyPackage11.h"
#include "PackagePhases11.h"
#include "TextCompare.h"

namespace {

// Turns two text conditions into one of five flash calculations, runs it on the material's state
// and writes the result back. conditionOf parses each condition, requestOf orders the pair and
// picks the kind, and flash reads the inputs that kind needs and calls the mixture model.
// CalcEquilibrium joins these steps and finishes every check of its own before the first write to
// the material. CheckEquilibriumSpec stops after requestOf, so it judges conditions by the same
// rules without needing a material.
enum class Given { Temperature, Pressure, Enthalpy, Entropy, PhaseFraction };

struct FlashCondition {
    Given given;
    const PackagePhase* phase;  // the phase of a phase fraction; nullptr for the others
};

// An overall quantity: named by property, basis-free or (enthalpy, entropy) on a mole basis.
struct OverallQuantity {
    const char* name;
    Given given;
    // When false, only an empty basis is accepted: temperature with the basis "mole" is refused,
    // while enthalpy takes both "mole" and an empty basis.
    bool takesMoleBasis;
};
const OverallQuantity kOverallQuantities[] = {
    {"temperature", Given::Temperature, false},
    {"pressure", Given::Pressure, false},
    {"enthalpy", Given::Enthalpy, true},
    {"entropy", Given::Entropy, true},
};

// Being noreturn, it lets a function such as requestOf end in a refusal without a return value
// after it.
[[noreturn]] void refuse(HRESULT code, const std::string& message)
{
    throw CapeError(code, message);
}

// An empty basis counts as mole, so a host may leave it out; "mass" does not pass.
bool isMoleBasis(const std::string& basis)
{
    return basis.empty() || thermo::equalsIgnoringCase(basis, "mole");
}

// Uses two error codes: a condition of the wrong shape is an invalid argument, while a well-formed
// one the package cannot flash at is a limited implementation. For example, enthalpy, "mole",
// "Overall" gives Enthalpy with a null phase, and enthalpy, "mass", "Overall" ends in the basis
// check.
FlashCondition conditionOf(const VARIANT& spec, const char* which, const std::string& package)
{
    const std::vector<std::string> parts = stringListOf(spec, which);
    if (parts.size() != 3 && parts.size() != 4)
        refuse(ECapeInvalidArgumentHR, std::string(which) +
                                           " must hold 3 or 4 texts (property, basis, phase "
                                           "label, compound id), not " +
                                           std::to_string(parts.size()));
    // These refer into parts and are valid only inside this function; the returned condition keeps
    // none of them.
    const std::string &property = parts[0], &basis = parts[1], &phase = parts[2];
    // An empty fourth text is treated like a missing one. A named compound is refused for any
    // property, before the property itself is looked up.
    if (parts.size() == 4 && !parts[3].empty())
        refuse(ECapeInvalidArgumentHR, std::string(which) + " names the compound '" + parts[3] +
                                           "' for " + property + ", which has none");
    // Handled apart from the table because its label names one phase, where the quantities in the
    // table require "Overall".
    if (thermo::equalsIgnoringCase(property, "phaseFraction")) {
        // The address of this phase leaves the function in the result, so packagePhase has to
        // return a lasting object, not a temporary.
        const PackagePhase& found = packagePhase(phase, package);
        if (!isMoleBasis(basis))
            refuse(ECapeLimitedImplHR, std::string(which) + ": " + package +
                                           " takes phase fractions on a mole basis only");
        return {Given::PhaseFraction, &found};
    }
    const OverallQuantity* quantity = thermo::findByName(kOverallQuantities, property);
    if (!quantity)
        refuse(ECapeLimitedImplHR,
               std::string(which) + ": " + package + " does not flash at a given " + property);
    if (!thermo::equalsIgnoringCase(phase, "Overall"))
        refuse(ECapeLimitedImplHR, std::string(which) + ": " + property +
                                       " is taken for the Overall phase only, not '" + phase + "'");
    // An empty basis passes for each quantity in the table. Otherwise the quantity must take a
    // mole basis and the text must be "mole" in any case of letters.
    if (!basis.empty() && !(quantity->takesMoleBasis && isMoleBasis(basis)))
        refuse(ECapeLimitedImplHR,
               std::string(which) + ": the basis '" + basis + "' is not taken for " + property);
    return {quantity->given, nullptr};
}

// "Unspecified" (also NULL or empty) and "Normal": no package chooses a retrograde solution.
void checkSolutionType(BSTR solutionType, const std::string& package)
{
    const std::string type = utf8Of(solutionType);
    if (type.empty() || thermo::equalsIgnoringCase(type, "Unspecified") ||
        thermo::equalsIgnoringCase(type, "Normal"))
        return;
    // Retrograde is a valid request that the package lacks, so it gets another code than a text
    // that is no solution type at all.
    if (thermo::equalsIgnoringCase(type, "Retrograde"))
        refuse(ECapeLimitedImplHR, package + " has no retrograde solutions");
    refuse(ECapeInvalidArgumentHR,
           "the solution type '" + type + "' is none of Unspecified, Normal, Retrograde");
}

enum class FlashKind { TP, PH, PS, TVF, PVF };

struct Request {
    FlashKind kind;
    const PackagePhase* fractionPhase;  // TVF, PVF
};

// The flash the two conditions ask for, in either order.
Request requestOf(const VARIANT& spec1, const VARIANT& spec2, BSTR solutionType,
                  const std::string& package)
{
    FlashCondition a = conditionOf(spec1, "specification1", package);
    FlashCondition b = conditionOf(spec2, "specification2", package);
    checkSolutionType(solutionType, package);
    // This also catches two phase fractions for different phases, since only the kind of quantity
    // is compared, not the phase.
    if (a.given == b.given)
        refuse(ECapeInvalidArgumentHR, "specification1 and specification2 give the same property");
    // The pair tests below rely on the declaration order of Given. Enthalpy + pressure arrives as
    // 2 and 1 and is swapped to pressure + enthalpy. Reordering the enumerators would make
    // supported pairs fall through to the refusal.
    if (b.given < a.given) std::swap(a, b);  // in the order of Given
    if (a.given == Given::Temperature && b.given == Given::Pressure)
        return {FlashKind::TP, nullptr};
    if (a.given == Given::Pressure && b.given == Given::Enthalpy) return {FlashKind::PH, nullptr};
    if (a.given == Given::Pressure && b.given == Given::Entropy) return {FlashKind::PS, nullptr};
    if (a.given == Given::Temperature && b.given == Given::PhaseFraction)
        return {FlashKind::TVF, b.phase};
    if (a.given == Given::Pressure && b.given == Given::PhaseFraction)
        return {FlashKind::PVF, b.phase};
    refuse(ECapeLimitedImplHR, package +
                                   " flashes at given temperature and pressure, pressure and "
                                   "enthalpy or entropy, or temperature or pressure and a phase "
                                   "fraction; not at this pair");
}

// Asks for exactly one number. As overallProp checks the count, front() cannot meet an empty
// vector.
double one(const Material11Access& m, const char* property, const char* basis)
{
    return m.overallProp(property, basis, 1).front();
}

// The vapour fraction a phase-fraction condition gives.
double vaporFractionOf(const Material11Access& m, const PackagePhase& phase)
{
    // The condition names only the phase; the number itself is read from the material. With two
    // phases a liquid fraction of 0.3 means a vapour fraction of 0.7.
    const double fraction = m.singlePhaseProp("phaseFraction", phase.label, "mole", 1).front();
    return phase.phase == thermo::PhaseLabel::Vapor ? fraction : 1 - fraction;
}

// The last two members are either both null or both set: the name under which to write the result,
// and the member of FlashResult that holds it.
struct Solved {
    thermo::FlashResult result;
    const char* solvedFor;  // the overall variable found; nullptr for TP
    double thermo::FlashResult::*solvedValue;
};

Solved flash(const Material11Access& m, const Request& request)
{
    const thermo::MixtureModel& mixture = m.mixture();
    if (request.kind == FlashKind::TP) {
        // This case alone gets its temperature, pressure and composition from one call; the other
        // kinds read the composition below and then their two conditions one by one.
        double t = 0, p = 0;
        std::vector<double> z;
        m.overallTPFraction(t, p, z);
        return {mixture.flashTP(z, t, p), nullptr, nullptr};
    }
    const std::vector<double> z = m.overallProp("fraction", "mole", mixture.size());
    switch (request.kind) {
    case FlashKind::PH: {
        const double p = one(m, "pressure", nullptr), h = one(m, "enthalpy", "mole");
        return {mixture.flashPH(z, p, h), "temperature",
                &thermo::FlashResult::temperature};
    }
    case FlashKind::PS: {
        const double p = one(m, "pressure", nullptr), s = one(m, "entropy", "mole");
        return {mixture.flashPS(z, p, s), "temperature",
                &thermo::FlashResult::temperature};
    }
    case FlashKind::TVF: {
        const double t = one(m, "temperature", nullptr);
        return {mixture.flashTVF(z, t, vaporFractionOf(m, *request.fractionPhase)),
                "pressure", &thermo::FlashResult::pressure};
    }
    // Stands for PVF, the one kind left, and as default it gives the switch a return on each path.
    // The fraction phase can be dereferenced here and in TVF because requestOf sets it for both.
    default: {
        const double p = one(m, "pressure", nullptr);
        return {mixture.flashPVF(z, p, vaporFractionOf(m, *request.fractionPhase)),
                "temperature", &thermo::FlashResult::temperature};
    }
    }
}

// Holds references into the flash result, so the Solved object must outlive the array built from
// it.
struct PhaseFound {
    const PackagePhase& phase;
    bool present;
    const std::vector<double>& composition;
    double amount;  // mol per mol feed
};

// The labels the material allows to appear; empty: every phase of the package.
std::vector<const PackagePhase*> allowedPhases(const Material11Access& m, const std::string& package)
{
    std::vector<const PackagePhase*> allowed;
    for (const std::string& label : m.presentPhases())
        allowed.push_back(&packagePhase(label, package));
    return allowed;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CPropertyPackage11::CalcEquilibrium(VARIANT specification1,
                                                                   VARIANT specification2,
                                                                   BSTR solutionType)
{
    return guarded<ICapeThermoEquilibriumRoutine>(
        "ICapeThermoEquilibriumRoutine", "CalcEquilibrium", [&]() -> HRESULT {
            const Material11Access& m = material();
            const Request request =
                requestOf(specification1, specification2, solutionType, packageText());
            // Read before the flash because setPresentPhases later overwrites this same list on
            // the material.
            const std::vector<const PackagePhase*> allowed = allowedPhases(m, packageText());
            const Solved solved = flash(m, request);
            const thermo::FlashResult& r = solved.result;

            // Vapour data are paired with entry 0 of kPackagePhases and liquid data with entry 1,
            // so the order of that table matters. A vapour fraction of 0.25 gives amounts of 0.25
            // and 0.75.
            const PhaseFound phases[] = {
                {kPackagePhases[0], r.vaporPresent, r.vapor, r.vaporFraction},
                {kPackagePhases[1], r.liquidPresent, r.liquid, 1 - r.vaporFraction},
            };
            std::vector<std::string> labels;
            for (const PhaseFound& found : phases) {
                // A phase that does not appear is not checked, so a material may allow more phases
                // than the flash finds.
                if (!found.present) continue;
                bool isAllowed = allowed.empty();
                // Phases are compared by address, which works only while packagePhase returns the
                // entries of kPackagePhases themselves and not copies.
                for (const PackagePhase* phase : allowed)
                    isAllowed = isAllowed || phase == &found.phase;
                // A flash restricted to fewer phases is another calculation than this one.
                if (!isAllowed)
                    refuse(ECapeLimitedImplHR,
                           std::string("the equilibrium has a ") + found.phase.label +
                               " phase, which the material does not allow; " + packageText() +
                               " flashes only with every phase that appears allowed");
                labels.push_back(found.phase.label);
            }

            // The first write, made after every refusal in this method. It declares the phases,
            // one status per label, before their properties are set.
            m.setPresentPhases(labels, std::vector<LONG>(labels.size(), CAPE_ATEQUILIBRIUM));
            for (const PhaseFound& found : phases) {
                if (!found.present) continue;
                const char* label = found.phase.label;
                m.setSinglePhaseProp("fraction", label, "mole", found.composition);
                m.setSinglePhaseProp("phaseFraction", label, "mole", {found.amount});
                m.setSinglePhaseProp("temperature", label, nullptr, {r.temperature});
                m.setSinglePhaseProp("pressure", label, nullptr, {r.pressure});
            }
            // Only the unknown is written overall: temperature for PH, PS and PVF, pressure for
            // TVF. At given T and P nothing overall was solved for, so nothing is written.
            if (solved.solvedFor)
                m.setOverallProp(solved.solvedFor, nullptr, {r.*(solved.solvedValue)});
            return S_OK;
        });
}

// Answered from the two conditions alone; a malformed one is a plain no.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::CheckEquilibriumSpec(VARIANT specification1,
                                                                        VARIANT specification2,
                                                                        BSTR solutionType,
                                                                        VARIANT_BOOL* isSupported)
{
    return guarded<ICapeThermoEquilibriumRoutine>(
        "ICapeThermoEquilibriumRoutine", "CheckEquilibriumSpec", [&]() -> HRESULT {
            // Kept outside the try block, so that a null output pointer is an error of the call
            // and not an answer of "no".
            requireOut(isSupported, "the answer");
            bool supported = true;
            try {
                // The request is discarded; only whether it could be made counts. Exceptions other
                // than CapeError are not taken as "no" and pass on to guarded.
                requestOf(specification1, specification2, solutionType, packageText());
            } catch (const CapeError&) {
                supported = false;
            }
            *isSupported = supported ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
}
