// The one root solver: converges on smooth, kinked and badly scaled bracketed functions, and
// refuses what is not bracketed or not a number.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "BracketedRoot.h"
#include "ThermoTestSupport.h"

namespace thermo {
namespace {

using testing::expectFailure;

TEST(BracketedRoot, FindsTheRootOfBracketedFunctions)
{
    const struct {
        const char* label;
        std::function<double(double)> f;
        double a, b, root;
    } rows[] = {
        {"cubic", [](double x) { return x * x * x - 2 * x - 5; }, 2, 3, 2.0945514815423265},
        {"kink", [](double x) { return x < 1 ? 10 * (x - 1) : 0.01 * (x - 1); }, -5, 100, 1},
        {"huge range of values", [](double x) { return std::exp(40 * x) - 1e6; }, -10, 10,
         std::log(1e6) / 40},
        {"flat then steep", [](double x) { return std::pow(x, 9) - 1e-9; }, 0, 2, 0.1},
        {"root at the left end", [](double x) { return x; }, 0, 1, 0},
        {"decreasing", [](double x) { return 3 - x; }, 0, 10, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const double x =
            findBracketedRoot(row.f, row.a, row.b, row.f(row.a), row.f(row.b), 1e-12, "x");
        EXPECT_NEAR(row.root, x, 1e-10);
    }
}

TEST(BracketedRoot, RefusesWhatItCannotSolve)
{
    const auto square = [](double x) { return x * x + 1; };
    expectFailure([&] { findBracketedRoot(square, -1, 1, 2, 2, 1e-12, "the unknown"); },
                  Failure::NoSolution, "the unknown: no solution between -1 and 1");
    const auto nanAbove = [](double x) {
        return x > 0.3 ? std::numeric_limits<double>::quiet_NaN() : x - 0.5;
    };
    expectFailure([&] { findBracketedRoot(nanAbove, 0, 1, -0.5, 0.5, 1e-12, "y"); },
                  Failure::NotFinite, "y: the equation gave no number");
    // A sign change without a root: the step does not converge to a zero, but the bracket
    // shrinks onto the jump, which is where the solver stops.
    const auto jump = [](double x) { return x < 0.25 ? -1.0 : 1.0; };
    EXPECT_NEAR(0.25, findBracketedRoot(jump, 0, 1, -1, 1, 1e-12, "z"), 1e-11);
}

}  // namespace
}  // namespace thermo
