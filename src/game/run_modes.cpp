// Run modes from argument lists, and the tool-driven run's own user folder.
#include "game/run_modes.h"

#include "engine/platform/command_line.h"
#include "engine/platform/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace razebrook
{

bool RunModes::has(const Args& args, std::string_view word)
{
    return std::any_of(args.begin(), args.end(), [word](const std::string& a) { return a == word; });
}

bool RunModes::driven_by_a_tool(const Args& args)
{
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& a)
                       {
                           const std::string_view arg(a);
                           return std::any_of(TOOL_WORDS.begin(), TOOL_WORDS.end(),
                                              [arg](std::string_view w) { return arg == w; }) ||
                                  std::any_of(TOOL_PREFIXES.begin(), TOOL_PREFIXES.end(),
                                              [arg](std::string_view p) { return arg.starts_with(p); });
                       });
}

bool RunModes::tour_wanted(const Args& args) { return driven_by_a_tool(args) && has(args, "tour"); }

bool RunModes::filming(const Args& args)
{
    return tour_wanted(args) || (driven_by_a_tool(args) && has(args, "first_minute"));
}

std::vector<std::string> RunModes::visuals_args(const Args& args)
{
    std::vector<std::string> out;
    for (const std::string& a : args)
    {
        if (std::string_view(a).starts_with(VISUALS_PREFIX))
        {
            out.push_back(a.substr(VISUALS_PREFIX.size()));
        }
    }
    return out;
}

bool RunModes::reports_visuals(const Args& args, bool mobile) { return mobile || has(args, "beat"); }

std::optional<std::filesystem::path> RunModes::fresh_folder()
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
    {
        return std::nullopt;
    }
    std::string pattern = (base / std::string(TEMP_PATTERN)).string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

bool RunModes::choose_user_dir(EngineOptions& options)
{
    if (options.user_dir || !driven_by_a_tool(options.user_args))
    {
        return true;
    }
    const std::optional<std::filesystem::path> folder = fresh_folder();
    if (!folder)
    {
        Log::error(
            format_text("A tool-driven run needs a user folder of its own and none could be made in the "
                        "temporary folder (%s); give one with --user-dir.",
                        std::strerror(errno)));
        return false;
    }
    options.user_dir = *folder;
    Log::info("USER_DIR " + folder->string());
    return true;
}

} // namespace razebrook
