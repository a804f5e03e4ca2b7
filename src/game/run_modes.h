// The kinds of run the game root tells apart from the user arguments of the command line, and the choice of
// user folder that a tool-driven run makes before the engine settles it.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

struct EngineOptions;

class RunModes
{
  public:
    RunModes() = delete;

    using Args = std::vector<std::string>;

    // Arguments that begin so, or are one of TOOL_WORDS, mean a tool drives the run. A bare "record" does
    // not: it keeps its replay in the player's own folder.
    static constexpr std::array<std::string_view, 5> TOOL_PREFIXES = {
        "policy=", "replay=", "record=", "state=", "beat="};
    static constexpr std::array<std::string_view, 2> TOOL_WORDS = {"touch", "beat"};
    static constexpr std::string_view VISUALS_PREFIX = "visuals=";
    static constexpr std::string_view TEMP_PATTERN = "razebrook-run-XXXXXX";

    [[nodiscard]] static bool has(const Args& args, std::string_view word);
    [[nodiscard]] static bool driven_by_a_tool(const Args& args);
    // Filming the first minute: a tool-driven run with "first_minute" or "tour".
    [[nodiscard]] static bool filming(const Args& args);
    // The tour: a tool-driven run with "tour".
    [[nodiscard]] static bool tour_wanted(const Args& args);
    // Every value given with "visuals=", in order.
    [[nodiscard]] static std::vector<std::string> visuals_args(const Args& args);
    // The VISUALS and RENDER lines are printed on phones and with "beat".
    [[nodiscard]] static bool reports_visuals(const Args& args, bool mobile);

    // The engine's pre-set-up hook: a tool-driven run without --user-dir gets a fresh temporary folder and
    // prints "USER_DIR <path>", so no tool ever writes into the player's own folder. false, with the reason
    // logged, when no folder could be made.
    static bool choose_user_dir(EngineOptions& options);
    // A fresh, empty folder under the system's temporary folder; none when it could not be made.
    [[nodiscard]] static std::optional<std::filesystem::path> fresh_folder();
};

} // namespace razebrook
