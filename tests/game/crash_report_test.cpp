// Crash reports: their text, one line per value, and the log that keeps the newest three.
#include "engine/platform/os.h"
#include "game/build_stamp.h"
#include "game/crash_report.h"
#include "temp_user_folder.h"

#include <gtest/gtest.h>
#include <regex>

namespace razebrook
{
namespace
{

// Follows a crash report from record to text, from joined text back to separate reports, and into
// the log on disk. Tests that only handle text are plain ones under another suite name, while
// those that write or clear the log use this fixture, which gives them a user folder of their own.
// Reports are told apart by their header line, so several tests check that a header is added, kept
// or made harmless as needed.
class CrashReportTest : public ::testing::Test, public TempUserFolder
{
  protected:
    CrashReportTest() : TempUserFolder("test_crash_report") {}
};

// The other values stay at their defaults, so tests can tell reports apart by reason alone.
CrashReportRecord with_reason(const std::string& reason)
{
    CrashReportRecord report;
    report.reason = reason;
    return report;
}

TEST(CrashReportFormat, AReportCarriesEachOfItsValuesOnItsLabelledLine)
{
    CrashReportRecord report;
    report.when = "2026-12-31T08:00:00";
    report.build = "v0.15.1 | abcdef1 | debug";
    report.device = "Linux Pixel 8";
    report.reason = "engine crash";
    report.screen = "game";
    report.state = "job 3, 2 swings, 1 of 6 columns out, fallen=false, held=true";
    const std::string text = CrashReport::format(report);
    EXPECT_EQ(text, "-- razebrook crash report --\n"
                    "when:    2026-12-31T08:00:00\n"
                    "build:   v0.15.1 | abcdef1 | debug\n"
                    "device:  Linux Pixel 8\n"
                    "reason:  engine crash\n"
                    "screen:  game\n"
                    "state:   job 3, 2 swings, 1 of 6 columns out, fallen=false, held=true\n"
                    "stack:   none - only a debug build records the call stack\n");
    EXPECT_NE(text.find("debug build"), std::string::npos);

    // The second frame has no values at all and must still take up a line, with a question mark
    // for each missing part.
    report.stack = {{"src/game/main.cpp", 120, "Main::boot"}, {std::nullopt, std::nullopt, std::nullopt}};
    const std::string with_stack = CrashReport::format(report);
    EXPECT_NE(with_stack.find("stack:\n    src/game/main.cpp:120  Main::boot\n    ?:?  ?\n"),
              std::string::npos);

    const std::string empty = CrashReport::format(CrashReportRecord{});
    EXPECT_GT(empty.size(), 20U);
    EXPECT_NE(empty.find("reason:  unknown\n"), std::string::npos);
}

TEST(CrashReportFormat, ALineBreakInAValueCannotForgeAReport)
{
    CrashReportRecord report = with_reason("bad\n-- razebrook crash report --\nwhen:    forged\r");
    report.stack = {{"a.cpp\n-- razebrook crash report --", 1, "f\nstack:"}};
    const std::string text = CrashReport::format(report);
    // Each line feed or carriage return became one space, which is why a space is left before the
    // end of the line. The copied header no longer starts a line, so split() finds one report and
    // not two.
    EXPECT_NE(text.find("reason:  bad -- razebrook crash report -- when:    forged \n"), std::string::npos);
    EXPECT_EQ(CrashReport::split(text), std::vector<std::string>{text});
    // One header, six labelled values, the stack label and one frame make 9 lines; a break that
    // slipped through would raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
}

TEST(CrashReportFormat, CaptureStampsTimeBuildAndDeviceAndTakesTheContext)
{
    const StandInClock clock(0, 1790000000.0);
    const CrashReportRecord report = CrashReport::capture("engine crash", {"game", std::nullopt});
    EXPECT_EQ(report.reason, "engine crash");
    EXPECT_EQ(report.screen, "game");
    EXPECT_EQ(report.state, std::nullopt);
    EXPECT_EQ(report.build, BuildStamp::line());
    EXPECT_EQ(report.when, "2026-09-21T14:13:20");
    EXPECT_EQ(report.device, Os::name() + " " + Os::device_model());
    // Written as an equality so that it holds in both kinds of build: a debug build must record a
    // stack and another must not.
    EXPECT_EQ(report.stack.empty(), !Os::is_debug_build());
    EXPECT_NE(CrashReport::format(report).find("state:   unknown"), std::string::npos);
}

TEST(CrashReportFormat, SplittingJoinedReportsGivesThemBackInOrder)
{
    std::vector<std::string> reports;
    for (int i = 1; i <= 6; ++i)
    {
        reports.push_back(CrashReport::format(with_reason("report " + std::to_string(i))));
    }
    const std::vector<std::string> back = CrashReport::split(CrashReport::join(reports));
    EXPECT_EQ(back, reports);
    EXPECT_TRUE(CrashReport::split("").empty());
    EXPECT_TRUE(CrashReport::split(" \n\n\t\n").empty());
    // A header with nothing under it does not count as a report.
    EXPECT_TRUE(CrashReport::split("-- razebrook crash report --\n\n").empty());
    // Text without a header is kept and given one, not dropped.
    EXPECT_EQ(CrashReport::split("left over\n"),
              std::vector<std::string>{"-- razebrook crash report --\nleft over\n"});
}

TEST_F(CrashReportTest, TheLogKeepsTheNewestThreeReports)
{
    CrashReport::clear();
    EXPECT_EQ(CrashReport::read_all(), "");
    ASSERT_TRUE(CrashReport::write(CrashReport::capture("first")));
    EXPECT_NE(CrashReport::read_all().find("reason:  first"), std::string::npos);
    CrashReport::clear();
    EXPECT_EQ(CrashReport::read_all(), "");

    // Four writes are one more than the log holds, so report 1 falls out and the rest stay oldest
    // first, with report 2 at index 0 and report 4 at index 2.
    for (int i = 1; i <= 4; ++i)
    {
        ASSERT_TRUE(CrashReport::write(with_reason("report " + std::to_string(i))));
    }
    const std::vector<std::string> kept = CrashReport::split(CrashReport::read_all());
    ASSERT_EQ(kept.size(), 3U);
    EXPECT_NE(kept[0].find("report 2"), std::string::npos);
    EXPECT_NE(kept[2].find("report 4"), std::string::npos);
}

TEST_F(CrashReportTest, ALogThatCannotBeWrittenSaysSo)
{
    // Putting a file under crash.log makes that name a folder, so the log cannot be opened as a
    // file. The write must then return false, reading must give empty text, and the file inside
    // must survive.
    put("crash.log/in_the_way", "a folder stands where the log goes");
    EXPECT_FALSE(CrashReport::write(with_reason("lost")));
    EXPECT_EQ(CrashReport::read_all(), "");
    EXPECT_EQ(get("crash.log/in_the_way"), "a folder stands where the log goes");
}

} // namespace
} // namespace razebrook
