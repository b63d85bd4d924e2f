/*
 * Looks up requested property names as definitions, and packs a property's values with the texts
 * that label them.
 */
#include "PropertyWrites.h"

#include <utility>

#include "AutomationValues.h"
#include "NameLookup.h"

std::vector<const thermo::PropertyDefinition*> requestedProperties(const VARIANT& props)
{
    return lookUpAll(stringListOf(props, "the property names"), thermo::findProperty, ECapeNoImplHR,
                     "the property");
}

MaterialWrite propertyWrite(const thermo::PropertyDefinition& property, thermo::PhaseLabel phase,
                            thermo::CalculationType type, std::vector<double> values)
{
    // Any type but Pure is labelled Mixture. The by-value array is moved on, so a caller's
    // temporary is not copied.
    return {property.name, thermo::phaseLabelName(phase),
            type == thermo::CalculationType::Pure ? "Pure" : "Mixture", property.basis,
            std::move(values)};
}
