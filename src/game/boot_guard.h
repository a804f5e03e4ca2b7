// Keeps a broken save from crashing the game at every start: each boot counts an attempt before it loads the
// save and clears the count once the load finished, so a count of two means the boot before died on the way.
// That save is then kept aside, never deleted, and a fresh career starts.
#pragma once

#include <string_view>

namespace razebrook
{

struct BootAttempt
{
    int count = 0;
    bool written = false; // false: the counter could not be written, so the guard is off for this boot
};

class BootGuard
{
  public:
    static constexpr int THRESHOLD = 2;
    static constexpr std::string_view ATTEMPTS_PATH = "user://boot_attempts.flag";

    enum class Outcome
    {
        COUNTED,         // a boot that may go on to load the save
        SAVE_KEPT_ASIDE, // the boot before died loading: a report was written and the save moved aside
        GUARD_OFF,       // the counter could not be written: nothing is judged at this boot
    };

    // Reads the count, adds one and writes it back.
    static BootAttempt record_attempt();
    [[nodiscard]] static bool should_clear_save(int attempts);
    // Deletes the counter: the load finished.
    static void clear();
    // The boot's count; at THRESHOLD a crash report and the save at `save_path` kept aside as "bootloop".
    static Outcome guard_boot(std::string_view save_path);
};

} // namespace razebrook
