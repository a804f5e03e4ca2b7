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

class StandInClock;

class Os
{
  public:
    friend class StandInClock;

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

    // Monotonic clocks since an arbitrary start (the stand-in clock's while one is in place).
    [[nodiscard]] static std::int64_t ticks_msec();
    [[nodiscard]] static std::int64_t ticks_usec();
    // Wall-clock Unix time in seconds.
    [[nodiscard]] static double unix_time();
    // "YYYY-MM-DDTHH:MM:SS" in UTC, now or for a given Unix time (held to the years 0001 to 9999).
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

  private:
    static StandInClock*& stand_in();
};

// A clock that tests put in place of the system's: while it lives, every clock of `Os` reads it, and it
// moves only when stepped (monotonic and wall time together). Destroying it puts back the clock that was
// there before, so stand-ins nest.
class StandInClock
{
  public:
    explicit StandInClock(std::int64_t ticks_usec = 0, double unix_time = 1700000000.0,
                          int timezone_offset_minutes = 0);
    ~StandInClock();
    StandInClock(const StandInClock&) = delete;
    StandInClock& operator=(const StandInClock&) = delete;

    void step_usec(std::int64_t usec);
    void step_msec(std::int64_t msec) { step_usec(msec * 1000); }
    // Seconds rounded to whole microseconds; non-finite or negative steps are refused with a log line.
    void step_seconds(double seconds);
    void set_unix_time(double unix_time) { _unix_time = unix_time; }
    void set_timezone_offset_minutes(int minutes) { _timezone_minutes = minutes; }

    [[nodiscard]] std::int64_t ticks_usec() const { return _ticks_usec; }
    [[nodiscard]] double unix_time() const { return _unix_time; }
    [[nodiscard]] int timezone_offset_minutes() const { return _timezone_minutes; }

  private:
    std::int64_t _ticks_usec;
    double _unix_time;
    int _timezone_minutes;
    StandInClock* _previous;
};

} // namespace razebrook
