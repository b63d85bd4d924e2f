/*
 * Resolves a property name and phase label to a slot, then reads or writes the value in the table
 * that slot selects. The text-based calls resolve and delegate to the slot calls, so both routes
 * follow the same rules. Iteration bypasses resolution and goes by the label alone, so a rerouted
 * name is listed under the table that really holds it.
 */
#include "PhasePropSet.h"

#include <utility>

CPhasePropSet::Slot CPhasePropSet::ResolveSlot(CString strProp, CString strPhase)
{
    // The row has to be found before strProp is moved away in the next statement.
    const VocabularyRow* const pRow = vocabularyRow(strProp);
    return ResolveSlot(std::move(strProp), pRow, phaseTableFromLabel(strPhase));
}

CPhasePropSet::Slot CPhasePropSet::ResolveSlot(CString strProp, const VocabularyRow* pRow,
                                               std::optional<PhaseTable> labelTable)
{
    const unsigned facts = pRow ? pRow->facts : 0;
    std::optional<PhaseTable> phase;
    // Both rerouting branches ignore labelTable, so such names resolve even with an unrecognised
    // label. For example "VaporFraction" with "Liquid" gives the Vapor table and the key
    // "phasefraction".
    if (facts & kStoredAs) {
        // The vapour fraction is the Vapor phase's fraction, whichever phase the caller named.
        strProp = pRow->standsFor;
        phase = pRow->table;
    } else if (facts & kStoredInOverall) {
        // Temperature and pressure belong to the whole material, so the label does not matter.
        phase = PhaseTable::Overall;
    } else {
        phase = labelTable;
    }
    // Lower-casing must precede hashing: the tables compare keys byte for byte, so the hash has to
    // belong to the stored spelling.
    strProp.MakeLower();
    const std::uint32_t keyHash = hashText(strProp).nHash;
    return Slot{phase, std::move(strProp), keyHash};
}

BOOL CPhasePropSet::SetValue(CString strProp, CString strPhase, double dValue)
{
    return SetSlotValue(ResolveSlot(std::move(strProp), std::move(strPhase)), dValue);
}

BOOL CPhasePropSet::GetValue(CString strProp, CString strPhase, double* pdValue) const
{
    return GetSlotValue(ResolveSlot(std::move(strProp), std::move(strPhase)), pdValue);
}

BOOL CPhasePropSet::SetSlotValue(const Slot& slot, double dValue)
{
    if (!slot.table) return FALSE;
    table(*slot.table)[slot.hashedKey()] = dValue;
    return TRUE;
}

BOOL CPhasePropSet::GetSlotValue(const Slot& slot, double* pdValue) const
{
    if (!slot.table) return FALSE;
    double dValue = 0.0;
    const BOOL bFound = table(*slot.table).Lookup(slot.hashedKey(), dValue);
    if (pdValue) *pdValue = dValue;
    return bFound;
}

POSITION CPhasePropSet::GetStartPosition(CString strPhase) const
{
    const std::optional<PhaseTable> phase = phaseTableFromLabel(strPhase);
    return phase ? table(*phase).GetStartPosition() : nullptr;
}

void CPhasePropSet::GetNextValue(CString strPhase, POSITION& rPos, CString& strProp,
                                 double& dValue) const
{
    if (const std::optional<PhaseTable> phase = phaseTableFromLabel(strPhase))
        table(*phase).GetNextAssoc(rPos, strProp, dValue);
}
