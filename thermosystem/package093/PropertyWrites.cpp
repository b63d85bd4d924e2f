/*
 * Resolves requested property names against the model and packs calculated values into entries for
 * MaterialAccess::write.
 */
#include "PropertyWrites.h"

#include <string_view>
#include <utility>

#include "AutomationValues.h"
#include "NameLookup.h"

std::vector<const thermo::PropertyDefinition*> requestedProperties(
    const thermo::PackageModel& model, const VARIANT& props)
{
    return lookUpAll(
        stringListOf(props, "the property names"),
        [&](std::string_view name) { return model.findProperty(name); }, ECapeNoImplHR,
        "the property", model.messageName());
}

// The entry keeps the definition's name and basis as pointers, so the definition's texts must
// outlive it; the values are moved in, not copied.
MaterialWrite propertyWrite(const thermo::PropertyDefinition& property, thermo::PhaseLabel phase,
                            thermo::CalculationType type, std::vector<double> values)
{
    return {property.name, thermo::phaseLabelName(phase),
            type == thermo::CalculationType::Pure ? "Pure" : "Mixture", property.basis,
            std::move(values)};
}
