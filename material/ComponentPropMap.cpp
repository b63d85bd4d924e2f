#include "ComponentPropMap.h"

#include <new>

BOOL CComponentPropMap::SetComponentValue(CString strCompId, CString strProp, CString strPhase, double dValue) {
    CPhasePropSet* pRecord = findRecord(strCompId);
    if (!pRecord) {
        try {
            // The ID goes in first: if the record cannot be made, the ID stays with no record,
            // which every operation reads as an absent ID.
            void*& rpRecord = m_mapRecords[strCompId];
            pRecord = &m_records.emplace_front();
            rpRecord = pRecord;
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    }
    pRecord->SetValue(strProp, strPhase, dValue);
    return TRUE;
}

BOOL CComponentPropMap::GetComponentValue(CString strCompId, CString strProp, CString strPhase,
                                          double* pdValue) const {
    const CPhasePropSet* pRecord = findRecord(strCompId);
    if (!pRecord)
        return FALSE;
    // A miss in the record writes 0.0; the caller's value is kept instead.
    double dValue = 0.0;
    if (!pRecord->GetValue(strProp, strPhase, &dValue))
        return FALSE;
    if (pdValue)
        *pdValue = dValue;
    return TRUE;
}

POSITION CComponentPropMap::GetComponentStartPosition(CString strPhase, CString strCompId) const {
    const CPhasePropSet* pRecord = findRecord(strCompId);
    return pRecord ? pRecord->GetStartPosition(strPhase) : nullptr;
}

void CComponentPropMap::GetNextComponentValue(CString strPhase, CString strCompId, POSITION& rPos, CString& strProp,
                                              double& dValue) const {
    const CPhasePropSet* pRecord = findRecord(strCompId);
    if (!pRecord) {
        rPos = nullptr;
        return;
    }
    pRecord->GetNextValue(strPhase, rPos, strProp, dValue);
}

CPhasePropSet* CComponentPropMap::findRecord(const CString& strCompId) const noexcept {
    void* pRecord = nullptr;
    return m_mapRecords.Lookup(strCompId, pRecord) ? static_cast<CPhasePropSet*>(pRecord) : nullptr;
}
