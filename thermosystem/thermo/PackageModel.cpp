/*
 * Looks names up, ignoring case, in the lists a concrete package supplies through its virtual
 * functions. The first match wins, and an index found here is the position in that list.
 */
#include "PackageModel.h"

#include "TextCompare.h"

namespace thermo {

std::optional<std::size_t> PackageModel::findCompound(std::string_view id) const noexcept
{
    const std::vector<CompoundRecord>& all = compounds();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (equalsIgnoringCase(id, all[i].id)) return i;
    return std::nullopt;
}

std::optional<std::size_t> PackageModel::findConstant(std::string_view name) const noexcept
{
    const std::vector<std::string>& names = constantNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoringCase(name, names[i])) return i;
    return std::nullopt;
}

// Returns the address of the range's own element, so properties() must refer to storage that
// outlives this call.
const PropertyDefinition* PackageModel::findProperty(std::string_view name) const noexcept
{
    for (const PropertyDefinition& property : properties())
        if (equalsIgnoringCase(name, property.name)) return &property;
    return nullptr;
}

}  // namespace thermo
