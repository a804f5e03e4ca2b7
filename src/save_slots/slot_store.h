// The store calls the slot picker makes, behind a small interface so its logic can be driven over any store;
// `SaveSlotsStore` is the thin adapter over the class-wide `SaveSlots` that the game uses.
#pragma once

#include "save_slots/save_slots.h"

#include <cstdint>
#include <string>

namespace razebrook
{

class SlotStore
{
  public:
    SlotStore() = default;
    virtual ~SlotStore() = default;
    SlotStore(const SlotStore&) = delete;
    SlotStore& operator=(const SlotStore&) = delete;
    SlotStore(SlotStore&&) = delete;
    SlotStore& operator=(SlotStore&&) = delete;

    // The slot in use, 1 to 3.
    [[nodiscard]] virtual int current() = 0;
    [[nodiscard]] virtual SlotCard summary(int slot) = 0;
    // Writes the pick for the next start; false when it could not be kept.
    [[nodiscard]] virtual bool choose(int slot, bool is_new) = 0;
    // Empties the slot (the one in use at the next start); false when nothing was erased.
    [[nodiscard]] virtual bool erase(int slot) = 0;
    // What erasing the slot loses: its title and play time.
    [[nodiscard]] virtual std::string loss_line(int slot) = 0;
    [[nodiscard]] virtual std::string play_time_text(double seconds) = 0;
    // "Today", "Yesterday", "3 days ago", "Sep 11"; empty for no time.
    [[nodiscard]] virtual std::string last_played_text(std::int64_t when) = 0;
};

class SaveSlotsStore final : public SlotStore
{
  public:
    [[nodiscard]] int current() override { return SaveSlots::current(); }
    [[nodiscard]] SlotCard summary(int slot) override { return SaveSlots::summary(slot); }
    [[nodiscard]] bool choose(int slot, bool is_new) override { return SaveSlots::choose(slot, is_new); }
    [[nodiscard]] bool erase(int slot) override { return SaveSlots::erase(slot); }
    [[nodiscard]] std::string loss_line(int slot) override { return SaveSlots::loss_line(slot); }
    [[nodiscard]] std::string play_time_text(double seconds) override
    {
        return SaveSlots::play_time_text(seconds);
    }
    [[nodiscard]] std::string last_played_text(std::int64_t when) override
    {
        return SaveSlots::last_played_text(when);
    }
};

} // namespace razebrook
