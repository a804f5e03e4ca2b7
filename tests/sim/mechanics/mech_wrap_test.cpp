// Wrapping into half-open ranges: the top of the range folds to 0, and values that are no number read 0.
#include "sim/mechanics/mech_wrap.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace razebrook
{
namespace
{

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// fmod of an infinite value is NaN, so the infinite rows expect the same 0 as the NaN row.
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double TWO_PI = 2.0 * std::numbers::pi;

TEST(MechWrap, PhasesAndAnglesLandInTheirHalfOpenRanges)
{
    struct Case
    {
        const char* name;
        double v;
        double unit;
        double angle;
    };
    // The tiny negative is the rounding trap: 1 - 1e-17 rounds to exactly 1.0 in a double, which
    // lies outside [0, 1), so the result has to fold to 0.
    const Case CASES[] = {
        {"zero", 0.0, 0.0, 0.0},
        {"minus zero reads plus zero", -0.0, 0.0, 0.0},
        {"a tiny negative folds to 0, not to the top", -1e-17, 0.0, 0.0},
        {"a whole turn", 1.0, 0.0, 1.0},
        {"a quarter back", -0.25, 0.75, TWO_PI - 0.25},
        {"past one turn", 2.5, 0.5, 2.5},
        {"NaN", NaN, 0.0, 0.0},
        {"plus infinity", INF, 0.0, 0.0},
        {"minus infinity", -INF, 0.0, 0.0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrap_unit(c.v), c.unit);
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs a check of its own.
        EXPECT_FALSE(std::signbit(wrap_unit(c.v)));
        EXPECT_NEAR(wrap_angle(c.v), c.angle, 1e-15);
    }
    EXPECT_EQ(wrap_angle(TWO_PI), 0.0);
    EXPECT_EQ(wrap_angle(-TWO_PI), 0.0);
    EXPECT_LT(wrap_angle(std::nextafter(TWO_PI, 0.0)), TWO_PI);
    EXPECT_LT(wrap_unit(std::nextafter(1.0, 0.0)), 1.0);
    // A period that is zero, NaN or negative spans no range, and the answer is 0.
    EXPECT_EQ(wrap_period(5.0, 0.0), 0.0);
    EXPECT_EQ(wrap_period(5.0, NaN), 0.0);
    EXPECT_EQ(wrap_period(5.0, -3.0), 0.0);
    // fmod is exact even at this size, so the comparison allows no tolerance.
    EXPECT_EQ(wrap_period(1e300, 7.0), std::fmod(1e300, 7.0));
}

} // namespace
} // namespace razebrook
