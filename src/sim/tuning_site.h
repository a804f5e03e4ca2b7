// The below-grade site model's numbers: the site shape with its default, the deck's extent, the columns'
// kinds, the rubble a site gives before its deck lets go, the client's quota and the seconds to get out.
// Reached through the Tuning facade.
#pragma once

#include <cstdint>
#include <vector>

namespace razebrook
{

// A site's shape below grade. A default-made shape is the default shape.
struct SiteShape
{
    std::int64_t grid_x = 4;      // column lines across the deck
    std::int64_t grid_z = 3;      // column lines front to back
    double bay = 8.6;             // m, column spacing
    double ceiling = 4.6;         // m
    double deck_w = 38.0;         // m
    double deck_d = 33.0;         // m
    double ramp_x = 0.0;          // m across from the middle, where the exit ramp meets the front edge
    std::int64_t light_well = -1; // grid place without a column, or -1 for none
    bool operator==(const SiteShape&) const = default;
};

// How many columns of each kind a shape has.
struct SiteKindCounts
{
    std::int64_t columns = 0;
    std::int64_t core = 0;
    std::int64_t weak = 0;
    std::int64_t standard = 0;
    bool operator==(const SiteKindCounts&) const = default;
};

class TuningSite
{
  public:
    TuningSite() = delete;

    static constexpr std::int64_t GRID_X = 4;
    static constexpr std::int64_t GRID_Z = 3;
    static constexpr double BAY = 8.6;            // m
    static constexpr double CEILING = 4.6;        // m
    static constexpr double DECK_W = 38.0;        // m
    static constexpr double DECK_D = 33.0;        // m
    static constexpr double WALL_MARGIN = 6.0;    // m of deck beyond the outer column lines on each side
    static constexpr double RAMP_W = 7.0;         // m
    static constexpr double DRIVE_MAX = 9.5;      // m/s, the machine's top speed on the deck
    static constexpr double COLLAPSE_AT = 0.7;    // integrity at which the deck lets go
    static constexpr double WALL_CAPACITY = 0.22; // load share of one wall
    static constexpr std::int64_t COLUMN_RUBBLE = 120;
    static constexpr std::int64_t CORE_RUBBLE = 320;
    static constexpr std::int64_t WEAK_RUBBLE = 40;
    static constexpr std::int64_t WALL_RUBBLE = 35;
    static constexpr double QUOTA_FRACTION = 0.45;    // share of the bankable rubble asked on level 1
    static constexpr double QUOTA_FRACTION_TOP = 0.7; // the share from QUOTA_LEVEL_TOP on
    static constexpr std::int64_t QUOTA_LEVEL_TOP = 12;
    static constexpr std::int64_t QUOTA_STEP = 10;
    static constexpr double ESCAPE_SECONDS = 13.0;      // s on level 1 of the default shape
    static constexpr double LEVEL_ESCAPE_STEP = 0.94;   // factor per level
    static constexpr double ESCAPE_FLOOR_SLACK = 1.0;   // s over driving the worst run at top speed
    static constexpr double COLLAPSE_GRACE = 2.2;       // s before the collapse reaches the machine
    static constexpr double COLLAPSE_FLOOR_SLACK = 1.0; // s over crossing the deck plus the grace
    static constexpr double ESCAPE_FLOOR_SECONDS = 7.0; // s, the floor of the default shape
    static constexpr double WALLS_PER_BAY = 0.42;       // walls expected per bay between column lines

    static SiteShape default_shape() { return SiteShape{}; }
    // Rubble paid for a column of the kind: standard for kinds not listed, 0 for no column.
    static std::int64_t column_rubble(std::int64_t kind);
    // m: the deck's extent along n column lines (fewer than one counts as one).
    static double deck_extent(std::int64_t n, double bay);
    // Columns by kind: the light well takes one place; cores about a sixth, weak ones about a third.
    static SiteKindCounts kind_counts(const SiteShape& shape = {});
    // Column kind of every grid place (COL_NONE at the light well), in grid order.
    static std::vector<std::int64_t> column_kinds(std::int64_t level, const SiteShape& shape = {});
    static double expected_walls(const SiteShape& shape = {});
    // The deck's load shares in all.
    static double total_capacity(const SiteShape& shape = {});
    // Rubble a run can bank before the deck lets go.
    static double bankable_before_collapse(std::int64_t level, const SiteShape& shape = {});
    // The client's rubble quota, a whole multiple of QUOTA_STEP.
    static std::int64_t quota_for(std::int64_t level, const SiteShape& shape = {});
    static double quota_margin(std::int64_t level, const SiteShape& shape = {});
    // m: the longest straight drive from the ramp's foot to a far corner.
    static double worst_run(const SiteShape& shape = {});
    // s allowed to get out once the deck lets go.
    static double escape_seconds_for(std::int64_t level, const SiteShape& shape = {});
    // m: the deck's front edge, where the ramp is.
    static double ramp_z(const SiteShape& shape = {});
};

} // namespace razebrook
