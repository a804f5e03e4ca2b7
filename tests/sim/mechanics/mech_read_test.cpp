// The library's strict readers, the dt clamp and the read-out rounding.
#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_read.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace razebrook
{
namespace
{

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Nothing is converted here, unlike in the catalogue's loading: a truth value or a numeric text is
// no whole number.
TEST(MechRead, StrictWholeTakesIntegersAndFractionlessRealsThatFit)
{
    struct Case
    {
        const char* name;
        MechValue value;
        std::optional<std::int64_t> whole;
    };
    // Doubles just below 2^63 are 1024 apart, so 2^63 - 1024 is the largest that fits. The largest
    // 64-bit integer itself rounds up to 2^63 as a double, so a check of the form "value <= max"
    // would let 2^63 through. -2^63 is exact and fits.
    const Case CASES[] = {
        {"integer", 12, 12},
        {"negative integer", std::int64_t{-5}, -5},
        {"whole real", 3.0, 3},
        {"negative zero", -0.0, 0},
        {"largest whole real below 2^63", 9223372036854774784.0, 9223372036854774784},
        {"-2^63 fits", -9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {"2^63 does not fit", 9223372036854775808.0, std::nullopt},
        {"1e30 has no fraction but overflows", 1e30, std::nullopt},
        {"fraction", 1.5, std::nullopt},
        {"NaN", NaN, std::nullopt},
        {"infinity", INF, std::nullopt},
        {"truth value", true, std::nullopt},
        {"numeric text", "7", std::nullopt},
        {"list", MechValue::list({1}), std::nullopt},
        {"dictionary", MechValue::dict({{"a", 1}}), std::nullopt},
        {"empty", MechValue(), std::nullopt},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_strict_whole(c.value), c.whole);
        // The pointer form must agree with the reference form, and it reads null as no value.
        EXPECT_EQ(read_strict_whole(&c.value), c.whole);
    }
    EXPECT_EQ(read_strict_whole(nullptr), std::nullopt);
}

TEST(MechRead, FiniteRealTakesNumbersOnly)
{
    struct Case
    {
        const char* name;
        MechValue value;
        std::optional<double> real;
    };
    // Integers widen to real, but values that are not finite are refused, so a caller need not
    // test for them again.
    const Case CASES[] = {
        {"integer", 4, 4.0},
        {"real", -2.5, -2.5},
        {"huge but finite", 1e308, 1e308},
        {"NaN", NaN, std::nullopt},
        {"infinity", -INF, std::nullopt},
        {"truth value", false, std::nullopt},
        {"numeric text", "2.5", std::nullopt},
        {"empty", MechValue(), std::nullopt},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_finite_real(c.value), c.real);
        EXPECT_EQ(read_finite_real(&c.value), c.real);
    }
    EXPECT_EQ(read_finite_real(nullptr), std::nullopt);
}

// The result lies between 0 and Mech::MAX_DT for each input here, the infinities and NaN included.
TEST(MechRead, StepDtIsClampedToTheLongestStepAndNaNIsNoTime)
{
    EXPECT_EQ(step_dt(0.016), 0.016);
    EXPECT_EQ(step_dt(0.0), 0.0);
    EXPECT_EQ(step_dt(-1.0), 0.0);
    EXPECT_EQ(step_dt(1.0), Mech::MAX_DT);
    EXPECT_EQ(step_dt(INF), Mech::MAX_DT);
    EXPECT_EQ(step_dt(-INF), 0.0);
    EXPECT_EQ(step_dt(NaN), 0.0);
}

// The comparisons are exact: the result must be the double nearest the short decimal. A plain 667
// * 0.001 may miss that by its last bit.
TEST(MechRead, SnapGivesTheShortestDecimalOfTheStep)
{
    EXPECT_EQ(snap(0.1234, 0.001), 0.123);
    EXPECT_EQ(snap(2.0 / 3.0, 0.001), 0.667);
    // Half a step rounds up, to a whole one.
    EXPECT_EQ(snap(0.0005, 0.001), 0.001);
    EXPECT_EQ(snap(12.346, 0.01), 12.35);
    EXPECT_EQ(snap(7.4, 1.0), 7.0);
    // A tiny negative rounds to +0, never to -0.
    EXPECT_FALSE(std::signbit(snap(-0.0001, 0.001)));
    // Steps and values it cannot scale leave the value as it is.
    EXPECT_EQ(snap(0.1234, 0.0), 0.1234);
    EXPECT_EQ(snap(0.1234, -0.01), 0.1234);
    EXPECT_EQ(snap(0.1234, NaN), 0.1234);
    EXPECT_EQ(snap(0.1234, INF), 0.1234);
    // 1e308 / 0.001 overflows to infinity, so the value comes back unrounded.
    EXPECT_EQ(snap(1e308, 0.001), 1e308);
    EXPECT_EQ(snap(INF, 0.001), INF);
    EXPECT_TRUE(std::isnan(snap(NaN, 0.001)));
}

} // namespace
} // namespace razebrook
