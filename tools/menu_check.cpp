// menu_check: judges every screen and sheet of the game headless with the menu screen checker, in a fresh
// temporary user folder, each on a fresh main scene built by its developer state, and the slot picker with
// its cards and with an erase strip; the first judgement also scans the project's sources for lists without
// drag scroll. Run it from the project folder. Prints "menu_check: <state>: <line>" for each finding and
// exits with 1 on any (or on an argument, which it takes none of), else prints "menu_check: <n> screens, no
// findings" and exits with 0.
#include "ads_kit/ads.h"
#include "game/build_stamp.h"
#include "game/menu_check_run.h"
#include "menu_kit/build_notes.h"
#include "tool_start.h"

#include <memory>

int main(int argc, char** argv)
{
    using namespace razebrook;
    const std::vector<std::string> args = tool_start::engine_args(argc, argv, true);
    // It takes no arguments of its own: one given is refused, rather than handed on to the game.
    if (!tool_start::probe_args("menu_check", ProbeText::NO_KEYS, args))
    {
        return MenuCheckRun::FOUND;
    }
    tool_start::game_log_to_stderr();
    return tool_start::run("menu_check", args,
                           [](SceneTree& tree, Main&) -> std::optional<int>
                           {
                               // The tree the game program builds: the "Ads" node beside the game and the
                               // build notes' stamp, so the More page is judged as a player sees it.
                               tree.root()->add_child(std::make_unique<AdsNode>());
                               BuildNotes::set_stamp([] { return BuildStamp::constants(); });
                               MenuCheckRun checks(tree, [&tree] { return tool_start::make_root(tree); });
                               return checks.run();
                           });
}
