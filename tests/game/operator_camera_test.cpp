// The plan-to-scene mapping, the operator's poses and the lens's projection.
#include "game/building_view.h"
#include "game/operator_camera.h"
#include "sim/tuning.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace razebrook
{
namespace
{

// Checks where the operator's camera stands and where scene points land on the 1080 by 2340
// canvas. The path is the same throughout: a storey count, yaw or pull gives a CameraPose,
// transform() turns its eye and focus into a camera transform, and project() maps a scene point
// through that to a pixel, or to infinity when it has none. The early tests fix each step by
// itself with worked numbers; the last ones run whole buildings and ball swings through the chain
// and hold them to the part of the screen above the thumb.
constexpr double DEG = std::numbers::pi / 180.0;
// 1053 px from the top. Pixel y grows downward, so what must stay clear of the thumb needs a
// smaller y.
constexpr double THUMB_TOP_PX = 0.45 * 2340.0;

void expect_near(glm::dvec3 a, glm::dvec3 b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// project() answers infinity for a point without a pixel, so this tells whether there is one to
// compare.
bool finite(glm::dvec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

TEST(OperatorCamera, PlanPointsMapToTheSceneWithYTurnedToMinusZ)
{
    EXPECT_EQ(OperatorCamera::world({1.0, 2.0}, 3.0), glm::dvec3(1.0, 3.0, -2.0));
    EXPECT_DOUBLE_EQ(OperatorCamera::world({0.0, 7.81}, 0.0).z, -7.81);
}

TEST(OperatorCamera, FollowYawIsAQuarterOfTheSlewUpToEightDegrees)
{
    struct Case
    {
        double slew;
        double yaw;
    };
    // The limit is met at 32 degrees, a quarter of which is 8; at 31 the yaw is still 7.75. A slew
    // of 0.6 rad is about 34.4 degrees and is already held at the limit.
    const Case cases[] = {
        {0.2, 0.05}, {0.6, 8.0 * DEG}, {-0.6, -8.0 * DEG}, {32.0 * DEG, 8.0 * DEG}, {31.0 * DEG, 7.75 * DEG},
        {0.0, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slew);
        EXPECT_NEAR(OperatorCamera::follow_yaw(c.slew), c.yaw, 1e-12);
    }
    EXPECT_NEAR(OperatorCamera::follow_yaw(0.6), 0.1396, 1e-4);
    // Not-a-number gives no yaw, while infinity is held at the limit like any large slew.
    // pose_at() differs: for either one as its yaw it falls back to the resting pose.
    EXPECT_EQ(OperatorCamera::follow_yaw(std::nan("")), 0.0);
    EXPECT_NEAR(OperatorCamera::follow_yaw(INFINITY), 8.0 * DEG, 1e-12);
    EXPECT_EQ(OperatorCamera::pose_at(std::nan(""), 0.0), OperatorCamera::pose());
    EXPECT_EQ(OperatorCamera::pose_at(INFINITY, 0.0), OperatorCamera::pose());
}

TEST(OperatorCamera, LowBuildingsAndTheRestingPoseAreTheFixedPose)
{
    for (std::int64_t floors = 0; floors <= 3; ++floors)
    {
        EXPECT_EQ(OperatorCamera::pose_for(floors), OperatorCamera::pose());
    }
    EXPECT_EQ(OperatorCamera::pose_at(0.0, 0.0), OperatorCamera::pose());
    EXPECT_EQ(OperatorCamera::pose().eye, OperatorCamera::EYE);
    EXPECT_EQ(OperatorCamera::pose().focus, OperatorCamera::FOCUS);
    EXPECT_EQ(OperatorCamera::pose().fov, 58.0);
}

TEST(OperatorCamera, TallPosesStandBackAtThirtyDegreesByStoreys)
{
    struct Case
    {
        std::int64_t floors;
        glm::dvec3 eye;
        double focus_y;
        double tol;
    };
    const Case cases[] = {{4, {-10.0, 2.0, 9.51}, -3.3415, 0.005},
                          {6, {-14.0, 2.0, 16.4}, -4.65, 0.05},
                          {8, {-18.0, 2.0, 23.4}, -6.0203, 0.05},
                          {12, {-26.0, 2.0, 37.2}, -8.8446, 0.05},
                          {20, {-42.0, 2.0, 65.0}, -8.8446, 0.5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.floors);
        const CameraPose p = OperatorCamera::pose_for(c.floors);
        expect_near(p.eye, c.eye, c.tol);
        // The value for 6 storeys is given to two decimals only, so it gets a wider tolerance than
        // the others.
        EXPECT_NEAR(p.focus.y, c.focus_y, c.floors == 6 ? 0.005 : 1e-9);
        EXPECT_EQ(p.focus.x, 0.0);
        EXPECT_EQ(p.focus.z, OperatorCamera::FOCUS.z);
        EXPECT_EQ(p.fov, OperatorCamera::FOV);
    }
}

TEST(OperatorCamera, PullDrawsTheEyeBackAndDownAndIsClamped)
{
    const CameraPose full = OperatorCamera::pose_at(0.0, 1.0);
    expect_near(full.eye, {-8.20, 5.7, 6.40}, 0.01);
    EXPECT_EQ(full.focus, OperatorCamera::FOCUS);
    // Pull is held to the range 0 to 1, and not-a-number counts as no pull, so a bad value cannot
    // throw the eye off.
    EXPECT_EQ(OperatorCamera::pose_at(0.0, 2.0), full);
    EXPECT_EQ(OperatorCamera::pose_at(0.0, -1.0), OperatorCamera::pose());
    EXPECT_EQ(OperatorCamera::pose_at(0.0, std::nan("")), OperatorCamera::pose());
}

TEST(OperatorCamera, APositiveYawTurnsThePoseLikeAPositiveSlew)
{
    // About 17 degrees, well past the follow limit of 8: pose_at() turns by the yaw it is given,
    // and the limit is kept in follow_yaw().
    const double yaw = 0.3;
    const CameraPose turned = OperatorCamera::pose_at(yaw, 0.0);
    const glm::dvec3 f = OperatorCamera::FOCUS;
    // The straight-ahead focus swings toward +x, as the jib does.
    EXPECT_GT(turned.focus.x, 0.0);
    EXPECT_NEAR(glm::length(glm::dvec2(turned.focus.x, turned.focus.z)), std::abs(f.z), 1e-12);
    EXPECT_NEAR(turned.focus.x, -f.z * std::sin(yaw), 1e-12);
    EXPECT_NEAR(turned.focus.z, f.z * std::cos(yaw), 1e-12);
    EXPECT_EQ(turned.focus.y, f.y);
    // The eye keeps its distance from the origin, so the pose is turned about the vertical axis
    // there and not shifted.
    EXPECT_NEAR(glm::length(turned.eye), glm::length(OperatorCamera::EYE), 1e-12);
}

TEST(OperatorCamera, ProjectionMatchesTheLensAcrossTheCanvasWidth)
{
    const Transform3D xf = OperatorCamera::transform({0.0, 2.0, 10.0}, {0.0, 2.0, 0.0});
    const glm::dvec2 centre = OperatorCamera::project(xf, 60.0, {0.0, 2.0, 0.0});
    EXPECT_NEAR(centre.x, 540.0, 1e-3);
    EXPECT_NEAR(centre.y, 1170.0, 1e-3);
    EXPECT_GT(OperatorCamera::project(xf, 60.0, {1.0, 2.0, 0.0}).x, 540.5);
    EXPECT_LT(OperatorCamera::project(xf, 60.0, {0.0, 3.0, 0.0}).y, 1169.5);
    // The field's edge is the canvas's edge: 10 m away, tan(30) * 10 to the side.
    EXPECT_NEAR(OperatorCamera::project(xf, 60.0, {std::tan(30.0 * DEG) * 10.0, 2.0, 0.0}).x, 1080.0, 1e-3);
    // The eye is at z = 10 looking toward -z, so z = 20 lies behind it. A point 0.5 mm in front
    // still has no pixel but one 10 mm in front does; the near limit lies between, and keeps the
    // division by depth away from zero.
    EXPECT_FALSE(finite(OperatorCamera::project(xf, 60.0, {0.0, 2.0, 20.0})));
    EXPECT_FALSE(finite(OperatorCamera::project(xf, 60.0, {0.0, 2.0, 10.0})));
    EXPECT_FALSE(finite(OperatorCamera::project(xf, 60.0, {0.0, 2.0, 9.9995})));
    EXPECT_TRUE(finite(OperatorCamera::project(xf, 60.0, {0.0, 2.0, 9.99})));
}

TEST(OperatorCamera, AFieldOutsideZeroToOneEightyHasNoPixel)
{
    const Transform3D xf = OperatorCamera::transform({0.0, 2.0, 10.0}, {0.0, 2.0, 0.0});
    // Both ends of the range are refused as well. Not-a-number fails every comparison, so a check
    // that only rejects values too small or too large would let it through.
    for (const double fov : {0.0, -10.0, 180.0, 360.0, std::nan(""), static_cast<double>(INFINITY)})
    {
        SCOPED_TRACE(fov);
        const glm::dvec2 p = OperatorCamera::project(xf, fov, {0.0, 2.0, 0.0});
        EXPECT_EQ(p.x, INFINITY);
        EXPECT_EQ(p.y, INFINITY);
    }
}

TEST(OperatorCamera, TransformLooksFromEyeToFocusWithUpKeptUp)
{
    const Transform3D xf = OperatorCamera::transform(OperatorCamera::EYE, OperatorCamera::FOCUS);
    // The camera looks along its own -z axis, so forward is the third basis column negated.
    const glm::dvec3 forward = -glm::dvec3(xf.basis[2]);
    const glm::dvec3 want = glm::normalize(OperatorCamera::FOCUS - OperatorCamera::EYE);
    expect_near(forward, want, 1e-6);
    EXPECT_NEAR(glm::dvec3(xf.basis[0]).y, 0.0, 1e-6); // no roll
    EXPECT_GT(glm::dvec3(xf.basis[1]).y, 0.0);
    // Degenerate looks stay finite.
    for (const Transform3D& t :
         {OperatorCamera::transform({1, 2, 3}, {1, 2, 3}), OperatorCamera::transform({0, 5, 0}, {0, 0, 0})})
    {
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(std::isfinite(t.basis[i].x) && std::isfinite(t.basis[i].y) &&
                        std::isfinite(t.basis[i].z));
        }
    }
}

TEST(OperatorCamera, EveryCampaignBuildingFitsAboveTheThumbAtItsPose)
{
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        const BuildingSpec spec = Tuning::building_for(job);
        const CameraPose pose = OperatorCamera::pose_for(spec.floors);
        const Transform3D xf = OperatorCamera::transform(pose.eye, pose.focus);
        const SceneBox box = BuildingView::box(spec);
        for (int i = 0; i < 8; ++i)
        {
            // The three low bits of i choose the near or far side in x, y and z, so i from 0 to 7
            // visits each corner once; 5 is far in x and z and low in y.
            const glm::dvec3 corner =
                box.position + box.size * glm::dvec3((i & 1) != 0 ? 1.0 : 0.0, (i & 2) != 0 ? 1.0 : 0.0,
                                                     (i & 4) != 0 ? 1.0 : 0.0);
            const glm::dvec2 px = OperatorCamera::project(xf, pose.fov, corner);
            ASSERT_TRUE(finite(px));
            EXPECT_GE(px.x, 0.0);
            EXPECT_LE(px.x, OperatorCamera::SCREEN.x);
            EXPECT_GE(px.y, 0.0);
            EXPECT_LT(px.y, THUMB_TOP_PX);
        }
    }
}

TEST(OperatorCamera, JobThreesRoofIsNearTheTopAndItsFootBelowTheTopThird)
{
    // The roof's middle lies in the top tenth; its back corners reach lower, so they are not held to it.
    const BuildingSpec spec = Tuning::building_for(3);
    const CameraPose pose = OperatorCamera::pose_for(spec.floors);
    const Transform3D xf = OperatorCamera::transform(pose.eye, pose.focus);
    const SceneBox box = BuildingView::box(spec);
    const glm::dvec3 roof_middle{box.center().x, box.end().y, box.center().z};
    // 234 px is a tenth of the 2340 px canvas height and the 780 px below is a third of it.
    EXPECT_LT(OperatorCamera::project(xf, pose.fov, roof_middle).y, 234.0);
    for (const double x : {box.position.x, box.end().x})
    {
        for (const double z : {box.position.z, box.end().z})
        {
            EXPECT_GT(OperatorCamera::project(xf, pose.fov, {x, 0.0, z}).y, 780.0);
        }
    }
}

TEST(OperatorCamera, TheBallsSwingStaysAboveTheThumbAndBowsOnScreen)
{
    constexpr double CABLE = 4.8;
    constexpr double REACH = 6.0;
    constexpr double TIP_HEIGHT = 5.5;
    // The offsets stand for a yaw that runs ahead of or behind the slew. Clamping keeps the sum
    // within the follow limit: at a slew of 42 degrees the yaw is already 8, and 3 more still
    // gives 8.
    const double most = OperatorCamera::FOLLOW_MAX_DEG * DEG;
    for (const std::int64_t floors : {2, 3, 4, 5, 7, 8, 12})
    {
        for (int slew_deg = -42; slew_deg <= 42; slew_deg += 6)
        {
            const double slew = slew_deg * DEG;
            for (const double off : {-3.0 * DEG, 0.0, 3.0 * DEG})
            {
                const double yaw = std::clamp(OperatorCamera::follow_yaw(slew) + off, -most, most);
                for (const double pull : {0.0, 1.0})
                {
                    SCOPED_TRACE(testing::Message() << floors << " floors, slew " << slew_deg << ", yaw "
                                                    << yaw << ", pull " << pull);
                    const CameraPose pose = OperatorCamera::pose_at(yaw, pull, floors);
                    const Transform3D xf = OperatorCamera::transform(pose.eye, pose.focus);
                    std::vector<glm::dvec2> arc;
                    for (int i = 0; i <= 20; ++i)
                    {
                        // The cable swings from -50 to 50 degrees in 21 steps. Hanging straight
                        // down, the ball is 6 m out and 0.7 m up; at the ends it is about 2.3 or
                        // 9.7 m out and 2.4 m up.
                        const double th = (-50.0 + 5.0 * i) * DEG;
                        const double reach = REACH + CABLE * std::sin(th);
                        const Vec2 plan{std::sin(slew) * reach, std::cos(slew) * reach};
                        const glm::dvec2 px = OperatorCamera::project(
                            xf, pose.fov, OperatorCamera::world(plan, TIP_HEIGHT - CABLE * std::cos(th)));
                        ASSERT_TRUE(finite(px));
                        EXPECT_GE(px.x, 0.0);
                        EXPECT_LE(px.x, OperatorCamera::SCREEN.x);
                        EXPECT_GE(px.y, 0.0);
                        EXPECT_LT(px.y, THUMB_TOP_PX);
                        arc.push_back(px);
                    }
                    const glm::dvec2 chord = arc.back() - arc.front();
                    const double len = glm::length(chord);
                    // The chord's length divides twice below, so an arc whose ends share a pixel
                    // must stop the test here.
                    ASSERT_GT(len, 0.0);
                    double bow = 0.0;
                    for (const glm::dvec2& p : arc)
                    {
                        const glm::dvec2 d = p - arc.front();
                        // The cross product over the chord's length is the point's distance from
                        // the chord; the largest one is the bow.
                        bow = std::max(bow, std::abs(d.x * chord.y - d.y * chord.x) / len);
                    }
                    // Seen edge on, the swing would be a straight line with a bow near 0. It must
                    // bulge by more than 15 percent of its chord to read as an arc.
                    EXPECT_GT(bow / len, 0.15);
                }
            }
        }
    }
}

} // namespace
} // namespace razebrook
