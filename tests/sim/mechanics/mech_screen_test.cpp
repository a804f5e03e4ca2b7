// The screen curtain: accepted durations, the phases at 60 frames a second, the spinner's timing and hold,
// the single swap, long and broken frames, and the restore.
#include "sim/mechanics/mech_screen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace razebrook
{
namespace
{

// Phases change only inside a step, so timing checks below allow an error of one DT.
constexpr double DT = 1.0 / 60.0;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Steps until the phase changes; the number of steps taken.
int steps_in_phase(MechScreen& s, int most = 100000)
{
    const std::int64_t phase = s.phase();
    int steps = 0;
    // The cap ends the loop when a phase would not change by itself, as when the screen is covered
    // and no content is ready. The step that causes the change is counted too.
    while (s.phase() == phase && steps < most)
    {
        s.advance(DT);
        ++steps;
    }
    return steps;
}

TEST(MechScreen, BeginTakesOnlyAFiniteDurationUpToTheLongest)
{
    struct Case
    {
        const char* name;
        double duration;
        bool ok;
    };
    // Zero is refused as well as negative and non-finite values, so an accepted duration is
    // positive and can be divided by.
    const Case CASES[] = {
        {"0.5 is too long", 0.5, false},
        {"0 is no curtain", 0.0, false},
        {"below 0", -0.1, false},
        {"NaN", NaN, false},
        {"infinity", INF, false},
        {"the longest", MechScreen::DURATION_MAX, true},
        {"a local change", MechScreen::LOCAL, true},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechScreen s;
        EXPECT_EQ(s.begin(c.duration), c.ok);
        EXPECT_EQ(s.is_running(), c.ok);
        // An accepted duration becomes the enter time, and the exit time is derived from it: 0.3
        // gives 0.255. A refused one leaves the default pair in place.
        EXPECT_EQ(s.to_dict(), c.ok ? (MechScreen::Dict{c.duration, c.duration * MechScreen::EXIT_RATIO})
                                    : MechScreen::Dict{});
    }
}

TEST(MechScreen, ASecondBeginWhileAChangeRunsIsRefused)
{
    MechScreen s;
    ASSERT_TRUE(s.begin(MechScreen::LARGE));
    // Moving into the change first shows that the refused begin neither replaces the durations nor
    // restarts the curtain from 0.
    s.advance(0.1);
    EXPECT_FALSE(s.begin(MechScreen::LOCAL));
    EXPECT_EQ(s.enter_s(), MechScreen::LARGE);
    EXPECT_EQ(s.phase(), MechScreen::OUT);
    EXPECT_GT(s.curtain(), 0.0);
}

TEST(MechScreen, ContentReadyAtOnceCoversForOneStepThenUncovers)
{
    MechScreen s;
    ASSERT_TRUE(s.begin());
    EXPECT_DOUBLE_EQ(s.exit_s(), 0.255);
    EXPECT_DOUBLE_EQ(s.enter_s(), 0.3);
    // Readiness may arrive before the screen is covered. It is remembered, but the swap is held
    // back until the curtain hides the change.
    s.content_ready();
    EXPECT_FALSE(s.take_swap()); // not covered yet

    const int out = steps_in_phase(s);
    // The covering phase runs for the exit time. At 60 steps a second, 0.255 s is 15.3 steps, so
    // it ends on about the sixteenth.
    EXPECT_NEAR(out * DT, 0.255, DT);
    ASSERT_EQ(s.phase(), MechScreen::COVERED);
    EXPECT_EQ(s.curtain(), 1.0);
    // Taking the swap uses it up: the first call answers true and the next false, so a caller
    // polling once a frame swaps the content once.
    EXPECT_TRUE(s.take_swap());
    EXPECT_FALSE(s.take_swap());

    // Even with content ready, one step passes under full cover, which gives the caller a chance
    // to take the swap.
    EXPECT_EQ(steps_in_phase(s), 1);
    ASSERT_EQ(s.phase(), MechScreen::IN);
    EXPECT_FALSE(s.take_swap());
    const int in = steps_in_phase(s);
    EXPECT_NEAR(in * DT, 0.3, DT);
    EXPECT_EQ(s.phase(), MechScreen::IDLE);
    EXPECT_EQ(s.curtain(), 0.0);
    EXPECT_FALSE(s.take_swap());
}

TEST(MechScreen, ContentReadyLateKeepsTheSpinnerUpLongEnoughToRead)
{
    MechScreen s;
    ASSERT_TRUE(s.begin());
    steps_in_phase(s);
    ASSERT_EQ(s.phase(), MechScreen::COVERED);
    // -1 marks a moment not yet seen. Covered time starts at 0, so the two cannot be confused.
    double spinner_at = -1.0;
    double hold_at_ready = -1.0;
    bool ready = false;
    // The 5-second limit lets the test fail instead of looping on if the curtain stays down.
    while (s.phase() == MechScreen::COVERED && s.covered_for() < 5.0)
    {
        s.advance(DT);
        if (spinner_at < 0.0 && s.affordance() == MechScreen::SPINNER)
        {
            spinner_at = s.covered_for();
            // The hold starts at its full length on the step that brings the spinner up; that
            // step's own time is not deducted.
            EXPECT_EQ(s.hold_remaining(), MechScreen::SPINNER_MIN_VISIBLE);
        }
        // The spinner appears at about 1.0 s and must stay for 0.5 s. Content ready at 1.2 s
        // therefore still has about 0.3 s to wait.
        if (!ready && s.covered_for() >= 1.2)
        {
            ready = true;
            s.content_ready();
            hold_at_ready = s.hold_remaining();
            EXPECT_FALSE(s.can_uncover());
        }
    }
    EXPECT_NEAR(spinner_at, 1.0, DT);
    EXPECT_NEAR(hold_at_ready, 0.3, DT);
    EXPECT_EQ(s.phase(), MechScreen::IN);
    // It left on the first step at which the spinner had been up half a second.
    EXPECT_NEAR(s.covered_for(), 1.5, DT);
    // The covered time is kept after the phase ends, so it can still be compared here.
    EXPECT_GE(s.covered_for() - spinner_at, MechScreen::SPINNER_MIN_VISIBLE);
    // Once uncovering, nothing is shown over the screen.
    EXPECT_EQ(s.affordance(), MechScreen::NOTHING);
}

TEST(MechScreen, ALongWaitAsksForAProgressBar)
{
    MechScreen s;
    ASSERT_TRUE(s.begin());
    steps_in_phase(s);
    EXPECT_EQ(s.affordance(), MechScreen::NOTHING);
    // Stopping at 9.9 s and again at 10.0 s brackets the point where the spinner gives way to the
    // progress bar.
    while (s.covered_for() < 9.9)
    {
        s.advance(DT);
    }
    EXPECT_EQ(s.affordance(), MechScreen::SPINNER);
    while (s.covered_for() < 10.0)
    {
        s.advance(DT);
    }
    EXPECT_EQ(s.affordance(), MechScreen::PROGRESS);
    EXPECT_EQ(s.phase(), MechScreen::COVERED); // nothing ready: it waits as long as it takes
    // The spinner's minimum ran out long ago, and the remaining hold rests at 0 instead of going
    // negative.
    EXPECT_EQ(s.hold_remaining(), 0.0);
}

TEST(MechScreen, ALongFrameMovesTheCurtainByItsWholeLength)
{
    MechScreen s;
    ASSERT_TRUE(s.begin());
    s.content_ready();
    // Half a second outlasts the 0.255 s covering phase, but the surplus is not carried on. One
    // advance crosses at most one phase boundary here, so even a long frame stops at full cover,
    // where the swap can be taken.
    s.advance(0.5);
    EXPECT_EQ(s.phase(), MechScreen::COVERED);
    s.advance(0.5);
    EXPECT_EQ(s.phase(), MechScreen::IN);
    s.advance(0.5);
    EXPECT_EQ(s.phase(), MechScreen::IDLE);
}

TEST(MechScreen, FramesThatAreNoFiniteTimeChangeNothing)
{
    const double BAD[] = {NaN, INF, -INF, 0.0, -0.5};
    for (const double bad : BAD)
    {
        SCOPED_TRACE(bad);
        MechScreen s;
        ASSERT_TRUE(s.begin());
        s.advance(0.1);
        const MechScreen::State out = s.state();
        s.advance(bad);
        // Comparing the whole state catches a bad frame that leaves the phase alone but disturbs a
        // timer.
        EXPECT_EQ(s.state(), out);
        steps_in_phase(s);
        ASSERT_EQ(s.phase(), MechScreen::COVERED);
        // Covered past the spinner's mark, then the bad frame, then ready: it still uncovers after the hold.
        while (s.covered_for() < 1.1)
        {
            s.advance(DT);
        }
        const MechScreen::State covered = s.state();
        s.advance(bad);
        EXPECT_EQ(s.state(), covered);
        // Comparisons with NaN are false, so a NaN hold could fail to count as finished and keep
        // the curtain down.
        EXPECT_FALSE(std::isnan(s.hold_remaining()));
        s.content_ready();
        const int held = steps_in_phase(s);
        // Covered to about 1.1 s with the spinner up since about 1.0 s, roughly 0.4 s of the hold
        // is left, or some 24 steps.
        EXPECT_NEAR(held * DT, covered.hold_remaining, DT);
        EXPECT_EQ(s.phase(), MechScreen::IN);
        steps_in_phase(s);
        EXPECT_EQ(s.phase(), MechScreen::IDLE);
    }
}

TEST(MechScreen, TheCurtainEasesInAndOut)
{
    MechScreen s;
    EXPECT_EQ(s.curtain(), 0.0);
    ASSERT_TRUE(s.begin(0.2));
    s.advance(0.085); // half of 0.17
    EXPECT_NEAR(s.curtain(), 0.5, 1e-12);
    // The total of 0.185 s passes the exit time of 0.17 s, so the curtain is fully closed.
    s.advance(0.1);
    EXPECT_EQ(s.curtain(), 1.0);
    s.content_ready();
    s.advance(DT);
    ASSERT_EQ(s.phase(), MechScreen::IN);
    // The step that enters the uncovering phase spends no time in it, so the curtain is still
    // full.
    EXPECT_EQ(s.curtain(), 1.0);
    s.advance(0.05);
    // 0.05 s of 0.2 s is a quarter of the way. The curve's first half is 4t^3, which gives 0.0625,
    // so the curtain stands at 0.9375.
    EXPECT_NEAR(s.curtain(), 1.0 - 4.0 * 0.25 * 0.25 * 0.25, 1e-12);
    EXPECT_EQ(s.state().phase, MechScreen::IN);
}

TEST(MechScreen, ProgressRunsAheadAndTheThresholdsReadAsStated)
{
    EXPECT_EQ(MechScreen::display_progress(0.0), 0.0);
    EXPECT_EQ(MechScreen::display_progress(1.0), 1.0);
    // Half done shows as 0.875, which fits 1 - (1 - 0.5)^3: the bar moves quickly first and slows
    // towards the end.
    EXPECT_DOUBLE_EQ(MechScreen::display_progress(0.5), 0.875);
    EXPECT_EQ(MechScreen::display_progress(-2.0), 0.0);
    EXPECT_EQ(MechScreen::display_progress(3.0), 1.0);
    // NaN reads as no progress, while other values outside 0 to 1 are held to the nearer end.
    EXPECT_EQ(MechScreen::display_progress(NaN), 0.0);
    EXPECT_TRUE(MechScreen::needs_indicator(1.0));
    EXPECT_FALSE(MechScreen::needs_indicator(0.99));
    // Both thresholds include their own value, and NaN meets neither. A false from one test
    // therefore does not imply a true from the other.
    EXPECT_FALSE(MechScreen::needs_indicator(NaN));
    EXPECT_TRUE(MechScreen::reads_as_instant(0.1));
    EXPECT_FALSE(MechScreen::reads_as_instant(0.11));
    EXPECT_FALSE(MechScreen::reads_as_instant(NaN));
}

TEST(MechScreen, ApplyTakesAllowedDurationsAndStopsTheChange)
{
    struct Case
    {
        const char* name;
        MechValue data;
        double enter;
        double exit;
    };
    // The two fields are judged separately. A bad enter falls back to 0.3 and leaves a good exit
    // alone; a missing or bad exit is derived from the enter in force, so 0.4 gives 0.34. A valid
    // saved exit may be longer than the enter, as in the row with both.
    const Case CASES[] = {
        {"nothing saved", MechValue::dict({}), 0.3, 0.3 * 0.85},
        {"no dictionary", MechValue("x"), 0.3, 0.3 * 0.85},
        {"enter alone", MechValue::dict({{"enter", 0.2}}), 0.2, 0.2 * 0.85},
        {"both", MechValue::dict({{"enter", 0.2}, {"exit", 0.4}}), 0.2, 0.4},
        {"a whole-number enter is too long", MechValue::dict({{"enter", 1}}), 0.3, 0.3 * 0.85},
        {"enter too long", MechValue::dict({{"enter", 0.5}, {"exit", 0.1}}), 0.3, 0.1},
        {"enter NaN", MechValue::dict({{"enter", NaN}}), 0.3, 0.3 * 0.85},
        {"enter infinite", MechValue::dict({{"enter", INF}}), 0.3, 0.3 * 0.85},
        {"enter as text", MechValue::dict({{"enter", "0.2"}}), 0.3, 0.3 * 0.85},
        {"exit 0", MechValue::dict({{"enter", 0.4}, {"exit", 0.0}}), 0.4, 0.4 * 0.85},
        {"exit NaN", MechValue::dict({{"enter", 0.2}, {"exit", NaN}}), 0.2, 0.2 * 0.85},
        {"exit too long", MechValue::dict({{"enter", 0.2}, {"exit", 0.41}}), 0.2, 0.2 * 0.85},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechScreen s;
        ASSERT_TRUE(s.begin(MechScreen::LARGE));
        s.content_ready();
        // The screen is now covered, with content ready and the swap not taken, so the apply has a
        // running change to clear.
        steps_in_phase(s);
        s.apply(c.data);
        EXPECT_EQ(s.to_dict(), (MechScreen::Dict{c.enter, c.exit}));
        EXPECT_EQ(s.state(), MechScreen::State{});
        EXPECT_FALSE(s.take_swap());
        // The readiness went with the change: a new one waits for its own.
        ASSERT_TRUE(s.begin(c.enter));
        steps_in_phase(s);
        for (int i = 0; i < 10; ++i)
        {
            // Leftover readiness would uncover the screen after a single covered step, so ten
            // steps without a change show that it is gone.
            s.advance(DT);
        }
        EXPECT_EQ(s.phase(), MechScreen::COVERED);
    }
    MechScreen a;
    // 0.25 is not the default, so the round trip cannot pass by leaving the second screen
    // untouched.
    ASSERT_TRUE(a.begin(0.25));
    MechScreen b;
    b.apply(a.to_dict().to_value());
    EXPECT_EQ(b.to_dict(), a.to_dict());
}

} // namespace
} // namespace razebrook
