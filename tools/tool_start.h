// The start-up the tools that play the whole game share: a fresh temporary user folder unless one is given
// (so no tool touches a player's save), the main scene on the portrait design canvas, the game's own log
// lines kept off standard output for the tools whose output is a report, and for the tools that save
// pictures a capture view holding the main scene, frozen, tiered, chromed and sought.
#pragma once

#include "dev/probe_text.h"
#include "engine/app/engine_app.h"
#include "engine/app/renderer.h"
#include "engine/draw/image.h"
#include "engine/platform/command_line.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/main.h"
#include "game/menu_look.h"
#include "game/run_modes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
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

// What a tool's set-up decided: the run cannot go on, its frames run (a node of the tool's own ends them),
// or it quits with a code after this frame.
struct SetUp
{
    enum class Kind
    {
        REFUSED,
        RUNS,
        QUITS
    };
    Kind kind = Kind::REFUSED;
    int code = 0;

    static SetUp refused() { return {}; }
    static SetUp runs() { return {Kind::RUNS, 0}; }
    static SetUp quits(int exit_code) { return {Kind::QUITS, exit_code}; }
};

// Runs the engine on args in a fresh user folder (unless one is given), then set_up on the tree.
inline int run_on_tree(std::string_view tool, const std::vector<std::string>& args,
                       const std::function<SetUp(SceneTree&)>& set_up)
{
    const std::string name(tool);
    return EngineApp::run(
        name, args,
        [&set_up](SceneTree& tree, const EngineOptions&)
        {
            const SetUp started = set_up(tree);
            if (started.kind == SetUp::Kind::QUITS)
            {
                tree.quit(started.code);
            }
            return started.kind != SetUp::Kind::REFUSED;
        },
        [&name](EngineOptions& options) { return fresh_user_dir(options, name); });
}

// Runs the engine on args with the game's main scene made and a fresh user folder, then body on the root:
// the exit code to quit with after this frame, or none to let the frames run (a node of the tool's own
// ends them).
inline int run(std::string_view tool, const std::vector<std::string>& args,
               const std::function<std::optional<int>(SceneTree&, Main&)>& body)
{
    return run_on_tree(tool, args,
                       [&body](SceneTree& tree)
                       {
                           Main* root = make_root(tree);
                           if (root == nullptr)
                           {
                               return SetUp::refused();
                           }
                           const std::optional<int> code = body(tree, *root);
                           return code ? SetUp::quits(*code) : SetUp::runs();
                       });
}

// A tool's key=value user arguments: split at the first "=", an argument without one or beginning with it
// ignored, a later key replacing an earlier one.
inline std::map<std::string, std::string> key_values(const std::vector<std::string>& user)
{
    std::map<std::string, std::string> out;
    for (const std::string& arg : user)
    {
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0)
        {
            continue;
        }
        out[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
    return out;
}

// The comma list's entries, empty ones dropped.
inline std::vector<std::string> comma_list(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size())
    {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        if (comma > at)
        {
            out.emplace_back(text.substr(at, comma - at));
        }
        at = comma + 1;
    }
    return out;
}

// A comma list of frame numbers: each a whole number of at least 1 (the first frame after start-up is 1);
// any other entry is skipped with a line on standard error.
inline std::vector<std::int64_t> frame_list(std::string_view tool, std::string_view key,
                                            std::string_view text)
{
    std::vector<std::int64_t> out;
    for (const std::string& entry : comma_list(text))
    {
        const std::optional<std::int64_t> n = ProbeText::whole(entry);
        if (!n || *n < 1)
        {
            std::fprintf(stderr, "%.*s: skipped '%s' in %.*s=, not a frame number from 1 on\n",
                         static_cast<int>(tool.size()), tool.data(), entry.c_str(),
                         static_cast<int>(key.size()), key.data());
            continue;
        }
        out.push_back(*n);
    }
    return out;
}

// Whether the run draws on the GPU, as a capture needs; false said on standard error.
inline bool has_pictures(std::string_view tool)
{
    Renderer* renderer = EngineApp::renderer();
    if (renderer != nullptr && renderer->has_gpu())
    {
        return true;
    }
    std::fprintf(stderr,
                 "%.*s: no GL context, so no pictures; run without --headless (SDL_VIDEODRIVER=offscreen for "
                 "one without a display)\n",
                 static_cast<int>(tool.size()), tool.data());
    return false;
}

// The largest side of a capture view: beyond it GL has no target to draw into.
constexpr int MOST_SIDE_PX = 4096;

// A "WxH" size whose two parts are whole numbers 1..MOST_SIDE_PX; none otherwise.
inline std::optional<glm::ivec2> read_size(std::string_view text)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
    {
        return std::nullopt;
    }
    const std::optional<std::int64_t> w = ProbeText::whole(text.substr(0, x));
    const std::optional<std::int64_t> h = ProbeText::whole(text.substr(x + 1));
    const auto fits = [](const std::optional<std::int64_t>& v) { return v && *v >= 1 && *v <= MOST_SIDE_PX; };
    if (!fits(w) || !fits(h))
    {
        return std::nullopt;
    }
    return glm::ivec2(static_cast<int>(*w), static_cast<int>(*h));
}

// The "size" argument among kv, or fallback (with a line on standard error when it cannot be read).
inline glm::ivec2 size_arg(std::string_view tool, const std::map<std::string, std::string>& kv,
                           glm::ivec2 fallback)
{
    const auto it = kv.find("size");
    if (it == kv.end())
    {
        return fallback;
    }
    if (const std::optional<glm::ivec2> size = read_size(it->second))
    {
        return *size;
    }
    std::fprintf(stderr, "%.*s: size='%s' is not WxH with each side 1..%d; %dx%d kept\n",
                 static_cast<int>(tool.size()), tool.data(), it->second.c_str(), MOST_SIDE_PX, fallback.x,
                 fallback.y);
    return fallback;
}

// An off-screen view of size pixels under the tree's root, drawn every frame with the other viewports.
inline Viewport* make_capture_view(SceneTree& tree, glm::ivec2 size)
{
    auto* view = tree.root()->add_child(std::make_unique<Viewport>("Capture", size));
    view->set_content_scale({Viewport::BASE_WIDTH_PX, Viewport::BASE_HEIGHT_PX});
    return view;
}

// How a capture starts: the tier, whether the developer chrome stays, the developer state.
struct CaptureStart
{
    std::string tier = "high";
    bool chrome = true;
    std::string state;
};

// A fresh main scene inside the view, the previous one (if any) freed first.
inline Main* make_root_in(Viewport& view, Main* previous = nullptr)
{
    if (previous != nullptr)
    {
        (void)view.remove_child(previous); // freed here, before the next game is made
    }
    return view.add_child(std::make_unique<Main>());
}

// What a capture's start reached: the tier in force as asked, and the state sought.
struct CaptureStarted
{
    bool tier = false;
    bool seek = false;
};

// Freezes the root, gives the view the tier, hides the chrome when asked and seeks the state. A refused tier
// leaves the game's own in force and is said on standard error; a refused state is the tool's to say.
inline CaptureStarted start_capture(std::string_view tool, Main& root, Viewport& view,
                                    const CaptureStart& start)
{
    CaptureStarted started;
    root.freeze();
    started.tier = root.apply_visuals(start.tier, &view);
    if (!started.tier)
    {
        std::fprintf(stderr, "%.*s: tier '%s' refused; '%s' in force\n", static_cast<int>(tool.size()),
                     tool.data(), start.tier.c_str(), root.visuals_tier.c_str());
    }
    if (!start.chrome)
    {
        root.dev_chrome(false);
    }
    started.seek = root.dev_seek(start.state);
    return started;
}

// The next capture of a sequence in the view: the previous main scene freed, a fresh one made and started;
// the root, and whether its state was sought.
inline std::pair<Main*, bool> next_capture(std::string_view tool, Viewport& view, Main* previous,
                                           const CaptureStart& start)
{
    Main* root = make_root_in(view, previous);
    return {root, start_capture(tool, *root, view, start).seek};
}

// The state names a refusal lists, joined by ", ".
inline std::string state_names(const Main& root)
{
    std::string names;
    for (const DevState& s : root.dev_states())
    {
        names += (names.empty() ? "" : ", ") + s.name;
    }
    return names;
}

// Removes every upper-casing node under node, so texts keep their own case.
inline void remove_caps(Node& node)
{
    std::vector<Node*> caps;
    node.walk(
        [&caps](Node& n)
        {
            if (dynamic_cast<MenuLook::Caps*>(&n) != nullptr)
            {
                caps.push_back(&n);
            }
            return true;
        });
    for (Node* c : caps)
    {
        (void)c->parent()->remove_child(c);
    }
}

// Writes the picture the view last drew to path as PNG; the writer's status (EMPTY without a GL context).
inline ImageStatus save_view(const Viewport& view, const std::string& path)
{
    Renderer* renderer = EngineApp::renderer();
    if (renderer == nullptr)
    {
        return ImageStatus::EMPTY;
    }
    return renderer->read_back(view).save_png(path);
}

} // namespace razebrook::tool_start
