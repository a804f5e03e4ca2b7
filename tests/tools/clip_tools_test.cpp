// The tools that make the game's main scene, as programs: the houses probe's five lines, and the social
// clip runner's lines and exit codes, headless (it reads no pixels).
#include "dev/dev_seam.h"
#include "game/main.h"
#include "tools/tool_run.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

namespace razebrook
{
namespace
{

using test::lines_of;
using test::run;
using test::Stream;
using test::ToolRun;

// A number with an optional minus and exactly two decimals. The patterns below are built from it
// when the program starts, in order of declaration, so it must stay above them.
const std::string N = R"(-?\d+\.\d\d)";
const std::string V3 = R"(\()" + N + ", " + N + ", " + N + R"(\))";
const std::string RECT = R"(\()" + N + ", " + N + ", " + N + ", " + N + R"(\))";

TEST(ProbeHouses, PrintsFiveJobsBoxesTheSameEveryRun)
{
    const ToolRun first = run("probe_houses", "");
    ASSERT_EQ(first.code, 0);
    // Comparing the whole text of two separate processes catches anything that varies between
    // runs, such as an unseeded random choice.
    EXPECT_EQ(first.out, run("probe_houses", "").out);
    const std::vector<std::string> lines = lines_of(first.out);
    ASSERT_EQ(lines.size(), 5U) << first.out;
    const std::vector<std::string> jobs = {"1", "3", "10", "20", "35"};
    // The job number is the first capture group, which the loop reads as m[1]. The houses are
    // pairs of vectors joined by a plus and parted by spaces, and the list may be empty, so a job
    // without houses still matches.
    const std::regex line("job (\\d+) lot " + RECT + " plate " + RECT + " crane " + RECT + R"( houses \[()" +
                          V3 + R"(\+)" + V3 + R"(( )" + V3 + R"(\+)" + V3 + R"()*)?\] eye )" + V3);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, line)) << lines[i];
        EXPECT_EQ(m[1].str(), jobs[i]);
    }
    EXPECT_EQ(run("probe_houses", "jobs=3").code, 1);
}

// A headless clip run's standard output lines of its own (the game's lines dropped), or its error output.
ToolRun clip(const std::string& args, Stream read = Stream::OUT)
{
    // The run starts in the build folder, and its text is then cut down to lines with the tool's
    // own prefix, leaving the exit code as it was.
    ToolRun r = run("social_clip", "--headless -- " + args, std::filesystem::path(RAZEBROOK_BUILD_DIR), read);
    std::string mine;
    for (const std::string& line : lines_of(r.out))
    {
        if (line.rfind("social_clip: ", 0) == 0)
        {
            mine += line + "\n";
        }
    }
    r.out = mine;
    return r;
}

TEST(SocialClip, ALeadInOfTwoSecondsFellsTheBuildingTwoSecondsIntoTheFilm)
{
    // At 60 frames a second 130 frames last about 2.17 s, so the film goes on just long enough
    // after a fall at 2 s for the tool to report it.
    const ToolRun r = clip("lead=2 bot=operator frames=130");
    ASSERT_EQ(r.code, 0);
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 2U) << r.out;
    int step = 0;
    EXPECT_EQ(std::sscanf(lines[0].c_str(), "social_clip: the building falls 2.00 s into the film (step %d)",
                          &step),
              1)
        << lines[0];
    // Two seconds are 120 steps of 1/60 s. A fall later than step 120 leaves room for the whole
    // lead-in after the run's start.
    EXPECT_GT(step, 120);
    // The tolerance below is one frame for noticing the fall, about 0.0167 s, plus 0.005 s for
    // rounding to two decimals, so values up to about 2.02 pass.
    double at = 0.0;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "social_clip: the building fell at %lf s", &at), 1) << lines[1];
    // Found fallen at the start of the frame after the fall's tick; printed to 1/100 s.
    EXPECT_NEAR(at, 2.0, 1.0 / 60.0 + 0.005);
}

TEST(SocialClip, ALeadInThatNeverFallsAndARefusedStateEachSayItAndExitWithOne)
{
    struct Case
    {
        const char* args;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"bot=passive lead=2", "social_clip: the bot never brought the building down"},
        {"state=nope", "social_clip: 'nope' refused"},
        {"fill=0", "social_clip: fill must be above 0"},
        {"fill=-2 lens=street", "social_clip: fill must be above 0"},
        {"frames=0", "social_clip: frames must be above 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args);
        const ToolRun err = run("social_clip", std::string("--headless -- ") + c.args,
                                std::filesystem::path(RAZEBROOK_BUILD_DIR), Stream::ERR);
        EXPECT_EQ(err.code, 1);
        // The newline makes the message end its line, so extra words after it would fail. The
        // search runs over the unfiltered error output, where the game's own lines may stand
        // around it.
        EXPECT_NE(err.out.find(std::string(c.line) + "\n"), std::string::npos) << err.out;
    }
}

TEST(SocialClip, TheSwingStatePlaysSixHundredFramesAndEndsWithZero)
{
    // Main has the seam as a base only in some builds. Where it is absent the swing state cannot
    // be reached, so the test skips itself and returns before running the tool.
    if constexpr (!std::is_base_of_v<DevSeekSeam, Main>)
    {
        GTEST_SKIP() << "this build's root seeks no developer states";
    }
    const ToolRun r = run("social_clip", "--headless -- state=swing");
    EXPECT_EQ(r.code, 0);
}

} // namespace
} // namespace razebrook
