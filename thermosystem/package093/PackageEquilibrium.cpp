// CalcEquilibrium: reads the feed and the two given variables from the material, flashes,
// computes any properties asked for in the phases found, and only then writes it all back.
#include "PropertyPackage.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AutomationValues.h"
#include "Flash.h"
#include "PackageModel.h"
#include "MaterialAccess.h"
#include "PropertyWrites.h"
#include "TextCompare.h"

namespace {

using thermo::FlashResult;
using thermo::MixtureModel;

double temperatureOf(const MaterialAccess& m)
{
    return m.readOne("temperature", "Overall", nullptr, nullptr);
}
double pressureOf(const MaterialAccess& m)
{
    return m.readOne("pressure", "Overall", nullptr, nullptr);
}
// Reads the Vapor phase's amount as an input: it is the value that the PVF and TVF flashes are
// held to.
double vaporFractionOf(const MaterialAccess& m)
{
    return m.readOne("phaseFraction", "Vapor", nullptr, "mole");
}
// Of the four readers, this one alone names a calculation type, and it asks for a molar value, in
// keeping with the mole basis of the feed.
double enthalpyOf(const MaterialAccess& m)
{
    return m.readOne("enthalpy", "Overall", "Mixture", "mole");
}

// Each reads its two given variables one after the other, in a fixed order.
FlashResult runTP(const MaterialAccess& m, const MixtureModel& mixture,
                  const std::vector<double>& z)
{
    // Declarators in one declaration are evaluated left to right, so temperature is requested
    // before pressure. Moving both reads into the argument list of flashTP would leave their order
    // unspecified.
    const double t = temperatureOf(m), p = pressureOf(m);
    return mixture.flashTP(z, t, p);
}
FlashResult runPVF(const MaterialAccess& m, const MixtureModel& mixture,
                   const std::vector<double>& z)
{
    const double p = pressureOf(m), vaporFraction = vaporFractionOf(m);
    return mixture.flashPVF(z, p, vaporFraction);
}
FlashResult runTVF(const MaterialAccess& m, const MixtureModel& mixture,
                   const std::vector<double>& z)
{
    const double t = temperatureOf(m), vaporFraction = vaporFractionOf(m);
    return mixture.flashTVF(z, t, vaporFraction);
}
FlashResult runPH(const MaterialAccess& m, const MixtureModel& mixture,
                  const std::vector<double>& z)
{
    const double p = pressureOf(m), h = enthalpyOf(m);
    return mixture.flashPH(z, p, h);
}

// One row ties a flash name to the function that reads its inputs and runs it, and to the result
// that goes back to the material. solvedFor and solvedValue must be set together or both be null,
// because CalcEquilibrium tests only solvedFor before it reads through solvedValue.
struct FlashType {
    const char* name;
    FlashResult (*run)(const MaterialAccess&, const MixtureModel&, const std::vector<double>&);
    const char* solvedFor;  // the overall variable found and written back; nullptr for none
    double FlashResult::*solvedValue;
};
// TP and PT can share runTP because the order of reading does not come from the name. TP is the
// only pair listed in both orders.
const FlashType kFlashTypes[] = {
    {"TP", runTP, nullptr, nullptr},
    {"PT", runTP, nullptr, nullptr},
    {"PVF", runPVF, "temperature", &FlashResult::temperature},
    {"TVF", runTVF, "pressure", &FlashResult::pressure},
    {"PH", runPH, "temperature", &FlashResult::temperature},
};

// Returns a reference into the static table, so it stays valid after the call. The error text is
// built from the same table, "TP, PT, PVF, TVF, PH", and a new row appears in it without further
// work.
const FlashType& flashTypeOf(BSTR text, const std::string& package)
{
    const std::string name = utf8Of(text);
    if (const FlashType* type = thermo::findByName(kFlashTypes, name)) return *type;
    std::string offered;
    for (const FlashType& type : kFlashTypes)
        offered += std::string(offered.empty() ? "" : ", ") + type.name;
    throw CapeError(ECapeNoImplHR, "the flash type '" + name +
                                       "' is not implemented; " + package + " offers " + offered);
}

// composition refers to a vector inside the FlashResult, so a PhaseFound must not outlive the
// result it was made from.
struct PhaseFound {
    thermo::PhaseLabel label;
    bool present;
    const std::vector<double>& composition;
    double amount;  // mol per mol feed
};

}  // namespace

HRESULT STDMETHODCALLTYPE CPropertyPackage::CalcEquilibrium(IDispatch* materialObject,
                                                                 BSTR flashType, VARIANT props)
{
    return guarded([&]() -> HRESULT {
        // The flash type and property names are resolved before the material is touched, so an
        // unknown name fails without a single read.
        const FlashType& type = flashTypeOf(flashType, packageText());
        const auto properties = requestedProperties(*m_model, props);
        const MaterialAccess material(materialObject);
        // Needed before the feed is read: its size is the number of fractions the material must
        // return.
        const std::unique_ptr<MixtureModel> mixture = mixtureOf(material);
        const std::vector<double> feed =
            material.read("fraction", "Overall", nullptr, "mole", mixture->size());
        const FlashResult result = type.run(material, *mixture, feed);

        // Only the vapor share is taken from the result; the liquid gets the rest, so a
        // vaporFraction of 0.3 gives amounts of 0.3 and 0.7.
        const PhaseFound phases[] = {
            {thermo::PhaseLabel::Vapor, result.vaporPresent, result.vapor, result.vaporFraction},
            {thermo::PhaseLabel::Liquid, result.liquidPresent, result.liquid,
             1 - result.vaporFraction},
        };
        // Collects the results so that a calculation that throws does so before the first SetProp.
        // For a TP flash that finds only vapor, with two properties asked for, the list holds
        // composition and amount for Vapor, a zero amount for Liquid and two property values: 5
        // entries within the 9 reserved.
        std::vector<MaterialWrite> writes;
        // At most each phase's composition and amount, the variable solved for, and each
        // property asked for in each phase.
        writes.reserve(2 * std::size(phases) + 1 + properties.size() * std::size(phases));
        for (const PhaseFound& phase : phases) {
            const char* label = thermo::phaseLabelName(phase.label);
            if (phase.present)
                writes.push_back({"fraction", label, nullptr, "mole", phase.composition});
            // An absent phase is marked by its zero amount.
            writes.push_back(
                {"phaseFraction", label, nullptr, "mole", {phase.present ? phase.amount : 0.0}});
        }
        // A TP flash skips this, as both variables were given. For PVF the member pointer selects
        // result.temperature, which is stored as the Overall temperature.
        if (type.solvedFor)
            writes.push_back(
                {type.solvedFor, "Overall", nullptr, nullptr, {result.*(type.solvedValue)}});
        // Properties are calculated at the temperature and pressure in the result, not at values
        // read earlier, so a variable the flash solved for is used here too. An absent phase is
        // skipped.
        for (const PhaseFound& phase : phases) {
            if (!phase.present) continue;
            for (const thermo::PropertyDefinition* property : properties)
                writes.push_back(propertyWrite(
                    *property, phase.label, thermo::CalculationType::Mixture,
                    mixture->calculateProperty(*property, phase.label,
                                               thermo::CalculationType::Mixture,
                                               result.temperature, result.pressure,
                                               phase.composition)));
        }
        material.write(writes);
        return S_OK;
    });
}
