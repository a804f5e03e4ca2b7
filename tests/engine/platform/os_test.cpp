// Operating-system answers: feature tags, clocks and date text, running a command and opening links.
#include "engine/platform/log.h"
#include "engine/platform/os.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

TEST(Os, DesktopFeatureTagsAreSetAndCanBeForcedForTests)
{
    EXPECT_EQ(Os::name(), "Linux");
    EXPECT_FALSE(Os::has_feature("mobile"));
    EXPECT_FALSE(Os::has_feature("web"));
    EXPECT_TRUE(Os::has_feature("desktop"));
    EXPECT_TRUE(Os::has_feature("linux"));
    EXPECT_EQ(Os::has_feature("debug"), Os::is_debug_build());
    EXPECT_EQ(Os::has_feature("release"), !Os::is_debug_build());
    EXPECT_EQ(Os::build_kind(), Os::is_debug_build() ? "debug" : "release");
    Os::set_feature("mobile", true);
    EXPECT_TRUE(Os::has_feature("mobile"));
    Os::clear_feature_overrides();
    EXPECT_FALSE(Os::has_feature("mobile"));
    Os::set_device_model("Pixel 7");
    EXPECT_EQ(Os::device_model(), "Pixel 7");
    Os::set_device_model(std::nullopt);
    EXPECT_FALSE(Os::device_model().empty());
}

TEST(Os, ClocksMoveForwardAndDatesAreUtcText)
{
    const std::int64_t a = Os::ticks_usec();
    const std::int64_t b = Os::ticks_usec();
    EXPECT_LE(a, b);
    EXPECT_GT(Os::unix_time(), 1.7e9);
    EXPECT_EQ(Os::utc_datetime_text(0), "1970-01-01T00:00:00");
    EXPECT_EQ(Os::utc_datetime_text(1700000000), "2023-11-14T22:13:20");
    EXPECT_EQ(Os::utc_datetime_text().size(), 19U);
    const int tz = Os::timezone_offset_minutes();
    EXPECT_GE(tz, -12 * 60);
    EXPECT_LE(tz, 14 * 60);
}

TEST(Os, RunsAFixedCommandWithoutAShellAndReadsItsOutput)
{
    const CommandResult echo = Os::run({"echo", "a b", "$HOME;", "`x`"});
    EXPECT_TRUE(echo.ok());
    EXPECT_EQ(echo.output, "a b $HOME; `x`\n");
    const CommandResult fails = Os::run({"false"});
    EXPECT_TRUE(fails.started);
    EXPECT_EQ(fails.exit_code, 1);
    EXPECT_FALSE(Os::run({"surely-no-such-program-here"}).started);
    EXPECT_FALSE(Os::run({}).started);
}

TEST(Os, OpensOnlyPlainLinksAndOnlyLogsThemWhenHeadless)
{
    std::vector<std::string> out;
    std::vector<std::string> err;
    Log::set_sink([&](Log::Stream s, std::string_view line)
                  { (s == Log::Stream::OUT ? out : err).emplace_back(line); });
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
    EXPECT_EQ(err.size(), 5U);
}

} // namespace
} // namespace razebrook
