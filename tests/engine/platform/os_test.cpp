// Operating-system answers: feature tags, clocks and date text, running a command and opening links.
#include "engine/platform/log.h"
#include "engine/platform/os.h"

#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

// Checks what the engine reports about its system and the overrides that tests can lay over those
// answers. Forced features, the device model, the clock, headless mode and the log sink outlive a
// single call, so a test that changes one resets it before ending. The clock is tied to an
// object's scope, while the others are reset by an explicit call. The first test expects a Linux
// desktop.
TEST(Os, DesktopFeatureTagsAreSetAndCanBeForcedForTests)
{
    EXPECT_EQ(Os::name(), "Linux");
    EXPECT_FALSE(Os::has_feature("mobile"));
    EXPECT_FALSE(Os::has_feature("web"));
    EXPECT_TRUE(Os::has_feature("desktop"));
    EXPECT_TRUE(Os::has_feature("linux"));
    // Comparing with is_debug_build() lets the test pass in both kinds of build, with exactly one
    // of the two tags set.
    EXPECT_EQ(Os::has_feature("debug"), Os::is_debug_build());
    EXPECT_EQ(Os::has_feature("release"), !Os::is_debug_build());
    EXPECT_EQ(Os::build_kind(), Os::is_debug_build() ? "debug" : "release");
    Os::set_feature("mobile", true);
    EXPECT_TRUE(Os::has_feature("mobile"));
    Os::clear_feature_overrides();
    EXPECT_FALSE(Os::has_feature("mobile"));
    Os::set_device_model("Pixel 7");
    EXPECT_EQ(Os::device_model(), "Pixel 7");
    // nullopt drops the override. The real model differs between machines, so only its presence is
    // checked.
    Os::set_device_model(std::nullopt);
    EXPECT_FALSE(Os::device_model().empty());
}

TEST(Os, ClocksMoveForwardAndDatesAreUtcText)
{
    const std::int64_t a = Os::ticks_usec();
    // Two readings can fall within the same microsecond, so equal values are allowed.
    const std::int64_t b = Os::ticks_usec();
    EXPECT_LE(a, b);
    EXPECT_GT(Os::unix_time(), 1.7e9);
    EXPECT_EQ(Os::utc_datetime_text(0), "1970-01-01T00:00:00");
    EXPECT_EQ(Os::utc_datetime_text(1700000000), "2023-11-14T22:13:20");
    // Ten characters of date, the T and eight of time make 19; no zone suffix is added.
    EXPECT_EQ(Os::utc_datetime_text().size(), 19U);
    const int tz = Os::timezone_offset_minutes();
    EXPECT_GE(tz, -12 * 60);
    EXPECT_LE(tz, 14 * 60);
}

TEST(Os, AStandInClockIsReadByEveryClockStepsOnlyWhenToldAndPutsTheOldOneBack)
{
    const std::int64_t before = Os::ticks_usec();
    {
        StandInClock clock(5'000'000, 1700000000.5, 120);
        EXPECT_EQ(Os::ticks_usec(), 5'000'000);
        EXPECT_EQ(Os::ticks_msec(), 5'000);
        EXPECT_EQ(Os::unix_time(), 1700000000.5);
        // The half second is dropped from the text.
        EXPECT_EQ(Os::utc_datetime_text(), "2023-11-14T22:13:20");
        EXPECT_EQ(Os::timezone_offset_minutes(), 120);
        EXPECT_EQ(Os::ticks_usec(), 5'000'000); // reading does not move it
        clock.step_msec(250);
        EXPECT_EQ(Os::ticks_msec(), 5'250);
        // One step moves both clocks: 250 ms adds 0.25 s to the wall time. These fractions are
        // exact in binary, so plain equality is fine.
        EXPECT_EQ(Os::unix_time(), 1700000000.75);
        clock.step_seconds(0.0165);
        // 0.0165 s is 16,500 microseconds, on top of 5,250,000.
        EXPECT_EQ(Os::ticks_usec(), 5'266'500);
        {
            // A stand-in inside another: the inner one rules until it goes.
            StandInClock inner(7);
            EXPECT_EQ(Os::ticks_usec(), 7);
        }
        // The outer clock kept its steps while the inner one covered it.
        EXPECT_EQ(Os::ticks_usec(), 5'266'500);
        // Steps that would move it backwards or nowhere sensible leave it where it is.
        Log::set_sink([](Log::Stream, std::string_view) {});
        clock.step_usec(-1);
        clock.step_seconds(-0.5);
        // NaN compares false with everything, so a check for negative steps alone would not stop
        // it.
        clock.step_seconds(std::numeric_limits<double>::quiet_NaN());
        // Turned into microseconds, this is beyond even the largest double.
        clock.step_seconds(1e308);
        Log::set_sink(nullptr);
        EXPECT_EQ(Os::ticks_usec(), 5'266'500);
        // Wall times past what the text can say are held to its range.
        clock.set_unix_time(1e308);
        EXPECT_EQ(Os::utc_datetime_text(), "9999-12-31T23:59:59");
        clock.set_unix_time(-1e308);
        EXPECT_EQ(Os::utc_datetime_text(), "0001-01-01T00:00:00");
        clock.set_unix_time(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(Os::utc_datetime_text(), "1970-01-01T00:00:00");
        clock.set_timezone_offset_minutes(-330);
        EXPECT_EQ(Os::timezone_offset_minutes(), -330);
    }
    // The system clock again: monotonic and far from the stand-in's figures.
    EXPECT_GE(Os::ticks_usec(), before);
    EXPECT_GT(Os::unix_time(), 1.7e9);
}

TEST(Os, RunsAFixedCommandWithoutAShellAndReadsItsOutput)
{
    // A shell would expand $HOME, end the command at the semicolon and run the backticks. Here
    // each argument arrives as written, and echo joins them with spaces.
    const CommandResult echo = Os::run({"echo", "a b", "$HOME;", "`x`"});
    EXPECT_TRUE(echo.ok());
    EXPECT_EQ(echo.output, "a b $HOME; `x`\n");
    const CommandResult fails = Os::run({"false"});
    EXPECT_TRUE(fails.started);
    EXPECT_EQ(fails.exit_code, 1);
    EXPECT_FALSE(Os::run({"surely-no-such-program-here"}).started);
    // An empty list names no program, so nothing starts.
    EXPECT_FALSE(Os::run({}).started);
}

TEST(Os, OpensOnlyPlainLinksAndOnlyLogsThemWhenHeadless)
{
    std::vector<std::string> out;
    std::vector<std::string> err;
    Log::set_sink([&](Log::Stream s, std::string_view line)
                  { (s == Log::Stream::OUT ? out : err).emplace_back(line); });
    // Must come before the first open_link, so the accepted link is logged and not opened.
    Os::set_headless(true);
    EXPECT_TRUE(Os::open_link("https://example.org/privacy"));
    for (const char* bad : {"file:///etc/passwd", "https://a b", "javascript:alert(1)", "", "https://x\n"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Os::open_link(bad));
    }
    Os::set_headless(false);
    Log::set_sink(nullptr);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0], "OS: open link https://example.org/privacy");
    // Each refused link logs one error line, the empty one included.
    EXPECT_EQ(err.size(), 5U);
}

} // namespace
} // namespace razebrook
