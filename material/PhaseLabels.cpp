/*
 * Turns a phase label into its table by scanning a small constant list, short form before long,
 * and returning at the first match.
 */
#include "PhaseLabels.h"

namespace {

struct PhaseLabelRow {
    PhaseTable table;
    const char* pszShort;   // NULL: the table has no short form
    const char* pszLong;
};

// Tested in this order.
constexpr PhaseLabelRow kPhaseLabels[kPhaseTableCount] = {
    {PhaseTable::Vapor, "V", "Vapor"},
    {PhaseTable::Liquid, "L", "Liquid"},
    {PhaseTable::VaporLiquid, "VL", "VaporLiquid"},
    {PhaseTable::Overall, nullptr, "Overall"},
    {PhaseTable::Liquid2, "L2", "Liquid2"},
};

}  // namespace

std::optional<PhaseTable> phaseTableFromLabel(const CString& strLabel) noexcept {
    for (const PhaseLabelRow& row : kPhaseLabels) {
        // The null test must come first because Overall has no short form. Comparison is whole, so
        // "l2" fails "L" and reaches the Liquid2 row.
        if ((row.pszShort && strLabel.CompareNoCase(row.pszShort) == 0) || strLabel.CompareNoCase(row.pszLong) == 0)
            return row.table;
    }
    return std::nullopt;
}
