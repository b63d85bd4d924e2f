#include "PhasePropSet.h"

BOOL CPhasePropSet::SetValue(CString strProp, CString strPhase, double dValue) {
    const std::optional<PhaseTable> phase = tableForValue(strProp, strPhase);
    if (!phase)
        return FALSE;
    table(*phase).SetAt(strProp, dValue);
    return TRUE;
}

BOOL CPhasePropSet::GetValue(CString strProp, CString strPhase, double* pdValue) const {
    const std::optional<PhaseTable> phase = tableForValue(strProp, strPhase);
    if (!phase)
        return FALSE;
    double dValue = 0.0;
    const BOOL bFound = table(*phase).Lookup(strProp, dValue);
    if (pdValue)
        *pdValue = dValue;
    return bFound;
}

POSITION CPhasePropSet::GetStartPosition(CString strPhase) const {
    const std::optional<PhaseTable> phase = phaseTableFromLabel(strPhase);
    return phase ? table(*phase).GetStartPosition() : nullptr;
}

void CPhasePropSet::GetNextValue(CString strPhase, POSITION& rPos, CString& strProp, double& dValue) const {
    if (const std::optional<PhaseTable> phase = phaseTableFromLabel(strPhase))
        table(*phase).GetNextAssoc(rPos, strProp, dValue);
}

std::optional<PhaseTable> CPhasePropSet::tableForValue(CString& strProp, CString& strPhase) {
    // The vapour fraction is the Vapor phase's fraction, whichever phase the caller named.
    if (strProp.CompareNoCase("VaporFraction") == 0) {
        strProp = "PhaseFraction";
        strPhase = "V";
    }
    strProp.MakeLower();
    // Temperature and pressure belong to the whole material, so the label does not matter.
    if (strProp == "temperature" || strProp == "pressure")
        return PhaseTable::Overall;
    return phaseTableFromLabel(strPhase);
}
