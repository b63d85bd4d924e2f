/*
 * Looks up a component by id, ignoring case; the first match wins, none gives nullptr.
 */
#include "PureComponent.h"

#include "TextCompare.h"

namespace thermo {

const PureComponent* findComponent(std::string_view id) noexcept
{
    for (const PureComponent& component : allComponents())
        if (equalsIgnoringCase(id, component.id)) return &component;
    return nullptr;
}

}  // namespace thermo
