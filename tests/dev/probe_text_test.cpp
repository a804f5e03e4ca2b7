// The probes' argument reading, fall columns and whole-file writing.
#include "dev/probe_text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace razebrook
{
namespace
{

TEST(ProbeText, JobsTakesTheFirstAndLastPartAroundTheDash)
{
    struct Case
    {
        const char* text;
        std::optional<JobRange> want;
    };
    const Case CASES[] = {
        {"3-5", JobRange{3, 5}}, {"7", JobRange{7, 7}}, {"1-35", JobRange{1, 35}}, {"2-3-9", JobRange{2, 9}},
        {"", std::nullopt},      {"x", std::nullopt},   {"3-", std::nullopt},      {"-5", std::nullopt},
        {"0-3", std::nullopt},   {"4-a", std::nullopt}, {"1.5", std::nullopt},     {" 3", std::nullopt},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProbeText::jobs(c.text), c.want);
    }
}

TEST(ProbeText, NumbersMustBeWholeTextsAndFinite)
{
    EXPECT_EQ(ProbeText::real("4.8"), 4.8);
    EXPECT_EQ(ProbeText::real("0"), 0.0);
    EXPECT_EQ(ProbeText::real("4.8m"), std::nullopt);
    EXPECT_EQ(ProbeText::real("inf"), std::nullopt);
    EXPECT_EQ(ProbeText::real("nan"), std::nullopt);
    EXPECT_EQ(ProbeText::real(""), std::nullopt);
    EXPECT_EQ(ProbeText::whole("12"), 12);
    EXPECT_EQ(ProbeText::whole("12:operator"), std::nullopt);
    EXPECT_EQ(ProbeText::whole("99999999999999999999"), std::nullopt);
}

TEST(ProbeText, FallColumnsReadDashWhileStandingAndTheFallAfter)
{
    Building b = Building::for_job(3);
    EXPECT_EQ(ProbeText::fall_kind(b), "-");
    EXPECT_EQ(ProbeText::lot(b), "-");
    EXPECT_EQ(ProbeText::next_door(b), "-");
    EXPECT_EQ(ProbeText::buried(b), "-");
    b.fallen = true;
    b.fall.kind = Building::TOPPLE;
    b.fall.in_lot = false;
    b.fall.neighbours = {"left", "right"};
    b.fall.buried = true;
    EXPECT_EQ(ProbeText::fall_kind(b), "topple");
    EXPECT_EQ(ProbeText::lot(b), "OUT");
    EXPECT_EQ(ProbeText::next_door(b), "left,right");
    EXPECT_EQ(ProbeText::buried(b), "BURIED");
    b.fall = FallRecord{};
    b.fall.in_lot = true;
    EXPECT_EQ(ProbeText::fall_kind(b), "pancake");
    EXPECT_EQ(ProbeText::lot(b), "in");
    EXPECT_EQ(ProbeText::next_door(b), "");
    EXPECT_EQ(ProbeText::buried(b), "no");
}

TEST(ProbeText, WritesAWholeFileAndItsFoldersAndLeavesNoTemporary)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(RAZEBROOK_BUILD_DIR) / "probe_text_test";
    fs::remove_all(dir);
    const std::string path = (dir / "a" / "b" / "report.md").string();
    ASSERT_TRUE(ProbeText::write_whole(path, "one\n"));
    ASSERT_TRUE(ProbeText::write_whole(path, "two\nlines\n"));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "two\nlines\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // A folder where the file should go cannot be written over.
    fs::create_directories(dir / "blocked.md");
    EXPECT_FALSE(ProbeText::write_whole((dir / "blocked.md").string(), "x"));
    EXPECT_TRUE(fs::is_directory(dir / "blocked.md"));
    fs::remove_all(dir);
}

TEST(ProbeText, FormatPrintsIntoAString)
{
    EXPECT_EQ(ProbeText::format("%3d|%-4s|%.2f", 7, "ab", 1.005), "  7|ab  |1.00");
    EXPECT_EQ(ProbeText::format("%s", ""), "");
}

} // namespace
} // namespace razebrook
