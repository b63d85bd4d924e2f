// Values of a 0.9.3 material read and written as a 1.1 caller asks for them: one phase (or
// Overall) at a time, every compound of the material, moles only. Temperature and pressure are
// the material's whatever the phase. A value the material does not hold is a property not
// available. Causes of failures are noted on the caller's report; a failed read leaves the
// caller's VARIANT as it was.
#pragma once
#include <windows.h>

#include "CapeOpen_h.h"

#include "CString.h"
#include "FailureReport.h"

namespace bridge {

// The phase id Overall values are kept under.
inline constexpr char kOverallPhase[] = "Overall";

// Only moles (or no basis) are kept.
HRESULT checkBasis(FailureReport& failures, BSTR basis);
HRESULT readMaterialValue(ICapeThermoMaterialObject& material, FailureReport& failures,
                          BSTR property, const CString& phaseId, BSTR basis, VARIANT* results);
HRESULT writeMaterialValue(ICapeThermoMaterialObject& material, FailureReport& failures,
                           BSTR property, const CString& phaseId, BSTR basis,
                           const VARIANT& values);
// One number of the material's Overall values.
HRESULT readOverallNumber(ICapeThermoMaterialObject& material, FailureReport& failures,
                          const char* property, double& value);
// Temperature, pressure and the mole fractions of a phase (or Overall).
HRESULT readTPFraction(ICapeThermoMaterialObject& material, FailureReport& failures,
                       const CString& phaseId, double* temperature, double* pressure,
                       VARIANT* composition);

}  // namespace bridge
