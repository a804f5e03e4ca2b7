// social_clip: plays a short portrait clip of the game in its window, from a developer state or from a
// bot-played job that falls a chosen number of seconds in, under the phone lens and optionally a developer
// lens. It writes no file; record the window. With --headless it plays the same ticks unseen. For example
//   social_clip -- bot=operator lead=2 lens=facade frames=600
// Exit code 0 for a finished clip, 1 for a refused state or argument, or a lead-in run that never fell.
#include "game/social_clip.h"

#include "engine/tree/scene_tree.h"
#include "tool_start.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    using namespace razebrook;
    const std::vector<std::string> args = tool_start::engine_args(argc, argv, false);
    const ClipSettingsRead read = SocialClip::read(tool_start::user_args(args));
    if (!read.ok)
    {
        std::fprintf(stderr, "%s\n", read.refusal.c_str());
        return SocialClip::FAILED;
    }
    return tool_start::run("social_clip", args,
                           [&read](SceneTree& tree, Main& root) -> std::optional<int>
                           {
                               // After the game, as the driver sits: the clip steps the frozen root once a
                               // frame and ends the run.
                               tree.root()->add_child(std::make_unique<SocialClip>(root, read.settings));
                               return std::nullopt;
                           });
}
