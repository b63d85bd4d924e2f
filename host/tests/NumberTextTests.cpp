// Numbers as a host shows them to a person, and exactly for machine-readable output.
#include <gtest/gtest.h>

#include "NumberText.h"
#include "Utf8.h"

namespace {

TEST(NumberTextTest, EnoughDigitsAndNoNegativeZero)
{
    static const struct {
        double value;
        int decimals, significant;
        // With six significant digits 1e-3 gets 8 decimals, "0.00100000", trimmed to "0.001";
        // 1.23456e-20 would need 25, beyond the limit of 12, and so takes exponent form.
        const wchar_t* expected;
    } cases[] = {
        {101325.0, 1, 6, L"101325.0"}, {1e-3, 1, 6, L"0.001"},
        {-0.0, 1, 5, L"0.0"},          {-0.04, 1, 1, L"-0.04"},
        {368.0, 2, 5, L"368.00"},      {-12153.5, 1, 5, L"-12153.5"},
        {7056.1, 1, 5, L"7056.1"},     {1.23456e-20, 1, 6, L"1.23456e-20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.expected));
        EXPECT_EQ(c.expected, formatNumber(c.value, c.decimals, c.significant));
    }
    // The product is negative zero, which must lose its sign.
    EXPECT_EQ(L"0.000000", formatFraction(-1e-12 * 0));
    EXPECT_EQ(L"1.00e-09", formatFraction(1e-9));
    // Fifteen digits already read back as the same double.
    EXPECT_EQ("0.1", exactNumber(0.1));
    EXPECT_EQ("0", exactNumber(-0.0));
}

}  // namespace
