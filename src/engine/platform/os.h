// What the program asks of the operating system: its name, feature tags, the build kind, the device model,
// the clocks, the user arguments, running a fixed command and opening a link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

struct CommandResult
{
    bool started = false; // false when the program could not be run at all
    int exit_code = -1;   // the program's exit code; -1 when it did not exit normally
    std::string output;   // what it wrote to standard output

    [[nodiscard]] bool ok() const { return started && exit_code == 0; }
};

class Os
{
  public:
    // "Linux", "Android", "macOS" or "Windows".
    [[nodiscard]] static std::string name();
    // Feature tags: "mobile", "web", "desktop", "debug", "release" and the system's name in lower case.
    [[nodiscard]] static bool has_feature(std::string_view tag);
    // Forces a tag on or off (tests); `clear_feature_overrides` undoes every such change.
    static void set_feature(std::string_view tag, bool on);
    static void clear_feature_overrides();
    [[nodiscard]] static bool is_debug_build();
    // "debug" or "release".
    [[nodiscard]] static std::string build_kind();
    // The device's model name; the desktop's product name or "desktop" when it has none.
    [[nodiscard]] static std::string device_model();
    static void set_device_model(std::optional<std::string> model);

    // Monotonic clocks since an arbitrary start.
    [[nodiscard]] static std::int64_t ticks_msec();
    [[nodiscard]] static std::int64_t ticks_usec();
    // Wall-clock Unix time in seconds.
    [[nodiscard]] static double unix_time();
    // "YYYY-MM-DDTHH:MM:SS" in UTC, now or for a given Unix time.
    [[nodiscard]] static std::string utc_datetime_text();
    [[nodiscard]] static std::string utc_datetime_text(std::int64_t unix_seconds);
    // Minutes east of UTC of the local time zone now.
    [[nodiscard]] static int timezone_offset_minutes();

    // The arguments after the engine's own (behind "--").
    [[nodiscard]] static const std::vector<std::string>& user_args();
    static void set_user_args(std::vector<std::string> args);

    // Runs a program with an argument list (never through a shell) and collects its standard output.
    [[nodiscard]] static CommandResult run(const std::vector<std::string>& argv);
    // Opens an http(s) or mailto link with the desktop's opener (or only logs it when headless);
    // returns whether it worked. Anything else is refused.
    static bool open_link(std::string_view url);
    static void set_headless(bool headless);
    [[nodiscard]] static bool headless();
};

} // namespace razebrook
