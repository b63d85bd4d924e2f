// Axis ticks of the T-x-y diagram: round steps that cover the data, whatever its range.
#include <gtest/gtest.h>

#include "AxisTicks.h"

namespace {

TEST(AxisTicksTest, RoundStepsCoverTheRange)
{
    // The wanted count guides the step and is not met exactly: 353.28 to 383.83 with 7 wanted
    // gives step 10 and ticks at 350, 360, 370, 380 and 390. Equal limits must still give an axis,
    // here 296 to 304 in steps of 2.
    static const struct {
        const char* label;
        double minimum, maximum;
        int wanted;
        double low, high, step;
    } cases[] = {
        {"benzene/toluene at 1 atm", 353.28, 383.83, 7, 350, 390, 10},
        {"narrow range", 0.31, 0.38, 5, 0.3, 0.38, 0.02},
        {"fractions", 0.0, 1.0, 11, 0.0, 1.0, 0.1},
        {"negative values", -12.5, 7.0, 5, -15, 10, 5},
        {"a single value is widened", 300.0, 300.0, 5, 296, 304, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const AxisTicks ticks = niceTicks(c.minimum, c.maximum, c.wanted);
        EXPECT_NEAR(c.low, ticks.low, 1e-9);
        EXPECT_NEAR(c.high, ticks.high, 1e-9);
        // Stops here if the list is too short, as front() and back() need elements.
        ASSERT_GE(ticks.values.size(), 2u);
        EXPECT_LE(ticks.values.front(), c.minimum);
        EXPECT_GE(ticks.values.back(), c.maximum);
        for (size_t i = 1; i < ticks.values.size(); ++i)
            EXPECT_NEAR(c.step, ticks.values[i] - ticks.values[i - 1], 1e-9);
    }
}

}  // namespace
