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
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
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
    // The policy's name, the column header, 35 job rows and a closing empty line make 38.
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
        // Reads the first five figures of a row, with the grid such as 2x2 split into columns and
        // rows. All five must parse before any is compared.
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
    // The last figure is the number of lines on standard output. A refused run prints none there;
    // pumper on one job prints its name, the header, one row and an empty line, which makes 4.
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
    // Naming the operator gives the same bytes as naming no policy, which shows that it is the
    // trace's default.
    const ToolRun b = run("probe_jobs", "cable=district trace=1:operator");
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
    const std::vector<std::string> lines = lines_of(a.out);
    ASSERT_GE(lines.size(), 6U);
    // Job 1 stands on a 2x2 grid, so its trace opens with four column lines.
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(lines[i].rfind("col row ", 0), 0U) << lines[i];
    }
    EXPECT_NE(a.out.find(" let go: slew "), std::string::npos);
    EXPECT_NE(a.out.find(" BROKE, lean "), std::string::npos);
    // The space straight after "neighbours=" means the list is empty: the first job's fall reaches
    // no neighbour.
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
    // The numbers are picked for the limits of their types. 2147483649 is 2 above the largest
    // 32-bit int and would wrap to a negative job, twenty nines overflow 64 bits as well, and
    // 1e308 fits a double but not a float. The quoted '' passes an empty argument, which the
    // message must show as a bare pair of quotes. Where two arguments are given, the first is
    // readable and the second is the one to be named.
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
        // The folder is emptied for each case, so a build folder found afterwards was made by this
        // case and not by one before it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // One call to run returns one stream, so each case is run twice: first for standard
        // output, which must be empty, then for the message.
        const ToolRun out = run(c.tool, c.args, dir);
        EXPECT_EQ(out.code, 1);
        EXPECT_EQ(out.out, "");
        EXPECT_FALSE(fs::exists(dir / "build")) << "a refused run writes no report";
        const ToolRun err = run(c.tool, c.args, dir, Stream::ERR);
        EXPECT_EQ(err.code, 1);
        // The error output has to begin with the tool's name, with nothing printed before it.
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
    // The header and a row each for jobs 3, 4 and 5, with no empty line at the end.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].rfind("job district floors grid  releases", 0), 0U);
    // The figures follow the header's order: job 3, district 0, 3 floors, a grid of 3x2. The
    // spacing is part of the match.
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
    // One of the measurements may or may not be printed, which gives 7 or 8 lines. The first four
    // are therefore checked by index and the closing one from the back.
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
    // Jobs 2 to 35 are 34 rows, so job 35 is at index 33.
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
    // Six band lines at 0 to 5, an empty line at 6, the header at 7 and 35 job rows at 8 to 42
    // make 43.
    ASSERT_EQ(lines.size(), 43U);
    EXPECT_EQ(lines[0].rfind("band 0.20: ", 0), 0U);
    EXPECT_EQ(lines[5].rfind("band 0.50: ", 0), 0U);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "job floors grid holds  pancake clean buried next-door any-clean (band 0.40)");
    // The whole row is compared, including the space at its end, so a change in the padding fails
    // here as well as a change in the figures.
    EXPECT_EQ(lines[8], "  1     2   2x2  0.00    100%  100%     0%     0%     yes  cc cc ");
    EXPECT_EQ(lines[42].rfind(" 35    12   4x3  0.65 ", 0), 0U);
    EXPECT_NE(lines[42].find("PPxx cccc cxcP "), std::string::npos);
}

// The stamp's place in the clip report's first line, blanked so two runs can be compared.
std::string without_stamp(std::string text)
{
    // The text ends with the opening bracket, so the erased part starts right after it and stops
    // before the closing one, leaving "()". The commit and the day inside may differ between runs.
    // A text without this header comes back unchanged.
    const std::string head = "# M93a: straight down, the clip bot's way (";
    const std::size_t at = text.find(head);
    if (at != std::string::npos)
    {
        const std::size_t from = at + head.size();
        text.erase(from, text.find(')', from) - from);
    }
    return text;
}

// One run in a checkout (its commit in the stamp) and one with --project-dir on a folder outside any, whose
// clip report cannot be written: the reports come out the same apart from the stamp, and the failed write
// exits with 1 after printing the report.
TEST(ProbeFalls, WritesTheFallsReportThenPlaysTheClipRunsInTheWholeGame)
{
    const fs::path dir = fs::path(RAZEBROOK_BUILD_DIR) / "probe_falls_a";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const ToolRun r = run("probe_falls", "", dir);
    ASSERT_EQ(r.code, 0);
    // Both reports are read into memory before the folder is removed, as the rest of the test
    // compares them with the second run.
    const std::string falls = read_file(dir / "build" / "m93" / "falls.md");
    const std::string clip = read_file(dir / "build" / "m93" / "falls_clip.md");
    fs::remove_all(dir);

    // The system's temporary directory lies outside the project's checkout, so the tool finds no
    // commit there. The process id keeps parallel runs from sharing the folder.
    const fs::path outside = fs::temp_directory_path() / ("probe_falls_outside_" + std::to_string(getpid()));
    fs::remove_all(outside);
    // A file cannot be opened for writing where a folder of that name stands. The falls report
    // beside it stays writable, so the run fails at its second output alone.
    fs::create_directories(outside / "build" / "m93" / "falls_clip.md"); // a folder where the report goes
    const std::string project = "--project-dir=" + outside.string();
    const ToolRun failed = run("probe_falls", project);
    // The same run again for the other stream; the folder is left as it was, so it fails in the
    // same way.
    const ToolRun failed_err = run("probe_falls", project, fs::path(RAZEBROOK_BUILD_DIR), Stream::ERR);
    const std::string outside_falls = read_file(outside / "build" / "m93" / "falls.md");
    fs::remove_all(outside);
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed_err.code, 1);
    EXPECT_NE(failed_err.out.find("probe_falls: could not write build/m93/falls_clip.md\n"),
              std::string::npos)
        << failed_err.out;
    // The tool was started elsewhere and still wrote under the folder given by --project-dir, so
    // its paths follow that option and not the working directory.
    EXPECT_EQ(outside_falls, falls) << "outputs are inside the project folder";
    EXPECT_EQ(without_stamp(failed.out), without_stamp(r.out));

    const std::vector<std::string> file = lines_of(falls);
    const std::vector<std::string> out = lines_of(r.out);
    ASSERT_GE(file.size(), 150U);
    EXPECT_EQ(file[0], "# M93: how the buildings fall today");
    EXPECT_EQ(file[4], "| order | pancake | topple forward | topple back | topple sideways | none |");
    EXPECT_EQ(file[6].rfind("| good pull | ", 0), 0U);
    EXPECT_EQ(file.back().rfind("| 35 | least lean | ", 0), 0U);
    EXPECT_EQ(falls.back(), '\n');

    // The clip report: the stamped header, the paragraph, 8 jobs under two aims, the tip counts.
    const std::vector<std::string> c = lines_of(clip);
    // The title, an empty line, the paragraph, an empty line, two lines of table head, 16 rows at
    // 6 to 21, an empty line, the tip counts and a last empty line make 25.
    ASSERT_EQ(c.size(), 25U) << clip;
    EXPECT_EQ(clip.back(), '\n');
    std::smatch stamp;
    ASSERT_TRUE(std::regex_match(
        c[0], stamp,
        std::regex(
            R"(# M93a: straight down, the clip bot's way \(head ([0-9a-f]+|unknown), \d{4}-\d\d-\d\d\))")))
        << c[0];
    const std::string head = stamp[1].str();
    // Asks git whether the build folder belongs to a checkout with a commit. Where it does not, or
    // git is not installed, the command fails and a stamp of "unknown" is accepted.
    if (std::system(
            ("git -C '" + std::string(RAZEBROOK_BUILD_DIR) + "' rev-parse HEAD >/dev/null 2>&1").c_str()) ==
        0)
    {
        EXPECT_NE(head, "unknown") << "a run in a checkout names its commit";
    }
    EXPECT_NE(failed.out.find("(head unknown, "), std::string::npos) << "outside a checkout";
    EXPECT_EQ(c[1], "");
    EXPECT_EQ(c[2],
              "Ordinary aim is the operator bot. Pancake pick is the same thumb aimed at the next column of "
              "`YardBot.order_to(b, PANCAKE)`. Path is degrees off vertical of the roof's centroid (0 is "
              "straight down). Roof turn is the most any roof piece has turned at half the fall.");
    EXPECT_EQ(c[3], "");
    EXPECT_EQ(c[4], "| job | aim | fall | path deg | roof turn deg | lean deg |");
    EXPECT_EQ(c[5], "|---|---|---|---|---|---|");
    const std::regex row(
        R"(\| (\d+) \| (ordinary|pancake pick) \| (pancake|topple|never fell) \| (\d+\.\d) \| )"
        R"((\d+\.\d) \| (\d+\.\d\d) \|)");
    // Recounts the tips from the printed rows, ordinary aim in the first place and pancake pick in
    // the second, to be held against the report's own closing sentence.
    std::array<int, 2> tips{};
    for (int i = 0; i < 16; ++i)
    {
        std::smatch m;
        const std::string& line = c[static_cast<std::size_t>(6 + i)];
        ASSERT_TRUE(std::regex_match(line, m, row)) << line;
        // Two rows belong to each job, from job 3 on: rows 0 and 1 are job 3, and rows 14 and 15
        // are job 10. Even rows are ordinary aim and odd ones pancake pick.
        EXPECT_EQ(m[1].str(), std::to_string(3 + i / 2));
        EXPECT_EQ(m[2].str(), i % 2 == 0 ? "ordinary" : "pancake pick");
        // A building that stayed up has no fall to measure, so its figures must all be zero. It
        // then adds nothing to the tip count either.
        if (m[3].str() == "never fell")
        {
            EXPECT_EQ(line.substr(line.find("never fell")), "never fell | 0.0 | 0.0 | 0.00 |");
        }
        // Strictly over 20 degrees: the printed turn rounds, so 20.0 itself is not counted.
        tips[static_cast<std::size_t>(i % 2)] += std::strtod(m[5].str().c_str(), nullptr) > 20.0 ? 1 : 0;
    }
    EXPECT_EQ(c[22], "");
    EXPECT_EQ(c[23], "One-piece tips (roof turn over 20 degrees): ordinary " + std::to_string(tips[0]) +
                         " of 8, pancake pick " + std::to_string(tips[1]) + " of 8.");
    // The report ends with two newlines; the last one closes a line and does not count as another,
    // so one empty line remains.
    EXPECT_EQ(c[24], "");

    // The console: the falls report up to the every-job table's header, then the whole clip report.
    const std::size_t header = out.size() - c.size() - 1;
    ASSERT_GE(out.size(), c.size() + 10);
    EXPECT_EQ(out[header],
              "| job | order | fall | lean at the fall | band | support share | first broken (row,col) |");
    for (std::size_t i = 0; i <= header; ++i)
    {
        EXPECT_EQ(out[i], file[i]);
    }
    for (std::size_t i = 0; i < c.size(); ++i)
    {
        EXPECT_EQ(out[header + 1 + i], c[i]);
    }
    // The table's rule and its 140 rows are only in the file.
    EXPECT_EQ(file.size(), header + 1 + 1 + 140);
}

} // namespace
} // namespace razebrook
