#pragma once

#include "AfxTypes.h"
#include "CString.h"
#include "PropertyVocabulary.h"
#include "PropValueMap.h"

#include <cstdint>
#include <optional>

// One record of the property store: a table of property values per phase (Vapor, Liquid,
// VaporLiquid, Overall, Liquid2). Names are case-insensitive: they are lower-cased on the way in,
// and iteration hands out the stored lower-case keys.
//
// SetValue and GetValue route some names past the phase label: "VaporFraction" is kept as
// "phasefraction" in the Vapor table, and "temperature" and "pressure" always live in the Overall
// table. The iteration operations select the table by the label alone.
//
// Arguments are taken by value: each call works on its own copies. Reads allocate nothing while
// the name and label fit CString's inline buffer.
class CPhasePropSet {
public:
    // A property name and phase label resolved once, by the rules of SetValue and GetValue, for
    // callers that store or read the same property of many components: the table they select
    // (none for an unrecognised label) and the lower-case key with its hash, worked out once
    // for all the components.
    struct Slot {
        std::optional<PhaseTable> table;
        CString key;
        std::uint32_t keyHash = 0;

        HashedText hashedKey() const noexcept
        {
            return HashedText{key, static_cast<std::size_t>(key.GetLength()), keyHash};
        }
    };
    static Slot ResolveSlot(CString strProp, CString strPhase);
    // The same for a caller that has looked up the name's row (vocabularyRow) and the label's
    // table (phaseTableFromLabel) already.
    static Slot ResolveSlot(CString strProp, const VocabularyRow* pRow,
                            std::optional<PhaseTable> labelTable);

    CPhasePropSet() = default;
    CPhasePropSet(const CPhasePropSet&) = delete;
    CPhasePropSet& operator=(const CPhasePropSet&) = delete;

    // Inserts or overwrites. FALSE, storing nothing, when the label selects no table.
    // Throws std::bad_alloc when a new entry cannot be allocated.
    BOOL SetValue(CString strProp, CString strPhase, double dValue);
    // Found: writes the value, TRUE. Known label but absent name: writes 0.0, FALSE.
    // Unrecognised label: writes nothing, FALSE. A NULL pdValue is never written.
    BOOL GetValue(CString strProp, CString strPhase, double* pdValue) const;
    // SetValue and GetValue on a resolved slot.
    BOOL SetSlotValue(const Slot& slot, double dValue);
    BOOL GetSlotValue(const Slot& slot, double* pdValue) const;

    // Empties every table.
    void RemoveAll() noexcept
    {
        for (CPropValueMap& phaseTable : m_tables) phaseTable.RemoveAll();
    }

    // BEFORE_START_POSITION; NULL when the label's table is empty or the label selects no table.
    POSITION GetStartPosition(CString strPhase) const;
    // Hands out the entry at rPos and advances rPos, to NULL after the last entry. With an
    // unrecognised label nothing changes, not even rPos.
    void GetNextValue(CString strPhase, POSITION& rPos, CString& strProp, double& dValue) const;

private:
    const CPropValueMap& table(PhaseTable phase) const { return m_tables[static_cast<int>(phase)]; }
    CPropValueMap& table(PhaseTable phase) { return m_tables[static_cast<int>(phase)]; }

    CPropValueMap m_tables[kPhaseTableCount];
};
