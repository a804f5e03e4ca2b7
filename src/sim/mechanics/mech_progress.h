// A catalogue of things to find, unlock and level (the game's nine crane parts), with an experience
// counter of its own, and its dictionary form. Entries are shared: holders keep them alive.
#pragma once

#include "sim/mechanics/mech_value.h"
#include "sim/mechanics/signal.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{

class MechProgress
{
  public:
    // Ordered so that found-or-better is one comparison.
    static constexpr std::int64_t STATE_HIDDEN = 0;
    static constexpr std::int64_t STATE_FOUND = 1;
    static constexpr std::int64_t STATE_UNLOCKED = 2;
    // Most experience levels one add_xp gains, so a huge amount cannot stall the caller.
    static constexpr std::int64_t MAX_LEVELS_PER_ADD = 1000;

    // One row of the catalogue. Owners change its level directly.
    class Entry
    {
      public:
        // The saved part of an entry; the maximum and the hint come from the owner again.
        struct Dict
        {
            std::string id;
            std::int64_t state = STATE_HIDDEN;
            std::int64_t level = 0;
            bool operator==(const Dict&) const = default;
        };

        // max_level below 1 is raised to 1.
        explicit Entry(std::string id_value, std::int64_t max_level_value = 1, std::string hint_value = "");

        [[nodiscard]] Dict to_dict() const;

        std::string id;
        std::int64_t state = STATE_HIDDEN;
        std::int64_t level = 0;
        std::int64_t max_level = 1;
        std::string hint;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    // The saved form of the whole catalogue.
    struct Dict
    {
        std::int64_t level = 1;
        double xp = 0.0;
        std::vector<Entry::Dict> entries;
        bool operator==(const Dict&) const = default;
        // The same dictionary as loose data, as apply reads it.
        [[nodiscard]] MechValue to_value() const;
    };

    // Developer read-out of the catalogue.
    struct Summary
    {
        std::int64_t level = 1;
        double xp = 0.0;      // to the nearest 0.01
        double to_next = 0.0; // to the nearest 0.01
        std::int64_t found = 0;
        std::int64_t total = 0;
        double collection = 0.0; // to the nearest 0.001
        std::int64_t shop_rows = 0;
        bool operator==(const Summary&) const = default;
    };

    MechProgress() = default;

    // [SECTION] Building the catalogue
    // Appends the entry and indexes it by id (a repeated id: lookups find the later row). Null is ignored.
    EntryPtr add(EntryPtr entry);
    EntryPtr add_simple(std::string id, std::int64_t max_level = 1, std::string hint = "");
    // The entry of that id, or null when the catalogue holds none.
    [[nodiscard]] EntryPtr get_entry(const std::string& id) const;
    // Every entry in catalogue order.
    [[nodiscard]] const std::vector<EntryPtr>& entries() const { return _entries; }

    // [SECTION] Queries: an id not held reads hidden at level 0.
    [[nodiscard]] std::int64_t state_of(const std::string& id) const;
    [[nodiscard]] std::int64_t level_of(const std::string& id) const;
    [[nodiscard]] bool is_found(const std::string& id) const;
    // Unlocked entries in catalogue order, maxed ones included.
    [[nodiscard]] std::vector<EntryPtr> shop_rows() const;
    // Found or unlocked entries in catalogue order.
    [[nodiscard]] std::vector<EntryPtr> collection_rows() const;
    [[nodiscard]] std::int64_t found_count() const;
    // found_count over the number of entries; 0 for an empty catalogue.
    [[nodiscard]] double collection_fraction() const;
    // Experience needed to leave the current level: xp_base * level^xp_power.
    [[nodiscard]] double xp_to_next() const;
    // xp over xp_to_next, clamped to 0..1; 0 when the requirement is not positive.
    [[nodiscard]] double level_fraction() const;
    [[nodiscard]] Summary state() const;

    // [SECTION] Changes: true when something changed.
    // Hidden -> found; a level below 1 becomes 1.
    bool discover(const std::string& id);
    // Found -> unlocked; the level is left alone.
    bool unlock(const std::string& id);
    // Both, for a hidden entry only.
    bool discover_and_unlock(const std::string& id);
    // One level up for an unlocked entry below its top.
    bool upgrade(const std::string& id);
    // Adds experience and returns the levels gained (at most MAX_LEVELS_PER_ADD per call; none while
    // the requirement is not positive or the level is at its 64-bit top).
    std::int64_t add_xp(double amount);

    // [SECTION] Dictionary form
    [[nodiscard]] Dict to_dict() const;
    // Loads a dictionary into a catalogue already filled with the same entries; false, changing nothing,
    // when the data fails validation. Out-of-range states and levels are clamped.
    bool apply(const MechValue& data);

    // Experience level, never below 1, and the experience gathered toward the next.
    std::int64_t level = 1;
    double xp = 0.0;
    // The level requirement xp_base * level^xp_power, set by the owner.
    double xp_base = 8.0;
    double xp_power = 2.0;

    Signal<std::int64_t> levelled;
    Signal<std::string> discovered;
    Signal<std::string> unlocked;

  private:
    std::vector<EntryPtr> _entries;
    std::map<std::string, EntryPtr> _index;
};

} // namespace razebrook
