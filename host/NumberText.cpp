#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

// "-0.000" and the like become "0.000": the sign of a value that rounds to zero says nothing.
std::wstring withoutNegativeZero(std::wstring text)
{
    if (!text.empty() && text[0] == L'-' && text.find_first_of(L"123456789") == std::wstring::npos)
        text.erase(0, 1);
    return text;
}

}  // namespace

std::wstring formatNumber(double value, int decimals, int significant)
{
    if (!std::isfinite(value)) return std::isnan(value) ? L"n/a" : (value > 0 ? L"inf" : L"-inf");
    int shown = decimals;
    if (value != 0) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        shown = std::max(decimals, significant - 1 - magnitude);
    }
    wchar_t text[400];
    if (shown > 12) {
        swprintf(text, 400, L"%.*e", significant - 1, value);
        return text;
    }
    swprintf(text, 400, L"%.*f", shown, value);
    // Zeros beyond the decimals asked for add nothing: "0.00100000" reads as "0.001".
    std::wstring result = text;
    const size_t point = result.find(L'.');
    if (point != std::wstring::npos && shown > decimals) {
        size_t keep = result.find_last_not_of(L'0') + 1;
        keep = std::max(keep, point + 1 + static_cast<size_t>(decimals));
        if (keep == point + 1) --keep;  // no bare trailing point
        result.resize(keep);
    }
    return withoutNegativeZero(result);
}

std::wstring formatFraction(double value)
{
    wchar_t text[64];
    if (value != 0 && std::fabs(value) < 5e-7)
        swprintf(text, 64, L"%.2e", value);
    else
        swprintf(text, 64, L"%.6f", value);
    return withoutNegativeZero(text);
}

std::string exactNumber(double value)
{
    if (!std::isfinite(value)) return "null";
    if (value == 0) return "0";
    char text[64];
    snprintf(text, sizeof text, "%.17g", value);
    // The shortest of %.15g..%.17g that reads back as the same double.
    for (int digits = 15; digits < 17; ++digits) {
        char shorter[64];
        snprintf(shorter, sizeof shorter, "%.*g", digits, value);
        if (std::strtod(shorter, nullptr) == value) return shorter;
    }
    return text;
}
