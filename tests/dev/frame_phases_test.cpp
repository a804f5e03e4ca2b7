// The frame probe's phases and statistics fed made-up frames: which frames count for what, the notes' caps,
// the phases' lengths, the report's lines and the give-up.
#include "dev/frame_phases.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// The 1.0 ms of GPU time stands in wherever a test sets none, which is why a gpu_fall of 1.0 and a
// gpu_max_ms of 1.00 turn up in the expectations below.
FrameRecord ms(double frame_ms, double gpu_ms = 1.0)
{
    FrameRecord r;
    r.frame_ms = frame_ms;
    r.gpu_ms = gpu_ms;
    return r;
}

// Feeds frames until the phase changes; the frames spent.
int run_phase(FramePhases& p, const ProbeFacts& facts, int most = 1000)
{
    // The frame that ends the phase is counted too. With most reached first, the result is just
    // most, so a phase that does not end shows as the cap instead of hanging the test.
    const std::size_t at = p.phase();
    int n = 0;
    while (p.phase() == at && n < most)
    {
        p.frame(ms(16.0), facts);
        ++n;
    }
    return n;
}

TEST(FramePhases, TheFirstTwoFramesCountForGpuAndCompilesButNotForMaxOrOver)
{
    FramePhases p;
    FrameRecord first = ms(80.0, 9.0);
    // Counters are running totals, and a frame's compilations are the rise since the frame before.
    // The first frame is measured from zero, so it brings 3, 1 and 2. The next frame's zeros are a
    // drop and take nothing away.
    first.counters = {3, 0, 0, 1, 2};
    p.frame(first, {});
    p.frame(ms(50.0, 2.0), {});
    // A reference, so the checks after the third frame read the updated statistics.
    const PhaseStats& s = p.stats(0);
    EXPECT_EQ(s.frames, 2);
    EXPECT_EQ(s.max_ms, 0.0);
    EXPECT_EQ(s.over, 0);
    EXPECT_TRUE(s.slow.empty());
    EXPECT_DOUBLE_EQ(s.gpu_max, 9.0);
    EXPECT_EQ(FramePhases::compiles_json(s.compiles), R"({"canvas":2,"mesh":1,"surface":3})");
    ASSERT_EQ(s.first.size(), 3U);
    EXPECT_EQ(s.first[0], "surface+3 at frame 1 (0 down)");

    FrameRecord third = ms(30.0);
    third.down = 2;
    third.fallen = true;
    third.fallen_s = 1.5;
    p.frame(third, {});
    EXPECT_DOUBLE_EQ(s.max_ms, 30.0);
    // Frame 3 is the first that can count as over, and 30 ms is past the 20 ms limit.
    EXPECT_EQ(s.over, 1);
    ASSERT_EQ(s.slow.size(), 1U);
    EXPECT_EQ(s.slow[0], "30ms at frame 3 (2 down, fallen 1.50s)");
    // Only the fallen third frame feeds gpu_fall. Had the first frame counted, this would read
    // 9.0.
    EXPECT_DOUBLE_EQ(*s.gpu_fall, 1.0);
}

TEST(FramePhases, AFrameUnderAFullyBlackCurtainIsNotSlow)
{
    FramePhases p;
    // Two plain frames use up the pair left out of max and over, so the dark frame is judged by
    // its blackness alone.
    p.frame(ms(16.0), {});
    p.frame(ms(16.0), {});
    FrameRecord dark = ms(45.0);
    dark.black = true;
    p.frame(dark, {});
    EXPECT_EQ(p.stats(0).over, 0);
    EXPECT_DOUBLE_EQ(p.stats(0).max_ms, 45.0); // still its longest frame
}

TEST(FramePhases, NotesStopAtEightSlowAndSixCompilationsWhileTheCountsGoOn)
{
    FramePhases p;
    for (int i = 0; i < 40; ++i)
    {
        FrameRecord r = ms(25.0, 14.0);
        r.counters = {i + 1, 0, 0, 0, 0}; // one surface program a frame
        p.frame(r, {});
    }
    const PhaseStats& s = p.stats(0);
    // 40 frames less the first two make 38 over, while gpu_over counts all 40, since 14 ms is past
    // the 13 ms GPU limit from frame 1.
    EXPECT_EQ(s.over, 38);
    EXPECT_EQ(s.slow.size(), 8U);
    EXPECT_EQ(s.first.size(), 6U);
    // The totals run from 1 to 40, so adding the rises gives 40. Adding the totals themselves
    // would give 820.
    EXPECT_EQ(s.compiles.at("surface"), 40);
    EXPECT_EQ(s.gpu_over, 40);
    EXPECT_EQ(*s.gpu_first, "14.0ms at frame 1 (0 down)");
}

TEST(FramePhases, TheTitleLastsOneHundredTwentyFramesAndTheResultAtLeastNinetyOne)
{
    FramePhases p;
    ProbeFacts flying{.in_flight = true};
    // Starting at 1 makes 119 frames that ask for nothing. The 120th presses play and still
    // belongs to the title. Being in flight does not alter the title's length.
    for (int i = 1; i < FramePhases::TITLE_FRAMES; ++i)
    {
        ASSERT_EQ(p.frame(ms(16.0), flying), ProbeAction::NONE);
    }
    EXPECT_EQ(p.frame(ms(16.0), flying), ProbeAction::PRESS_PLAY);
    EXPECT_EQ(p.stats(0).frames, 120);
    EXPECT_EQ(p.phase_name(), "flight");
    EXPECT_EQ(run_phase(p, flying, 50), 50); // stays while in flight
    // The first frame out of flight ends the phase at once.
    EXPECT_EQ(run_phase(p, {}), 1);
    EXPECT_EQ(p.phase_name(), "play");
    EXPECT_EQ(p.frame(ms(16.0), {}), ProbeAction::PLAY_TICK);
    EXPECT_EQ(p.frame(ms(16.0), {.cleared = true}), ProbeAction::CLEARED);
    EXPECT_EQ(p.phase_name(), "result");
    // The card is up from the first frame; the phase still lasts 91.
    EXPECT_EQ(run_phase(p, {.cleared = true, .result_on_top = true}), 91);
    EXPECT_EQ(p.phase_name(), "next");
    EXPECT_EQ(run_phase(p, {.in_flight = true}, 200), 200);
    EXPECT_EQ(p.frame(ms(16.0), {}), ProbeAction::REPORT);
}

TEST(FramePhases, APhaseWithNoCompilationsReportsAnEmptyMapAndNoNotes)
{
    FramePhases p;
    p.frame(ms(16.0), {});
    const std::vector<std::string> lines = p.report();
    // One line per phase, in the order title, flight, play, result, next.
    ASSERT_EQ(lines.size(), 5U); // nothing slow, nothing over: no note lines
    EXPECT_EQ(lines[0],
              "frame_probe: title  frames=1 max_frame_ms=0.0 seen_frames_over_20ms=0 gpu_max_ms=1.00 "
              "compiles={} ");
    // A phase not yet reached still gets its line, all zeros. Names are padded to six characters,
    // the length of "result".
    EXPECT_EQ(lines[4],
              "frame_probe: next   frames=0 max_frame_ms=0.0 seen_frames_over_20ms=0 gpu_max_ms=0.00 "
              "compiles={} ");
}

TEST(FramePhases, TheReportNotesSlowFramesTheFallAndTheGpuOverPerPhase)
{
    FramePhases p;
    for (int i = 0; i < 3; ++i)
    {
        FrameRecord r = ms(21.0, 20.0);
        // Only the third frame is fallen. It is also the only one of the three that can be noted
        // as slow, while all three count for the GPU.
        r.fallen = i == 2;
        p.frame(r, {});
    }
    const std::vector<std::string> lines = p.report();
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[5], "frame_probe: title  slow frames: 21ms at frame 3 (0 down, fallen 0.00s)");
    EXPECT_EQ(lines[6], "frame_probe: title  GPU max with the building falling or down 20.00 ms");
    EXPECT_EQ(lines[7], "frame_probe: title  3 frames over 13 ms GPU, the first 20.0ms at frame 1 (0 down)");
}

TEST(FramePhases, GivesUpAfterSixtyTimesTwoHundredFortyFrames)
{
    FramePhases p;
    // The title takes 120 frames and the flight one, so the loop below starts at 121 and ends with
    // the total at 14400. The next frame, the 14401st, gives up: the limit covers all phases
    // together, not play alone.
    run_phase(p, {});
    run_phase(p, {});
    ASSERT_EQ(p.phase_name(), "play");
    for (int i = p.total_frames(); i < FramePhases::GIVE_UP_FRAMES; ++i)
    {
        ASSERT_EQ(p.frame(ms(16.0), {}), ProbeAction::PLAY_TICK);
    }
    EXPECT_EQ(p.frame(ms(16.0), {}), ProbeAction::GIVE_UP);
    EXPECT_EQ(p.total_frames(), 60 * 240 + 1);
}

} // namespace
} // namespace razebrook
