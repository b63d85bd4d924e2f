// The flash result as the table the user reads: one column per phase (Overall first), one row
// for the phase fraction, one per component's mole fraction and one for the molar enthalpy,
// then temperature and pressure.
#pragma once
#include <string>
#include <vector>

#include "FlashRun.h"

std::wstring formatFlashTable(const std::wstring& heading, const std::vector<std::wstring>& components,
                              const FlashOutcome& outcome);
