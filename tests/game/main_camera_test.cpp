// The camera driver on the game root: the title's drift, the thumb's follow, the hit kick, the dolly, the
// collapse orbit and its turn rate, the clearance from the houses next door, and reduced motion's cuts.
#include "game/building_view.h"
#include "game/camera_rig.h"
#include "game/main_camera.h"
#include "game/operator_camera.h"
#include "main_run_fixture.h"
#include "scene_box_geometry.h"
#include "sim/tuning.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>

namespace razebrook
{
namespace
{

using test::TICK;

// Degrees in a radian: multiply to get degrees, divide to get radians.
constexpr double DEG = 180.0 / std::numbers::pi;

using test::crosses;
using test::distance_to;

std::vector<std::int64_t> jobs_where(bool with_houses)
{
    std::vector<std::int64_t> jobs;
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        // The test keeps a job when "has no houses" differs from what was asked: with_houses true
        // keeps the lots with boxes, false those without.
        if (BuildingView::house_boxes(Tuning::building_for(job)).empty() != with_houses)
        {
            jobs.push_back(job);
        }
    }
    return jobs;
}

class Lens : public test::RunRoot
{
  protected:
    Lens() : RunRoot("main_camera_tests") {}

    // Starts the root and freezes it, after which a test moves time on itself with advance. Tests
    // that go through several jobs call it again for each, so that every job begins from a new
    // start.
    Main* frozen_root()
    {
        start();
        root->freeze();
        return root;
    }

    [[nodiscard]] glm::dvec3 lens_look() const
    {
        // The camera looks down its own negative z. The result is normalised because the orbit
        // test takes the arc cosine of a dot product of two of these.
        return glm::normalize(glm::dvec3(root->camera()->transform().basis * glm::vec3(0.0F, 0.0F, -1.0F)));
    }
};

TEST_F(Lens, TheTitleLooksThroughItsDriftingLensWhichStandsStillUnderReducedMotion)
{
    start_on_title();
    frames(30);
    const CameraShot title = root->_title_pose();
    const Transform3D want = OperatorCamera::transform(title.eye, title.focus);
    EXPECT_EQ(root->camera()->transform().origin, want.origin);
    EXPECT_EQ(root->camera()->transform().basis, want.basis);
    frames(60);
    EXPECT_GT(glm::distance(lens_eye(), title.eye), 0.01); // it drifts

    root->state.reduced_motion = true;
    root->_apply_settings();
    frames(1);
    // Taken one frame after the setting is applied, so that the jump to the still lens is over and
    // the next 120 frames can be compared exactly.
    const glm::dvec3 still = lens_eye();
    frames(120);
    EXPECT_EQ(lens_eye(), still);
    EXPECT_LT(glm::distance(still, MainCamera::TITLE_EYE), 1e-5);
}

TEST_F(Lens, ThreeHundredPixelsOfThumbTurnTheLensToTheJibsFollowAndNoFurther)
{
    frozen_root();
    const glm::dvec3 before = lens_eye();
    const glm::dvec2 at = root->bot_landing();
    touch(window(at), true);
    for (int i = 1; i <= 30; ++i) // 300 px over half a second
    {
        // Each drag gives the thumb's new place and the step that led to it; the two must agree,
        // 10 pixels a frame.
        drag(window(at + glm::dvec2(10.0 * i, 0.0)), {10.0F, 0.0F});
        root->advance(TICK);
    }
    // The lens follows where the jib has been told to go, not where it has got to, so the match is
    // exact even while the jib is still turning.
    EXPECT_EQ(root->aim_yaw(), OperatorCamera::follow_yaw(root->yard->slew_target));
    EXPECT_LE(std::abs(root->aim_yaw()), OperatorCamera::FOLLOW_MAX_DEG / DEG + 1e-12);
    EXPECT_GT(root->aim_yaw(), 0.0);
    EXPECT_EQ(root->pull(), 0.0);
    EXPECT_GT(glm::distance(lens_eye(), before), 0.1);
    touch(window(at + glm::dvec2(300.0, 0.0)), false);
}

TEST_F(Lens, ABallSwingingFreeOfEverythingLeavesTheLensStill)
{
    frozen_root();
    int blows = 0;
    // Strikes and knocks go into one tally. It must still be zero at the end, or the ball was not
    // swinging free and the still lens would prove nothing.
    const Connection hits = root->yard->struck.connect([&blows](int, int, double, bool) { ++blows; });
    const Connection knocks = root->yard->knocked.connect([&blows](int, int, double) { ++blows; });
    // Slid as far left as the jib turns, away from the building, and let go once it has come round.
    const glm::dvec2 at = root->bot_landing();
    touch(window(at), true);
    drag(window(at - glm::dvec2(900.0, 0.0)), {-900.0F, 0.0F});
    root->advance(3.0);
    touch(window(at - glm::dvec2(900.0, 0.0)), false);
    // The lens is noted a little after the release, so that whatever the letting go itself does to
    // it stays out of the comparison.
    root->advance(0.2);
    const Transform3D still = root->camera()->transform();
    for (int frame = 0; frame < 180; ++frame)
    {
        root->advance(TICK);
        EXPECT_EQ(root->camera()->transform().origin, still.origin) << frame;
        EXPECT_EQ(root->camera()->transform().basis, still.basis) << frame;
    }
    EXPECT_FALSE(root->yard->swing->locked);
    EXPECT_EQ(blows, 0);
}

TEST_F(Lens, AKickFromRestPeaksAtThirtyCentimetresAfterATwelfthOfASecond)
{
    frozen_root();
    // The point lies straight ahead along negative z, which is why the push is expected to have a
    // negative z below.
    const glm::dvec3 toward = lens_eye() + glm::dvec3(0.0, 0.0, -10.0);
    root->_push_toward(toward);
    // Steps this fine keep the sampled peak close to the true one: a twelfth of a second is
    // exactly 200 of them, and the loop runs 600, a quarter of a second, to see well past it.
    constexpr double STEP = 1.0 / 2400.0;
    double peak = 0.0;
    double peak_at = 0.0;
    for (int i = 1; i <= 2400 / 4; ++i)
    {
        root->_step_camera(STEP);
        const double reach = glm::length(root->push());
        if (reach > peak)
        {
            peak = reach;
            peak_at = i * STEP;
        }
    }
    EXPECT_NEAR(peak, 0.3, 0.002);
    EXPECT_NEAR(peak_at, 1.0 / 12.0, 0.002);
    EXPECT_LT(root->push().z, 0.0);

    // At the lens itself, and under reduced motion, nothing is kicked.
    frozen_root();
    // A kick toward the lens's own place has no direction; the push must come out as zero and not
    // as a division by a zero length.
    root->_push_toward(root->rig().eye);
    root->_step_camera(0.05);
    EXPECT_EQ(root->push(), glm::dvec3(0.0));
    root->state.reduced_motion = true;
    root->_push_toward(toward);
    root->_step_camera(0.05);
    EXPECT_EQ(root->push(), glm::dvec3(0.0));
}

TEST_F(Lens, ALeaningBuildingDrawsTheLensInUntilAFreeze)
{
    frozen_root();
    bool leaned = false;
    // Striking a column may bring a building straight down instead of leaning it, so several jobs
    // are tried until one leans and still stands.
    for (const std::int64_t job : {1, 2, 3, 4, 5, 6, 7})
    {
        root->choose_job(job);
        for (std::size_t i = 0; i < root->yard->targets.size() && !leaned; ++i)
        {
            const auto& t = root->yard->targets[i];
            if (t->kind != SwingYard::COLUMN || t->down || root->yard->building->fallen)
            {
                continue;
            }
            root->yard->strike(static_cast<int>(i));
            root->advance(1.0);
            // Both are asked after a full second, which gives the lens time to move in; a building
            // that fell in that second does not count as leaning.
            leaned = root->dolly() > 0.0 && !root->yard->building->fallen;
        }
        if (leaned)
        {
            break;
        }
    }
    ASSERT_TRUE(leaned);
    EXPECT_LE(root->dolly(), Main::DOLLY_MOST);
    root->freeze();
    EXPECT_EQ(root->dolly(), 0.0);
}

TEST_F(Lens, TheCollapseOrbitSwingsRoundTheFallAndNeverTurnsTheViewTooFast)
{
    // With a house on the orbit's side the lens is held off it and swings less (8 to 24 degrees over the
    // campaign's housed jobs), so the sweep is judged where no house stands; the turn cap holds everywhere.
    const std::vector<std::int64_t> bare = jobs_where(false);
    const std::vector<std::int64_t> housed = jobs_where(true);
    ASSERT_FALSE(bare.empty());
    ASSERT_FALSE(housed.empty());
    // The first and last housed jobs and one bare job stand for the rest. front() and back() need
    // lists that are not empty, hence the assertions above.
    for (const std::int64_t job : {bare.front(), housed.front(), housed.back()})
    {
        frozen_root();
        root->choose_job(job);
        strike_columns();
        ASSERT_TRUE(root->in_orbit()) << job;
        const glm::dvec3 pivot = CameraRig::pivot(root->_box());
        double least = 1e9;
        double most = -1e9;
        double fastest = 0.0;
        glm::dvec3 look = lens_look();
        int frame = 0;
        // The frame limit of 1200, or 20 s, keeps an orbit that never ends from hanging the test;
        // the check after the loop then reports it.
        while (root->in_orbit() && frame < 1200)
        {
            root->advance(TICK);
            const glm::dvec3 eye = lens_eye();
            // Measured round the pivot from positive z toward positive x: a lens 10 along both
            // from the pivot is at 45 degrees.
            const double azimuth = std::atan2(eye.x - pivot.x, eye.z - pivot.z) * DEG;
            least = std::min(least, azimuth);
            most = std::max(most, azimuth);
            const glm::dvec3 now = lens_look();
            // Rounding can take the dot product of two unit vectors just past 1, where acos gives
            // NaN, so it is clamped first. Dividing by the tick makes it a rate: 1.85 degrees in
            // one frame is 111 degrees a second, just inside the limit.
            fastest = std::max(fastest, std::acos(std::clamp(glm::dot(now, look), -1.0, 1.0)) * DEG / TICK);
            look = now;
            ++frame;
        }
        EXPECT_FALSE(root->in_orbit()) << job;
        if (std::find(bare.begin(), bare.end(), job) != bare.end())
        {
            EXPECT_GT(most - least, 25.0) << "job " << job;
        }
        EXPECT_LT(fastest, 111.5) << "job " << job;
    }
}

TEST_F(Lens, OverBotPlayedJobsWithHousesTheLensKeepsClearOfThemAndTheirWallsNeverHideTheFall)
{
    const std::vector<std::int64_t> housed = jobs_where(true);
    ASSERT_GE(housed.size(), 2U);
    for (const std::int64_t job : {housed.front(), housed.back()})
    {
        frozen_root();
        root->choose_job(job);
        const std::vector<SceneBox> houses = BuildingView::house_boxes(root->yard->building->spec);
        // The bot carries its memory from step to step, so each job gets a fresh one.
        BotMemory mem;
        double nearest = 1e9;
        int after_fall = -1;
        int frame = 0;
        while (root->yard->job == job && frame < Main::DEV_GUARD_STEPS * 6)
        {
            root->_bot_step(YardBot::OPERATOR, mem);
            root->advance(TICK);
            ++frame;
            // The advance may have moved on to the next job. The houses were worked out for the
            // old one, so nothing may be measured against them any more.
            if (root->yard->job != job)
            {
                break;
            }
            const glm::dvec3 eye = lens_eye();
            for (const SceneBox& house : houses)
            {
                nearest = std::min(nearest, distance_to(house, eye));
            }
            // The count starts at -1, so the first frame after the fall is 0 and a job that never
            // falls is still at -1 below. Sight lines are checked up to frame 900, about 15 s.
            if (root->yard->building->fallen && after_fall < 900)
            {
                ++after_fall;
                // The kick is added to the focus, so the line tested is the one the lens looks
                // along while it is being pushed.
                const glm::dvec3 focus = root->rig().focus + root->push();
                for (const SceneBox& house : houses)
                {
                    EXPECT_FALSE(crosses(house, eye, focus)) << "job " << job << ", frame " << after_fall;
                }
            }
        }
        EXPECT_GE(after_fall, 0) << "job " << job << " never fell";
        EXPECT_GE(nearest, 1.25) << "job " << job;
    }
}

TEST_F(Lens, ThroughAToppleTheLensKeepsOffTheGroundItLandsOnAndThenFramesThePile)
{
    int toppled = 0;
    for (std::int64_t job = 1; job <= 35 && toppled < 2; ++job)
    {
        frozen_root();
        root->choose_job(job);
        const std::vector<int> order = YardBot::order_to(*root->yard->building, Building::TOPPLE);
        std::optional<FallRecord> fall;
        // The record arrives through the signal while a column is being struck, so it is copied
        // out for use after the loop.
        const Connection link = root->yard->fell.connect([&fall](const FallRecord& f) { fall = f; });
        for (const int column : order)
        {
            if (!root->yard->building->fallen)
            {
                // The order lists columns by number, while strike takes an index among all the
                // targets, so each is looked up.
                root->yard->strike(root->yard->target_of(SwingYard::COLUMN, column));
            }
        }
        // Some jobs may not topple even when struck in this order; they are passed over, and the
        // count at the end makes sure two did.
        if (!fall || fall->kind != Building::TOPPLE)
        {
            continue;
        }
        ++toppled;
        SCOPED_TRACE(testing::Message() << "job " << job);
        const SceneBox ground = BuildingView::fall_box(*fall);
        const glm::dvec3 lo = ground.position - glm::dvec3(0.5);
        const glm::dvec3 hi = ground.end() + glm::dvec3(0.5);
        // Whole ticks that fit within the fall: one of 2.51 s gives 150, and the advance after the
        // loop then makes up the last 0.01 s and half a second more.
        const int falling = static_cast<int>(std::floor(fall->seconds / TICK));
        for (int frame = 1; frame <= falling; ++frame)
        {
            root->advance(TICK);
            const glm::dvec3 eye = lens_eye();
            // Height is left out, so a lens high above the landing ground counts as being over it.
            EXPECT_FALSE(eye.x >= lo.x && eye.x <= hi.x && eye.z >= lo.z && eye.z <= hi.z) << frame;
        }
        root->advance(fall->seconds + 0.5 - falling * TICK);
        const glm::dvec2 px =
            OperatorCamera::project(root->camera()->transform(), OperatorCamera::FOV, ground.center());
        EXPECT_TRUE(std::isfinite(px.x) && px.x >= 0.0 && px.x <= OperatorCamera::SCREEN.x);
        EXPECT_LT(px.y, OperatorCamera::SCREEN.y * 2.0 / 3.0);
        EXPECT_GE(px.y, 0.0);
    }
    EXPECT_EQ(toppled, 2);
}

TEST_F(Lens, AfterBootOnTheFirstJobTheOperatorLooksIntoTheStreetFromBehindTheCrane)
{
    start({"policy=operator"});
    frames(1);
    const glm::dvec3 eye = lens_eye();
    EXPECT_GT(eye.z, 0.0);
    EXPECT_GT(eye.y, 5.5);
    EXPECT_LT(lens_look().z, 0.0);
}

TEST_F(Lens, UnderReducedMotionEveryChangeOfTheLensThroughAJobIsACut)
{
    frozen_root();
    root->state.reduced_motion = true;
    root->_apply_settings();
    strike_columns();
    glm::dvec3 eye = lens_eye();
    int cuts = 0;
    const std::int64_t job = root->yard->job;
    for (int frame = 0; frame < 1200 && root->yard->job == job; ++frame)
    {
        root->advance(TICK);
        const double moved = glm::distance(lens_eye(), eye);
        // A lens that glides would move a little on some frame, say 0.3, and fail; it may only
        // stay exactly where it is or jump by more than 1.
        EXPECT_TRUE(moved == 0.0 || moved > 1.0) << "frame " << frame << " moved " << moved;
        cuts += moved > 1.0 ? 1 : 0;
        eye = lens_eye();
    }
    // A lens that never moved would pass every check in the loop, so at least two jumps are
    // required.
    EXPECT_GE(cuts, 2);
}

} // namespace
} // namespace razebrook
