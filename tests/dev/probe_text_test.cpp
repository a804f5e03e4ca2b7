// The probes' argument reading, fall columns and whole-file writing.
#include "dev/probe_text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

namespace razebrook
{
namespace
{

TEST(ProbeText, JobsTakeOneJobOrAnUpwardRangeWithinTheCareer)
{
    struct Case
    {
        const char* text;
        std::optional<JobRange> want;
    };
    // Both ends must lie between 1 and 100000, and the first may not exceed the last. 2147483649
    // is one of the texts that would wrap to a negative number in a 32-bit int, and the
    // twenty-digit one overflows 64 bits as well. A second dash is refused wherever it stands, so
    // "3--5" is not read as 3 to -5.
    const Case CASES[] = {
        {"3-5", JobRange{3, 5}},
        {"7", JobRange{7, 7}},
        {"1-35", JobRange{1, 35}},
        {"4-4", JobRange{4, 4}},
        {"100000", JobRange{100000, 100000}},
        {"99999-100000", JobRange{99999, 100000}},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"3-", std::nullopt},
        {"-5", std::nullopt},
        {"-", std::nullopt},
        {"0-3", std::nullopt},
        {"0", std::nullopt},
        {"3-0", std::nullopt},
        {"4-a", std::nullopt},
        {"1.5", std::nullopt},
        {" 3", std::nullopt},
        {"5-3", std::nullopt},
        {"2-3-9", std::nullopt},
        {"1-abc-3", std::nullopt},
        {"3--5", std::nullopt},
        {"100001", std::nullopt},
        {"1-100001", std::nullopt},
        {"2147483649", std::nullopt},
        {"1-99999999999999999999", std::nullopt},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProbeText::jobs(c.text), c.want);
    }
}

TEST(ProbeText, CableIsZeroOrALengthBetweenTheFirstAndLastRungs)
{
    struct Case
    {
        const char* text;
        std::optional<double> want;
    };
    // Both limits, 4.0 and 5.1, are accepted, and 4.75 shows that a length is taken as given, not
    // rounded to a rung. 1e308 is a finite double but out of range, while 1e400 fits no double.
    // nan compares false with everything, so a check that only rejects values below 4.0 or above
    // 5.1 would let it through.
    const Case CASES[] = {
        {"0", 0.0},
        {"4.0", 4.0},
        {"4.4", 4.4},
        {"5.1", 5.1},
        {"4.75", 4.75},
        {"3.99", std::nullopt},
        {"5.11", std::nullopt},
        {"-2", std::nullopt},
        {"1e308", std::nullopt},
        {"1e400", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"", std::nullopt},
        {"long", std::nullopt},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProbeText::cable(c.text), c.want);
    }
}

TEST(ProbeText, ReadArgsTakesOnlyTheProbesOwnKeysAndNamesTheOneItCannotRead)
{
    // The keys are bits joined into one mask, which tells read_args what this probe accepts. The
    // same cable=4.4 is read with this mask and refused with JOBS_KEY alone.
    constexpr unsigned JOBS_PROBE =
        ProbeText::CABLE_KEY | ProbeText::BOTS_KEY | ProbeText::JOBS_KEY | ProbeText::TRACE_KEY;
    struct Case
    {
        const char* name;
        unsigned keys;
        std::vector<std::string_view> args;
        std::optional<ProbeArgs> want; // empty: refused, naming the argument in refused
        const char* refused;
    };
    // jobs is left alone although the case passes jobs=1-35, so the match also holds the default
    // range to 1-35.
    ProbeArgs planner;
    planner.by_district = true;
    planner.bots = "operator";
    // The case gives cable=district first and cable=4.4 after it. The later one wins and
    // by_district is back at its default.
    ProbeArgs metres;
    metres.cable = 4.4;
    metres.jobs = {2, 3};
    ProbeArgs trace;
    trace.by_district = true;
    trace.trace = 1;
    // The case says only trace=1, and the policy must then come out as operator.
    trace.trace_policy = "operator";
    ProbeArgs trace_pumper;
    // The value 3:pumper splits at the colon into the job and the policy.
    trace_pumper.trace = 3;
    trace_pumper.trace_policy = "pumper";
    ProbeArgs hand;
    hand.jobs = {3, 5};
    ProbeArgs path;
    path.path = "out/clip.md";
    // A refusal names the argument that could not be read, even when a good one follows it, as
    // jobs=1 follows bots= here. An empty value is refused like an unknown one. Order matters for
    // the trace: cable=district is accepted before it, but cable=4.4 after it is refused, though
    // the metres case reads that same text. An empty path would be invisible in the message, so it
    // is named as a pair of quotes.
    const Case CASES[] = {
        {"planner table", JOBS_PROBE, {"cable=district", "bots=operator", "jobs=1-35"}, planner, ""},
        {"metres", JOBS_PROBE, {"cable=district", "cable=4.4", "jobs=2-3"}, metres, ""},
        {"trace", JOBS_PROBE, {"cable=district", "trace=1"}, trace, ""},
        {"trace policy", JOBS_PROBE, {"trace=3:pumper"}, trace_pumper, ""},
        {"nothing", JOBS_PROBE, {}, ProbeArgs{}, ""},
        {"hand", ProbeText::JOBS_KEY, {"jobs=3-5"}, hand, ""},
        {"no keys", ProbeText::NO_KEYS, {}, ProbeArgs{}, ""},
        {"path", ProbeText::PATH_ARG, {"out/clip.md"}, path, ""},
        {"unknown key", JOBS_PROBE, {"colour=red"}, std::nullopt, "colour=red"},
        {"key without value", JOBS_PROBE, {"jobs"}, std::nullopt, "jobs"},
        {"backwards", JOBS_PROBE, {"jobs=5-3"}, std::nullopt, "jobs=5-3"},
        {"junk part", JOBS_PROBE, {"jobs=1-abc-3"}, std::nullopt, "jobs=1-abc-3"},
        {"past the career", JOBS_PROBE, {"jobs=2147483649"}, std::nullopt, "jobs=2147483649"},
        {"unknown bots", JOBS_PROBE, {"bots=nosuch"}, std::nullopt, "bots=nosuch"},
        {"empty bots", JOBS_PROBE, {"bots=", "jobs=1"}, std::nullopt, "bots="},
        {"unknown trace policy", JOBS_PROBE, {"trace=1:nosuchpolicy"}, std::nullopt, "trace=1:nosuchpolicy"},
        {"empty trace policy", JOBS_PROBE, {"trace=1:"}, std::nullopt, "trace=1:"},
        {"trace past the career", JOBS_PROBE, {"trace=2147483649"}, std::nullopt, "trace=2147483649"},
        {"after the trace", JOBS_PROBE, {"trace=1", "colour=red"}, std::nullopt, "colour=red"},
        {"cable after the trace", JOBS_PROBE, {"trace=1", "cable=4.4"}, std::nullopt, "cable=4.4"},
        {"huge cable", JOBS_PROBE, {"cable=1e308"}, std::nullopt, "cable=1e308"},
        {"short cable", JOBS_PROBE, {"cable=1"}, std::nullopt, "cable=1"},
        {"cable on the hand", ProbeText::JOBS_KEY, {"cable=4.4"}, std::nullopt, "cable=4.4"},
        {"argument to none", ProbeText::NO_KEYS, {"jobs=1"}, std::nullopt, "jobs=1"},
        {"second path", ProbeText::PATH_ARG, {"a.md", "b.md"}, std::nullopt, "b.md"},
        {"empty path", ProbeText::PATH_ARG, {""}, std::nullopt, "\"\""},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        const ProbeArgsRead read = ProbeText::read_args("probe_x", c.keys, c.args);
        EXPECT_EQ(read.ok, c.want.has_value());
        if (c.want)
        {
            EXPECT_EQ(read.args, *c.want);
            EXPECT_EQ(read.refusal, "");
            // A read that succeeded has an empty refusal, so the message checks below do not apply
            // to it.
            continue;
        }
        // rfind from position 0 can match only at the start, so this asks that the message begin
        // with the probe's name.
        EXPECT_EQ(read.refusal.rfind("probe_x: ", 0), 0U) << read.refusal;
        EXPECT_NE(read.refusal.find(c.refused), std::string::npos) << read.refusal;
    }
}

TEST(ProbeText, NumbersMustBeWholeTextsAndFinite)
{
    EXPECT_EQ(ProbeText::real("4.8"), 4.8);
    EXPECT_EQ(ProbeText::real("0"), 0.0);
    // A number followed by anything else is refused rather than cut short at the first odd
    // character.
    EXPECT_EQ(ProbeText::real("4.8m"), std::nullopt);
    EXPECT_EQ(ProbeText::real("inf"), std::nullopt);
    EXPECT_EQ(ProbeText::real("nan"), std::nullopt);
    EXPECT_EQ(ProbeText::real(""), std::nullopt);
    EXPECT_EQ(ProbeText::whole("12"), 12);
    // A trace value with a policy therefore has to be split at its colon before the job number is
    // read with whole.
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
    // The columns depend on this flag: until it is set they read a dash, whatever the fall record
    // holds.
    b.fallen = true;
    b.fall.kind = Building::TOPPLE;
    b.fall.in_lot = false;
    b.fall.neighbours = {"left", "right"};
    b.fall.buried = true;
    EXPECT_EQ(ProbeText::fall_kind(b), "topple");
    EXPECT_EQ(ProbeText::lot(b), "OUT");
    EXPECT_EQ(ProbeText::next_door(b), "left,right");
    EXPECT_EQ(ProbeText::buried(b), "BURIED");
    // A fresh record replaces the topple while the building stays fallen. Its default kind reads
    // as pancake. With no neighbours hit the column is empty, which differs from the dash of a
    // standing building.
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
    // Clears what an interrupted earlier run may have left, so that the folders a and b are really
    // missing at the first write. Removing a folder that does not exist is no error.
    fs::remove_all(dir);
    const std::string path = (dir / "a" / "b" / "report.md").string();
    ASSERT_TRUE(ProbeText::write_whole(path, "one\n"));
    // The second write must replace the first text, not add to it.
    ASSERT_TRUE(ProbeText::write_whole(path, "two\nlines\n"));
    // Binary mode keeps the line ends as they are on disk, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "two\nlines\n");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // A folder where the file should go cannot be written over.
    fs::create_directories(dir / "blocked.md");
    EXPECT_FALSE(ProbeText::write_whole((dir / "blocked.md").string(), "x"));
    // The refused write must also leave the folder in its place.
    EXPECT_TRUE(fs::is_directory(dir / "blocked.md"));
    fs::remove_all(dir);
}

TEST(ProbeText, WritersOfOneReportAtOnceLeaveOneOfTheirTextsWhole)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(RAZEBROOK_BUILD_DIR) / "probe_text_writers";
    fs::remove_all(dir);
    const std::string path = (dir / "report.md").string();
    // Different letters and lengths make any mixture show. Were b written over a without cutting
    // the file, 150000 b would be followed by 50000 a.
    const std::string a(200000, 'a');
    const std::string b(150000, 'b');
    // One round may happen to run the two writers one after the other, so the race is tried twenty
    // times. In the first round the folder is missing as well, and both writers need it.
    for (int round = 0; round < 20; ++round)
    {
        // Each thread writes only its own flag, and both are joined before the flags are read, so
        // the test itself has no data race.
        bool ok_a = false;
        bool ok_b = false;
        std::thread first([&] { ok_a = ProbeText::write_whole(path, a); });
        std::thread second([&] { ok_b = ProbeText::write_whole(path, b); });
        first.join();
        second.join();
        // Both calls must report success, even though only one of the texts can remain.
        ASSERT_TRUE(ok_a && ok_b);
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A plain truth check keeps up to 200000 letters out of the failure message, which gives
        // the round instead.
        ASSERT_TRUE(text.str() == a || text.str() == b) << "round " << round << " left a torn report";
    }
    // Nothing but the report is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(ProbeText, FormatPrintsIntoAString)
{
    // The nearest double to 1.005 lies slightly below it, so two decimals give 1.00 and not 1.01.
    EXPECT_EQ(ProbeText::format("%3d|%-4s|%.2f", 7, "ab", 1.005), "  7|ab  |1.00");
    EXPECT_EQ(ProbeText::format("%s", ""), "");
}

} // namespace
} // namespace razebrook
