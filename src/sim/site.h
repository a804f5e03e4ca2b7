// Numbered site levels: a hash-picked card (name, block, client, the reason with its year, the quota and
// sometimes a condition), the site's shape below grade, sign-off, and the daily level by UTC date.
#pragma once

#include "sim/tuning_site.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace razebrook
{

// A condition worth a bonus, judged against its mark (0 when it has none).
struct SiteCondition
{
    std::string id;
    std::string text;
    std::int64_t bonus = 0;
    double mark = 0.0;
    bool operator==(const SiteCondition&) const = default;
};

// A site level's card.
struct SiteCard
{
    std::int64_t level = 1;
    std::string name; // street and kind
    std::string block;
    std::string client;
    std::string line; // the reason, with the year built
    std::int64_t quota = 0;
    std::optional<SiteCondition> condition;
    bool operator==(const SiteCard&) const = default;
};

class Site
{
  public:
    Site() = delete;

    // [SECTION] Word tables
    static constexpr std::array<std::string_view, 18> STREETS = {
        "MERIDIAN",  "ASHGROVE",   "CANAL",   "KINGSWAY", "OLD MILL",  "HARROW",
        "BRANDT",    "LOWER QUAY", "SEVENTH", "CALDER",   "PARKSIDE",  "VICTORY",
        "NORTHGATE", "DUNMORE",    "FOUNDRY", "ELLIS",    "WESTBROOK", "TANNERY"};
    static constexpr std::array<std::string_view, 8> KINDS = {"CAR PARK",   "SUB-BASEMENT",  "LOADING DECK",
                                                              "PLANT ROOM", "SERVICE LEVEL", "COLD STORE",
                                                              "GOODS YARD", "SUBSTATION"};
    static constexpr std::array<std::string_view, 6> BLOCKS = {"BLOCK A", "BLOCK B",    "BLOCK C",
                                                               "BLOCK D", "THE ANNEXE", "LEVEL -2"};
    static constexpr std::array<std::string_view, 7> CLIENTS = {
        "HALLAM DEMOLITION", "CROSSFIELD SITE SERVICES", "NORTH DOCK CLEARANCE", "BAINES & SON",
        "MERCER CIVIL",      "KESTREL SALVAGE",          "ARDEN GROUP"};
    // Each with the year built in place of "%d".
    static constexpr std::array<std::string_view, 8> REASONS = {
        "Built %d. Condemned after the east deck failed inspection.",
        "Built %d. Sat empty eleven years. The council wants the plot.",
        "Built %d. Water got into the slab and never came out.",
        "Built %d. Fire on the level above took the columns with it.",
        "Built %d. The owner stopped paying and the roof started moving.",
        "Built %d. Settled four inches on the north side since the survey.",
        "Built %d. Rebar corrosion through the whole deck. Nothing to save.",
        "Built %d. Bought for the new depot. Everything below grade goes."};
    static constexpr std::int64_t FIRST_YEAR = 1958;
    static constexpr std::int64_t YEARS = 40;

    // [SECTION] Shape tables, drawn independently
    struct Grid
    {
        std::int64_t x = 0;
        std::int64_t z = 0;
    };
    static constexpr std::array<Grid, 6> SHAPE_GRIDS = {{{4, 3}, {3, 3}, {3, 4}, {4, 4}, {5, 3}, {3, 5}}};
    static constexpr std::array<double, 6> SHAPE_BAYS = {8.6, 7.4, 9.4, 7.8, 9.8, 8.2};
    static constexpr std::array<double, 6> SHAPE_CEILINGS = {4.6, 3.8, 5.6, 4.0, 6.0, 5.0};
    static constexpr std::array<double, 6> SHAPE_RAMP_FRACTIONS = {0.0, -0.45, 0.55, -0.25, 0.35, -0.6};
    // m kept between the ramp and the deck's side.
    static constexpr double RAMP_SIDE_CLEAR = 1.5;

    // [SECTION] Other constants
    static constexpr double LIGHT_WELL_THRESHOLD = 0.62;
    static constexpr std::int64_t CONDITION_FROM = 7;
    static constexpr double CONDITION_CHANCE = 0.55;
    static constexpr std::array<std::string_view, 4> CONDITION_IDS = {"piers", "spare", "haul", "steady"};
    static constexpr std::int64_t CONDITION_BONUS = 200;
    static constexpr double SPARE_MAX_SECONDS = 10.0;
    static constexpr double SPARE_FRACTION = 0.7;
    static constexpr double HAUL_MARK_FRACTION = 2.0;
    static constexpr std::int64_t DAILY_FIRST = 3;
    static constexpr std::int64_t DAILY_SPAN = 12;
    static constexpr std::int64_t DAY_SECONDS = 86400;

    // [SECTION] Cards and shapes
    static SiteCard describe(std::int64_t level);
    static SiteShape shape_for(std::int64_t level);
    // The level's condition, or none; an empty shape is the level's own.
    static std::optional<SiteCondition> condition_for(std::int64_t level,
                                                      const std::optional<SiteShape>& shape = std::nullopt);
    // The condition record of an id for a level; an id outside the four has no text and mark 0.
    static SiteCondition condition_of(std::string_view id, std::int64_t level,
                                      const std::optional<SiteShape>& shape = std::nullopt);
    // Whether a run met the condition: no core pier down, seconds spare, rubble hauled, nothing falling
    // on its own.
    static bool condition_met(const SiteCondition& cond, std::int64_t cores_down, double escape_left,
                              double haul, double strain_lost);
    // True when the run escaped and banked at least the quota; an empty shape is the level's own.
    static bool signed_off(std::int64_t level, double banked, bool escaped,
                           const std::optional<SiteShape>& shape = std::nullopt);

    // [SECTION] The day, from seconds since 1970 in UTC (negative times count as 0)
    static std::int64_t day_of(std::int64_t unix_seconds);
    // A level from 3 to 14, the same for everybody on one date.
    static std::int64_t daily_level(std::int64_t day);
    // 1 to 86400.
    static std::int64_t seconds_left_in_day(std::int64_t unix_seconds);
    // "%dH %02dM", a part minute counting whole: "24H 00M" at midnight exactly.
    static std::string hours_left_text(std::int64_t unix_seconds);

    // The lap pick that the job cards use too.
    static std::int64_t _pick(std::int64_t level, std::int64_t salt, std::int64_t size, std::int64_t stride);
};

} // namespace razebrook
