// The engine's own command-line options, and the user arguments behind them that go to the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace razebrook
{

struct EngineOptions
{
    bool headless = false;                  // --headless: no window, the null renderer, no audio device
    bool fixed_step = false;                // --fixed-step: every frame is one 1/60 s physics step
    std::optional<std::int64_t> quit_after; // --quit-after=N: quit with 0 after N frames
    std::optional<std::filesystem::path> user_dir;    // --user-dir=DIR: an existing folder, canonical
    std::optional<std::filesystem::path> project_dir; // --project-dir=DIR: an existing folder
    glm::ivec2 window_size{540, 1170};                // --window-size=WxH
    bool help = false;                                // --help
    std::vector<std::string> user_args;               // everything behind "--", and bare words

    bool operator==(const EngineOptions&) const = default;
};

struct CommandLineResult
{
    bool ok = false;
    std::string error; // one sentence naming the argument and what to do
    EngineOptions options;
};

class CommandLine
{
  public:
    // `args` without the program's own name.
    [[nodiscard]] static CommandLineResult parse(const std::vector<std::string>& args);
    [[nodiscard]] static std::string usage(const std::string& program);
};

} // namespace razebrook
