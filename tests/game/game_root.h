// A game root in a fresh tree on a fresh user folder, for the tests of its companions: booted as a player's
// run (with nothing on the stack) or frozen as a harness freezes it.
#pragma once

#include "engine/platform/files.h"
#include "engine/tree/scene_tree.h"
#include "game/career_file.h"
#include "game/main.h"
#include "menu_kit/sheet.h"
#include "save_slots/save_slots.h"
#include "temp_user_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace razebrook::test
{

// The process-wide state of the slot store, the career file and the sheet stack, forgotten on both sides
// of a test.
struct FreshClassState
{
    FreshClassState() { forget(); }
    ~FreshClassState() { forget(); }
    FreshClassState(const FreshClassState&) = delete;
    FreshClassState& operator=(const FreshClassState&) = delete;
    static void forget()
    {
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
        Sheet::reset_class_state();
    }
};

class GameRoot : public ::testing::Test
{
  protected:
    GameRoot() : folder("game_root_tests") { Files::set_project_root(RAZEBROOK_SOURCE_DIR); }
    ~GameRoot() override { tree.reset(); }

    // How the root starts: as a player's run (the title on the stack), with no screen open as play stands,
    // or frozen as a harness freezes it.
    enum class Run
    {
        PLAYER,
        IN_PLAY,
        FROZEN,
    };
    Main* start(Run run = Run::PLAYER, std::vector<std::string> args = {})
    {
        tree = std::make_unique<SceneTree>();
        tree->root()->set_size({1080, 2340});
        root = tree->root()->add_child(std::make_unique<Main>(std::move(args)));
        if (run == Run::IN_PLAY)
        {
            root->screens.clear();
            root->_sync_shell();
        }
        else if (run == Run::FROZEN)
        {
            root->freeze();
        }
        return root;
    }
    // Frames of the tree (timers, tweens, nodes' processing).
    void frames(int n, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i)
        {
            tree->iterate(dt);
        }
    }

    TempUserFolder folder;
    FreshClassState fresh;
    std::unique_ptr<SceneTree> tree;
    Main* root = nullptr;
};

} // namespace razebrook::test
