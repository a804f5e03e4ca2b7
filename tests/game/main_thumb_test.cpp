// The thumb on the game root: the first finger holds the line and slides the aim, its lift throws, other
// fingers and the platform's twins change nothing, and the first job's ghost teaches on the zone.
#include "engine/draw/draw_list.h"
#include "engine/ui/control.h"
#include "game/ghost_thumb.h"
#include "main_run_fixture.h"

#include <gtest/gtest.h>
#include <variant>

namespace razebrook
{
namespace
{

using test::TICK;

// Sends touches and drags in window pixels to the game root and reads the outcome from the yard,
// the ghost and the TOUCH log lines. Each test calls frozen_root() first, which starts the game
// and lays out the controls, then moves game time on with root->advance(), since a slide or a
// throw needs time to take effect. The grab is the index of the finger holding the line, or -1
// when none does. The ghost tests also read the zone's draw commands through zone_drawing().
class Thumb : public test::RunRoot
{
  protected:
    Thumb() : RunRoot("main_thumb_tests") {}

    // A frozen root in play, on a window scaled from the design canvas as a phone's is.
    Main* frozen_root()
    {
        start();
        // Half the canvas each way, so relative moves are halved too: a slide of 540 by 300 canvas
        // px is sent as 270 by 150.
        tree->root()->set_size({540, 1170});
        tree->root()->set_content_scale({1080.0F, 2340.0F});
        root->freeze();
        frames(1); // lays the controls out
        return root;
    }

    // Draws the zone straight into a fresh list, so a test can inspect the commands without
    // rendering a frame.
    [[nodiscard]] DrawList zone_drawing() const
    {
        DrawList list;
        root->thumb_zone()->draw(list);
        return list;
    }

    template <class T> [[nodiscard]] static int count(const DrawList& list)
    {
        int n = 0;
        for (const DrawCommand& c : list.commands())
        {
            n += std::holds_alternative<T>(c) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Thumb, AFingerTakesTheLineItsSlideAimsWithNoHaulAndItsLiftThrows)
{
    frozen_root();
    const glm::dvec2 down(270.0, 120.0); // 120 px below the zone's top
    touch(window(down), true);
    EXPECT_EQ(root->grab(), 0);
    EXPECT_TRUE(root->yard->thumb_down);
    EXPECT_EQ(count_of("TOUCH thumb at 270,120"), 1);
    EXPECT_EQ(count_of("TOUCH"), 1);

    // A second finger, down, sliding and up, changes nothing.
    touch(window({900.0, 1500.0}), true, 1);
    // The relative move is the 800 px slide to the left at half scale. Were it taken for the first
    // finger's, thumb.x would leave 0.
    drag(window({100.0, 1500.0}), {-400.0F, 0.0F}, 1);
    touch(window({100.0, 1500.0}), false, 1);
    EXPECT_EQ(root->grab(), 0);
    EXPECT_EQ(root->yard->thumb.x, 0.0);
    EXPECT_EQ(count_of("TOUCH"), 1);

    drag(window(down + glm::dvec2(540.0, 300.0)), {270.0F, 150.0F});
    root->advance(0.2);
    EXPECT_GT(root->yard->slew_target, 0.1);
    // The slide also went 300 px down, but only its sideways part counts: no haul builds up and
    // thumb.y stays 0.
    EXPECT_EQ(root->yard->swing->haul, 0.0);
    EXPECT_EQ(root->yard->thumb.y, 0.0);

    touch(window(down + glm::dvec2(540.0, 300.0)), false);
    EXPECT_EQ(root->grab(), -1);
    EXPECT_FALSE(root->yard->thumb_down);
    root->advance(2.0);
    EXPECT_FALSE(root->yard->swing->locked); // thrown once the jib came round
    EXPECT_EQ(root->yard->swing->swings, 1);
}

TEST_F(Thumb, ATouchAndItsEmulatedMouseTwinTakeTheLineOnce)
{
    frozen_root();
    tree->set_emulate_mouse_from_touch(true);
    touch(window({540.0, 1600.0}), true);
    EXPECT_EQ(count_of("TOUCH thumb"), 1);
    drag(window({740.0, 1600.0}), {100.0F, 0.0F});
    // 100 window px are 200 canvas px. If the mouse twin's move were added to the touch's, this
    // would overshoot.
    EXPECT_NEAR(root->yard->thumb.x, 200.0, 1e-3);
    touch(window({740.0, 1600.0}), false);
    EXPECT_EQ(count_of("TOUCH thumb"), 1);
    EXPECT_EQ(root->grab(), -1);
    EXPECT_FALSE(root->yard->thumb_down);
}

TEST_F(Thumb, TheGameTakesTheThumbAwayWithTheLineDroppedAndNoThrow)
{
    frozen_root();
    touch(window({540.0, 1600.0}), true);
    root->advance(0.1);
    root->_release_thumb();
    EXPECT_EQ(root->grab(), -1);
    EXPECT_FALSE(root->yard->thumb_down);
    // As long as the first test allows for its throw, so one still pending after the release would
    // be counted by now.
    root->advance(2.0);
    EXPECT_EQ(root->yard->swing->swings, 0);
    // The finger's later lift finds nothing to throw.
    touch(window({540.0, 1600.0}), false);
    root->advance(1.0);
    EXPECT_EQ(root->yard->swing->swings, 0);
}

TEST_F(Thumb, APressDuringTheCollapseOrbitIsTakenAndDoesNothing)
{
    frozen_root();
    strike_columns();
    // Outside the orbit a refused press would prove nothing about it, so the test stops here if
    // none is running.
    ASSERT_TRUE(root->in_orbit());
    touch(window({540.0, 1600.0}), true);
    EXPECT_EQ(root->grab(), -1);
    EXPECT_FALSE(root->yard->thumb_down);
    EXPECT_EQ(count_of("TOUCH"), 0);
}

TEST_F(Thumb, EightIdleSecondsOnTheFirstJobShowTwoSlidesAndMoveNothing)
{
    frozen_root();
    const double slew = root->yard->slew;
    int shown = 0;
    for (int i = 0; i < static_cast<int>(8.0 / TICK); ++i)
    {
        // One tick at a time, so the pose is sampled all along; a single long advance would show
        // only the last state.
        root->advance(TICK);
        shown += root->ghost.pose().visible ? 1 : 0;
    }
    EXPECT_GE(root->ghost.demos, 2);
    EXPECT_GT(shown, 0);
    EXPECT_TRUE(root->yard->swing->locked);
    EXPECT_EQ(root->yard->swing->swings, 0);
    EXPECT_FALSE(root->yard->thumb_down);
    // Compared exactly: the demonstration may not shift the jib even by a rounding error.
    EXPECT_EQ(root->yard->slew, slew);
}

TEST_F(Thumb, TheGhostDrawsItsLineRingDiscAndWordsAtTheBotsLandingAndIsWipedOnceGone)
{
    frozen_root();
    root->advance(2.05); // the end of the first slide
    ASSERT_TRUE(root->ghost.pose().visible);
    const DrawList shown = zone_drawing();
    EXPECT_EQ(count<DrawPolyline>(shown), 1);
    EXPECT_EQ(count<DrawArc>(shown), 1);
    EXPECT_EQ(count<DrawCircle>(shown), 1);
    EXPECT_EQ(count<DrawGlyphRun>(shown), 1);
    for (const DrawCommand& c : shown.commands())
    {
        if (const auto* line = std::get_if<DrawPolyline>(&c))
        {
            ASSERT_EQ(line->points.size(), 2U);
            EXPECT_NEAR(line->points[0].x, root->bot_landing().x, 1e-3);
            EXPECT_NEAR(line->points[0].y, root->bot_landing().y, 1e-3);
            EXPECT_NEAR(line->points[1].x - line->points[0].x, 300.0, 1.0);
        }
        if (const auto* run = std::get_if<DrawGlyphRun>(&c))
        {
            EXPECT_EQ(run->outline_px, 10);
            EXPECT_NEAR(run->origin.y, root->bot_landing().y - 84.0, 1.0);
        }
    }

    // Once a swing is counted the ghost goes for good: the zone is redrawn once to wipe it, then left.
    root->yard->swing->swings = 1;
    // Taken while the ghost is still up. The first tick after the swing adds one request and the
    // next two add none; a redraw on each tick would give before + 3.
    const std::uint64_t before = root->thumb_zone()->redraw_requests();
    root->advance(TICK);
    EXPECT_FALSE(root->ghost.showing());
    EXPECT_EQ(count<DrawCircle>(zone_drawing()), 0);
    root->advance(TICK);
    root->advance(TICK);
    EXPECT_EQ(root->thumb_zone()->redraw_requests(), before + 1);
}

TEST_F(Thumb, ThePlayersFirstSwingSendsTheGhostAwayForGood)
{
    frozen_root();
    root->advance(1.0);
    // The cue must be up before the touch, or finding NONE afterwards would not show that the
    // touch removed it.
    ASSERT_EQ(root->ghost.cue, GhostThumb::TURN);
    const glm::dvec2 at = root->bot_landing();
    touch(window(at), true);
    root->advance(TICK);
    EXPECT_EQ(root->ghost.cue, GhostThumb::NONE);
    drag(window(at + glm::dvec2(60.0, 0.0)), {30.0F, 0.0F});
    root->advance(0.5);
    touch(window(at + glm::dvec2(60.0, 0.0)), false);
    int frame = 0;
    // The frame limit ends the loop even if turn_done is never set; the check after it tells the
    // two endings apart.
    for (; frame < 360 && !root->ghost.turn_done; ++frame)
    {
        root->advance(TICK);
        EXPECT_EQ(root->ghost.cue, GhostThumb::NONE) << frame;
    }
    EXPECT_TRUE(root->ghost.turn_done);
    for (int later = 0; later < 720; ++later)
    {
        root->advance(TICK);
        EXPECT_FALSE(root->ghost.pose().visible) << later;
    }
}

TEST_F(Thumb, TheGhostNeverShowsOnTheSecondJobOrWithAScreenOpen)
{
    frozen_root();
    root->choose_job(2);
    // The same eight seconds bring at least two demonstrations on the first job, so a count of 0
    // here comes from the job.
    root->advance(8.0);
    EXPECT_FALSE(root->ghost.showing());
    EXPECT_EQ(root->ghost.demos, 0);

    root->choose_job(1);
    root->screens.push("pause");
    root->advance(4.0);
    EXPECT_EQ(root->ghost.demos, 0);
}

} // namespace
} // namespace razebrook
