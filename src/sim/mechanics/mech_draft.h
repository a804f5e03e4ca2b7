// A weighted draft of upgrade options with levels: offers a few distinct options by weight, takes and
// banishes them, honours prerequisites and level caps, and says how exhausted the draft is.
#pragma once

#include "sim/mechanics/mech_rng.h"
#include "sim/mechanics/mech_value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{

class MechDraft
{
  public:
    class Option
    {
      public:
        // The saved part of an option; weight, cap and prerequisites come from the owner again.
        struct Dict
        {
            std::string id;
            std::int64_t level = 0;
            bool banished = false;
            bool operator==(const Dict&) const = default;
        };

        // A weight that is negative, NaN or infinite is stored as 0; a maximum below 1 as 1.
        explicit Option(std::string option_id, double option_weight = 1.0, std::int64_t maximum = 1,
                        std::vector<std::string> prerequisite_ids = {});

        [[nodiscard]] bool is_maxed() const { return level >= max_level; }
        [[nodiscard]] Dict to_dict() const { return Dict{id, level, banished}; }

        std::string id;
        double weight = 1.0;
        std::int64_t max_level = 1;
        std::int64_t level = 0; // times taken
        // Ids that must each have been taken at least once before this one is offered (named so, since
        // "requires" is a word of the language).
        std::vector<std::string> prerequisites;
        bool banished = false;
    };
    using OptionPtr = std::shared_ptr<Option>;

    struct Dict
    {
        std::vector<Option::Dict> options;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    // Developer read-out.
    struct State
    {
        std::int64_t options = 0;
        std::int64_t available = 0;
        double exhaustion = 0.0; // to the nearest 0.001
        bool operator==(const State&) const = default;
    };

    MechDraft() = default;

    // [SECTION] Building the draft
    // Appends the option and indexes it (a repeated id: lookups find the later one). Null is ignored.
    OptionPtr add(OptionPtr option);
    OptionPtr add_simple(std::string id, double weight = 1.0, std::int64_t max_level = 1);
    // The option of that id, or null.
    [[nodiscard]] OptionPtr get_option(const std::string& id) const;
    // Every option in the order added.
    [[nodiscard]] const std::vector<OptionPtr>& options() const { return _options; }
    // The level of that id; 0 for an id not held.
    [[nodiscard]] std::int64_t level_of(const std::string& id) const;

    // Factor on the weight of an option taken at least once; a non-finite factor is stored as 1.
    void set_owned_bias(double bias);
    [[nodiscard]] double owned_bias() const { return _owned_bias; }

    // [SECTION] Drafting
    // Options that can be offered, in list order: not banished, not maxed, every prerequisite taken.
    [[nodiscard]] std::vector<OptionPtr> available() const;
    // Up to count distinct options by weight, one draw per pick, in the order picked; none, and no draw,
    // for a count of 0 or less or an empty pool. Changes no option.
    std::vector<OptionPtr> offer(std::int64_t count, MechRng& rng) const;
    // One level up; false and no change for an id not held, or a maxed or banished option.
    bool take(const std::string& id);
    // False for an id not held or an option already banished.
    bool banish(const std::string& id);
    // Every option back to level 0, not banished.
    void reset();
    // Share of options maxed or banished, 0..1; 1 for an empty draft.
    [[nodiscard]] double exhaustion() const;
    [[nodiscard]] State state() const;

    // [SECTION] Dictionary form
    [[nodiscard]] Dict to_dict() const;
    // Restores levels and banishment from {"options": [{"id", "level", "banished"}, ...]}: levels clamped to
    // 0..max_level, rows of ids not held skipped, options no row names kept. False and no change when
    // "options" is no list, a row is no dictionary or has no "id", or a row's "level" is no whole number or
    // its "banished" no truth value.
    bool apply(const MechValue& data);

  private:
    std::vector<OptionPtr> _options;
    std::map<std::string, OptionPtr> _index;
    double _owned_bias = 1.0;
};

} // namespace razebrook
