// The one persisted object: the career (jobs, stars, book, bests, daily best), the yard (purse, crane-part
// catalogue, challenge counts) and the player's settings, with the rules that move the career on and the
// dictionary form that is the save file "razebrook.save".
#pragma once

#include "sim/mechanics/mech_progress.h"
#include "sim/score_record.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

struct SaveStateRead;

class SaveState
{
  public:
    // A text of one crane part, keyed by its id.
    struct PartText
    {
        std::string_view id;
        std::string_view text;
    };
    // One row of the book: a signed-off job and its pay.
    struct LedgerRow
    {
        std::int64_t level = 1;
        std::int64_t haul = 0;
        bool operator==(const LedgerRow&) const = default;
    };
    // One announcement: a part id (finds, earned tops) or a challenge id, and the text to show.
    struct Row
    {
        std::string id;
        std::string text;
        bool operator==(const Row&) const = default;
    };
    using Loadout = std::map<std::string, int>;

    // [SECTION] Constants
    static constexpr std::int64_t VERSION = 1; // the save format's version
    static constexpr double DEFAULT_VOLUME = 0.8;
    static constexpr std::size_t LEDGER_MAX = 500; // the most rows the book keeps
    // The highest job number the career takes anywhere, so a damaged number cannot make the star list huge.
    static constexpr std::int64_t JOB_MAX = 100'000;

    static constexpr std::array<PartText, 9> NAMES = {{
        {"cable", "a longer cable"},
        {"ball", "a heavier ball"},
        {"counterweight", "a counterweight"},
        {"winch", "a winch motor"},
        {"pear", "a pear ball"},
        {"jib", "a luffing jib"},
        {"lamp", "a survey lamp"},
        {"net", "a salvage net"},
        {"cab", "a braced cab"},
    }};
    // How a hidden part comes on sale.
    static constexpr std::array<PartText, 9> ROUTES = {{
        {"cable", "on sale after your second job"},
        {"ball", "on sale once one strike brings a column down"},
        {"counterweight", "on sale once the tracks lift off the ground, which a heavier ball does"},
        {"winch", "on sale after a job signed off within the swing count"},
        {"pear", "on sale after a job signed off over the swing count"},
        {"jib", "earned: three stars on a job in the second district"},
        {"lamp", "on sale after a job signed off in its lot with the neighbours untouched"},
        {"net", "on sale once a building pancakes"},
        {"cab", "on sale the first time a building falls on you"},
    }};
    // For the parts whose top rung is earned.
    static constexpr std::array<PartText, 6> FEATS = {{
        {"cable", "Earned, not bought: break a back column before any front one."},
        {"ball", "Earned, not bought: bring a building down in a pancake."},
        {"counterweight", "Earned, not bought: a challenge."},
        {"winch", "Earned, not bought: a challenge."},
        {"lamp", "Earned, not bought: a challenge."},
        {"net", "Earned, not bought: a challenge."},
    }};
    static constexpr std::array<PartText, 9> HINTS = {{
        {"cable",
         "A longer cable. The ball reaches further and strikes harder, and each swing takes a little "
         "longer to arrive."},
        {"ball",
         "A heavier ball. It ploughs further through a wall and hits harder, and every swing rocks the "
         "crane and lifts its tracks."},
        {"counterweight",
         "A bigger counterweight. A harder haul before the tracks lift, and the crane rocks less."},
        {"winch", "A faster winch motor. It draws the ball back to its rest sooner after every swing."},
        {"pear", "A pear ball. It loses less through blockwork and glass, and stops harder on a column."},
        {"jib", "A luffing jib. Raise the tip to strike higher, but only with the ball at rest."},
        {"lamp", "A survey lamp. It glows the columns that carry others, then how much each has left."},
        {"net", "A salvage net and hopper. More of the debris pays."},
        {"cab", "A braced cab. If the building falls on you the brace holds, for part of the fee."},
    }};

    // A new career with default settings.
    SaveState();
    // Copies are deep: the copy gets a catalogue of its own.
    SaveState(const SaveState& other);
    SaveState& operator=(const SaveState& other);
    ~SaveState() = default;
    // Two states are equal when their dictionary forms are.
    bool operator==(const SaveState& other) const;

    // The text of a table for a part id; empty when the table has none.
    template <std::size_t N>
    static std::string_view text_of(const std::array<PartText, N>& table, std::string_view id)
    {
        for (const PartText& row : table)
        {
            if (row.id == id)
            {
                return row.text;
            }
        }
        return {};
    }

    // [SECTION] Parts and purse
    // Every part id to the rung owned.
    [[nodiscard]] Loadout loadout() const;
    // Finds a part and puts it on sale at rung 0 (the jib at rung 1); false when no part or found before.
    bool discover_upgrade(std::string_view id);
    // Sets an unlocked part whose top rung is earned to that top; false when it cannot.
    bool earn_top_rung(std::string_view id);
    // Turns event ids into finds and earned tops; the rows to announce, in order.
    std::vector<Row> claim_events(const std::vector<std::string>& events);
    // The part a condition gifts; empty when it gifts none.
    static std::string gift_for(std::string_view condition_id);
    // Toast of a find; empty when the id is not a part.
    static std::string found_toast(std::string_view id);
    // Toast of an earned top rung; empty when the part's top is not earned.
    static std::string earned_toast(std::string_view id);

    // [SECTION] Prices
    [[nodiscard]] bool next_rung_is_earned(std::string_view id) const;
    // Salvage price of the part's next rung; -1 when it is not for sale at any price.
    [[nodiscard]] std::int64_t upgrade_price(std::string_view id) const;
    [[nodiscard]] bool can_afford_upgrade(std::string_view id) const;
    [[nodiscard]] bool has_affordable_upgrade() const;
    // Buys the next rung with salvage; false, spending nothing, when it cannot.
    bool buy_upgrade(std::string_view id);

    // [SECTION] Challenges
    [[nodiscard]] std::int64_t challenge_count(std::string_view id) const;
    [[nodiscard]] bool challenge_done(std::string_view id) const;
    // Counts a score into the four challenges and pays those completed now; the banner rows.
    std::vector<Row> tally_challenges(const ScoreRecord& score);

    // [SECTION] Career, stars and districts
    // Banks a signed-off job and moves the career on; false, changing nothing, when not signed off or at_job
    // < 1.
    bool sign_off(std::int64_t at_job, const ScoreRecord& score);
    [[nodiscard]] std::int64_t stars_on(std::int64_t n) const;
    [[nodiscard]] std::int64_t total_stars() const;
    [[nodiscard]] std::int64_t district_stars(std::int64_t d) const;
    [[nodiscard]] bool district_open(std::int64_t d) const;
    [[nodiscard]] bool job_open(std::int64_t n) const;
    [[nodiscard]] std::int64_t next_job_after(std::int64_t at_job) const;
    // Puts the career on an open job; false, changing nothing, otherwise.
    bool pick_job(std::int64_t n);
    // The job a tap on a district starts; -1 when the district is closed.
    [[nodiscard]] std::int64_t job_for_district(std::int64_t d) const;

    // [SECTION] Bookkeeping and the daily best
    void record(std::int64_t rubble, std::int64_t level, bool cleared = false);
    // Banks a job's salvage at the net's rung; the amount banked (0 when not signed off).
    std::int64_t settle_job(std::int64_t job_rubble, bool was_signed_off);
    bool record_daily(std::int64_t day, std::int64_t haul);
    [[nodiscard]] std::int64_t daily_best_on(std::int64_t day) const;
    // Starts a new career; settings and challenge counts stay, and `progress` becomes a new catalogue.
    void erase_progress();

    // [SECTION] Dictionary form
    [[nodiscard]] nlohmann::json to_dict() const;
    // A new, complete state from a dictionary; never fails. The status says when a newer save was declined.
    static SaveStateRead from_dict(const nlohmann::json& d);

    // [SECTION] Fields
    std::int64_t best_rubble = 0;
    std::int64_t best_site = 1;
    std::int64_t sites_cleared = 0;
    std::vector<LedgerRow> ledger;
    std::int64_t job = 1;
    std::vector<std::int64_t> job_stars;
    bool intro_seen = false;
    std::int64_t daily_day = -1;
    std::int64_t daily_best = 0;
    double volume = DEFAULT_VOLUME;
    double music_volume = 1.0;
    double sfx_volume = 1.0;
    double ui_volume = 1.0;
    bool reduced_motion = false;
    bool haptics = true;
    std::string visuals;
    std::int64_t salvage = 0;
    std::map<std::string, std::int64_t> challenge_counts;
    // Shared so that a holder of the old catalogue keeps it alive after an erase; holders read it again then.
    std::shared_ptr<MechProgress> progress;

  private:
    static std::shared_ptr<MechProgress> _fresh_progress();
    void _assign(const SaveState& other);
    void _append_row(std::int64_t level, std::int64_t haul);
    void _read_career(const nlohmann::json& d);
    void _read_settings(const nlohmann::json& d);
    void _read_progress(const nlohmann::json& d);
};

// What from_dict read.
struct SaveStateRead
{
    enum class Status
    {
        READ,          // the dictionary was read key by key
        NOT_AN_OBJECT, // no dictionary: a new career
        NEWER_VERSION, // a newer save, declined unread: keep its file aside rather than overwrite it
    };
    SaveState state;
    Status status = Status::READ;
};

} // namespace razebrook
