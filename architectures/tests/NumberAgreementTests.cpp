/*
 * Checks the bit-level comparison of two builds' numbers with small hand-made inputs: the distance
 * in units in the last place, the parsing of printed lines, the sorting of values into identical,
 * one apart or faulty, and the wording of the summary. Doubles go through bits() first, because
 * the distance and the comparison take raw 64-bit patterns. No numbers program is run.
 */
#include "NumberAgreement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

std::uint64_t bits(double value)
{
    std::uint64_t b;
    // memcpy reads the representation without breaking the aliasing rules and keeps the sign of
    // -0.0.
    std::memcpy(&b, &value, sizeof b);
    return b;
}

TEST(NumberAgreementTest, DistanceCountsUnitsInTheLastPlace)
{
    const struct {
        const char* label;
        double a, b;
        std::uint64_t ulps;
    } rows[] = {
        {"same value", 0.1, 0.1, 0},
        {"next above 1", 1.0, std::nextafter(1.0, 2.0), 1},
        {"next towards 0 from -1", -1.0, std::nextafter(-1.0, 0.0), 1},
        {"across zero", std::nextafter(0.0, -1.0), std::nextafter(0.0, 1.0), 2},
        {"+0 and -0", 0.0, -0.0, 0},
        {"largest finite and infinity", std::numeric_limits<double>::max(),
         std::numeric_limits<double>::infinity(), 1},
    };
    // Both orders must give the same unsigned count. Across zero it is 2: the smallest negative
    // and positive doubles each lie one step from a zero that counts once, whatever its sign.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.ulps, numbers::ulpDistance(bits(row.a), bits(row.b)));
        EXPECT_EQ(row.ulps, numbers::ulpDistance(bits(row.b), bits(row.a)));
    }
}

TEST(NumberAgreementTest, ParsesWhatPrintWrites)
{
    const auto values = numbers::parse("tp.temperature 4077000000000000 368\n"
                                       "tp.Vapor.fraction0 3fe43e0d6d3d1b2c 0.63269\n");
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ(0x4077000000000000u, values.at("tp.temperature"));
    EXPECT_EQ(0x3fe43e0d6d3d1b2cu, values.at("tp.Vapor.fraction0"));
}

TEST(NumberAgreementTest, ComparisonCountsAndNamesEachFault)
{
    // 4.0000001 lies about a hundred million units from 4.0, far past the tolerated one.
    const std::map<std::string, std::uint64_t> ours{
        {"same", bits(2.0)}, {"oneUlp", bits(3.0)}, {"far", bits(4.0)}, {"onlyOurs", 1}};
    const std::map<std::string, std::uint64_t> theirs{{"same", bits(2.0)},
                                                      {"oneUlp", bits(std::nextafter(3.0, 4.0))},
                                                      {"far", bits(4.0000001)},
                                                      {"onlyTheirs", 1}};
    const numbers::Agreement agreement = numbers::compare(ours, theirs);
    EXPECT_EQ(1u, agreement.identical);
    EXPECT_EQ(1u, agreement.oneUlp);
    ASSERT_EQ(3u, agreement.faults.size());
    EXPECT_EQ(0u, agreement.faults[0].find("far: "));
    EXPECT_EQ("onlyOurs: missing from the second build", agreement.faults[1]);
    EXPECT_EQ("onlyTheirs: missing from the first build", agreement.faults[2]);
    EXPECT_FALSE(agreement.agrees());
}

TEST(NumberAgreementTest, SummarySaysBitForBitOrWithinOneUlp)
{
    numbers::Agreement exact;
    exact.identical = 5;
    // The second argument is named first in the text.
    EXPECT_EQ("x86 and x64 agree bit for bit in all 5 values", exact.summary("x64", "x86"));
    numbers::Agreement close;
    close.identical = 4;
    close.oneUlp = 1;
    EXPECT_EQ("x86 and x64 agree within 1 ulp: 1 of 5 values differ in the last bit",
              close.summary("x64", "x86"));
}

}  // namespace
