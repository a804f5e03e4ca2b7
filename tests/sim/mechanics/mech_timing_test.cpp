// The timing judge: the judgement at each window's edge, refused windows, the saved form, calibration from
// practice taps, and input that is no number.
#include "sim/mechanics/mech_timing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

// Drives the timing judge through its whole cycle: correcting and judging raw offsets, changing
// the windows, restoring a saved form, and deriving an offset from practice taps. The corrected
// time is the raw time plus the offset minus the bias, and its distance from zero decides both
// judgement and accuracy. Defaults are offset 0, bias -0.025 and windows 0.07 and 0.165, which the
// expected numbers build on. Samples only affect judging once calibrate has turned them into an
// offset.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(MechTiming, JudgesTheCorrectedOffsetWithTheEdgesToTheBetterJudgement)
{
    struct Case
    {
        const char* name;
        double raw;
        double corrected;
        int judgement;
    };
    // With the default bias, 0.025 is added to each raw time: 0.045 becomes 0.07 and is still
    // perfect, 0.141 becomes 0.166 and misses the 0.165 window. Early taps are judged by their
    // distance, so -0.125 is good.
    const Case CASES[] = {
        {"the habitual lead is exact", -0.025, 0.0, MechTiming::PERFECT},
        {"the perfect window's edge", 0.045, 0.07, MechTiming::PERFECT},
        {"the good window's edge", 0.14, 0.165, MechTiming::GOOD},
        {"just past it", 0.141, 0.166, MechTiming::MISS},
        {"early inside the good window", -0.15, -0.125, MechTiming::GOOD},
        {"far early", -0.5, -0.475, MechTiming::MISS},
    };
    const MechTiming timing;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(timing.corrected(c.raw), c.corrected, 1e-12);
        EXPECT_EQ(timing.judge(c.raw), c.judgement);
    }
    EXPECT_EQ(timing.accuracy(-0.025), 1.0);
    // Accuracy falls in a straight line over the good window: 0.0575 corrects to 0.0825, half of
    // 0.165, which gives 0.5. Beyond the window it stays at 0 and does not turn negative.
    EXPECT_NEAR(timing.accuracy(0.0575), 0.5, 1e-12);
    EXPECT_EQ(timing.accuracy(0.14), 0.0);
    EXPECT_EQ(timing.accuracy(-3.0), 0.0);
}

TEST(MechTiming, RefusesWindowsThatAreNotOrderedAboveZero)
{
    MechTiming timing;
    struct Case
    {
        const char* name;
        double perfect;
        double good;
    };
    // Accepted windows satisfy 0 < perfect < good, with good finite. Equal windows are refused
    // because no offset could then be merely good.
    const Case REFUSED[] = {
        {"equal", 0.1, 0.1},
        {"backwards", 0.1, 0.05},
        {"a zero perfect window", 0.0, 0.1},
        {"negative", -0.1, 0.1},
        {"a NaN perfect", NaN, 0.1},
        {"a NaN good", 0.05, NaN},
        {"an endless good", 0.05, INF},
    };
    for (const Case& c : REFUSED)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(timing.set_windows(c.perfect, c.good));
        // One judge serves all the rows, so a refused call that stored even one of its two values
        // would show here.
        EXPECT_EQ(timing.perfect_window(), 0.07);
        EXPECT_EQ(timing.good_window(), 0.165);
    }
    EXPECT_TRUE(timing.set_windows(0.05, 0.1));
    EXPECT_EQ(timing.judge(0.06), MechTiming::GOOD); // corrected 0.085
    timing.set_strict();
    EXPECT_EQ(timing.perfect_window(), 0.02);
    EXPECT_EQ(timing.good_window(), 0.06);
}

TEST(MechTiming, ApplyTakesEachValueOrItsDefault)
{
    struct Case
    {
        const char* name;
        MechValue data;
        MechTiming::Dict after;
    };
    // Offset and bias fall back one at a time, but the windows stand or fall as a pair: "wide"
    // also discards a usable good of 0.3. A missing window takes its default before the pair is
    // checked, so a good of 2 joins the default 0.07.
    const Case CASES[] = {
        {"windows set_windows refuses go back to the defaults",
         MechValue::dict({{"perfect", 0.2}, {"good", 0.1}}),
         {0.0, -0.025, 0.07, 0.165}},
        {"everything as saved",
         MechValue::dict({{"offset", 0.01}, {"bias", 0.02}, {"perfect", 0.03}, {"good", 0.09}}),
         {0.01, 0.02, 0.03, 0.09}},
        {"whole numbers read as reals",
         MechValue::dict({{"offset", 1}, {"good", 2}}),
         {1.0, -0.025, 0.07, 2.0}},
        {"nothing saved", MechValue::dict({}), {}},
        {"a NaN offset and an endless bias take their defaults",
         MechValue::dict({{"offset", NaN}, {"bias", INF}, {"perfect", 0.05}}),
         {0.0, -0.025, 0.05, 0.165}},
        {"a window that is no number spoils the pair",
         MechValue::dict({{"perfect", "wide"}, {"good", 0.3}}),
         {0.0, -0.025, 0.07, 0.165}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechTiming timing;
        // Starting from windows that are not the defaults shows that apply resets missing values
        // instead of keeping the old ones.
        ASSERT_TRUE(timing.set_windows(0.01, 0.5));
        timing.apply(c.data);
        EXPECT_EQ(timing.to_dict(), c.after);
    }
    MechTiming kept;
    ASSERT_TRUE(kept.set_windows(0.01, 0.5));
    // A number or a list is not a saved form at all, so it must leave the state alone, unlike an
    // empty dictionary, which resets it.
    kept.apply(MechValue(3.0));
    kept.apply(MechValue::list({}));
    EXPECT_EQ(kept.to_dict(), (MechTiming::Dict{0.0, -0.025, 0.01, 0.5}));

    MechTiming restored;
    restored.apply(kept.to_dict().to_value());
    EXPECT_EQ(restored.to_dict(), kept.to_dict());
}

TEST(MechTiming, CalibratesFromEightSteadySamples)
{
    MechTiming timing;
    // Seven samples are one short of the eight needed, and the failed calibrate must leave the
    // offset at 0.
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_TRUE(timing.add_sample(0.02));
    }
    EXPECT_FALSE(timing.ready_to_calibrate());
    EXPECT_FALSE(timing.calibrate());
    EXPECT_EQ(timing.offset(), 0.0);
    // 0.31 lies beyond the 0.3 limit. It is counted as dropped and does not serve as the eighth
    // sample.
    EXPECT_FALSE(timing.add_sample(0.31));
    EXPECT_EQ(timing.sample_count(), 7);
    EXPECT_EQ(timing.dropped_count(), 1);
    EXPECT_FALSE(timing.calibrate());
    EXPECT_TRUE(timing.add_sample(0.02));
    ASSERT_TRUE(timing.ready_to_calibrate());
    ASSERT_TRUE(timing.calibrate());
    // The offset is the mean lag with its sign turned. The raw tap of 0.055 judged below would
    // correct to 0.08 without it, outside the perfect window, and corrects to 0.06 with it.
    EXPECT_NEAR(timing.offset(), -0.02, 0.000001);
    EXPECT_EQ(timing.calibration_spread(), 0.0);
    EXPECT_TRUE(timing.calibration_is_trustworthy());
    // The offset now cancels the player's lag.
    EXPECT_EQ(timing.judge(0.02 - 0.025 + 0.06), MechTiming::PERFECT);

    // Clearing removes the samples and the dropped count but keeps the offset already won. Trust
    // rests on the samples, so it goes with them.
    timing.clear_samples();
    EXPECT_EQ(timing.sample_count(), 0);
    EXPECT_EQ(timing.dropped_count(), 0);
    EXPECT_NEAR(timing.offset(), -0.02, 0.000001);
    EXPECT_FALSE(timing.calibration_is_trustworthy());
}

TEST(MechTiming, AnUnsteadyCalibrationIsNotTrusted)
{
    MechTiming timing;
    // Taps alternate 0.1 early and late, so the mean is 0 and each lies 0.1 from it. Dividing by
    // seven instead of eight would give a spread of about 0.107.
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(timing.add_sample(-0.1));
        ASSERT_TRUE(timing.add_sample(0.1));
    }
    EXPECT_NEAR(timing.calibration_spread(), 0.1, 1e-7); // over the count, not the count less one
    // Calibrating succeeds even with scattered taps; whether to trust the result is a separate
    // question for the caller.
    ASSERT_TRUE(timing.calibrate());
    EXPECT_NEAR(timing.offset(), 0.0, 1e-9);
    EXPECT_FALSE(timing.calibration_is_trustworthy());
    MechTiming one;
    ASSERT_TRUE(one.add_sample(0.3)); // the outlier limit itself is kept
    EXPECT_EQ(one.calibration_spread(), 0.0);
}

TEST(MechTiming, InputThatIsNoNumberIsAMissOrDropped)
{
    MechTiming timing;
    EXPECT_EQ(timing.judge(NaN), MechTiming::MISS);
    EXPECT_EQ(timing.judge(INF), MechTiming::MISS);
    EXPECT_EQ(timing.accuracy(NaN), 0.0);
    EXPECT_EQ(timing.accuracy(-INF), 0.0);
    EXPECT_FALSE(timing.add_sample(NaN));
    EXPECT_FALSE(timing.add_sample(INF));
    // The limit applies to the distance from zero, so a tap just past -0.3 is dropped as well.
    EXPECT_FALSE(timing.add_sample(-0.300001));
    EXPECT_EQ(timing.dropped_count(), 3);
    EXPECT_EQ(timing.sample_count(), 0);
    // After a saved form with NaN in it, judging still works.
    timing.apply(MechValue::dict({{"offset", NaN}, {"bias", NaN}, {"perfect", NaN}, {"good", NaN}}));
    // A stored NaN would spoil every later correction. Each field must have taken its default, so
    // -0.025 corrects to exactly 0 again.
    EXPECT_EQ(timing.judge(-0.025), MechTiming::PERFECT);
    EXPECT_EQ(timing.accuracy(-0.025), 1.0);
}

} // namespace
} // namespace razebrook
