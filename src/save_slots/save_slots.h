// Three save slots on one device, each a folder of its own under the per-user folder with the game's files
// and a summary. The store never switches slots while a game runs: a choice or an erase of the slot in use
// waits in the index and takes effect at the next boot. Class-wide: one store per process.
#pragma once

#include "save_slots/slot_files.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// What the picker shows of one slot.
struct SlotCard
{
    int slot = 0;
    bool empty = true;
    bool current = false;
    std::string title;
    double play_s = 0.0;
    std::int64_t last_played = 0;

    bool operator==(const SlotCard&) const = default;
};

// The choice that the last boot applied.
struct SlotChoice
{
    int slot = 0;
    bool is_new = false;

    bool operator==(const SlotChoice&) const = default;
};

class SaveSlots
{
  public:
    static constexpr int COUNT = 3;
    static constexpr std::string_view ROOT = "user://";
    static constexpr std::string_view DIR = "save_slots";
    static constexpr std::string_view INDEX = "index.json";
    static constexpr std::string_view SUMMARY = "slot.json";
    static constexpr std::string_view SETUP = "project://src/save_slots_setup.cfg";
    // Settings, records and logs that a device keeps once for all slots; never migrated.
    static constexpr std::array<std::string_view, 11> DEVICE_WIDE = {
        "visuals.json",      "ads_kit_seen.json", "pgs_kit_earned.json", "running.marker", "trace.log",
        "trace.prev.log",    "last_crash.txt",    "crash.log",           "logs",           DIR,
        "menu_settings.json"};
    static constexpr std::array<std::string_view, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    // [SECTION] Start and place
    // Applies what waits in the index and settles the current slot; prints "SLOTS slot=%d". Without a list,
    // the game's LEGACY_FILES from SETUP are migrated.
    static void boot(const std::optional<std::vector<std::string>>& legacy = std::nullopt);
    // The path of `file` in the current slot's folder (made when missing); "" for a name that would leave it.
    [[nodiscard]] static std::string path(std::string_view file);
    [[nodiscard]] static int current();
    // "user://save_slots/<slot>/"; "" for a number outside 1 to 3.
    [[nodiscard]] static std::string slot_dir(int slot);

    // [SECTION] The slot's summary
    // Seconds of play for the next `saved`; negative and non-finite amounts count 0.
    static void add_play(double seconds);
    // Brings the current slot's summary up to date after a save; false (the play kept for the next try) when
    // it could not be written.
    static bool saved(const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    [[nodiscard]] static SlotCard summary(int slot);

    // [SECTION] Choice and erase
    // Writes the choice for the next boot; false when the slot is no slot or the index could not be written.
    static bool choose(int slot, bool is_new);
    // The choice the last boot applied, once.
    [[nodiscard]] static std::optional<SlotChoice> take_choice();
    // Empties another slot at once, or marks the current one for the next boot; false when refused or not
    // written.
    static bool erase(int slot);

    // [SECTION] Queries
    [[nodiscard]] static bool is_empty(int slot);
    [[nodiscard]] static int newest_filled(int besides = 0);
    [[nodiscard]] static bool any_filled();
    [[nodiscard]] static int filled_count();

    // [SECTION] Texts
    [[nodiscard]] static std::string play_time_text(double seconds);
    // "Today", "Yesterday", "%d days ago" or "Sep 11"; empty for no time or one outside the years 1970 to
    // 9999. A negative `now` is the current time; the bias defaults to the time zone's.
    [[nodiscard]] static std::string last_played_text(std::int64_t when, std::int64_t now = -1,
                                                      std::optional<int> bias_minutes = std::nullopt);
    [[nodiscard]] static std::string loss_line(int slot);
    [[nodiscard]] static std::string start_line();
    [[nodiscard]] static bool more_row();

    // The game's older save names from SETUP; empty when it is missing or holds no list.
    [[nodiscard]] static std::vector<std::string> legacy_files();
    // Forgets the class-wide state, as at the start of a process (tests).
    static void reset_class_state();
};

} // namespace razebrook
