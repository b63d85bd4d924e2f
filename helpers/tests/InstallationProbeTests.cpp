// The installation probes look for their product's key under HKEY_LOCAL_MACHINE, nothing else.
#include <gtest/gtest.h>

#include "HelperFns.h"
#include "ProductKeys.h"

namespace {

// Registry keys persist after a test ends, so they are removed on both sides of it: before, so
// that leftovers cannot answer a probe, and after, so that later tests find none.
class InstallationProbeTest : public ::testing::Test {
protected:
    void SetUp() override { productkeys::removeAll(); }
    void TearDown() override { productkeys::removeAll(); }
};

}  // namespace

TEST_F(InstallationProbeTest, EachProbeFindsOnlyItsOwnProductKey)
{
    const struct {
        const char* label;
        const char* key;  // NULL: nothing installed
        bool corvane;
        bool mirelle;
    } rows[] = {
        {"nothing installed", nullptr, false, false},
        {"Corvane's key", productkeys::kCorvane, true, false},
        {"Mirelle's key", productkeys::kMirelle, false, true},
        {"only the version key above Corvane's", "SOFTWARE\\Kelvarin\\Corvane\\11.1", false, false},
        {"only the version key above Mirelle's", "SOFTWARE\\Kelvarin\\Mirelle\\11.1", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // SetUp runs once for the whole table, so each row has to clear the keys itself. Otherwise
        // Corvane's key would still be there in Mirelle's row, which expects false for Corvane.
        productkeys::removeAll();
        if (row.key) productkeys::create(row.key);
        EXPECT_EQ(row.corvane, CHelperFns::IsCorvaneInstalled());
        EXPECT_EQ(row.mirelle, CHelperFns::IsMirelleInstalled());
    }
}
