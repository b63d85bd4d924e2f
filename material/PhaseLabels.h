#pragma once

#include "CString.h"

#include <optional>

// The five tables of a phase record, in the order in which the record keeps them.
enum class PhaseTable { Vapor, Liquid, VaporLiquid, Overall, Liquid2 };
constexpr int kPhaseTableCount = 5;

// The table a phase label selects: "V"/"Vapor", "L"/"Liquid", "VL"/"VaporLiquid", "Overall",
// "L2"/"Liquid2", each compared whole and ASCII-case-insensitively, without trimming. Any other
// label selects none.
std::optional<PhaseTable> phaseTableFromLabel(const CString& strLabel) noexcept;

// The labels in the order every walk over all phases takes: Vapor, Liquid, VaporLiquid,
// Overall, Liquid2.
inline constexpr const char* kPhaseWalk[kPhaseTableCount] = {"V", "L", "VL", "Overall", "L2"};
