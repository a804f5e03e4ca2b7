// The simulation probes as programs: their tables, their exit codes on good and bad arguments, and the same
// bytes on every run.
#include "sim/tuning_jobs.h"
#include "tools/tool_run.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;

using test::lines_of;
using test::read_file;
using test::run;
using test::Stream;
using test::ToolRun;

TEST(ProbeJobs, PlannerTableWithTheDistrictCablesPrintsTheJobTablesCounts)
{
    const ToolRun r = run("probe_jobs", "cable=district bots=operator jobs=1-35");
    ASSERT_EQ(r.code, 0);
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 38U);
    EXPECT_EQ(lines[0], "operator");
    EXPECT_EQ(lines[1], "job floors grid   swings   secs  fall     lot  next-door  buried  stars  pay");
    EXPECT_EQ(lines[37], "");
    for (std::size_t job = 1; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        int number = 0;
        int floors = 0;
        int cols = 0;
        int rows = 0;
        int swings = 0;
        ASSERT_EQ(
            std::sscanf(lines[job + 1].c_str(), "%d %d %dx%d %d", &number, &floors, &cols, &rows, &swings),
            5);
        EXPECT_EQ(number, static_cast<int>(job));
        EXPECT_EQ(swings, TuningJobs::SWING_PLANNER[job - 1]);
        EXPECT_NE(lines[job + 1].find("  in   "), std::string::npos) << "the fall is in its lot";
    }
}

TEST(ProbeJobs, TwoRunsPrintTheSameBytes)
{
    const ToolRun a = run("probe_jobs", "cable=4.4 jobs=2-3");
    const ToolRun b = run("probe_jobs", "cable=4.4 jobs=2-3");
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
    // Three policies, each a name line, a header, two rows and an empty line.
    const std::vector<std::string> lines = lines_of(a.out);
    ASSERT_EQ(lines.size(), 15U);
    EXPECT_EQ(lines[0], "operator");
    EXPECT_EQ(lines[5], "front_first");
    EXPECT_EQ(lines[10], "pumper");
}

TEST(ProbeJobs, ArgumentsChooseThePolicyAndRefuseWhatDoesNotParse)
{
    struct Case
    {
        const char* args;
        int code;
        std::size_t lines;
    };
    const Case CASES[] = {
        {"bots=nobody", 1, 0}, {"bots=pumper jobs=7", 0, 4}, {"jobs=abc", 1, 0},
        {"jobs=3-", 1, 0},     {"cable=long", 1, 0},         {"cable=-2", 1, 0},
        {"trace=x", 1, 0},     {"colour=red", 1, 0},         {"bots= jobs=1", 1, 0},
        {"jobs=0", 1, 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.args);
        const ToolRun r = run("probe_jobs", c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(lines_of(r.out).size(), c.lines);
    }
    const ToolRun pumper = run("probe_jobs", "bots=pumper jobs=7");
    EXPECT_EQ(lines_of(pumper.out)[0], "pumper");
}

TEST(ProbeJobs, TraceListsTheColumnsThenTheBlowsAndTheFall)
{
    const ToolRun a = run("probe_jobs", "cable=district trace=1");
    const ToolRun b = run("probe_jobs", "cable=district trace=1:operator");
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
    const std::vector<std::string> lines = lines_of(a.out);
    ASSERT_GE(lines.size(), 6U);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(lines[i].rfind("col row ", 0), 0U) << lines[i];
    }
    EXPECT_NE(a.out.find(" let go: slew "), std::string::npos);
    EXPECT_NE(a.out.find(" BROKE, lean "), std::string::npos);
    EXPECT_NE(a.out.find("fell: pancake in_lot=true neighbours= buried=false"), std::string::npos);
    // The trace runs as soon as its argument is read, so nothing may follow it.
    EXPECT_EQ(run("probe_jobs", "trace=1 colour=red").code, 1);
}

// Every probe, given an argument it cannot read, prints nothing, writes nothing, and says on its standard
// error which argument it was.
TEST(Probes, RefuseWhatTheyCannotReadWithExitOneAndTheArgumentNamed)
{
    struct Case
    {
        const char* tool;
        const char* args;
        const char* named; // the argument the message quotes
    };
    const Case CASES[] = {
        {"probe_jobs", "jobs=2147483649", "jobs=2147483649"},
        {"probe_jobs", "jobs=5-3", "jobs=5-3"},
        {"probe_jobs", "jobs=1-abc-3", "jobs=1-abc-3"},
        {"probe_jobs", "jobs=1-2-3", "jobs=1-2-3"},
        {"probe_jobs", "jobs=", "jobs="},
        {"probe_jobs", "jobs=0-4", "jobs=0-4"},
        {"probe_jobs", "jobs=-4", "jobs=-4"},
        {"probe_jobs", "jobs=1-99999999999999999999", "jobs=1-99999999999999999999"},
        {"probe_jobs", "bots=nosuch", "bots=nosuch"},
        {"probe_jobs", "trace=1:nosuchpolicy", "trace=1:nosuchpolicy"},
        {"probe_jobs", "trace=2147483649", "trace=2147483649"},
        {"probe_jobs", "cable=1e308", "cable=1e308"},
        {"probe_jobs", "cable=nan", "cable=nan"},
        {"probe_jobs", "cable=0.5", "cable=0.5"},
        {"probe_jobs", "trace=1 colour=red", "colour=red"},
        {"probe_jobs", "colour=red", "colour=red"},
        {"probe_hand", "jobs=5-3", "jobs=5-3"},
        {"probe_hand", "jobs=2147483649", "jobs=2147483649"},
        {"probe_hand", "bots=pumper", "bots=pumper"},
        {"probe_building", "jobs=1", "jobs=1"},
        {"probe_cascade", "x", "x"},
        {"probe_oneside", "jobs=2", "jobs=2"},
        {"probe_swing", "--fast", "--fast"},
        {"probe_falls", "clip.md extra", "extra"},
        {"probe_falls", "''", ""},
        {"probe_framing", "jobs=3", "jobs=3"},
        {"probe_framing", "''", ""},
        {"probe_lens", "--help", "--help"},
    };
    const fs::path dir = fs::path(RAZEBROOK_BUILD_DIR) / "probes_refuse";
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const ToolRun out = run(c.tool, c.args, dir);
        EXPECT_EQ(out.code, 1);
        EXPECT_EQ(out.out, "");
        EXPECT_FALSE(fs::exists(dir / "build")) << "a refused run writes no report";
        const ToolRun err = run(c.tool, c.args, dir, Stream::ERR);
        EXPECT_EQ(err.code, 1);
        EXPECT_EQ(err.out.rfind(std::string(c.tool) + ": ", 0), 0U) << err.out;
        EXPECT_NE(err.out.find(std::string("\"") + c.named + "\""), std::string::npos) << err.out;
    }
    fs::remove_all(dir);
}

TEST(ProbeHand, PrintsAHeaderAndOneRowPerJob)
{
    const ToolRun a = run("probe_hand", "jobs=3-5");
    const ToolRun b = run("probe_hand", "jobs=3-5");
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
    const std::vector<std::string> lines = lines_of(a.out);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].rfind("job district floors grid  releases", 0), 0U);
    EXPECT_EQ(lines[1].rfind("  3     0     3   3x2", 0), 0U) << lines[1];
    EXPECT_EQ(lines[3].rfind("  5 ", 0), 0U);
    EXPECT_EQ(run("probe_hand", "jobs=five").code, 1);
}

TEST(ProbeSwing, PrintsAHeaderAndItsMeasurementsTheSameEveryRun)
{
    const ToolRun a = run("probe_swing", "");
    const ToolRun b = run("probe_swing", "");
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
    const std::vector<std::string> lines = lines_of(a.out);
    ASSERT_GE(lines.size(), 7U);
    ASSERT_LE(lines.size(), 8U);
    EXPECT_EQ(lines[0], "== winch 3.5 m/s, full haul 50 deg, brake 1.30");
    EXPECT_EQ(lines[1].rfind("haul from rest: 45 deg at ", 0), 0U);
    EXPECT_EQ(lines[2].rfind("release to face: ", 0), 0U);
    EXPECT_EQ(lines[3].rfind("free swing: period ", 0), 0U);
    EXPECT_EQ(lines.back().rfind("brake full from the bottom: ", 0), 0U);
}

TEST(ProbeCascade, PrintsJobsOneThreeAndSix)
{
    const ToolRun a = run("probe_cascade", "");
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out, run("probe_cascade", "").out);
    const std::vector<std::string> lines = lines_of(a.out);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].rfind("job 1 parts ", 0), 0U);
    EXPECT_EQ(lines[1].rfind("job 3 parts ", 0), 0U);
    EXPECT_EQ(lines[2].rfind("job 6 parts ", 0), 0U);
}

TEST(ProbeOneside, PrintsJobsTwoToThirtyFive)
{
    const ToolRun a = run("probe_oneside", "");
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out, run("probe_oneside", "").out);
    const std::vector<std::string> lines = lines_of(a.out);
    ASSERT_EQ(lines.size(), 34U);
    EXPECT_EQ(lines[0].rfind("job 2 2x2 fallen=", 0), 0U);
    EXPECT_EQ(lines[33].rfind("job 35 4x3 fallen=", 0), 0U);
}

// The random-order probe is the costliest tool: one run checks its shape; its orders repeat by their seeding
// (BuildingProbe tests).
TEST(ProbeBuilding, PrintsTheBandsAndOneRowPerJob)
{
    const ToolRun a = run("probe_building", "");
    ASSERT_EQ(a.code, 0);
    const std::vector<std::string> lines = lines_of(a.out);
    ASSERT_EQ(lines.size(), 43U);
    EXPECT_EQ(lines[0].rfind("band 0.20: ", 0), 0U);
    EXPECT_EQ(lines[5].rfind("band 0.50: ", 0), 0U);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "job floors grid holds  pancake clean buried next-door any-clean (band 0.40)");
    EXPECT_EQ(lines[8], "  1     2   2x2  0.00    100%  100%     0%     0%     yes  cc cc ");
    EXPECT_EQ(lines[42].rfind(" 35    12   4x3  0.65 ", 0), 0U);
    EXPECT_NE(lines[42].find("PPxx cccc cxcP "), std::string::npos);
}

TEST(ProbeFalls, WritesTheFallsReportAndSkipsTheClipRunsWithoutTheGame)
{
    std::vector<std::string> outs;
    std::vector<std::string> files;
    for (const char* name : {"probe_falls_a", "probe_falls_b"})
    {
        const fs::path dir = fs::path(RAZEBROOK_BUILD_DIR) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        const ToolRun r = run("probe_falls", "", dir);
        ASSERT_EQ(r.code, 0);
        outs.push_back(r.out);
        files.push_back(read_file(dir / "build" / "m93" / "falls.md"));
        EXPECT_FALSE(fs::exists(dir / "build" / "m93" / "falls_clip.md"));
        fs::remove_all(dir);
    }
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_EQ(files[0], files[1]);
    const std::vector<std::string> file = lines_of(files[0]);
    const std::vector<std::string> out = lines_of(outs[0]);
    ASSERT_GE(file.size(), 150U);
    EXPECT_EQ(file[0], "# M93: how the buildings fall today");
    EXPECT_EQ(file[4], "| order | pancake | topple forward | topple back | topple sideways | none |");
    EXPECT_EQ(file[6].rfind("| good pull | ", 0), 0U);
    EXPECT_EQ(file.back().rfind("| 35 | least lean | ", 0), 0U);
    EXPECT_EQ(files[0].back(), '\n');
    // The console gets the report up to the every-job table's header, then the skip line.
    ASSERT_GE(out.size(), 2U);
    EXPECT_EQ(out[out.size() - 2],
              "| job | order | fall | lean at the fall | band | support share | first broken (row,col) |");
    EXPECT_EQ(out.back(),
              "probe_falls: the whole game is not built yet, so the clip runs and build/m93/falls_clip.md "
              "are skipped.");
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
    {
        EXPECT_EQ(out[i], file[i]);
    }
    // The 140 rows of the every-job table are only in the file.
    EXPECT_EQ(file.size(), out.size() - 1 + 1 + 140);
}

} // namespace
} // namespace razebrook
