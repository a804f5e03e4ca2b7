// Tests of Tuning's own constants and formulas: the facade line, the kinds and cascade salvage.
#include "sim/pendulum_constants.h"
#include "sim/tuning.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

// Pins Tuning's constants and its lookups by kind to literal values, so a changed figure shows up
// here by name. The constants are compared directly, while the lookups for columns, infill and
// cascade pay are run through tables that also hold unknown, negative and very large inputs. Those
// rows fix what the functions fall back to when a number matches no known kind. The tests are
// independent of one another and keep no state.
TEST(TuningFacade, StandsOneAndAHalfMetresPastAHangingBall)
{
    EXPECT_DOUBLE_EQ(Tuning::FACADE_Y, 7.81);
    // Both sides subtract in the same order, so they round alike and can be compared exactly. The
    // next check takes the radius off first, which may round differently, and therefore allows a
    // tolerance.
    EXPECT_EQ(Tuning::FACADE_Y - PendulumConstants::TIP_REACH - PendulumConstants::BALL_RADIUS,
              7.81 - 6.0 - 0.31);
    EXPECT_NEAR(Tuning::FACADE_Y - PendulumConstants::BALL_RADIUS - PendulumConstants::TIP_REACH, 1.5, 1e-12);
}

TEST(TuningFacade, KeepsItsOwnBallSizeAndSpeedApartFromThePendulums)
{
    EXPECT_EQ(Tuning::BALL_RADIUS, 1.0);
    // Two classes each have a BALL_RADIUS and a BALL_MAX_SPEED with different values, so code that
    // mixes up the qualifier still compiles but works with 1.0 in place of 0.31, or 60 in place of
    // 12.
    EXPECT_EQ(PendulumConstants::BALL_RADIUS, 0.31);
    EXPECT_EQ(Tuning::BALL_MAX_SPEED, 60.0);
    EXPECT_EQ(PendulumConstants::BALL_MAX_SPEED, 12.0);
    // The order must hold for a blow's speed to run from the least that counts to full strength:
    // 3.2 < 11.0 < 60.0.
    EXPECT_LT(Tuning::HIT_MIN_SPEED, Tuning::HIT_FULL_SPEED);
    EXPECT_LT(Tuning::HIT_FULL_SPEED, Tuning::BALL_MAX_SPEED);
    // The pendulum's default counterweight moment in newton-metres.
    EXPECT_DOUBLE_EQ(PendulumConstants::COUNTERWEIGHT * PendulumConstants::BALL_MASS *
                         PendulumConstants::GRAVITY,
                     132435.0);
}

TEST(TuningConstants, HoldTheFallBlowTrimAndCascadeFigures)
{
    struct Case
    {
        const char* name;
        // The table holds doubles, so the integer CASCADE_FROM is cast on its way in; 3 converts
        // exactly.
        double value;
        double expected;
    };
    const Case cases[] = {
        {"PANCAKE_BAND", Tuning::PANCAKE_BAND, 0.4},
        {"PANCAKE_UNDER_SLACK", Tuning::PANCAKE_UNDER_SLACK, 0.0},
        {"PANCAKE_UNDER_LEAN", Tuning::PANCAKE_UNDER_LEAN, 0.5},
        {"PANCAKE_CORE_LEAN", Tuning::PANCAKE_CORE_LEAN, 0.8},
        {"PANCAKE_SPREAD", Tuning::PANCAKE_SPREAD, 0.8},
        {"FALL_PANCAKE_SECONDS", Tuning::FALL_PANCAKE_SECONDS, 2.2},
        {"FALL_TOPPLE_SECONDS", Tuning::FALL_TOPPLE_SECONDS, 2.6},
        {"LEAN_TILT_DEG", Tuning::LEAN_TILT_DEG, 3.0},
        {"NEIGHBOUR_WIDTH", Tuning::NEIGHBOUR_WIDTH, 8.0},
        {"HIT_MIN_SPEED", Tuning::HIT_MIN_SPEED, 3.2},
        {"HIT_FULL_SPEED", Tuning::HIT_FULL_SPEED, 11.0},
        {"TRIM_STILL_S", Tuning::TRIM_STILL_S, 0.25},
        {"TRIM_STILL_PX", Tuning::TRIM_STILL_PX, 8.0},
        {"TRIM_REST_SPEED", Tuning::TRIM_REST_SPEED, 0.3},
        {"TRIM_HAULED_RAD", Tuning::TRIM_HAULED_RAD, 0.1},
        {"TRIM_MAX_S", Tuning::TRIM_MAX_S, 1.5},
        {"TRIM_GAIN", Tuning::TRIM_GAIN, 0.25},
        {"TRIM_TIME_SCALE", Tuning::TRIM_TIME_SCALE, 0.35},
        {"CASCADE_FROM", static_cast<double>(Tuning::CASCADE_FROM), 3.0},
        {"CASCADE_SALVAGE_STEP", Tuning::CASCADE_SALVAGE_STEP, 0.04},
        {"CASCADE_SALVAGE_CAP", Tuning::CASCADE_SALVAGE_CAP, 0.3},
        {"SALVAGE_FRACTION", Tuning::SALVAGE_FRACTION, 0.15},
        {"UPGRADE_PACE_JOBS", Tuning::UPGRADE_PACE_JOBS, 1.6},
        {"BALL_DRAW_GROWTH", Tuning::BALL_DRAW_GROWTH, 0.25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The comparison is exact. A constant rewritten as a computed expression could differ in
        // its last bit and fail here, even though it prints the same.
        EXPECT_EQ(c.value, c.expected);
    }
}

TEST(TuningColumns, GiveEachKindItsStrengthRadiusAndShare)
{
    struct Case
    {
        const char* name;
        std::int64_t kind;
        double strength;
        double radius;
        double capacity;
    };
    // An empty place has no strength or capacity but keeps the standard radius of 0.25, so the
    // radius cannot tell whether a column stands there. Strength and capacity do not scale
    // together either: a core is 2.5 times as strong as a standard column but counts 2.2 times in
    // capacity.
    const Case cases[] = {
        {"standard", Tuning::COL_STANDARD, 8000.0, 0.25, 1.0},
        {"core", Tuning::COL_CORE, 20000.0, 0.3625, 2.2},
        {"weak", Tuning::COL_WEAK, 3000.0, 0.195, 0.4},
        {"none", Tuning::COL_NONE, 0.0, 0.25, 0.0},
        {"unknown reads as standard", 7, 8000.0, 0.25, 1.0},
        {"unknown negative reads as standard", -9, 8000.0, 0.25, 1.0},
        {"huge reads as standard", std::numeric_limits<std::int64_t>::max(), 8000.0, 0.25, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tuning::column_strength(c.kind), c.strength);
        EXPECT_DOUBLE_EQ(Tuning::column_radius(c.kind), c.radius);
        EXPECT_EQ(Tuning::column_capacity(c.kind), c.capacity);
    }
}

TEST(TuningInfill, ReadsEveryKindButGlassAsBlockwork)
{
    struct Case
    {
        std::int64_t kind;
        double strength;
    };
    // Kinds 7 and -3 match no infill, and both get the strength of blockwork.
    const Case cases[] = {
        {Tuning::INFILL_GLASS, 600.0}, {Tuning::INFILL_BLOCK, 2500.0}, {7, 2500.0}, {-3, 2500.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Tuning::infill_strength(c.kind), c.strength);
    }
}

TEST(TuningCascade, PaysAGrowingCappedShareFromAChainOfThree)
{
    struct Case
    {
        std::int64_t pay;
        std::int64_t chain;
        std::int64_t salvage;
    };
    // The share is 0.04 for each link from the third on, capped at 0.3. A chain of 9 pays 7 * 0.04
    // = 0.28 of 1000, or 280; a chain of 10 would reach 0.32 and is held to 300. In the last row
    // the pay is too large for a double to hold exactly, so the expected figure is the product
    // rounded to the nearest double, where neighbours are 64 apart.
    const Case cases[] = {
        {1000, -5, 0},
        {1000, 0, 0},
        {1000, 2, 0},
        {1000, 3, 40},
        {1000, 4, 80},
        {1000, 5, 120},
        {1000, 9, 280},
        {1000, 10, 300},
        {1000, 40, 300},
        {0, 9, 0},
        {1000, std::numeric_limits<std::int64_t>::max(), 300},
        {std::numeric_limits<std::int64_t>::max(), 3, 368934881474191040},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pay " << c.pay << " chain " << c.chain);
        EXPECT_EQ(Tuning::cascade_salvage(c.pay, c.chain), c.salvage);
    }
    // A longer chain must never pay less. The range covers the first paying link at 3 and the cap
    // from 10 on.
    for (std::int64_t chain = 0; chain < 60; ++chain)
    {
        EXPECT_LE(Tuning::cascade_salvage(1000, chain), Tuning::cascade_salvage(1000, chain + 1)) << chain;
    }
}

} // namespace
} // namespace razebrook
