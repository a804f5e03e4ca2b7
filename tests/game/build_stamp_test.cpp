// The build line and the stamp's constants: the version from the project's one place, a real commit, the
// engine's build kind, and never a placeholder.
#include "engine/platform/os.h"
#include "game/build_stamp.h"
#include "game/changelog.h"
#include "menu_kit/build_notes.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace razebrook
{
namespace
{

TEST(BuildStamp, TheBuildLineIsTheVersionTheCommitAndTheBuildKind)
{
    const std::string line = BuildStamp::line();
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(^v0\.15\.1 \| [0-9a-f]{7} \| (debug|release)$)")))
        << line;
    EXPECT_EQ(BuildStamp::built(), Os::build_kind());
    EXPECT_TRUE(line.ends_with("| " + Os::build_kind()));
    EXPECT_NE(line.find(std::string(BuildStamp::HEAD)), std::string::npos);
    EXPECT_EQ(line.find("unbuilt"), std::string::npos);
    EXPECT_EQ(line.find("UTC"), std::string::npos);
    EXPECT_TRUE(std::regex_match(std::string(BuildStamp::HEAD), std::regex("[0-9a-f]{7}")));
}

TEST(BuildStamp, TheConstantsForTheBuildNotesAreTheCommitAndTheVersionWithoutABuildTime)
{
    const nlohmann::ordered_json constants = BuildStamp::constants();
    EXPECT_EQ(constants, (nlohmann::ordered_json{{"HEAD", std::string(BuildStamp::HEAD)},
                                                 {"VERSION", std::string(BuildStamp::VERSION)}}));
    EXPECT_FALSE(constants.contains("BUILT_AT"));
    // Handed to the menu kit, the stamp keeps the build notes and the frame counter off, even in debug.
    BuildNotes::set_stamp(&BuildStamp::constants);
    EXPECT_EQ(BuildNotes::stamp(), constants);
    EXPECT_FALSE(BuildNotes::is_test_build(std::nullopt, true));
    EXPECT_TRUE(BuildNotes::lines(std::nullopt, true).empty());
    BuildNotes::reset_class_state();
}

TEST(BuildStamp, TheVersionIsTheProjectsOneVersion)
{
    std::ifstream in(std::string(RAZEBROOK_SOURCE_DIR) + "/CMakeLists.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::smatch found;
    const std::string cmake = text.str();
    ASSERT_TRUE(std::regex_search(cmake, found, std::regex(R"(project\(razebrook VERSION ([0-9.]+))")));
    EXPECT_EQ(found[1].str(), Changelog::VERSION);
    EXPECT_EQ(BuildStamp::VERSION, Changelog::VERSION);
}

} // namespace
} // namespace razebrook
