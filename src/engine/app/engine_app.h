// The program's outer loop: parses the engine's options, sets up files, crash capture and the platform
// (a window with a GL ES 3 context, or nothing with --headless), lets the project build its tree, then runs
// frames until the tree quits, and returns its exit code.
#pragma once

#include "engine/platform/command_line.h"
#include "engine/platform/crash_handler.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace razebrook
{

class SceneTree;
class Renderer;
struct InputEvent;

class EngineApp
{
  public:
    // The project's set-up: place persistent nodes under the root, set the main scene. false ends the run
    // with exit code 1.
    using Setup = std::function<bool(SceneTree&, const EngineOptions&)>;
    // Runs on the parsed options before the user folder is settled, the crash side file collected and the
    // crash handler armed: the project may choose the user folder here. false ends the run with exit code 1.
    using PreSetup = std::function<bool(EngineOptions&)>;

    static constexpr std::string_view CRASH_SIDE_FILE = "engine_crash.side";
    static constexpr int EXIT_BAD_ARGUMENTS = 2;
    static constexpr int EXIT_PLATFORM_FAILED = 1;

    // `args` without the program's name. Returns the process's exit code.
    static int run(const std::string& program, const std::vector<std::string>& args, const Setup& setup,
                   const PreSetup& pre_setup = {});
    static int run_main(int argc, char** argv, const Setup& setup, const PreSetup& pre_setup = {});

    // The record of a crashed previous run, folded in at this start (also announced as Notification::CRASH).
    [[nodiscard]] static const std::optional<CrashRecord>& previous_crash();
    // The renderer of the running app (nullptr outside run).
    [[nodiscard]] static Renderer* renderer();
    // What the platform does with a key from the device: queues it for the root viewport and, for a first
    // press of the phone's back key, tells the tree of the back request at once, so one press is both.
    static void push_device_key(SceneTree& tree, const InputEvent& key);
};

} // namespace razebrook
