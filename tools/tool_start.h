// The start-up the tools that play the whole game share: a fresh temporary user folder unless one is given
// (so no tool touches a player's save), the main scene on the portrait design canvas, and the game's own log
// lines kept off standard output for the tools whose output is a report.
#pragma once

#include "dev/probe_text.h"
#include "engine/app/engine_app.h"
#include "engine/platform/command_line.h"
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/main.h"
#include "game/run_modes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook::tool_start
{

// The engine's pre-set-up hook of a tool: without --user-dir, a fresh temporary folder, named in a
// "USER_DIR <path>" log line; false (said on standard error) when none could be made.
inline bool fresh_user_dir(EngineOptions& options, std::string_view tool)
{
    if (options.user_dir)
    {
        return true;
    }
    const std::optional<std::filesystem::path> folder = RunModes::fresh_folder();
    if (!folder)
    {
        std::fprintf(
            stderr,
            "%.*s: no user folder of its own could be made in the temporary folder (%s); give one with "
            "--user-dir.\n",
            static_cast<int>(tool.size()), tool.data(), std::strerror(errno));
        return false;
    }
    options.user_dir = *folder;
    Log::info("USER_DIR " + folder->string()); // as the game's tool-driven runs say where they write
    return true;
}

// The game's plain log lines go to standard error, so a tool's standard output is its report alone.
inline void game_log_to_stderr()
{
    Log::set_sink(
        [](Log::Stream, std::string_view line)
        {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        });
}

// The arguments after the program's name, with --headless first when the tool reads no pixels.
inline std::vector<std::string> engine_args(int argc, char** argv, bool headless)
{
    std::vector<std::string> args;
    if (headless)
    {
        args.emplace_back("--headless");
    }
    for (int i = 1; i < argc; ++i)
    {
        args.emplace_back(argv[i]);
    }
    return args;
}

// The user arguments among them (empty when the engine's options cannot be read: the engine says why).
inline std::vector<std::string> user_args(const std::vector<std::string>& args)
{
    CommandLineResult parsed = CommandLine::parse(args);
    return parsed.ok ? parsed.options.user_args : std::vector<std::string>{};
}

// A probe's own arguments among args, read as the simulation probes read theirs; none (the refusal said on
// standard error) when one cannot be read.
inline std::optional<ProbeArgs> probe_args(std::string_view tool, unsigned keys,
                                           const std::vector<std::string>& args)
{
    const std::vector<std::string> user = user_args(args);
    const ProbeArgsRead read = ProbeText::read_args(tool, keys, {user.begin(), user.end()});
    if (!read.ok)
    {
        ProbeText::refuse(read);
        return std::nullopt;
    }
    return read.args;
}

// Makes the game's main scene under the tree's root on the design canvas; nullptr when it is no game root.
inline Main* make_root(SceneTree& tree)
{
    tree.root()->set_content_scale({1080.0F, 2340.0F});
    return dynamic_cast<Main*>(tree.change_main_scene_now([] { return std::make_unique<Main>(); }));
}

// Runs the engine on args with the game's main scene made and a fresh user folder, then body on the root:
// the exit code to quit with after this frame, or none to let the frames run (a node of the tool's own
// ends them).
inline int run(std::string_view tool, const std::vector<std::string>& args,
               const std::function<std::optional<int>(SceneTree&, Main&)>& body)
{
    const std::string name(tool);
    return EngineApp::run(
        name, args,
        [&body](SceneTree& tree, const EngineOptions&)
        {
            Main* root = make_root(tree);
            if (root == nullptr)
            {
                return false;
            }
            if (const std::optional<int> code = body(tree, *root))
            {
                tree.quit(*code);
            }
            return true;
        },
        [&name](EngineOptions& options) { return fresh_user_dir(options, name); });
}

} // namespace razebrook::tool_start
