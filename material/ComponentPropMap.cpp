/*
 * Keeps property values per component by pairing a map, which finds a record by its hashed ID,
 * with a list that owns the records. The calls taking property and phase texts resolve them to a
 * slot and pass on to the slot calls. Reads, writes and enumeration all look the record up through
 * findRecord, and only SetComponentSlotValue adds one.
 */
#include "ComponentPropMap.h"

#include <new>
#include <utility>

BOOL CComponentPropMap::SetComponentValue(CString strCompId, CString strProp, CString strPhase,
                                          double dValue)
{
    return SetComponentSlotValue(
        strCompId, CPhasePropSet::ResolveSlot(std::move(strProp), std::move(strPhase)), dValue);
}

BOOL CComponentPropMap::GetComponentValue(CString strCompId, CString strProp, CString strPhase,
                                          double* pdValue) const
{
    return GetComponentSlotValue(
        strCompId, CPhasePropSet::ResolveSlot(std::move(strProp), std::move(strPhase)), pdValue);
}

BOOL CComponentPropMap::SetComponentSlotValue(const HashedText& compId,
                                              const CPhasePropSet::Slot& slot, double dValue)
{
    CPhasePropSet* pRecord = findRecord(compId);
    if (!pRecord) {
        try {
            // The ID goes in first: if the record cannot be made, the ID stays with no record,
            // which every operation reads as an absent ID.
            void*& rpRecord = m_mapRecords[compId];
            pRecord = &m_records.emplace_front();
            // The reference into the map is still good here, since making the record touched only
            // the list.
            rpRecord = pRecord;
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    }
    // Outside the try block, so running out of memory for a value reaches the caller as an
    // exception, not as FALSE.
    pRecord->SetSlotValue(slot, dValue);
    return TRUE;
}

BOOL CComponentPropMap::GetComponentSlotValue(const HashedText& compId,
                                              const CPhasePropSet::Slot& slot,
                                              double* pdValue) const
{
    const CPhasePropSet* pRecord = findRecord(compId);
    if (!pRecord) return FALSE;
    // A miss in the record writes 0.0; the caller's value is kept instead.
    double dValue = 0.0;
    if (!pRecord->GetSlotValue(slot, &dValue)) return FALSE;
    // A null pdValue is allowed and makes the call a plain test for presence.
    if (pdValue) *pdValue = dValue;
    return TRUE;
}

POSITION CComponentPropMap::GetComponentStartPosition(CString strPhase, CString strCompId) const
{
    const CPhasePropSet* pRecord = findRecord(hashText(strCompId));
    return pRecord ? pRecord->GetStartPosition(strPhase) : nullptr;
}

void CComponentPropMap::GetNextComponentValue(CString strPhase, CString strCompId, POSITION& rPos,
                                              CString& strProp, double& dValue) const
{
    const CPhasePropSet* pRecord = findRecord(hashText(strCompId));
    if (!pRecord) {
        // The null position ends a caller's loop; strProp and dValue keep what they held.
        rPos = nullptr;
        return;
    }
    pRecord->GetNextValue(strPhase, rPos, strProp, dValue);
}

// Null means either an unknown ID or one whose record could not be made, so a later write tries
// again.
CPhasePropSet* CComponentPropMap::findRecord(const HashedText& compId) const noexcept
{
    void* pRecord = nullptr;
    return m_mapRecords.Lookup(compId, pRecord) ? static_cast<CPhasePropSet*>(pRecord) : nullptr;
}
