// Linux and desktop answers to the operating-system questions; Android builds answer in their own file.
#include "engine/platform/os.h"

#include "engine/platform/log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace razebrook
{

namespace
{
struct OsState
{
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, bool, std::less<>> overrides;
    // Without a value device_model asks the system; a string that is set but empty is returned as
    // it is.
    std::optional<std::string> model;
    std::vector<std::string> user_args;
    bool headless = false;
};

OsState& state()
{
    static OsState instance;
    return instance;
}

std::string lower(std::string s)
{
    for (char& c : s)
    {
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}
} // namespace

std::string Os::name()
{
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unknown";
#endif
}

bool Os::has_feature(std::string_view tag)
{
    // An override wins over the built-in answers, also for tags that are not known below.
    if (auto it = state().overrides.find(tag); it != state().overrides.end())
    {
        return it->second;
    }
#if defined(__ANDROID__)
    const bool mobile = true;
#else
    const bool mobile = false;
#endif
    if (tag == "mobile")
    {
        return mobile;
    }
    if (tag == "desktop")
    {
        return !mobile;
    }
    if (tag == "web")
    {
        return false;
    }
    if (tag == "debug")
    {
        return is_debug_build();
    }
    if (tag == "release")
    {
        return !is_debug_build();
    }
    // The tag itself is not lowered: on Linux "linux" matches and "Linux" does not.
    return tag == lower(name());
}

void Os::set_feature(std::string_view tag, bool on) { state().overrides[std::string(tag)] = on; }

void Os::clear_feature_overrides() { state().overrides.clear(); }

bool Os::is_debug_build()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

std::string Os::build_kind() { return is_debug_build() ? "debug" : "release"; }

std::string Os::device_model()
{
    if (state().model)
    {
        return *state().model;
    }
    // If the file cannot be opened, model stays empty and the answer is "desktop"; a name made
    // only of blanks ends the same way.
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    std::getline(in, model);
    while (!model.empty() && std::isspace(static_cast<unsigned char>(model.back())) != 0)
    {
        model.pop_back();
    }
    return model.empty() ? "desktop" : model;
}

void Os::set_device_model(std::optional<std::string> model) { state().model = std::move(model); }

// Returns the slot by reference so that StandInClock can replace its content; null means the
// system clock is in use.
StandInClock*& Os::stand_in()
{
    static StandInClock* clock = nullptr;
    return clock;
}

StandInClock::StandInClock(std::int64_t ticks_usec, double unix_time, int timezone_offset_minutes)
    : _ticks_usec(ticks_usec), _unix_time(unix_time), _timezone_minutes(timezone_offset_minutes),
      _previous(Os::stand_in())
{
    // _previous took the former clock in the initializer list, before the slot is overwritten; the
    // other way round the clock would point to itself.
    Os::stand_in() = this;
}

StandInClock::~StandInClock()
{
    // Holds when a clock other than the innermost is destroyed. Clearing the slot keeps it from
    // pointing at a destroyed clock; the inner clock then also fails this test when it goes, so it
    // does not restore its stale _previous.
    if (Os::stand_in() != this)
    {
        Log::error("OS: stand-in clocks were put back out of order; the system clock is back in place.");
        Os::stand_in() = nullptr;
        return;
    }
    Os::stand_in() = _previous;
}

void StandInClock::step_usec(std::int64_t usec)
{
    if (usec < 0)
    {
        Log::error("OS: a stand-in clock cannot step backwards; it stays where it is.");
        return;
    }
    // Both times move by the same step: 1500000 adds 1500000 to the ticks and 1.5 to the Unix
    // time.
    _ticks_usec += usec;
    _unix_time += static_cast<double>(usec) / 1e6;
}

void StandInClock::step_seconds(double seconds)
{
    // NaN would pass both comparisons, so it needs the finite test. The upper limit keeps the
    // conversion in range: 1e12 seconds are 1e18 microseconds, and a 64-bit integer holds about
    // 9.2e18.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 1e12)
    {
        Log::error("OS: a stand-in clock takes only finite, forward steps; it stays where it is.");
        return;
    }
    step_usec(static_cast<std::int64_t>(std::llround(seconds * 1e6)));
}

std::int64_t Os::ticks_usec()
{
    if (const StandInClock* clock = stand_in())
    {
        return clock->ticks_usec();
    }
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

std::int64_t Os::ticks_msec() { return ticks_usec() / 1000; }

double Os::unix_time()
{
    if (const StandInClock* clock = stand_in())
    {
        return clock->unix_time();
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

namespace
{
// The years 0001 to 9999: the text keeps its four-digit year and gmtime stays inside its range.
constexpr std::int64_t FIRST_TEXT_SECOND = -62135596800;
// This is 9999-12-31T23:59:59; one second more would need a fifth year digit.
constexpr std::int64_t LAST_TEXT_SECOND = 253402300799;
} // namespace

std::string Os::utc_datetime_text()
{
    const double now = unix_time();
    // NaN would pass through the clamp and has no integer value, so non-finite times give the text
    // of 1970-01-01T00:00:00.
    if (!std::isfinite(now))
    {
        return utc_datetime_text(0);
    }
    // Floor keeps times before 1970 in their own second: -0.5 becomes -1, which ends in 23:59:59.
    // The clamp comes before the cast because a huge double does not fit the integer.
    const double clamped = std::clamp(std::floor(now), static_cast<double>(FIRST_TEXT_SECOND),
                                      static_cast<double>(LAST_TEXT_SECOND));
    return utc_datetime_text(static_cast<std::int64_t>(clamped));
}

std::string Os::utc_datetime_text(std::int64_t unix_seconds)
{
    const std::time_t t =
        static_cast<std::time_t>(std::clamp(unix_seconds, FIRST_TEXT_SECOND, LAST_TEXT_SECOND));
    std::tm tm{};
    gmtime_r(&t, &tm);
    // Room for any int the fields could hold, so no field can be cut short.
    std::array<char, 80> buffer{};
    // Four year digits always (strftime's %Y drops the leading zeros of the years before 1000).
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer.data();
}

int Os::timezone_offset_minutes()
{
    if (const StandInClock* clock = stand_in())
    {
        return clock->timezone_offset_minutes();
    }
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_gmtoff is in seconds and includes daylight saving time: 19800 gives 330.
    return static_cast<int>(tm.tm_gmtoff / 60);
}

const std::vector<std::string>& Os::user_args() { return state().user_args; }

void Os::set_user_args(std::vector<std::string> args) { state().user_args = std::move(args); }

CommandResult Os::run(const std::vector<std::string>& argv)
{
    CommandResult result;
    // The early returns leave started false and exit_code -1, the defaults of CommandResult.
    if (argv.empty() || argv.front().empty())
    {
        return result;
    }
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
    {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order they are added: the write end must become
    // standard output before the pipe's own descriptors are closed. Standard error is not
    // redirected.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
    {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (spawned != 0)
    {
        ::close(pipe_fds[0]);
        return result;
    }
    std::array<char, 4096> buffer{};
    // Reads until no process holds the write end any more, which is why the parent closed its copy
    // above. Reading comes before waitpid because a child that fills the pipe would block and
    // never exit.
    for (;;)
    {
        const ssize_t got = ::read(pipe_fds[0], buffer.data(), buffer.size());
        if (got <= 0)
        {
            break;
        }
        result.output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0)
    {
        return result;
    }
    // posix_spawnp reports a missing program as exit 127 from the child.
    result.started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    // A child ended by a signal has no exit code: started is true and exit_code is -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool Os::open_link(std::string_view url)
{
    const bool known =
        url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
    // Spaces, control characters and DEL are turned down. The cast keeps bytes from 0x80 up, as in
    // UTF-8 text, from counting as negative.
    const bool clean = std::none_of(
        url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
    if (!known || !clean || url.size() > 2048)
    {
        Log::error("OS: refused to open a link that is not a plain http, https or mailto address.");
        return false;
    }
    // Comes after the checks, so headless runs refuse the same links as the desktop.
    if (state().headless)
    {
        Log::info("OS: open link " + std::string(url));
        return true;
    }
    // run waits for xdg-open to exit, so the caller is blocked until then.
    const CommandResult opened = run({"xdg-open", std::string(url)});
    if (!opened.ok())
    {
        Log::error("OS: xdg-open could not open " + std::string(url));
    }
    return opened.ok();
}

void Os::set_headless(bool headless) { state().headless = headless; }

bool Os::headless() { return state().headless; }

} // namespace razebrook
