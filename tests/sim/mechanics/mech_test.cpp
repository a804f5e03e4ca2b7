// Tests of the mechanics library's shared helpers.
#include "sim/mechanics/mech.h"
#include "sim/util.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace razebrook
{
namespace
{

// Calls the shared Mech helpers with literal inputs and compares the results with worked values,
// or with SimUtil where the two must agree. Most tests run a table of cases in a loop, and
// SCOPED_TRACE names the failing row. Comparisons are exact where a helper must land on a value,
// and use a tolerance where rounding may differ. No state passes between tests, so they can run in
// any order.
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

TEST(MechDamp, NeverPassesTheTargetAndLandsOnItWithAHugeRate)
{
    struct Case
    {
        double current;
        double target;
    };
    // The pairs cover moving up, moving down, crossing zero and standing still. The pair -7.25 and
    // 1e-9 is hard on rounding: adding the rounded difference back to -7.25 does not give exactly
    // 1e-9, yet the huge rate must land on the target exactly.
    const Case cases[] = {{0.1, 0.3}, {0.3, 0.1}, {-7.25, 1e-9}, {1e6, -3.3}, {0.7, 0.7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_EQ(Mech::damp(c.current, c.target, 1e6, 10.0), c.target);
        // No elapsed time must leave the value bit for bit unchanged, whatever the rate.
        EXPECT_EQ(Mech::damp(c.current, c.target, 5.0, 0.0), c.current);
        double v = c.current;
        // About 33 seconds of frames at 1/60, so the check goes on into the tiny steps near the
        // target.
        for (int i = 0; i < 2000; ++i)
        {
            v = Mech::damp(v, c.target, 40.0, 1.0 / 60.0);
            // The product keeps one sign for both directions. From 0.3 to 0.1 both factors are
            // negative or zero until the value drops below 0.1, when the product turns negative.
            // ASSERT ends the test at the first bad step instead of reporting thousands.
            ASSERT_GE((c.target - c.current) * (c.target - v), 0.0) << "passed the target at step " << i;
        }
    }
    EXPECT_EQ(Mech::smooth(3.0, 0.0), 0.0);
}

TEST(MechDamp, MovesVectorComponentsByOneSharedFactor)
{
    // The factor comes from smooth itself, so this test ties the vector forms to the scalar one
    // without fixing the curve. For x the distance is 3 - 1 = 2, for y it is 2 - (-2) = 4.
    const double f = Mech::smooth(4.0, 0.1);
    const Vec2 v2 = Mech::damp_v2({1.0, -2.0}, {3.0, 2.0}, 4.0, 0.1);
    EXPECT_DOUBLE_EQ(v2.x, 1.0 + 2.0 * f);
    EXPECT_DOUBLE_EQ(v2.y, -2.0 + 4.0 * f);
    const Vec3 v3 = Mech::damp_v3({0.0, 10.0, -1.0}, {1.0, 0.0, -1.0}, 4.0, 0.1);
    EXPECT_DOUBLE_EQ(v3.x, f);
    EXPECT_DOUBLE_EQ(v3.y, 10.0 - 10.0 * f);
    // Current and target are both -1 here, so this component must stay put while the others move.
    EXPECT_DOUBLE_EQ(v3.z, -1.0);
}

TEST(MechApproach, StepsByAtMostTheLimit)
{
    struct Case
    {
        double current;
        double target;
        double max_delta;
        double expected;
    };
    // From 9 to 10 with a limit of 3 the result is 10, not 12. From 1 to -1 the distance equals
    // the limit and the step lands exactly. A limit of 0 at the target is also valid.
    const Case cases[] = {{0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 3, 7}, {1, -1, 2, -1}, {5, 5, 0, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " by " << c.max_delta);
        EXPECT_EQ(Mech::approach(c.current, c.target, c.max_delta), c.expected);
    }
}

TEST(MechDecay, HalvesEachHalfLifeAndVanishesWithoutOne)
{
    // The arguments are value, half-life and elapsed time. One second at a half-life of 0.5 is two
    // halvings, so 8 becomes 2.
    EXPECT_EQ(Mech::decay(8.0, 1.0, 1.0), 4.0);
    EXPECT_EQ(Mech::decay(8.0, 0.5, 1.0), 2.0);
    EXPECT_EQ(Mech::decay(8.0, 2.0, 0.0), 8.0);
    // A half-life of zero or less must give 0 at once and not reach a division by it.
    EXPECT_EQ(Mech::decay(8.0, 0.0, 1.0), 0.0);
    EXPECT_EQ(Mech::decay(8.0, -1.0, 1.0), 0.0);
}

TEST(MechSpring, TakesOneSemiImplicitStepOfAtMostMaxDt)
{
    // omega 10, force -100: the new velocity moves the value in the same step.
    const SpringStep small = Mech::spring(1.0, 0.0, 0.0, 100.0, 0.5, 0.01);
    // The start velocity is 0, so damping adds nothing: the velocity is -100 * 0.01 = -1, and the
    // value is 1 - 1 * 0.01 = 0.99. Moving by the old velocity would leave the value at 1.
    EXPECT_DOUBLE_EQ(small.velocity, -1.0);
    EXPECT_DOUBLE_EQ(small.value, 0.99);
    // The value starts on its target, so only damping acts. It takes 2 * 1 * 10 * 2 * 0.01 = 0.4
    // off the velocity, leaving 1.6, and the value moves by 0.016.
    const SpringStep damped = Mech::spring(0.0, 2.0, 0.0, 100.0, 1.0, 0.01);
    EXPECT_DOUBLE_EQ(damped.velocity, 2.0 - 2.0 * 1.0 * 10.0 * 2.0 * 0.01);
    EXPECT_DOUBLE_EQ(damped.value, damped.velocity * 0.01);
    // A whole second must give exactly the result of MAX_DT, so one long frame cannot throw the
    // spring far off.
    EXPECT_EQ(Mech::spring(1.0, 0.5, 3.0, 40.0, 0.7, 1.0),
              Mech::spring(1.0, 0.5, 3.0, 40.0, 0.7, Mech::MAX_DT));
    // A negative stiffness gives no damping term rather than a square root of a negative number.
    const SpringStep loose = Mech::spring(1.0, 1.0, 0.0, -4.0, 1.0, 0.01);
    // With stiffness -4 the force points away from the target, so the velocity grows from 1 to
    // 1.04.
    EXPECT_DOUBLE_EQ(loose.velocity, 1.0 + 4.0 * 0.01);
}

TEST(MechSpring, StiffnessGivesANaturalFrequencyOfFourOverTheTime)
{
    // Stiffness is the frequency squared: (4 / 0.5)² = 64. Times of zero and below share one
    // finite result, 1.6e7, which is (4 / 0.001)².
    EXPECT_DOUBLE_EQ(Mech::spring_stiffness_for(1.0), 16.0);
    EXPECT_DOUBLE_EQ(Mech::spring_stiffness_for(0.5), 64.0);
    EXPECT_DOUBLE_EQ(Mech::spring_stiffness_for(0.0), 1.6e7);
    EXPECT_DOUBLE_EQ(Mech::spring_stiffness_for(-3.0), 1.6e7);
}

TEST(MechHash, MatchesTheSimulationsHashForEveryPair)
{
    // The strides sample 86 by 137 pairs with both signs in each argument. ASSERT stops at the
    // first mismatch.
    for (std::int64_t a = -300; a <= 300; a += 7)
    {
        for (std::int64_t b = -50; b <= 5000; b += 37)
        {
            ASSERT_EQ(Mech::hash2(a, b), SimUtil::hash2(a, b));
            ASSERT_EQ(Mech::imul(a, b), SimUtil::imul(a, b));
        }
    }
    EXPECT_EQ(Mech::HASH_DIVISOR, SimUtil::HASH_DIVISOR);
    // Pins one absolute value, because the comparisons above would still pass if both versions
    // changed together.
    EXPECT_EQ(Mech::hash2(1, 0) * Mech::HASH_DIVISOR, 2182377942.0);
}

TEST(MechHash, Hash3ChainsThroughTheRecoveredInteger)
{
    const std::int64_t triples[][3] = {{0, 0, 0}, {1, 2, 3}, {-5, 17, 4409}, {1 << 20, -1, 99}, {7, 7, 7}};
    for (const auto& t : triples)
    {
        SCOPED_TRACE(testing::Message() << t[0] << ", " << t[1] << ", " << t[2]);
        const double h = Mech::hash3(t[0], t[1], t[2]);
        EXPECT_EQ(h, Mech::hash3(t[0], t[1], t[2]));
        // The result lies in [0, 1): zero is allowed, one is not.
        EXPECT_GE(h, 0.0);
        EXPECT_LT(h, 1.0);
        // The product needs 64 bits, as 2182377942 is already above the largest signed 32-bit
        // number.
        const auto w = static_cast<std::int64_t>(Mech::hash2(t[0], t[1]) * Mech::HASH_DIVISOR);
        EXPECT_EQ(h, Mech::hash2(w, t[2]));
    }
    // The divisor is 2^32, so the integer comes back exactly.
    EXPECT_EQ(Mech::hash3(1, 0, 5), Mech::hash2(2182377942, 5));
}

TEST(MechWeightedPick, WalksTheWeightsInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<float> weights;
        double roll;
        std::int64_t expected;
    };
    // With weights 1, 0, 3 the total is 4. A roll of 0.25 aims at 1.0, which the first weight does
    // not exceed, so the walk passes the zero weight and picks index 2. A roll of 0.2499 aims at
    // 0.9996 and stays at index 0. A roll of 1 still gives the last positive index, and -1 means
    // there is nothing to pick.
    const std::vector<Case> cases = {
        {"roll 0", {1, 0, 3}, 0.0, 0},
        {"target on a boundary goes on", {1, 0, 3}, 0.25, 2},
        {"roll 1", {1, 0, 3}, 1.0, 2},
        {"just below the boundary", {1, 0, 3}, 0.2499, 0},
        {"negative roll counts as 0", {1, 0, 3}, -4.0, 0},
        {"negatives count as 0", {-5, 2, 2}, 0.1, 1},
        {"nothing positive", {0, -1}, 0.5, -1},
        {"empty", {}, 0.5, -1},
        {"single", {0.5f}, 0.99, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mech::weighted_pick(c.weights, c.roll), c.expected);
    }
}

TEST(MechRanges, ClampAndRemapAroundTheirEnds)
{
    EXPECT_EQ(Mech::clamp01(-0.5), 0.0);
    EXPECT_EQ(Mech::clamp01(0.25), 0.25);
    EXPECT_EQ(Mech::clamp01(3.0), 1.0);
    // Below, at and above a range of no width must all give 0. A width of 0.000001 counts as empty
    // too; dividing by it would turn 5 into about three million.
    for (const double v : {-10.0, 2.0, 5.0})
    {
        EXPECT_EQ(Mech::inv_lerp(2.0, 2.0, v), 0.0);
        EXPECT_EQ(Mech::inv_lerp(2.0, 2.000001, v), 0.0);
    }
    // inv_lerp runs past both ends of the range, while remap01 clamps the same inputs to 1 and 0.
    EXPECT_EQ(Mech::inv_lerp(0.0, 10.0, 15.0), 1.5);
    EXPECT_EQ(Mech::inv_lerp(0.0, 10.0, -5.0), -0.5);
    EXPECT_EQ(Mech::remap01(15.0, 0.0, 10.0), 1.0);
    EXPECT_EQ(Mech::remap01(-5.0, 0.0, 10.0), 0.0);
    EXPECT_EQ(Mech::remap01(2.5, 0.0, 10.0), 0.25);
}

TEST(MechEasing, MapsZeroToZeroAndOneToOne)
{
    struct Case
    {
        const char* name;
        double (*ease)(double);
        double at_half;
    };
    // The back curve at one half is 1 - 0.3376975 + 0.425395 = 1.0876975. For the elastic curve
    // the angle is 4.25 * 120 = 510 degrees, whose sine is 0.5, so the value is 1 + 0.5 / 32 =
    // 1.015625.
    const Case cases[] = {
        {"ease_out_quad", Mech::ease_out_quad, 0.75},
        {"ease_out_cubic", Mech::ease_out_cubic, 0.875},
        {"ease_in_out_cubic", Mech::ease_in_out_cubic, 0.5},
        {"ease_out_back", Mech::ease_out_back, 1.0 + 2.70158 * -0.125 + 1.70158 * 0.25},
        {"ease_out_elastic", Mech::ease_out_elastic,
         std::pow(2.0, -5.0) * std::sin((5.0 - 0.75) * 2.0 * 3.141592653589793 / 3.0) + 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Inputs outside 0 to 1 must hold the end values, so a timer that runs over does not
        // extend the curve.
        for (const double t : {-5.0, -0.001, 0.0})
        {
            EXPECT_NEAR(c.ease(t), 0.0, 1e-12);
        }
        for (const double t : {1.0, 1.001, 7.0})
        {
            EXPECT_NEAR(c.ease(t), 1.0, 1e-12);
        }
        EXPECT_NEAR(c.ease(0.5), c.at_half, 1e-12);
    }
    // One point on each side of the middle: 4 * 0.25³ = 0.0625, and its mirror image 1 - 0.0625 =
    // 0.9375.
    EXPECT_DOUBLE_EQ(Mech::ease_in_out_cubic(0.25), 0.0625);
    EXPECT_DOUBLE_EQ(Mech::ease_in_out_cubic(0.75), 0.9375);
}

TEST(MechEasing, BackAndElasticOvershootBeforeSettling)
{
    double back_peak = 0.0;
    double back_peak_at = 0.0;
    double elastic_peak = 0.0;
    for (int i = 0; i <= 1000; ++i)
    {
        const double t = i / 1000.0;
        if (Mech::ease_out_back(t) > back_peak)
        {
            back_peak = Mech::ease_out_back(t);
            back_peak_at = t;
        }
        elastic_peak = std::max(elastic_peak, Mech::ease_out_elastic(t));
    }
    // The slope of the back curve is zero where t - 1 = -3.40316 / 8.10474, about -0.42. That puts
    // the peak near t = 0.58 with a height of about 1.1.
    EXPECT_NEAR(back_peak, 1.1, 0.005);
    EXPECT_NEAR(back_peak_at, 0.58, 0.02);
    EXPECT_GT(elastic_peak, 1.0);
}

TEST(MechFmt, MatchesTheSimulationsFormat)
{
    for (const double n :
         {0.0, 999.9, 1000.0, 9999.0, 10999.0, 1e6, 1e7, 1e9, -1234.5, 3e12, INF, -INF, NOT_A_NUMBER})
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(Mech::fmt(n), SimUtil::fmt(n));
    }
    // A literal anchor beside the comparisons: 9.999 thousand rounds up to 10.0 and keeps the K
    // suffix.
    EXPECT_EQ(Mech::fmt(9999.0), "10.0K");
}

TEST(MechFmtTime, ReadsMinutesAndSecondsAndHoursFromAnHourUp)
{
    struct Case
    {
        const char* name;
        double seconds;
        const char* text;
    };
    // Fractions of a second are cut off, so 59.9 stays 0:59. Minutes get a leading zero only once
    // hours are shown. Infinity and 1e300 stop at the largest 64-bit count of seconds,
    // 9223372036854775807, which is 2562047788015215 hours, 30 minutes and 7 seconds.
    const Case cases[] = {
        {"zero", 0.0, "0:00"},
        {"under a second short of a minute", 59.9, "0:59"},
        {"a minute and a second", 61.0, "1:01"},
        {"last of the hour", 3599.0, "59:59"},
        {"an hour", 3600.0, "1:00:00"},
        {"hour minute second", 3661.0, "1:01:01"},
        {"negative", -5.0, "0:00"},
        {"not a number", NOT_A_NUMBER, "0:00"},
        {"minus infinity", -INF, "0:00"},
        {"infinity", INF, "2562047788015215:30:07"},
        {"huge", 1e300, "2562047788015215:30:07"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mech::fmt_time(c.seconds), c.text);
    }
}

} // namespace
} // namespace razebrook
