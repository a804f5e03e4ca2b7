// A game root in a fresh tree on a fresh user folder, for the tests of its companions: booted as a player's
// run (with nothing on the stack) or frozen as a harness freezes it.
#pragma once

#include "engine/platform/files.h"
#include "engine/tree/scene_tree.h"
#include "game/career_file.h"
#include "game/main.h"
#include "game/stand_in_shell.h"
#include "menu_kit/sheet.h"
#include "save_slots/save_slots.h"
#include "temp_user_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace razebrook::test
{

class GameRoot : public ::testing::Test
{
  protected:
    GameRoot() : folder("game_root_tests")
    {
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
        Sheet::reset_class_state();
    }
    ~GameRoot() override
    {
        tree.reset();
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
        Sheet::reset_class_state();
    }

    Main* start(std::vector<std::string> args = {})
    {
        tree = std::make_unique<SceneTree>();
        tree->root()->set_size({1080, 2340});
        root = tree->root()->add_child(std::make_unique<Main>(std::move(args)));
        return root;
    }
    // A player's run with no screen open, as play stands.
    Main* start_in_play()
    {
        start();
        root->screens.clear();
        root->shell()->sync();
        return root;
    }
    Main* start_frozen()
    {
        start();
        root->freeze();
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
    std::unique_ptr<SceneTree> tree;
    Main* root = nullptr;
};

} // namespace razebrook::test
