// Run modes read from the command line's user arguments, and the user folder a tool-driven run chooses.
#include "engine/platform/command_line.h"
#include "engine/platform/log.h"
#include "game/run_modes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;

// Hands lists of user arguments to RunModes and checks which kind of run it sees in them, and
// which user folder it then chooses. The sorting tests are plain calls on lists. The folder tests
// also catch the log through a sink that is shared by the whole process, so they set it before the
// call and hand back an empty one afterwards.
TEST(RunModes, ArgumentListsTellToolDrivenFilmedAndTouredRunsApart)
{
    struct Case
    {
        std::vector<std::string> args;
        bool tool;
        bool filming;
        bool tour;
    };
    // The near misses "beats" and "xpolicy=operator" guard against matching part of a word. A tour
    // alone is false in all three columns, but together with touch it is true in all three.
    const Case cases[] = {
        {{}, false, false, false},
        {{"record"}, false, false, false}, // a bare record keeps the player's own run
        {{"policy=operator"}, true, false, false},
        {{"replay=run.json"}, true, false, false},
        {{"record=run.json"}, true, false, false},
        {{"state=collapse"}, true, false, false},
        {{"touch"}, true, false, false},
        {{"beat"}, true, false, false},
        {{"beat=30"}, true, false, false},
        {{"beats"}, false, false, false},
        {{"xpolicy=operator"}, false, false, false},
        {{"first_minute"}, false, false, false}, // filming needs a tool
        {{"tour"}, false, false, false},
        {{"policy=operator", "first_minute"}, true, true, false},
        {{"tour", "touch"}, true, true, true},
        {{"visuals=low", "flight"}, false, false, false},
    };
    for (const Case& c : cases)
    {
        // Printed with a failure, since the line number is the same for each case of the table.
        std::string shown;
        for (const std::string& a : c.args)
        {
            shown += a + " ";
        }
        EXPECT_EQ(RunModes::driven_by_a_tool(c.args), c.tool) << shown;
        EXPECT_EQ(RunModes::filming(c.args), c.filming) << shown;
        EXPECT_EQ(RunModes::tour_wanted(c.args), c.tour) << shown;
    }
}

TEST(RunModes, VisualsArgumentsComeInOrderAndTheReportNeedsAPhoneOrBeat)
{
    // Other words are skipped, while "visuals=" still counts and gives an empty value.
    EXPECT_EQ(RunModes::visuals_args({"visuals=low", "beat", "visuals=ultra", "visuals="}),
              (std::vector<std::string>{"low", "ultra", ""}));
    EXPECT_TRUE(RunModes::visuals_args({"visual=low"}).empty());
    EXPECT_TRUE(RunModes::reports_visuals({"beat"}, false));
    EXPECT_TRUE(RunModes::reports_visuals({}, true));
    // Only the bare word turns the report on; "beat=30" makes a run tool-driven without it.
    EXPECT_FALSE(RunModes::reports_visuals({"beat=30"}, false));
}

TEST(RunModesUserDir, AToolDrivenRunWithoutAFolderGetsAFreshOneAndSaysWhere)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it has to be replaced before the list goes
    // out of scope.
    Log::set_sink([&lines](Log::Stream, std::string_view line) { lines.emplace_back(line); });
    EngineOptions tool;
    tool.user_args = {"policy=operator"};
    ASSERT_TRUE(RunModes::choose_user_dir(tool));
    Log::set_sink({});
    ASSERT_TRUE(tool.user_dir.has_value());
    EXPECT_TRUE(fs::is_directory(*tool.user_dir));
    // The folder already exists when the call returns, with nothing in it yet.
    EXPECT_TRUE(fs::is_empty(*tool.user_dir));
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], "USER_DIR " + tool.user_dir->string());

    // A second run gets another folder, never the first one's.
    EngineOptions again;
    again.user_args = {"touch"};
    // Swallows the second announcement, which this test does not look at.
    Log::set_sink([](Log::Stream, std::string_view) {});
    ASSERT_TRUE(RunModes::choose_user_dir(again));
    Log::set_sink({});
    // Both folders still stand at this point, so the names are compared before either is removed.
    EXPECT_NE(*again.user_dir, *tool.user_dir);
    fs::remove_all(*tool.user_dir);
    fs::remove_all(*again.user_dir);
}

TEST(RunModesUserDir, AGivenFolderAndAPlayersRunAreLeftAlone)
{
    std::vector<std::string> lines;
    Log::set_sink([&lines](Log::Stream, std::string_view line) { lines.emplace_back(line); });
    EngineOptions given;
    given.user_args = {"policy=operator"};
    // The path need not exist, as the test asks only that it comes back unchanged.
    given.user_dir = fs::path("/somewhere/given");
    EXPECT_TRUE(RunModes::choose_user_dir(given));
    EXPECT_EQ(*given.user_dir, fs::path("/somewhere/given"));
    EngineOptions player;
    player.user_args = {"record", "visuals=low"};
    // Success here means that there was nothing to choose: the bare record leaves this a player's
    // run, and the folder stays unset.
    EXPECT_TRUE(RunModes::choose_user_dir(player));
    EXPECT_FALSE(player.user_dir.has_value());
    Log::set_sink({});
    // Neither run may announce a folder, because neither was given a new one.
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace razebrook
