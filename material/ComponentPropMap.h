#pragma once

#include "AfxTypes.h"
#include "StringKeyedMap.h"
#include "CString.h"
#include "PhasePropSet.h"

#include <forward_list>

// Per-component records of the property store: component ID to a CPhasePropSet that this map owns.
// IDs are exact keys (case-sensitive, never trimmed). A record is created by the first value
// stored for its ID and lives until the map is destroyed.
//
// Arguments are taken by value: each call works on its own copies. Reads allocate nothing while
// the ID, name and label fit CString's inline buffer.
class CComponentPropMap {
public:
    CComponentPropMap() = default;
    CComponentPropMap(const CComponentPropMap&) = delete;
    CComponentPropMap& operator=(const CComponentPropMap&) = delete;

    // Creates the ID's record if needed, then CPhasePropSet::SetValue on it. TRUE whatever SetValue
    // returned (an unrecognised label stores nothing but leaves the new record in place); FALSE only
    // when the new record cannot be allocated. A failed allocation of a new value entry in an
    // existing record throws std::bad_alloc.
    BOOL SetComponentValue(CString strCompId, CString strProp, CString strPhase, double dValue);
    // TRUE and the value written when found; otherwise FALSE and *pdValue untouched.
    BOOL GetComponentValue(CString strCompId, CString strProp, CString strPhase,
                           double* pdValue) const;
    // The same two on a slot resolved once (CPhasePropSet::ResolveSlot) for many components,
    // and an ID hashed once (hashText) for callers that hold it hashed.
    BOOL SetComponentSlotValue(const HashedText& compId, const CPhasePropSet::Slot& slot,
                               double dValue);
    BOOL GetComponentSlotValue(const HashedText& compId, const CPhasePropSet::Slot& slot,
                               double* pdValue) const;
    BOOL SetComponentSlotValue(const char* pszCompId, const CPhasePropSet::Slot& slot,
                               double dValue)
    {
        return SetComponentSlotValue(hashText(pszCompId), slot, dValue);
    }
    BOOL GetComponentSlotValue(const char* pszCompId, const CPhasePropSet::Slot& slot,
                               double* pdValue) const
    {
        return GetComponentSlotValue(hashText(pszCompId), slot, pdValue);
    }

    // Forgets every component's record.
    void RemoveAll() noexcept
    {
        m_mapRecords.RemoveAll();
        m_records.clear();
    }

    // Note the order: phase label, then ID. NULL for an absent ID; otherwise as
    // CPhasePropSet::GetStartPosition.
    POSITION GetComponentStartPosition(CString strPhase, CString strCompId) const;
    // Absent ID: sets rPos to NULL. Otherwise as CPhasePropSet::GetNextValue.
    void GetNextComponentValue(CString strPhase, CString strCompId, POSITION& rPos,
                               CString& strProp, double& dValue) const;

private:
    CPhasePropSet* findRecord(const HashedText& compId) const noexcept;

    // Nobody walks the records in the map's order, so it takes more buckets than the
    // observable tables: a lookup per component of every call stays short with many components.
    StringKeyedMap<void*, 127> m_mapRecords;     // ID to its record in m_records
    std::forward_list<CPhasePropSet> m_records;  // owns the records; they never move
};
