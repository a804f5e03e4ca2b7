// A slot store on a temporary user folder, filled the way the game leaves it (a save and a summary in each
// slot that holds a game, the index naming the slot in use), for the picker's tests; and a store over it
// that can be told to refuse a pick or an erase.
#pragma once

#include "engine/platform/files.h"
#include "save_slots/slot_files.h"
#include "save_slots/slot_store.h"
#include "temp_user_folder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook::test
{

struct FilledSlot
{
    int slot = 1;
    std::string title;
    double play_s = 0.0;
    std::int64_t last_played = 0; // Unix seconds; 0 for none
};

class StoreOnDisk : public TempUserFolder
{
  public:
    StoreOnDisk(std::string_view kind, const std::vector<FilledSlot>& filled, int current)
        : TempUserFolder(kind)
    {
        // The fonts of the UI tests load from the project; the store's own settings are not read.
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        SaveSlots::reset_class_state();
        for (const FilledSlot& f : filled)
        {
            const std::string dir = "save_slots/" + std::to_string(f.slot) + "/";
            put(dir + "razebrook.save", "{\"job\":" + std::to_string(f.slot) + "}");
            SlotSummary summary;
            summary.title = f.title;
            summary.play_s = f.play_s;
            summary.created = f.last_played;
            summary.last_played = f.last_played;
            put(dir + "slot.json", SlotFiles::summary_text(summary));
        }
        put("save_slots/index.json", "{\"migrated\":true,\"last\":" + std::to_string(current) + "}");
        SaveSlots::boot(std::vector<std::string>{});
    }
    ~StoreOnDisk() { SaveSlots::reset_class_state(); }
    StoreOnDisk(const StoreOnDisk&) = delete;
    StoreOnDisk& operator=(const StoreOnDisk&) = delete;

    [[nodiscard]] SlotIndex index() const { return SlotFiles::read_index(get("save_slots/index.json")); }
    // A folder where the index goes: every write of it fails, and reading it finds nothing.
    void break_index() const
    {
        std::filesystem::remove(base / "user" / "save_slots" / "index.json");
        std::filesystem::create_directories(base / "user" / "save_slots" / "index.json" / "in_the_way");
    }
};

// The class-wide store, with switches that make a pick or an erase fail as a full disk would.
class SwitchedStore final : public SlotStore
{
  public:
    bool refuse_choose = false;
    bool refuse_erase = false;
    int erases = 0;

    [[nodiscard]] int current() override { return _slots.current(); }
    [[nodiscard]] SlotCard summary(int slot) override { return _slots.summary(slot); }
    [[nodiscard]] bool choose(int slot, bool is_new) override
    {
        return !refuse_choose && _slots.choose(slot, is_new);
    }
    [[nodiscard]] bool erase(int slot) override
    {
        ++erases;
        return !refuse_erase && _slots.erase(slot);
    }
    [[nodiscard]] std::string loss_line(int slot) override { return _slots.loss_line(slot); }
    [[nodiscard]] std::string play_time_text(double seconds) override
    {
        return _slots.play_time_text(seconds);
    }
    [[nodiscard]] std::string last_played_text(std::int64_t when) override
    {
        return _slots.last_played_text(when);
    }

  private:
    SaveSlotsStore _slots;
};

} // namespace razebrook::test
