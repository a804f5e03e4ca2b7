// The lens tools' measurements: the swing's arcs, the bow, what a pose that loses the ball reads, the focus
// search's halvings and the limits of the two searches.
#include "game/building_view.h"
#include "game/framing_probe.h"
#include "game/operator_camera.h"
#include "sim/mechanics/angles.h"
#include "sim/pendulum_constants.h"
#include "sim/tuning.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace razebrook
{
namespace
{

constexpr double INF = std::numeric_limits<double>::infinity();
using Framing = FramingProbe::Framing;
using Lens = FramingProbe::Lens;

void expect_near(glm::dvec3 a, glm::dvec3 b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(FramingProbe, ArcHangsFromTheJibTipAndTurnsWithTheSlew)
{
    constexpr double L = 4.0;
    const auto ahead = FramingProbe::arc(0.0, L);
    const double back = PendulumConstants::TIP_REACH - L * std::sin(50.0 * Angles::RAD_PER_DEG);
    const double out = PendulumConstants::TIP_REACH + L * std::sin(50.0 * Angles::RAD_PER_DEG);
    const double high = PendulumConstants::TIP_HEIGHT - L * std::cos(50.0 * Angles::RAD_PER_DEG);
    expect_near(ahead.front(), {0.0, high, -back}, 1e-12);
    expect_near(ahead[10], {0.0, PendulumConstants::TIP_HEIGHT - L, -PendulumConstants::TIP_REACH}, 1e-12);
    expect_near(ahead.back(), {0.0, high, -out}, 1e-12);
    // A slew to the right carries the swing toward +x in the scene.
    const auto right = FramingProbe::arc(std::asin(0.6), L);
    expect_near(right[10],
                {0.6 * PendulumConstants::TIP_REACH, PendulumConstants::TIP_HEIGHT - L,
                 -0.8 * PendulumConstants::TIP_REACH},
                1e-12);
}

TEST(FramingProbe, BowIsTheWidestGapFromTheChordOverItsLength)
{
    struct Case
    {
        const char* what;
        std::vector<glm::dvec2> points;
        double bow;
    };
    const Case cases[] = {
        {"a straight arc", {{0, 0}, {5, 5}, {10, 10}}, 0.0},
        {"a tent", {{0, 0}, {5, 5}, {10, 0}}, 0.5},
        {"the far side counts the same", {{0, 0}, {5, -2}, {3, 1}, {10, 0}}, 0.2},
        {"a chord under 1 px bows 0 however far the middle strays", {{0, 0}, {0, 400}, {0.9, 0.0}}, 0.0},
        {"a chord of exactly 1 px is measured", {{0, 0}, {0.5, 1}, {1, 0}}, 1.0},
        {"a point with no pixel", {{0, 0}, {INF, INF}, {10, 0}}, INF},
        {"no points", {}, INF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(FramingProbe::bow(c.points), c.bow);
    }
}

TEST(FramingProbe, TheCurrentPoseSeesTheWholeSwingAndJobThree)
{
    const BallReading ball = FramingProbe::ball(OperatorCamera::EYE, OperatorCamera::FOCUS, Framing::CABLE_M);
    EXPECT_TRUE(std::isfinite(ball.lowest));
    EXPECT_LT(ball.left, ball.right);
    EXPECT_GT(ball.bow, 0.0);
    EXPECT_LT(ball.bow, 1.0);
    const BoxReading job3 = FramingProbe::box(OperatorCamera::EYE, OperatorCamera::FOCUS,
                                              BuildingView::box(Tuning::building_for(3)));
    EXPECT_LT(job3.top, job3.foot);
    EXPECT_LT(job3.left, job3.right);
    EXPECT_GT(job3.foot, 0.0);
    // A longer cable hangs the swing lower on screen.
    EXPECT_GT(FramingProbe::ball(OperatorCamera::EYE, OperatorCamera::FOCUS, 4.8).lowest, ball.lowest);
}

// An eye on the facade looking away from the crane has most of the swing behind it.
TEST(FramingProbe, ABallPointBehindTheLensFailsEveryLimit)
{
    const glm::dvec3 eye = FramingProbe::facade_centre() + glm::dvec3(0.0, 2.0, 0.0);
    const glm::dvec3 away = eye + glm::dvec3(0.0, 0.0, -20.0);
    const BallReading lost = FramingProbe::ball(eye, away, Framing::CABLE_M);
    EXPECT_EQ(lost, (BallReading{INF, INF, INF, INF}));
    // The building seen from the current pose passes its own limits, so only the swing fails.
    const BoxReading job3 = FramingProbe::box(OperatorCamera::EYE, OperatorCamera::FOCUS,
                                              BuildingView::box(Tuning::building_for(3)));
    ASSERT_TRUE(FramingProbe::fits_across(job3));
    EXPECT_FALSE(FramingProbe::framing_keeps(lost, job3));
    EXPECT_FALSE(FramingProbe::lens_passes(lost, job3));
    EXPECT_EQ(FramingProbe::across(lost, job3), std::make_pair(INF, INF));
    const double thumb = FramingProbe::THUMB_ZONE_PX - Lens::THUMB_MARGIN_PX;
    const bool limits[] = {
        FramingProbe::at_least(lost.bow, Framing::MIN_BOW),
        FramingProbe::at_least(lost.left, Framing::MIN_LEFT_PX),
        FramingProbe::at_most(lost.right, Framing::MAX_RIGHT_PX),
        FramingProbe::above(lost.bow, Lens::MIN_BOW),
        FramingProbe::above(lost.left, Lens::MIN_LEFT_PX),
        FramingProbe::below(lost.right, Lens::MAX_RIGHT_PX),
        FramingProbe::below(lost.lowest, thumb),
    };
    for (const bool passed : limits)
    {
        EXPECT_FALSE(passed);
    }
    // Nor can the focus search aim it: the lowest row it ends on is no pixel.
    const FocusAim aim = FramingProbe::aim(eye, Framing::CABLE_M, Framing::AIM);
    EXPECT_FALSE(aim.kept);
}

TEST(FramingProbe, ABoxCornerBehindTheLensReadsInfiniteAndFailsItsLimits)
{
    // The eye stands inside job 3's box, so half its corners are behind the lens.
    const SceneBox box = BuildingView::box(Tuning::building_for(3));
    const glm::dvec3 inside = box.center();
    const BoxReading lost = FramingProbe::box(inside, inside + glm::dvec3(0.0, 0.0, -10.0), box);
    EXPECT_EQ(lost, (BoxReading{INF, INF, INF, INF}));
    const BallReading ball = FramingProbe::ball(OperatorCamera::EYE, OperatorCamera::FOCUS, Framing::CABLE_M);
    EXPECT_FALSE(FramingProbe::fits_across(lost));
    EXPECT_FALSE(FramingProbe::framing_keeps(ball, lost));
    EXPECT_FALSE(FramingProbe::lens_passes(ball, lost));
    EXPECT_EQ(FramingProbe::across(ball, lost), std::make_pair(INF, INF));
}

// Forty halvings of an interval the target cannot be reached in end one step of (to - from) / 2^41 inside its
// far end: one more or one fewer would land elsewhere.
TEST(FramingProbe, FocusSearchHalvesExactlyFortyTimesAndDropsAnAimOutOfReach)
{
    const glm::dvec3 eye = OperatorCamera::EYE;
    // Looking up from high focuses, the swing sits below every row the search aims at.
    const AimSpec too_high{9.0, 10.0, Framing::LOWEST_PX, 2.0};
    const FocusAim down = FramingProbe::aim(eye, Framing::CABLE_M, too_high);
    EXPECT_FALSE(down.kept);
    EXPECT_EQ(down.focus.y, 9.0 + std::ldexp(1.0, -41));
    EXPECT_GT(down.lowest, too_high.target_px + too_high.tolerance_px);
    // Looking far down, it sits above them.
    const AimSpec too_low{-40.0, -39.0, Framing::LOWEST_PX, 2.0};
    const FocusAim up = FramingProbe::aim(eye, Framing::CABLE_M, too_low);
    EXPECT_FALSE(up.kept);
    EXPECT_EQ(up.focus.y, -39.0 - std::ldexp(1.0, -41));
    EXPECT_LT(up.lowest, too_low.target_px - too_low.tolerance_px);
    // The focus stays above or below the facade's centre.
    EXPECT_EQ(up.focus.x, 0.0);
    EXPECT_EQ(up.focus.z, -Tuning::FACADE_Y);
}

TEST(FramingProbe, AKeptAimPutsTheLowestRowWithinTheToleranceOfTheTarget)
{
    const glm::dvec3 eye = FramingProbe::eye_at(30.0, 6.0, 20.0);
    const FocusAim aim = FramingProbe::aim(eye, Framing::CABLE_M, Framing::AIM);
    ASSERT_TRUE(aim.kept);
    EXPECT_NEAR(aim.lowest, Framing::LOWEST_PX, 2.0);
    EXPECT_EQ(FramingProbe::ball(eye, aim.focus, Framing::CABLE_M).lowest, aim.lowest);
    EXPECT_GT(aim.focus.y, Framing::AIM.from_m);
    EXPECT_LT(aim.focus.y, Framing::AIM.to_m);
}

TEST(FramingProbe, EyesStandAroundTheFacadeCentreToTheLeftAndInFront)
{
    expect_near(FramingProbe::facade_centre(), {0.0, 0.0, -Tuning::FACADE_Y}, 1e-12);
    expect_near(FramingProbe::eye_at(30.0, 2.0, 20.0),
                {-10.0, 2.0, -Tuning::FACADE_Y + 20.0 * std::sqrt(0.75)}, 1e-12);
    // The tall-building pose is the lens search's eye at the camera's own height.
    const CameraPose tall = OperatorCamera::pose_for(10);
    expect_near(tall.eye, FramingProbe::eye_at(Lens::AZIMUTH_DEG, OperatorCamera::TALL_EYE_HEIGHT, 44.0),
                1e-12);
    EXPECT_DOUBLE_EQ(FramingProbe::THUMB_ZONE_PX, 1053.0);
}

// The low buildings' search keeps its limits' edges; the tall lens wants strictly inside them.
TEST(FramingProbe, TheTwoSearchesKeepTheirLimitsEdgesDifferently)
{
    const BallReading ball{985.0, 20.0, 1060.0, 0.165};
    const BoxReading job3{40.0, 900.0, 0.0, 1080.0};
    EXPECT_TRUE(FramingProbe::framing_keeps(ball, job3));
    EXPECT_FALSE(FramingProbe::lens_passes(ball, job3));
    struct Case
    {
        const char* what;
        BallReading ball;
        BoxReading box;
        bool framing;
        bool lens;
    };
    const Case cases[] = {
        {"inside every limit", {995.0, 30.0, 1000.0, 0.2}, {40.0, 1000.0, 100.0, 900.0}, true, true},
        {"a flat swing", {995.0, 30.0, 1000.0, 0.1}, {40.0, 1000.0, 100.0, 900.0}, false, false},
        {"job 3's top under 40 px", {995.0, 30.0, 1000.0, 0.2}, {39.0, 1000.0, 100.0, 900.0}, false, true},
        {"the lens's top under 30 px",
         {995.0, 30.0, 1000.0, 0.2},
         {29.0, 1000.0, 100.0, 900.0},
         false,
         false},
        {"a building off the left", {995.0, 30.0, 1000.0, 0.2}, {40.0, 1000.0, -1.0, 900.0}, false, false},
        {"a foot in the thumb zone", {995.0, 30.0, 1000.0, 0.2}, {40.0, 1044.0, 100.0, 900.0}, true, false},
        {"a foot on its margin", {995.0, 30.0, 1000.0, 0.2}, {40.0, 1043.0, 100.0, 900.0}, true, true},
        {"a swing on its margin", {1043.0, 30.0, 1000.0, 0.2}, {40.0, 1000.0, 100.0, 900.0}, true, false},
        {"a swing at the right", {995.0, 30.0, 1061.0, 0.2}, {40.0, 1000.0, 100.0, 900.0}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FramingProbe::framing_keeps(c.ball, c.box), c.framing);
        EXPECT_EQ(FramingProbe::lens_passes(c.ball, c.box), c.lens);
    }
}

TEST(FramingProbe, VectorsPrintWithTwoDecimalsAndPixelsWhole)
{
    EXPECT_EQ(FramingProbe::text(glm::dvec3(-8.0, 6.0, 6.05)), "(-8.00, 6.00, 6.05)");
    EXPECT_EQ(FramingProbe::text(glm::dvec3(-0.0, 0.0, 1.234)), "(0.00, 0.00, 1.23)");
    EXPECT_EQ(FramingProbe::text(glm::dvec2(12.4, 1079.6)), "(12, 1080)");
    EXPECT_EQ(FramingProbe::text(glm::dvec2(INF, INF)), "(inf, inf)");
}

} // namespace
} // namespace razebrook
