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

TEST(TuningFacade, StandsOneAndAHalfMetresPastAHangingBall)
{
    EXPECT_DOUBLE_EQ(Tuning::FACADE_Y, 7.81);
    EXPECT_EQ(Tuning::FACADE_Y - PendulumConstants::TIP_REACH - PendulumConstants::BALL_RADIUS,
              7.81 - 6.0 - 0.31);
    EXPECT_NEAR(Tuning::FACADE_Y - PendulumConstants::BALL_RADIUS - PendulumConstants::TIP_REACH, 1.5, 1e-12);
}

TEST(TuningFacade, KeepsItsOwnBallSizeAndSpeedApartFromThePendulums)
{
    EXPECT_EQ(Tuning::BALL_RADIUS, 1.0);
    EXPECT_EQ(PendulumConstants::BALL_RADIUS, 0.31);
    EXPECT_EQ(Tuning::BALL_MAX_SPEED, 60.0);
    EXPECT_EQ(PendulumConstants::BALL_MAX_SPEED, 12.0);
    EXPECT_LT(Tuning::HIT_MIN_SPEED, Tuning::HIT_FULL_SPEED);
    EXPECT_LT(Tuning::HIT_FULL_SPEED, Tuning::BALL_MAX_SPEED);
    // The pendulum's default counterweight moment in newton-metres.
    EXPECT_DOUBLE_EQ(PendulumConstants::COUNTERWEIGHT * PendulumConstants::BALL_MASS *
                         PendulumConstants::GRAVITY,
                     132435.0);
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
    for (std::int64_t chain = 0; chain < 60; ++chain)
    {
        EXPECT_LE(Tuning::cascade_salvage(1000, chain), Tuning::cascade_salvage(1000, chain + 1)) << chain;
    }
}

} // namespace
} // namespace razebrook
