/*
 * Looks up one fixed table in two directions: from a flash type name to its pair of conditions,
 * and from a pair of conditions back to the type. Results point into that table, so callers do not
 * free them.
 */
#include "FlashTypes.h"

#include "BridgeValues.h"

namespace bridge {
namespace {

// Order matters for "TP" and "PT", which have the same conditions: a search by temperature and
// pressure returns the first, "TP".
const FlashMapping kFlashes[] = {
    {"TP", "temperature", "pressure", false},      {"PT", "temperature", "pressure", false},
    {"PH", "pressure", "enthalpy", false},         {"PS", "pressure", "entropy", false},
    {"TVF", "temperature", "phaseFraction", true}, {"PVF", "pressure", "phaseFraction", true},
};

}  // namespace

const FlashMapping* flashOfType(const CString& flashType) noexcept
{
    for (const FlashMapping& flash : kFlashes)
        if (sameText(flashType, flash.flashType)) return &flash;
    return nullptr;
}

const FlashMapping* flashOfConditions(const CString& first, const CString& second) noexcept
{
    for (const FlashMapping& flash : kFlashes) {
        if ((sameText(first, flash.first) && sameText(second, flash.second)) ||
            (sameText(first, flash.second) && sameText(second, flash.first)))
            return &flash;
    }
    return nullptr;
}

}  // namespace bridge
