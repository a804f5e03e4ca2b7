// The game program: the engine's loop with the "Ads" node under the tree's root, the game root as the main
// scene, on the portrait design canvas, and the command-line driver after it.
#include "game/main.h"

#include "ads_kit/ads.h"
#include "dev/driver/replay_player.h"
#include "engine/app/engine_app.h"
#include "engine/platform/crash_handler.h"
#include "engine/tree/scene_tree.h"
#include "game/build_stamp.h"
#include "game/run_modes.h"
#include "menu_kit/build_notes.h"

#include <memory>

int main(int argc, char** argv)
{
    using namespace razebrook;
    return EngineApp::run_main(
        argc, argv,
        [](SceneTree& tree, const EngineOptions&)
        {
            CrashHandler::set_header(Main::crash_header());
            tree.root()->add_child(std::make_unique<AdsNode>());
            tree.root()->set_content_scale({1080.0F, 2340.0F});
            BuildNotes::set_stamp([] { return BuildStamp::constants(); });
            tree.change_main_scene_now([] { return std::make_unique<Main>(); });
            // After the main scene, the driver hears input before the game and outlives its reloads.
            tree.root()->add_child(std::make_unique<ReplayPlayer>());
            return true;
        },
        RunModes::choose_user_dir);
}
