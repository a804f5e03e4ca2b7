// The teaching ghost's loop: when it shows, where its thumb is through one slide, and how it counts demos.
#include "game/ghost_thumb.h"
#include "sim/swing_yard.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Steps run at sixty a second, so the 0.2 s wait in the second test is 12 calls of step.
constexpr double TICK = 1.0 / 60.0;

void run(GhostThumb& ghost, const SwingYard& yard, double seconds, bool teaching = true)
{
    // The quotient is rounded, not cut, so that one landing a hair under a whole number does not
    // lose a step: 1.85 s is 111 steps.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / TICK)); ++i)
    {
        ghost.step(TICK, yard, teaching);
    }
}

TEST(GhostThumb, OneSlideFadesInPressesSlidesHoldsLiftsAndRests)
{
    struct Case
    {
        double clock;
        double alpha;
        double pressed;
        double offset;
    };
    // Clocks count from the cue's start; the slide begins 0.4 s in.
    const Case cases[] = {
        {0.2, 0.0, 0.0, 0.0},    {0.525, 0.5, 0.0, 0.0}, {0.75, 1.0, 0.5, 0.0},  {1.35, 1.0, 1.0, 150.0},
        {1.85, 1.0, 1.0, 300.0}, {2.5, 1.0, 1.0, 300.0}, {2.7, 0.5, 0.5, 300.0}, {2.95, 0.0, 0.0, 300.0},
        {3.2, 0.0, 0.0, 300.0},  {3.525, 0.5, 0.0, 0.0},
    };
    GhostThumb ghost;
    ghost.cue = GhostThumb::TURN;
    for (const Case& c : cases)
    {
        // The clock is set by hand, so each row samples pose() alone. The offset stays at 300
        // through the faded rest and drops to 0 only with the next slide: 3.525 is one 3 s cycle
        // after 0.525 and gives the same pose.
        ghost.clock = c.clock;
        const GhostThumb::Pose p = ghost.pose();
        EXPECT_NEAR(p.alpha, c.alpha, 1e-9) << "at " << c.clock;
        EXPECT_NEAR(p.pressed, c.pressed, 1e-9) << "at " << c.clock;
        EXPECT_NEAR(p.offset.x, c.offset, 1e-9) << "at " << c.clock;
        EXPECT_EQ(p.offset.y, 0.0);
        EXPECT_EQ(p.visible, c.alpha > 0.0) << "at " << c.clock;
        if (c.clock > GhostThumb::TURN_DELAY)
        {
            EXPECT_EQ(p.words, "SLIDE TO AIM, LET GO TO SWING");
        }
    }
    EXPECT_DOUBLE_EQ(GhostThumb::CYCLE, 3.0);
    ghost.cue = GhostThumb::NONE;
    // A clock of 1.0 would show the thumb under the TURN cue; with no cue the whole pose must be
    // the default one.
    ghost.clock = 1.0;
    EXPECT_EQ(ghost.pose(), GhostThumb::Pose{});
}

TEST(GhostThumb, OnTheFirstJobItCuesAtOnceShowsAfterTheDelayAndCountsEachFinishedSlide)
{
    SwingYard yard(1);
    GhostThumb ghost;
    run(ghost, yard, 0.2);
    EXPECT_EQ(ghost.cue, GhostThumb::TURN);
    EXPECT_FALSE(ghost.pose().visible);
    // The clock now stands at 2.05 s, past the 1.85 s at which the first slide reaches its 300
    // pixels and is counted.
    run(ghost, yard, 1.85);
    const GhostThumb::Pose p = ghost.pose();
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.words, GhostThumb::TURN_WORDS);
    EXPECT_NEAR(p.offset.x, 300.0, 1.0);
    EXPECT_EQ(ghost.demos, 1);
    run(ghost, yard, 6.0);
    EXPECT_EQ(ghost.demos, 3); // at 1.85, 4.85 and 7.85 s
}

TEST(GhostThumb, ItStaysAwayWhileNotTeachingWhileTheThumbIsDownAndForGoodAfterASwing)
{
    SwingYard yard(1);
    GhostThumb ghost;
    run(ghost, yard, 3.0, false);
    EXPECT_EQ(ghost.cue, GhostThumb::NONE);
    EXPECT_EQ(ghost.demos, 0);

    yard.touch(true);
    run(ghost, yard, 3.0);
    EXPECT_EQ(ghost.cue, GhostThumb::NONE);
    EXPECT_EQ(ghost.demos, 0);
    yard.touch(false);
    run(ghost, yard, 0.1);
    EXPECT_EQ(ghost.cue, GhostThumb::TURN);

    yard.swing->swings = 1;
    run(ghost, yard, TICK);
    EXPECT_TRUE(ghost.turn_done);
    // Putting the count back to zero shows that turn_done is kept once set, not worked out again
    // from the swings; only reset() clears it.
    yard.swing->swings = 0;
    run(ghost, yard, 12.0);
    EXPECT_EQ(ghost.cue, GhostThumb::NONE);
    EXPECT_TRUE(ghost.turn_done);
    ghost.reset();
    EXPECT_FALSE(ghost.turn_done);
    EXPECT_EQ(ghost.demos, 0);
}

} // namespace
} // namespace razebrook
