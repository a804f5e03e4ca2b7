// The root's developer seam on a fresh user folder: the bot thumb that the driver pushes, the refused policy
// name, the zero relative drag, and the heartbeat's values.
#include "engine/platform/files.h"
#include "engine/tree/scene_tree.h"
#include "game/career_file.h"
#include "game/main.h"
#include "menu_kit/sheet.h"
#include "save_slots/save_slots.h"
#include "temp_user_folder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace razebrook
{
namespace
{

// Fixture for the developer-seam tests. Logged lines are read from folder.lines, and frozen_root()
// builds the tree on demand, so a test can also look at a Main that is in no tree.
class MainSeam : public ::testing::Test
{
  protected:
    MainSeam() : folder("main_dev_tests")
    {
        // Class-level state outlives a test within one process, so it is cleared here, before any
        // root is built.
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
        Sheet::reset_class_state();
    }
    // Drops the tree while the folder still exists, whatever order the members are declared in.
    ~MainSeam() override { tree.reset(); }

    // A frozen root in a tree whose 540 x 1170 window shows the 1080 x 2340 canvas, as the game's does.
    Main* frozen_root()
    {
        // A second call replaces the tree and destroys the earlier root with it, so a pointer kept
        // from the first call must not be used again.
        tree = std::make_unique<SceneTree>();
        tree->root()->set_size({540, 1170});
        tree->root()->set_content_scale({1080.0F, 2340.0F});
        root = tree->root()->add_child(std::make_unique<Main>(std::vector<std::string>{"policy=operator"}));
        root->freeze();
        return root;
    }

    TempUserFolder folder;
    std::unique_ptr<SceneTree> tree;
    Main* root = nullptr;
};

// The thumb-up answer is a point that is not finite, so this tells a touch from no touch.
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

long count_of(const std::vector<std::string>& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line);
}

TEST_F(MainSeam, EveryPolicyButThePassiveOneTouchesDownInTheViewportAndNoneDragsRelatively)
{
    frozen_root();
    for (const std::string_view policy : YardBot::ALL)
    {
        SCOPED_TRACE(policy);
        BotMemory mem;
        EXPECT_EQ(root->bot_drag_pixels(policy, mem, 540.0), Vec2{});
        const Vec2 at = root->bot_touch_pixels(policy, mem, {540.0, 1170.0});
        EXPECT_EQ(finite(at), policy != YardBot::PASSIVE);
        // The passive policy has no point to compare. For the others the scale is 540 / 1080 =
        // 0.5: a landing at canvas x 400 with an offset of 100 gives window x 250.
        if (finite(at))
        {
            // The landing and the wanted offset are canvas pixels, half as many in this window.
            const ThumbAnswer w = YardBot::wants(policy, *root->yard, mem);
            const glm::dvec2 land = root->bot_landing();
            EXPECT_DOUBLE_EQ(at.x, (land.x + w.offset.x) * 0.5);
            EXPECT_DOUBLE_EQ(at.y, (land.y + w.offset.y) * 0.5);
        }
    }
    BotMemory mem;
    // A drag request under an unknown name answers zero and leaves the refusal flag down; the
    // touch request in the next test raises it.
    EXPECT_EQ(root->bot_drag_pixels("nope", mem, 540.0), Vec2{});
    EXPECT_FALSE(root->bot_policy_refused());
}

TEST_F(MainSeam, APolicyNameOutsideTheListIsReportedOnceAndAnsweredWithTheThumbUp)
{
    for (const bool quiet : {false, true})
    {
        SCOPED_TRACE(quiet);
        folder.lines.clear();
        frozen_root();
        root->bot_quiet = quiet;
        BotMemory mem;
        // The whole string counts as the name and is not split at the comma. It is asked twice so
        // that the line count below can show a repeat.
        EXPECT_FALSE(finite(root->bot_touch_pixels("operator,beat=120", mem, {540.0, 1170.0})));
        EXPECT_FALSE(finite(root->bot_touch_pixels("operator,beat=120", mem, {540.0, 1170.0})));
        EXPECT_TRUE(root->bot_policy_refused());
        EXPECT_EQ(count_of(folder.lines,
                           "bot_touch_pixels: no policy named 'operator,beat=120'. This game implements "
                           "['passive', 'operator', 'front_first', 'pumper', 'to_the_stop']."),
                  quiet ? 0 : 1);
    }
}

// Separate memories keep the second answer from leaning on what the first ask stored.
TEST_F(MainSeam, AskingTheOperatorTwiceOnAFreshYardGivesOnePointAndLeavesTheYardAlone)
{
    frozen_root();
    BotMemory first;
    BotMemory second;
    const Vec2 a = root->bot_touch_pixels(YardBot::OPERATOR, first, {540.0, 1170.0});
    const Vec2 b = root->bot_touch_pixels(YardBot::OPERATOR, second, {540.0, 1170.0});
    EXPECT_EQ(a, b);
    EXPECT_FALSE(root->yard->thumb_down);
    EXPECT_EQ(root->yard->swing->haul, 0.0);
    EXPECT_EQ(root->yard->slew_target, 0.0);
    EXPECT_EQ(root->yard->time, 0.0);
}

TEST_F(MainSeam, TheHeartbeatGivesItsValuesInOrderSnappedAndIsEmptyWithoutAYard)
{
    Main loose(std::vector<std::string>{});
    EXPECT_TRUE(loose.dev_heartbeat().empty());

    frozen_root();
    for (int i = 0; i < 4; ++i)
    {
        root->yard->advance(1.0 / 60.0);
    }
    const Heartbeat beat = root->dev_heartbeat();
    ASSERT_EQ(beat.size(), 5U);
    // Four steps of 1/60 s make 0.0667, which snaps to 0.07.
    EXPECT_EQ(beat[0], (HeartbeatEntry{"t", 0.07}));
    EXPECT_EQ(beat[1].key, "theta");
    const double theta = std::get<double>(beat[1].value);
    // A value already snapped to one decimal is unchanged by rounding it again.
    EXPECT_EQ(theta, std::round(theta * 10.0) / 10.0);
    EXPECT_EQ(beat[2], (HeartbeatEntry{"slew", 0.0}));
    // The value is a variant, so the integer type matters: a double 0.0 would not compare equal.
    EXPECT_EQ(beat[3], (HeartbeatEntry{"swings", std::int64_t{0}}));
    EXPECT_EQ(beat[4], (HeartbeatEntry{"down", std::int64_t{0}}));
}

} // namespace
} // namespace razebrook
