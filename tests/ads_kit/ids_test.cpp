// The unit choice by build kind and the game's configuration file.
#include "ads_kit/ids.h"
#include "engine/platform/constants_file.h"
#include "engine/platform/files.h"
#include "engine/platform/os.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace razebrook
{
namespace
{

// Checks how the ad units are picked: resolve() weighs the build kind against the game's own
// units, and game_ids() reads those units from a file under the project root. The file tests point
// the process at another root and have to put the old one back.
struct UnitsCase
{
    const char* name;
    bool release;
    AdsKitIds::Units live;
    AdsKitIds::UnitChoice expected;
};

TEST(AdsKitIds, ADebugBuildNeverUsesALiveUnit)
{
    const std::string demo_i(AdsKitIds::DEMO_INTERSTITIAL);
    const std::string demo_r(AdsKitIds::DEMO_REWARDED);
    // The choice is made for each unit apart. In the last row an empty rewarded unit falls back to
    // the demo one while the interstitial stays live, and a single live unit is enough to make the
    // third field true.
    const UnitsCase cases[] = {
        {"debug, live units empty", false, {}, {demo_i, demo_r, false}},
        {"debug, live units set", false, {"live/i", "live/r"}, {demo_i, demo_r, false}},
        {"release, live units empty", true, {}, {demo_i, demo_r, false}},
        {"release, live units set", true, {"live/i", "live/r"}, {"live/i", "live/r", true}},
        {"release, only the interstitial set", true, {"live/i", ""}, {"live/i", demo_r, true}},
    };
    for (const UnitsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdsKitIds::resolve(c.release, c.live), c.expected);
    }
}

TEST(AdsKitIds, TheGamesUnitsComeFromItsConfigurationFile)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("ads_ids_" + std::to_string(::getpid()));
    fs::create_directories(root / "src");
    const fs::path before = Files::project_root();
    Files::set_project_root(root);
    // Each call replaces the file's content, and the temporary stream closes at the end of the
    // statement, so the text is on disk before the next read.
    const auto write = [&](const std::string& text) { std::ofstream(root / "src" / "ads_ids.cfg") << text; };

    EXPECT_EQ(AdsKitIds::game_ids(), (AdsKitIds::Units{"", ""})) << "missing";
    write("INTERSTITIAL = \"live/i\"\nREWARDED = \"live/r\"\n");
    EXPECT_EQ(AdsKitIds::game_ids(), (AdsKitIds::Units{"live/i", "live/r"}));
    // A number and an unclosed list: neither gives a text, so both units come back empty, as with
    // a missing file.
    write("INTERSTITIAL = 12\nREWARDED = [\n");
    EXPECT_EQ(AdsKitIds::game_ids(), (AdsKitIds::Units{"", ""})) << "no text";
    EXPECT_EQ(AdsKitIds::for_this_build(), AdsKitIds::resolve(!Os::is_debug_build(), {}));

    Files::set_project_root(before);
    fs::remove_all(root);
}

TEST(AdsKitIds, TheProjectsOwnFileHoldsBothConstants)
{
    const std::filesystem::path before = Files::project_root();
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    const ConstantsFile file = ConstantsFile::load(AdsKitIds::GAME_IDS);
    EXPECT_EQ(file.status(), FileStatus::OK);
    // Only the presence of the names is checked, so the values may change freely.
    EXPECT_TRUE(file.has("INTERSTITIAL") && file.has("REWARDED"));
    Files::set_project_root(before);
}

} // namespace
} // namespace razebrook
