// The timing needle: its sweep, the judged stop, a stop that comes too late or twice, the dt cap, narrowing
// zones, the saved form and time steps that are no number.
#include "sim/mechanics/mech_needle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

// These two feed the tests on time steps, phases, zones and saved data. NaN fails every ordered
// comparison, so a plain range check can let it through, and it needs cases of its own.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double FRAME = 1.0 / 60.0;

// At 0.89 turns a second, one frame moves the needle 0.89 / 60 = 0.0148 of a turn. Frame 40 leaves
// it at 0.593, frame 41 at 0.608.
TEST(MechNeedle, ReachesTheZoneAfterSixTenthsOfATurn)
{
    MechNeedle needle;
    needle.begin(0.0);
    EXPECT_NEAR(needle.to_zone(), 0.6, 1e-12);
    int frames = 0;
    // Depth is negative outside the zone. The frame limit ends the loop if the needle never
    // arrives, so the test fails instead of hanging.
    while (needle.depth_in_zone() < 0.0 && frames < 1000)
    {
        needle.step(FRAME);
        ++frames;
    }
    // 0.6 / 0.89 = 0.674 s: the needle is first seen in the zone on the frame that passes it.
    EXPECT_EQ(frames, 41);
    EXPECT_NEAR(frames * FRAME, 0.6 / 0.89, FRAME);
    EXPECT_FALSE(needle.missed());
    // At 0.608 the needle is 0.008 of a turn past the edge, inside the great band of 10.5 / 360 =
    // 0.029.
    EXPECT_EQ(needle.commit(), MechTiming::PERFECT);
}

TEST(MechNeedle, CommitJudgesWhereTheNeedleStands)
{
    struct Case
    {
        const char* name;
        double phase;
        int judgement;
    };
    // The great band spans 10.5 degrees and the whole zone 48.5, both counted from 0.6. The
    // offsets 10 and 11, then 48 and 49, sit on either side of those ends. The leading edge itself
    // counts as inside.
    const Case CASES[] = {
        {"the zone's first edge", 0.6, MechTiming::PERFECT},
        {"inside the first 10.5 degrees", 0.6 + 10.0 / 360.0, MechTiming::PERFECT},
        {"just past the great band", 0.6 + 11.0 / 360.0, MechTiming::GOOD},
        {"late in the zone", 0.6 + 48.0 / 360.0, MechTiming::GOOD},
        {"past the zone", 0.6 + 49.0 / 360.0, MechTiming::MISS},
        {"before the zone", 0.59, MechTiming::MISS},
        {"the far side of the dial", 0.1, MechTiming::MISS},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // A commit ends the sweep, so each case needs a new needle.
        MechNeedle needle;
        needle.begin(c.phase);
        EXPECT_EQ(needle.commit(), c.judgement);
        // A stop outside the zone is an answer too: answered() says that a sweep was stopped, not
        // that it was stopped well.
        EXPECT_TRUE(needle.answered());
        EXPECT_FALSE(needle.active());
    }
}

TEST(MechNeedle, OnlyASweepingNeedleCanBeStoppedAndOnlyOnce)
{
    MechNeedle never;
    // With no sweep running, commit() returns MISS but records nothing. A caller that must tell
    // this from a real miss has to ask answered().
    EXPECT_EQ(never.commit(), MechTiming::MISS);
    EXPECT_FALSE(never.answered());
    EXPECT_FALSE(never.missed());
    never.step(0.05);
    EXPECT_EQ(never.phase(), 0.0);

    MechNeedle needle;
    needle.begin(0.61);
    ASSERT_EQ(needle.commit(), MechTiming::PERFECT);
    // The whole state is kept, so the comparison below catches a second commit or a step that
    // moves the phase or changes a flag.
    const MechNeedle::State stopped = needle.state();
    EXPECT_EQ(needle.commit(), MechTiming::MISS);
    needle.step(0.05);
    EXPECT_EQ(needle.state(), stopped);
    EXPECT_FALSE(needle.missed());
}

// Each of these steps counts as 0.05 s, which moves the needle 0.0445 of a turn. Without the cap,
// a long frame could carry it past the zone unseen, and an infinite one would leave a phase that
// is no number.
TEST(MechNeedle, ALongStepMovesOnlyFiveHundredthsOfASecondsWorth)
{
    const double STEPS[] = {0.2, 1.0, 1e308, INF};
    for (const double dt : STEPS)
    {
        SCOPED_TRACE(dt);
        MechNeedle needle;
        needle.begin(0.0);
        needle.step(dt);
        EXPECT_EQ(needle.phase(), 0.89 * 0.05);
    }
}

TEST(MechNeedle, TimeThatRunsBackwardsOrIsNoNumberMovesNothing)
{
    const double STEPS[] = {-0.02, -INF, NaN};
    for (const double dt : STEPS)
    {
        SCOPED_TRACE(dt);
        MechNeedle needle;
        needle.begin(0.3);
        needle.step(dt);
        EXPECT_EQ(needle.phase(), 0.3);
        EXPECT_FALSE(needle.missed());
        // The sweep still runs on from there.
        needle.step(0.05);
        // The comparison is exact, so it also fails if the refused step shifted the phase by the
        // smallest amount.
        EXPECT_EQ(needle.phase(), 0.3 + 0.89 * 0.05);
    }
}

TEST(MechNeedle, BegunInsideTheZoneItIsMissedAtTheZonesEndNotAfterATurn)
{
    MechNeedle needle;
    needle.begin(0.65);
    double travelled = 0.0;
    while (!needle.missed() && travelled < 2.0)
    {
        // Steps of 0.00089 of a turn keep the overshoot past the zone's end below the 0.002
        // tolerance.
        needle.step(0.001);
        travelled += 0.89 * 0.001;
    }
    // The zone ends at 0.6 + 48.5 / 360 = 0.7347, 0.0847 of a turn on.
    EXPECT_NEAR(travelled, 0.6 + MechNeedle::GOOD_FRACTION - 0.65, 0.002);
    EXPECT_LT(needle.depth_in_zone(), 0.0);
    EXPECT_EQ(needle.commit(), MechTiming::MISS);

    MechNeedle from_start;
    from_start.begin(0.0);
    for (int i = 0; i < 48; ++i)
    {
        from_start.step(FRAME);
    }
    EXPECT_FALSE(from_start.missed()); // 0.712 of a turn: still in the zone
    // Frame 49 reaches 0.727, still inside; frame 50 reaches 0.742, past the end at 0.7347.
    for (int i = 0; i < 2; ++i)
    {
        from_start.step(FRAME);
    }
    EXPECT_TRUE(from_start.missed());
}

TEST(MechNeedle, BeginWrapsItsPhase)
{
    struct Case
    {
        const char* name;
        double from;
        double phase;
    };
    // The phase lies in [0, 1). Adding a turn to -1e-17 rounds to exactly 1.0, so wrapping must
    // bring that result back to 0. A start that is not finite becomes 0 and the sweep still
    // begins.
    const Case CASES[] = {
        {"past a turn", 1.25, 0.25}, {"a quarter back", -0.25, 0.75}, {"a hair below 0", -1e-17, 0.0},
        {"NaN", NaN, 0.0},           {"infinity", INF, 0.0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechNeedle needle;
        needle.begin(c.from);
        EXPECT_EQ(needle.phase(), c.phase);
        EXPECT_TRUE(needle.active());
        EXPECT_FALSE(needle.missed());
    }
}

TEST(MechNeedle, DifficultyNarrowsTheZoneFromItsLeadingEdge)
{
    MechNeedle needle;
    // Seconds are width over sweep rate: 0.0292 / 0.89 = 0.0328 and 0.1347 / 0.89 = 0.1514.
    EXPECT_NEAR(needle.great_seconds(), 0.0328, 0.0001);
    EXPECT_NEAR(needle.good_seconds(), 0.1514, 0.0001);
    needle.set_difficulty(1.0);
    EXPECT_NEAR(needle.great_width(), 0.4 * MechNeedle::GREAT_FRACTION, 1e-15);
    EXPECT_NEAR(needle.good_width(), 0.55 * MechNeedle::GOOD_FRACTION, 1e-15);
    EXPECT_NEAR(needle.great_width(), 0.0117, 0.0001);
    EXPECT_NEAR(needle.good_width(), 0.0741, 0.0001);
    EXPECT_EQ(needle.zone_start(), 0.6);
    // NaN leaves the widths of difficulty 1 in place, and 7 gives the same ones because it is held
    // to the top of the range.
    needle.set_difficulty(NaN);
    EXPECT_NEAR(needle.great_width(), 0.4 * MechNeedle::GREAT_FRACTION, 1e-15);
    needle.set_difficulty(7.0);
    EXPECT_NEAR(needle.great_width(), 0.4 * MechNeedle::GREAT_FRACTION, 1e-15);
    // The full widths return exactly, so narrowing works from the constants and does not build up
    // over calls.
    needle.set_difficulty(-1.0);
    EXPECT_EQ(needle.great_width(), MechNeedle::GREAT_FRACTION);
    EXPECT_EQ(needle.good_width(), MechNeedle::GOOD_FRACTION);
}

TEST(MechNeedle, SetZoneKeepsTheBandsOrdered)
{
    MechNeedle needle;
    // The arguments are start, great width and good width. A zone is taken only if 0 < great <
    // good < 1 and its numbers are real ones; a refusal leaves the old zone whole.
    EXPECT_FALSE(needle.set_zone(0.5, 0.1, 0.1));
    EXPECT_FALSE(needle.set_zone(0.5, 0.0, 0.1));
    EXPECT_FALSE(needle.set_zone(0.5, 0.1, 1.0));
    EXPECT_FALSE(needle.set_zone(NaN, 0.1, 0.2));
    EXPECT_FALSE(needle.set_zone(0.5, NaN, 0.2));
    EXPECT_EQ(needle.to_dict(), MechNeedle::Dict{});
    // The start wraps like a phase: -0.75 becomes 0.25, and 0.3 is then 0.05 into a great band of
    // 0.1.
    EXPECT_TRUE(needle.set_zone(-0.75, 0.1, 0.2));
    EXPECT_EQ(needle.zone_start(), 0.25);
    needle.begin(0.3);
    EXPECT_EQ(needle.commit(), MechTiming::PERFECT);
}

TEST(MechNeedle, ApplyTakesTheRateAndAZoneOrTheDefaults)
{
    struct Case
    {
        const char* name;
        MechValue data;
        MechNeedle::Dict after;
    };
    // Rate and zone are judged apart. In the refused zone, great 0.3 exceeds good 0.2, so the
    // widths fall back to the defaults while the rate of 2.0 is kept.
    const Case CASES[] = {
        {"as saved",
         MechValue::dict({{"sweep", 1.5}, {"start", 0.2}, {"great", 0.05}, {"good", 0.1}}),
         {1.5, 0.2, 0.05, 0.1}},
        {"a NaN rate", MechValue::dict({{"sweep", NaN}}), {}},
        {"a refused zone",
         MechValue::dict({{"sweep", 2.0}, {"great", 0.3}, {"good", 0.2}}),
         {2.0, 0.6, MechNeedle::GREAT_FRACTION, MechNeedle::GOOD_FRACTION}},
        {"a start that is no number", MechValue::dict({{"start", "late"}}), {}},
        {"nothing", MechValue::dict({}), {}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechNeedle needle;
        // The needle starts with a zone unlike the defaults, so a default found afterwards was
        // written by apply().
        ASSERT_TRUE(needle.set_zone(0.1, 0.01, 0.02));
        needle.begin(0.4);
        needle.step(0.05);
        const double phase = needle.phase();
        needle.apply(c.data);
        EXPECT_EQ(needle.to_dict(), c.after);
        // Loading changes settings only: a sweep under way keeps its phase and goes on.
        EXPECT_EQ(needle.phase(), phase);
        EXPECT_TRUE(needle.active());
    }
    MechNeedle stopped;
    // A rate of 0 is accepted, and the read-outs in seconds then give 0 instead of dividing by it.
    stopped.apply(MechValue::dict({{"sweep", 0}}));
    EXPECT_EQ(stopped.great_seconds(), 0.0);
    EXPECT_EQ(stopped.good_seconds(), 0.0);
    // Data that is no dictionary is ignored, so the rate of 0 stays. An empty dictionary, by
    // contrast, resets the zone.
    stopped.apply(MechValue("not a dictionary"));
    EXPECT_EQ(stopped.sweeps_per_second(), 0.0);

    MechNeedle restored;
    ASSERT_TRUE(restored.set_zone(0.3, 0.02, 0.07));
    MechNeedle copy;
    copy.apply(restored.to_dict().to_value());
    EXPECT_EQ(copy.to_dict(), restored.to_dict());
}

TEST(MechNeedle, StateReadsThePresentSweep)
{
    MechNeedle needle;
    needle.begin(0.7);
    const MechNeedle::State s = needle.state();
    EXPECT_EQ(s.phase, 0.7);
    EXPECT_TRUE(s.active);
    EXPECT_FALSE(s.answered);
    // Depth is the distance in turns past the zone's start, here 0.7 - 0.6. That difference is not
    // exactly 0.1 in binary, hence the tolerance.
    EXPECT_NEAR(s.depth, 0.1, 1e-12);
    EXPECT_EQ(s.great_seconds, needle.great_seconds());
}

} // namespace
} // namespace razebrook
