// The camera rig: its springs, the turn cap, the flight, orbit and wide shots and the two clearances.
#include "game/building_view.h"
#include "game/camera_rig.h"
#include "game/operator_camera.h"
#include "sim/tuning.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace razebrook
{
namespace
{

// One frame at 60 Hz. The turn tests below expect 110.0 / 60.0 degrees for one step, so this value
// and that divisor must change together.
constexpr double DT = 1.0 / 60.0;
constexpr double DEG = std::numbers::pi / 180.0;

// The building of the rig's worked figures: size (10, 10, 8) centred at (0, 5, -12).
const SceneBox GARAGE{{-5.0, 0.0, -16.0}, {10.0, 10.0, 8.0}};

// Gives radians. The clamp matters because rounding can put the dot of two near-parallel unit
// vectors just above 1, where acos returns NaN. Neither vector may have zero length.
double angle_between(glm::dvec3 a, glm::dvec3 b)
{
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0, 1.0));
}

void expect_near3(glm::dvec3 got, glm::dvec3 want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

bool finite3(glm::dvec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(CameraRig, TheSpringNeverOvershootsAndAZeroStepChangesNothing)
{
    // The product omega * dt runs from 0.0005 to 10000, so the check covers steps far too coarse
    // for a plain explicit integrator, which would fly past the target or blow up.
    for (const double omega : {0.5, 3.2, 6.0, 40.0, 1000.0})
    {
        for (const double dt : {0.001, 1.0 / 60.0, 0.1, 1.0, 10.0})
        {
            // Starts at rest one unit from a target at zero, so an overshoot shows as a negative
            // coordinate. The three components start alike, and x stands for them.
            glm::dvec3 x(1.0);
            glm::dvec3 v(0.0);
            for (int i = 0; i < 200; ++i)
            {
                std::tie(x, v) = CameraRig::spring(x, v, glm::dvec3(0.0), omega, dt);
                ASSERT_GE(x.x, 0.0) << omega << " " << dt;
            }
        }
    }
    const auto [x, v] = CameraRig::spring({1, 2, 3}, {4, 5, 6}, {0, 0, 0}, 6.0, 0.0);
    EXPECT_EQ(x, glm::dvec3(1, 2, 3));
    EXPECT_EQ(v, glm::dvec3(4, 5, 6));
}

TEST(CameraRig, PlacedIsArrivedAndTwoCentimetresOffIsNot)
{
    CameraRig rig;
    rig.place({1, 2, 3}, {0, 0, -5});
    EXPECT_TRUE(rig.arrived({1, 2, 3}, {0, 0, -5}));
    EXPECT_FALSE(rig.arrived({1.02, 2, 3}, {0, 0, -5}));
    EXPECT_FALSE(rig.arrived({1, 2, 3}, {0, 0.05, -5}));
    EXPECT_EQ(rig.eye_velocity(), glm::dvec3(0.0));
}

TEST(CameraRig, OneStepTowardALookNinetyDegreesRoundTurnsByTheCapExactly)
{
    CameraRig rig;
    rig.place({0, 0, 0}, {0, 0, -10});
    // Omega 1000 over 1/60 s is about 16.7, enough for the spring to all but arrive in one step.
    // That leaves the turn cap to decide the angle: 90 degrees are asked for and about 1.83 are
    // given.
    rig.follow({0, 0, 0}, {10, 0, 0}, 1000.0, DT);
    const glm::dvec3 look = rig.focus - rig.eye;
    EXPECT_NEAR(angle_between({0, 0, -1}, look), 110.0 / 60.0 * DEG, 1e-9);
    // The sprung focus is all but on the target, and the look keeps that distance.
    EXPECT_NEAR(glm::length(look), 10.0, 1e-3);
    // Nothing for a step that is not forward.
    const CameraRig before = rig;
    rig.follow({5, 5, 5}, {1, 1, 1}, 6.0, 0.0);
    rig.follow({5, 5, 5}, {1, 1, 1}, 6.0, -1.0);
    EXPECT_EQ(rig.eye, before.eye);
    EXPECT_EQ(rig.focus, before.focus);
}

TEST(CameraRig, ExactlyOppositeLooksStillTurnByTheCap)
{
    // Opposite looks have a zero cross product, so it yields no axis to turn about. The vertical
    // pair matters as well, because an axis built from world up would vanish there too.
    const struct
    {
        const char* name;
        glm::dvec3 from;
        glm::dvec3 to;
    } cases[] = {{"level", {0, 0, -10}, {0, 0, 10}},
                 {"sideways", {10, 0, 0}, {-10, 0, 0}},
                 {"straight down", {0, -10, 0}, {0, 10, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CameraRig rig;
        rig.place({0, 0, 0}, c.from);
        rig.follow({0, 0, 0}, c.to, 1000.0, DT);
        const glm::dvec3 look = rig.focus - rig.eye;
        ASSERT_TRUE(finite3(rig.focus));
        EXPECT_NEAR(angle_between(c.from, look), 110.0 / 60.0 * DEG, 1e-9);
    }
}

TEST(CameraRig, TheOrbitOfTheWorkedBoxStandsWhereItsFiguresSay)
{
    // The eye is 12 m from the box's centre (0, 5, -12): 5.64 across and 9.77 toward the street
    // make 11.28 on the level, 30 degrees off the front, and 4.1 below the centre makes up the
    // rest.
    const CameraShot left = CameraRig::collapse(GARAGE, 0.0, false, -1.0);
    expect_near3(left.eye, {-5.64, 0.9, -2.23}, 0.01);
    expect_near3(left.focus, {0.0, 5.5, -12.0}, 1e-9);
    const CameraShot right = CameraRig::collapse(GARAGE, 0.0, false, 1.0);
    EXPECT_NEAR(right.eye.x, 5.64, 0.01);
    EXPECT_NEAR(right.eye.z, left.eye.z, 1e-9);
    const CameraShot front = CameraRig::collapse(GARAGE, 0.0, false, 0.0);
    EXPECT_NEAR(front.eye.x, 0.0, 1e-9);
    // Reduced motion holds one azimuth, 45 degrees to the left (7.97 across, 7.97 forward), midway
    // between the sweep's start at 30 and its end at 60.
    const CameraShot reduced = CameraRig::collapse(GARAGE, 0.0, true, -1.0);
    expect_near3(reduced.eye, {-7.97, 0.9, -4.03}, 0.01);
    // Reduced motion never sweeps; otherwise the sweep ends at -60 degrees.
    EXPECT_EQ(CameraRig::collapse(GARAGE, 2.0, true).eye, reduced.eye);
    const glm::dvec3 end = CameraRig::polar_of(GARAGE, CameraRig::collapse(GARAGE, 3.0, false).eye);
    EXPECT_NEAR(end.x, -60.0, 1e-9);
    // Exact equality holds because the age is clamped once the sweep is over.
    EXPECT_EQ(CameraRig::collapse(GARAGE, 9.0, false).eye, CameraRig::collapse(GARAGE, 3.0, false).eye);
}

TEST(CameraRig, TheOrbitWidensOverTheFallAndEndsLookingAtThePile)
{
    const SceneBox fall{{-5.0, 0.0, -16.0}, {20.0, 1.6, 8.0}};
    const CameraShot start = CameraRig::collapse(GARAGE, 0.0, false, -1.0, fall, 2.6);
    const CameraShot end = CameraRig::collapse(GARAGE, 2.6, false, -1.0, fall, 2.6);
    // The centre moves over building and footprint together; the distance grows by half the extra diagonal.
    const double past = std::hypot(20.0, 8.0) - std::hypot(10.0, 8.0);
    // The building spans x -5 to 5 and the footprint -5 to 15. Their union is centred at x = 5,
    // and the building's height of 10 keeps y at 5.
    const glm::dvec3 centre{5.0, 5.0, -12.0};
    // The box alone gives 12. The footprint's diagonal is about 21.54 against 12.81, and half the
    // 8.73 difference brings the distance to about 16.37, already in force at age 0.
    EXPECT_NEAR(glm::distance(start.eye, centre), 6.0 + 0.6 * 10.0 + 0.5 * past, 1e-9);
    expect_near3(end.focus, {5.0, 1.0, -12.0}, 1e-9);
    // The added distance is taken horizontally, so the lens stays as low as it does without a
    // footprint.
    EXPECT_NEAR(start.eye.y, 0.9, 1e-9);
}

TEST(CameraRig, TheWideShotTurnsThreeDegreesASecondUnlessReduced)
{
    const CameraShot at0 = CameraRig::wide(GARAGE, 0.0, false);
    expect_near3(at0.eye, {-12.3, 24.6, 10.2}, 0.06);
    expect_near3(at0.focus, {0.0, 0.0, -11.2}, 0.06);
    const CameraShot at10 = CameraRig::wide(GARAGE, 10.0, false);
    // The turn is about the vertical through the box's middle on the ground. Zeroing y below
    // measures yaw alone, so the downward tilt does not shrink the angle.
    const glm::dvec3 foot{0.0, 0.0, -12.0};
    const glm::dvec3 a = at0.eye - foot;
    const glm::dvec3 b = at10.eye - foot;
    EXPECT_NEAR(angle_between({a.x, 0, a.z}, {b.x, 0, b.z}), 30.0 * DEG, 1e-9);
    // A positive turn moves a point at +z toward -x, as the operator's yaw does.
    EXPECT_LT(CameraRig::wide(GARAGE, 1.0, false).focus.x, 0.0);
    EXPECT_EQ(CameraRig::wide(GARAGE, 10.0, true), at0);
}

TEST(CameraRig, TheFlightStartsOnTheLensAndEndsExactlyHome)
{
    const SceneBox box = BuildingView::box(Tuning::building_for(3));
    const CameraPose home = OperatorCamera::pose_for(Tuning::building_for(3).floors);
    const glm::dvec3 from_eye{0.0, 30.0, 40.0};
    const glm::dvec3 from_focus{0.0, 5.0, -10.0};
    const CameraShot s0 = CameraRig::flight(box, from_eye, from_focus, 0.0, home);
    expect_near3(s0.eye, from_eye, 1e-9);
    expect_near3(s0.focus, from_focus, 1e-9);
    const CameraShot s1 = CameraRig::flight(box, from_eye, from_focus, 1.0, home);
    // The end is compared exactly, where the start is allowed 1e-9, so control can pass to the
    // operator's pose without even a rounding step.
    EXPECT_EQ(s1.eye, home.eye);
    EXPECT_EQ(s1.focus, home.focus);
    EXPECT_EQ(CameraRig::flight(box, from_eye, from_focus, 7.0, home), s1);
    // On the way it climbs to the waypoint on the operator's left.
    bool left = false;
    // Both conditions must hold in the same sample. Rounding in the repeated 0.01 may leave out t
    // = 1 itself, which is checked above.
    for (double t = 0.0; t <= 1.0; t += 0.01)
    {
        const CameraShot s = CameraRig::flight(box, from_eye, from_focus, t, home);
        const glm::dvec3 p = CameraRig::polar_of(box, s.eye);
        left = left || (p.x < -55.0 && p.y > 35.0);
        ASSERT_TRUE(finite3(s.eye) && finite3(s.focus));
    }
    EXPECT_TRUE(left);
}

TEST(CameraRig, HouseClearanceMovesOnlyXAndPassesHousesFarBelowOrBehind)
{
    const std::vector<SceneBox> houses = {{{-14.0, 0.0, -20.0}, {8.0, 8.6, 12.0}},
                                          {{6.0, 0.0, -20.0}, {8.0, 8.6, 12.0}}};
    // The lens is inside the left house, whose inner side is at x = -6. It is moved toward the
    // lot's centre at 0 until it stands 1.5 m clear, at -4.5.
    EXPECT_EQ(CameraRig::clear_of({-10.0, 2.0, -12.0}, houses, 0.0), glm::dvec3(-4.5, 2.0, -12.0));
    EXPECT_EQ(CameraRig::clear_of({10.0, 2.0, -12.0}, houses, 0.0), glm::dvec3(4.5, 2.0, -12.0));
    // High above a house's top it is left alone.
    EXPECT_EQ(CameraRig::clear_of({-10.0, 10.2, -12.0}, houses, 0.0), glm::dvec3(-10.0, 10.2, -12.0));
    // Out over the street: held in the lot's band, unless only the yards count.
    EXPECT_EQ(CameraRig::clear_of({-10.0, 2.0, 5.0}, houses, 0.0).x, -4.5);
    // At z = 5 the lens is in front of the yards, which end at z = -8. The last argument lifts the
    // limit there, while z = -9 on the next line is still inside and is pushed.
    EXPECT_EQ(CameraRig::clear_of({-10.0, 2.0, 5.0}, houses, 0.0, true).x, -10.0);
    EXPECT_EQ(CameraRig::clear_of({-10.0, 2.0, -9.0}, houses, 0.0, true).x, -4.5);
    EXPECT_EQ(CameraRig::clear_of({-10.0, 2.0, 5.0}, {}, 0.0), glm::dvec3(-10.0, 2.0, 5.0));
}

TEST(CameraRig, RubbleClearancePushesTheLensSixMetresOffEveryPiece)
{
    // The first two pieces lie on nearly opposite sides of the lens, so a push away from one alone
    // can carry it toward the other. The result must satisfy both.
    const std::vector<glm::dvec3> pieces = {{0.5, 2.0, 9.0}, {-1.0, 1.5, 11.0}, {30.0, 0.0, 0.0}};
    const glm::dvec3 at = CameraRig::clear_of_rubble({0.0, 2.0, 10.0}, pieces);
    for (const glm::dvec3& q : pieces)
    {
        EXPECT_GE(glm::distance(at, q), 5.99);
    }
    const std::vector<glm::dvec3> far = {{40.0, 0.0, 0.0}};
    EXPECT_EQ(CameraRig::clear_of_rubble({0.0, 2.0, 10.0}, far), glm::dvec3(0.0, 2.0, 10.0));
    // On a piece itself: pushed toward the street.
    const std::vector<glm::dvec3> under = {{0.0, 2.0, 10.0}};
    // With the lens exactly on a piece there is no direction to push along, so +z is used: 10 + 6
    // = 16.
    EXPECT_EQ(CameraRig::clear_of_rubble({0.0, 2.0, 10.0}, under), glm::dvec3(0.0, 2.0, 16.0));
}

TEST(CameraRig, ShotsOfAnEmptyBoxStayFinite)
{
    const SceneBox empty{};
    const CameraPose home = OperatorCamera::pose();
    for (const double age : {0.0, 0.3, 1.0, 5.0})
    {
        SCOPED_TRACE(age);
        for (const bool reduced : {false, true})
        {
            for (const double side : {-1.0, 0.0, 1.0})
            {
                const CameraShot c = CameraRig::collapse(empty, age, reduced, side, empty, 2.2);
                EXPECT_TRUE(finite3(c.eye) && finite3(c.focus));
            }
            const CameraShot w = CameraRig::wide(empty, age, reduced);
            EXPECT_TRUE(finite3(w.eye) && finite3(w.focus));
        }
        // Eye and focus coincide, so the starting look has zero length and cannot be normalised.
        // The ages give t of 0, 0.06, 0.2 and 1.
        const CameraShot f = CameraRig::flight(empty, {0, 0, 0}, {0, 0, 0}, age / 5.0, home);
        EXPECT_TRUE(finite3(f.eye) && finite3(f.focus));
    }
    // The floor of 1.0 keeps a box without size from giving a zero reach.
    EXPECT_EQ(CameraRig::reach(empty), 1.0);
}

} // namespace
} // namespace razebrook
