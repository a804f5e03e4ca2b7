// The shadow fan: rays that leave the grid, the first solid cell's far side, reading the reach between rays
// and at awkward angles, the shadow test, and that a cast works in the hits it already has.
#include "sim/mechanics/mech_shadowfan.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace razebrook
{
namespace
{

using Grid = std::vector<std::uint8_t>;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double TWO_PI = 2.0 * std::numbers::pi;

// A 10 x 10 open grid with one solid cell at (i, j).
Grid one_solid(std::int64_t i, std::int64_t j)
{
    Grid g(100, 0);
    g[static_cast<std::size_t>(j * 10 + i)] = 1;
    return g;
}

TEST(MechShadowFan, ALightOutsideTheGridOrOnABadGridReachesNothing)
{
    struct Case
    {
        const char* name;
        double lx;
        double ly;
    };
    const Case CASES[] = {
        {"left of the grid", -0.5, 5.0}, {"on the right edge", 10.0, 5.0}, {"below the grid", 5.0, 10.5},
        {"a NaN light", NaN, 5.0},       {"an infinite light", 5.0, INF},  {"far away", -1e308, 1e308},
    };
    MechShadowFan fan(10, 10);
    const Grid open(100, 0);
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        fan.cast(open, 5.5, 5.5);
        for (const float h : fan.cast(open, c.lx, c.ly))
        {
            EXPECT_EQ(h, 0.0F);
        }
    }
    fan.cast(open, 5.5, 5.5);
    for (const float h : fan.cast(Grid(99, 0), 5.5, 5.5))
    {
        EXPECT_EQ(h, 0.0F) << "a short solid list";
    }
    MechShadowFan empty(0, 10);
    for (const float h : empty.cast(open, 0.5, 0.5))
    {
        EXPECT_EQ(h, 0.0F) << "a grid with no cells";
    }
}

TEST(MechShadowFan, WithNoSolidEveryRayReachesTheMaximum)
{
    MechShadowFan fan(10, 10);
    for (const float h : fan.cast(Grid(100, 0), 3.25, 7.5))
    {
        EXPECT_EQ(h, 64.0F);
    }
    ASSERT_TRUE(fan.set_max_distance(2.0));
    MechShadowFan big(100, 100);
    ASSERT_TRUE(big.set_max_distance(2.0));
    for (const float h : big.cast(Grid(10000, 0), 50.5, 50.5))
    {
        EXPECT_EQ(h, 2.0F);
    }
    EXPECT_FALSE(big.set_max_distance(NaN));
    EXPECT_FALSE(big.set_max_distance(-1.0));
    EXPECT_FALSE(big.set_max_distance(INF));
    EXPECT_EQ(big.max_distance(), 2.0);
}

TEST(MechShadowFan, ASolidCellBesideTheLightShadowsWhatLiesBehindIt)
{
    MechShadowFan fan(10, 10, 8);
    const Grid solid = one_solid(6, 5);
    fan.cast(solid, 5.5, 5.5);
    EXPECT_EQ(fan.hits()[0], 1.5F);                   // the cell's far side
    EXPECT_FALSE(fan.in_shadow(5.5, 5.5, 6.5, 5.5));  // inside the solid cell: lit
    EXPECT_FALSE(fan.in_shadow(5.5, 5.5, 7.05, 5.5)); // within the bias past its far side
    EXPECT_TRUE(fan.in_shadow(5.5, 5.5, 7.5, 5.5));   // beyond it
    EXPECT_FALSE(fan.in_shadow(5.5, 5.5, 3.5, 5.5));  // the other way is open
    EXPECT_FALSE(fan.in_shadow(5.5, 5.5, 5.5, 5.5));  // at the light
    EXPECT_FALSE(fan.in_shadow(5.5, 5.5, 5.50005, 5.5));
    EXPECT_TRUE(fan.in_shadow(5.5, 5.5, 7.5, 5.5, 0.0));
    EXPECT_FALSE(fan.in_shadow(5.5, 5.5, 7.5, 5.5, 1.0));
    for (std::size_t i = 2; i < 7; ++i)
    {
        EXPECT_EQ(fan.hits()[i], 64.0F) << "ray " << i;
    }
    // The diagonal rays pass exactly through the cell's corners and go along x first, into the cell.
    EXPECT_FLOAT_EQ(fan.hits()[1], static_cast<float>(std::sqrt(0.5)));

    // A light inside a solid cell reaches that cell's edge.
    fan.cast(one_solid(5, 5), 5.5, 5.25);
    EXPECT_FLOAT_EQ(fan.hits()[0], 0.5F);
    EXPECT_FLOAT_EQ(fan.hits()[6], 0.25F); // straight down, 3 pi / 2
}

TEST(MechShadowFan, TheReachBetweenRaysIsInterpolatedAndWrapsToRayZero)
{
    // Only ray 0 meets the solid cell two cells along, and leaves it at 2.5.
    MechShadowFan fan(10, 10, 8);
    fan.cast(one_solid(7, 5), 5.5, 5.3);
    ASSERT_EQ(fan.hits(), (std::vector<float>{2.5F, 64.0F, 64.0F, 64.0F, 64.0F, 64.0F, 64.0F, 64.0F}));
    const double step = TWO_PI / 8.0;
    EXPECT_NEAR(fan.reach_at_angle(0.5 * step), (2.5 + 64.0) / 2.0, 1e-9);
    EXPECT_NEAR(fan.reach_at_angle(1.5 * step), 64.0, 1e-9);
    EXPECT_NEAR(fan.reach_at_angle(7.5 * step), (64.0 + 2.5) / 2.0, 1e-9);
    EXPECT_NEAR(fan.reach_at_angle(7.25 * step), 64.0 + (2.5 - 64.0) * 0.25, 1e-9);
    EXPECT_NEAR(fan.reach_at_angle(-0.5 * step), (64.0 + 2.5) / 2.0, 1e-9);
    EXPECT_NEAR(fan.reach_at_angle(0.5 * step + 3.0 * TWO_PI), (2.5 + 64.0) / 2.0, 1e-9);

    // Halfway between any two neighbouring rays is their mean, the last ray's neighbour being ray 0.
    MechShadowFan wide(10, 10, 16);
    wide.cast(one_solid(6, 5), 5.5, 5.5);
    for (std::size_t i = 0; i < 16; ++i)
    {
        const double mean =
            (static_cast<double>(wide.hits()[i]) + static_cast<double>(wide.hits()[(i + 1) % 16])) / 2.0;
        EXPECT_NEAR(wide.reach_at_angle((static_cast<double>(i) + 0.5) * TWO_PI / 16.0), mean, 1e-6) << i;
    }
}

TEST(MechShadowFan, AwkwardAnglesStayInRange)
{
    struct Case
    {
        const char* name;
        double angle;
        double reach;
    };
    const Case CASES[] = {
        {"a hair below 0 wraps onto 2 pi itself", -1e-17, 1.5},
        {"2 pi is ray 0", TWO_PI, 1.5},
        {"2 pi less 1e-16 rounds to 2 pi", TWO_PI - 1e-16, 1.5},
        {"the last angle below 2 pi", std::nextafter(TWO_PI, 0.0), 1.5},
        {"-2 pi", -TWO_PI, 1.5},
        {"NaN", NaN, 0.0},
        {"plus infinity", INF, 0.0},
        {"minus infinity", -INF, 0.0},
    };
    for (const std::int64_t rays : {std::int64_t{8}, MechShadowFan::RAYS_DEFAULT, std::int64_t{7}})
    {
        MechShadowFan fan(10, 10, rays);
        fan.cast(one_solid(6, 5), 5.5, 5.5);
        for (const Case& c : CASES)
        {
            SCOPED_TRACE(testing::Message() << c.name << ", " << fan.rays() << " rays");
            EXPECT_NEAR(fan.reach_at_angle(c.angle), c.reach, 1e-6);
        }
    }
}

TEST(MechShadowFan, PointsThatAreNoNumberAreNeverInShadow)
{
    MechShadowFan fan(10, 10, 8);
    fan.cast(one_solid(6, 5), 5.5, 5.5);
    EXPECT_FALSE(fan.in_shadow(5.5, 5.5, NaN, 5.5));
    EXPECT_FALSE(fan.in_shadow(5.5, 5.5, 7.5, INF));
    EXPECT_FALSE(fan.in_shadow(NaN, 5.5, 7.5, 5.5));
    EXPECT_FALSE(fan.in_shadow(5.5, 5.5, 7.5, 5.5, NaN));
    EXPECT_TRUE(fan.in_shadow(5.5, 5.5, 1e300, 5.5)); // beyond every reach
}

TEST(MechShadowFan, ItsSizesAndRayCountAreHeldToTheirRanges)
{
    MechShadowFan fan(-4, -1, 3);
    EXPECT_EQ(fan.cols(), 0);
    EXPECT_EQ(fan.rows(), 0);
    EXPECT_EQ(fan.rays(), 8);
    EXPECT_EQ(fan.hits().size(), 8U);
    EXPECT_EQ(MechShadowFan().rays(), 512);
    EXPECT_EQ(MechShadowFan(1, 1, std::int64_t{1} << 40).rays(), MechShadowFan::RAYS_MAX);
    // A grid whose cell count passes 64 bits can be given no solid list long enough.
    MechShadowFan vast(std::numeric_limits<std::int64_t>::max(), 3, 8);
    for (const float h : vast.cast(Grid(100, 0), 0.5, 0.5))
    {
        EXPECT_EQ(h, 0.0F);
    }
}

TEST(MechShadowFan, StateSumsUpTheLastCast)
{
    MechShadowFan fan(10, 10, 8);
    EXPECT_EQ(fan.state(), (MechShadowFan::State{8, 10, 10, 0.0, 0.0, 0.0}));
    fan.cast(one_solid(7, 5), 5.5, 5.3);
    EXPECT_EQ(fan.state(), (MechShadowFan::State{8, 10, 10, 2.5, 64.0, 56.313})); // (2.5 + 7 * 64) / 8
}

TEST(MechShadowFan, CastsReuseTheirHits)
{
    MechShadowFan fan(64, 64);
    Grid solid(64 * 64, 0);
    for (std::size_t k = 0; k < solid.size(); k += 7)
    {
        solid[k] = 1;
    }
    fan.cast(solid, 32.5, 32.5);
    const float* data = fan.hits().data();
    const std::size_t room = fan.hits().capacity();
    for (int k = 0; k < 10; ++k)
    {
        fan.cast(solid, 1.0 + k * 6.0, 60.0 - k * 5.0);
        fan.cast(solid, -1.0, 0.0);
    }
    EXPECT_EQ(fan.hits().data(), data);
    EXPECT_EQ(fan.hits().capacity(), room);
}

} // namespace
} // namespace razebrook
