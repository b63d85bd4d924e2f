// Numbers as the user reads them: at least `decimals` decimals, more when the value would
// otherwise show fewer than `significant` significant digits (1e-3 Pa is "0.00100", not "0.0"),
// and never "-0.0".
#pragma once
#include <string>

std::wstring formatNumber(double value, int decimals, int significant);

// A mole or phase fraction: six decimals, tiny non-zero values in exponent form.
std::wstring formatFraction(double value);

// Full precision for machine-readable output (round-trips through a double).
std::string exactNumber(double value);
