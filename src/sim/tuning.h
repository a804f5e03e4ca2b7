// The one read-only source of the game's numbers: shared constants, the column and infill kinds, the fall
// and blow scales, the thumb trim, cascade salvage, the job tables and building geometry, and the crane
// parts' tables, ball look and price ladder.
#pragma once

#include "sim/building_spec.h"
#include "sim/pendulum_constants.h"
#include "sim/tuning_jobs.h"
#include "sim/tuning_parts.h"
#include "sim/tuning_site.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// A colour as red, green and blue from 0 to 1.
struct Rgb
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    bool operator==(const Rgb&) const = default;
};

class Tuning
{
  public:
    Tuning() = delete;

    // [SECTION] Facade line
    // Depth of a building's front face: a ball hanging straight under the tip clears it by 1.5 m.
    static constexpr double FACADE_Y = PendulumConstants::TIP_REACH + 1.5 + PendulumConstants::BALL_RADIUS;

    // [SECTION] Column and infill kinds
    static constexpr std::int64_t COL_NONE = -1;
    static constexpr std::int64_t COL_STANDARD = 0;
    static constexpr std::int64_t COL_CORE = 1;
    static constexpr std::int64_t COL_WEAK = 2;
    static constexpr double COLUMN_STRENGTH = 8000.0; // J
    static constexpr double COLUMN_RADIUS = 0.25;     // m
    static constexpr double COLUMN_CAPACITY = 1.0;    // load share of a standard column
    static constexpr double CORE_STRENGTH = 20000.0;
    static constexpr double CORE_RADIUS_SCALE = 1.45;
    static constexpr double CORE_CAPACITY = 2.2;
    static constexpr double WEAK_STRENGTH = 3000.0;
    static constexpr double WEAK_RADIUS_SCALE = 0.78;
    static constexpr double WEAK_CAPACITY = 0.4;

    static constexpr std::int64_t INFILL_GLASS = 0;
    static constexpr std::int64_t INFILL_BLOCK = 1;

    // [SECTION] Falls
    static constexpr double PANCAKE_BAND = 0.4;        // lean share at or below which a fall is a pancake
    static constexpr double PANCAKE_UNDER_SLACK = 0.0; // m added sideways to the standing columns' span
    static constexpr double PANCAKE_UNDER_LEAN = 0.5;  // lean share for a pancake with the balance still over
    static constexpr double PANCAKE_CORE_LEAN = 0.8;   // lean share for a pancake with the inner columns gone
    static constexpr double PANCAKE_SPREAD = 0.8;      // m a pancake spreads beyond the plate on every side
    static constexpr double FALL_PANCAKE_SECONDS = 2.2;
    static constexpr double FALL_TOPPLE_SECONDS = 2.6;
    static constexpr double LEAN_TILT_DEG = 3.0;   // drawn tilt per unit of lean
    static constexpr double NEIGHBOUR_WIDTH = 8.0; // m, width of each neighbour's house lot

    // [SECTION] Job tables and building geometry
    static constexpr std::int64_t JOBS_PER_DISTRICT = TuningJobs::JOBS_PER_DISTRICT;
    static constexpr std::int64_t DISTRICTS = TuningJobs::DISTRICTS;
    static constexpr std::int64_t JOB_FEE = TuningJobs::JOB_FEE;
    static constexpr double NEIGHBOUR_DOCK = TuningJobs::NEIGHBOUR_DOCK;
    static constexpr const auto& SWING_PLANNER = TuningJobs::SWING_PLANNER;
    static constexpr double SWING_MARGIN = TuningJobs::SWING_MARGIN;
    static constexpr const auto& DISTRICT_CABLE = TuningJobs::DISTRICT_CABLE;
    static constexpr const auto& DISTRICT_NAMES = TuningJobs::DISTRICT_NAMES;
    static constexpr const auto& DISTRICT_GATE = TuningJobs::DISTRICT_GATE;
    static constexpr std::int64_t LOOK_SHOP = TuningJobs::LOOK_SHOP;
    static constexpr std::int64_t LOOK_OFFICE = TuningJobs::LOOK_OFFICE;
    static constexpr std::int64_t LOOK_HOUSE = TuningJobs::LOOK_HOUSE;
    static constexpr std::int64_t LOOKS = TuningJobs::LOOKS;
    static constexpr double STOREY = TuningJobs::STOREY;
    static constexpr double PARAPET = TuningJobs::PARAPET;
    static constexpr double COLUMN_BAY = TuningJobs::COLUMN_BAY;
    static constexpr double EAVE = TuningJobs::EAVE;
    static constexpr double ROW_GAP_FIRST = TuningJobs::ROW_GAP_FIRST;
    static constexpr double ROW_GAP_LAST = TuningJobs::ROW_GAP_LAST;
    static constexpr double DEPTH_BASE = TuningJobs::DEPTH_BASE;
    static constexpr double DEPTH_PER_FLOOR = TuningJobs::DEPTH_PER_FLOOR;
    static constexpr double LOT_FRONT = TuningJobs::LOT_FRONT;
    static constexpr double LOT_BACK_SPARE = TuningJobs::LOT_BACK_SPARE;
    static constexpr double CRANE_HALF_WIDTH = TuningJobs::CRANE_HALF_WIDTH;
    static constexpr double CRANE_LENGTH = TuningJobs::CRANE_LENGTH;

    static std::int64_t district_of(std::int64_t job) { return TuningJobs::district_of(job); }
    static std::int64_t floors_for(std::int64_t job) { return TuningJobs::floors_for(job); }
    static Neighbours neighbours_for(std::int64_t job) { return TuningJobs::neighbours_for(job); }
    static std::int64_t job_fee_for(std::int64_t job) { return TuningJobs::job_fee_for(job); }
    static double cable_for(std::int64_t job) { return TuningJobs::cable_for(job); }
    static std::int64_t swing_mark_for(std::int64_t job) { return TuningJobs::swing_mark_for(job); }
    static std::int64_t look_for(std::int64_t job) { return TuningJobs::look_for(job); }
    static BuildingSpec building_for(std::int64_t job) { return TuningJobs::building_for(job); }

    // [SECTION] Blow speeds, m/s of the ball's closing speed
    static constexpr double HIT_MIN_SPEED = 3.2;
    static constexpr double HIT_FULL_SPEED = 11.0;
    // Far past any real blow; not the pendulum's speed alarm of the same name.
    static constexpr double BALL_MAX_SPEED = 60.0;

    // [SECTION] Thumb trim
    static constexpr double TRIM_STILL_S = 0.25;
    static constexpr double TRIM_STILL_PX = 8.0;
    static constexpr double TRIM_REST_SPEED = 0.3; // m/s
    static constexpr double TRIM_HAULED_RAD = 0.1;
    static constexpr double TRIM_MAX_S = 1.5;
    static constexpr double TRIM_GAIN = 0.25;
    static constexpr double TRIM_TIME_SCALE = 0.35;

    // [SECTION] Cascade salvage
    static constexpr std::int64_t CASCADE_FROM = 3;
    static constexpr double CASCADE_SALVAGE_STEP = 0.04;
    static constexpr double CASCADE_SALVAGE_CAP = 0.3;

    // [SECTION] Site model (below-grade sites; the formulas are TuningSite's)
    static constexpr std::int64_t GRID_X = TuningSite::GRID_X;
    static constexpr std::int64_t GRID_Z = TuningSite::GRID_Z;
    static constexpr double BAY = TuningSite::BAY;
    static constexpr double CEILING = TuningSite::CEILING;
    static constexpr double DECK_W = TuningSite::DECK_W;
    static constexpr double DECK_D = TuningSite::DECK_D;
    static constexpr double WALL_MARGIN = TuningSite::WALL_MARGIN;
    static constexpr double RAMP_W = TuningSite::RAMP_W;
    static constexpr double DRIVE_MAX = TuningSite::DRIVE_MAX;
    static constexpr double COLLAPSE_AT = TuningSite::COLLAPSE_AT;
    static constexpr double WALL_CAPACITY = TuningSite::WALL_CAPACITY;
    static constexpr std::int64_t COLUMN_RUBBLE = TuningSite::COLUMN_RUBBLE;
    static constexpr std::int64_t CORE_RUBBLE = TuningSite::CORE_RUBBLE;
    static constexpr std::int64_t WEAK_RUBBLE = TuningSite::WEAK_RUBBLE;
    static constexpr std::int64_t WALL_RUBBLE = TuningSite::WALL_RUBBLE;
    static constexpr double QUOTA_FRACTION = TuningSite::QUOTA_FRACTION;
    static constexpr double QUOTA_FRACTION_TOP = TuningSite::QUOTA_FRACTION_TOP;
    static constexpr std::int64_t QUOTA_LEVEL_TOP = TuningSite::QUOTA_LEVEL_TOP;
    static constexpr std::int64_t QUOTA_STEP = TuningSite::QUOTA_STEP;
    static constexpr double ESCAPE_SECONDS = TuningSite::ESCAPE_SECONDS;
    static constexpr double LEVEL_ESCAPE_STEP = TuningSite::LEVEL_ESCAPE_STEP;
    static constexpr double ESCAPE_FLOOR_SLACK = TuningSite::ESCAPE_FLOOR_SLACK;
    static constexpr double COLLAPSE_GRACE = TuningSite::COLLAPSE_GRACE;
    static constexpr double COLLAPSE_FLOOR_SLACK = TuningSite::COLLAPSE_FLOOR_SLACK;

    static SiteShape default_shape() { return TuningSite::default_shape(); }
    static std::int64_t column_rubble(std::int64_t kind) { return TuningSite::column_rubble(kind); }
    static double deck_extent(std::int64_t n, double bay) { return TuningSite::deck_extent(n, bay); }
    static std::vector<std::int64_t> column_kinds(std::int64_t level, const SiteShape& shape = {})
    {
        return TuningSite::column_kinds(level, shape);
    }
    static double expected_walls(const SiteShape& shape = {}) { return TuningSite::expected_walls(shape); }
    static double total_capacity(const SiteShape& shape = {}) { return TuningSite::total_capacity(shape); }
    static double bankable_before_collapse(std::int64_t level, const SiteShape& shape = {})
    {
        return TuningSite::bankable_before_collapse(level, shape);
    }
    static std::int64_t quota_for(std::int64_t level, const SiteShape& shape = {})
    {
        return TuningSite::quota_for(level, shape);
    }
    static double quota_margin(std::int64_t level, const SiteShape& shape = {})
    {
        return TuningSite::quota_margin(level, shape);
    }
    static double escape_seconds_for(std::int64_t level, const SiteShape& shape = {})
    {
        return TuningSite::escape_seconds_for(level, shape);
    }
    static double ramp_z(const SiteShape& shape = {}) { return TuningSite::ramp_z(shape); }

    // [SECTION] Crane parts
    static constexpr const auto& PART_IDS = tuning_parts::PART_IDS;
    static constexpr std::int64_t CABLE_MAX_LEVEL = tuning_parts::CABLE_MAX_LEVEL;
    static constexpr std::int64_t BALL_MAX_LEVEL = 3;
    static constexpr std::int64_t COUNTERWEIGHT_MAX_LEVEL = tuning_parts::COUNTERWEIGHT_MAX_LEVEL;
    static constexpr std::int64_t WINCH_MAX_LEVEL = tuning_parts::WINCH_MAX_LEVEL;
    static constexpr std::int64_t NET_MAX_LEVEL = tuning_parts::NET_MAX_LEVEL;
    static constexpr std::int64_t CAB_MAX_LEVEL = tuning_parts::CAB_MAX_LEVEL;
    static constexpr const auto& EVENT_FINDS = tuning_parts::EVENT_FINDS;
    static constexpr const auto& GIFT_FOR_CONDITION = tuning_parts::GIFT_FOR_CONDITION;
    static constexpr const auto& FEAT_RUNG = tuning_parts::FEAT_RUNG;
    static constexpr const auto& EVENT_FEATS = tuning_parts::EVENT_FEATS;
    static constexpr const auto& DISTRICT_RUNG = tuning_parts::DISTRICT_RUNG;
    static constexpr const auto& ROCK_BY_RUNG = tuning_parts::ROCK_BY_RUNG;

    // Ball look: relative presentation radius of a found ball at rung 1 (not the pendulum's ball radius).
    static constexpr double BALL_RADIUS = 1.0;
    static constexpr double BALL_DRAW_GROWTH = 0.25;
    static constexpr Rgb BALL_TINT_LIGHT = {0.24, 0.23, 0.22};
    static constexpr Rgb BALL_TINT_DARK = {0.07, 0.07, 0.08};

    static constexpr double SALVAGE_FRACTION = 0.15; // share of a job's pay banked as salvage
    static constexpr double UPGRADE_PACE_JOBS =
        1.6; // jobs of salvage at the reference pay the first rung costs

    // [SECTION] Kind formulas
    // Energy in joules that breaks a fresh column of the kind; unknown kinds read as standard.
    static double column_strength(std::int64_t kind);
    // Column radius in metres.
    static double column_radius(std::int64_t kind);
    // Share of the building's load the column carries, in standard columns.
    static double column_capacity(std::int64_t kind);
    // Energy in joules that breaks an infill bay; any kind but glass is blockwork.
    static double infill_strength(std::int64_t kind);
    // Extra salvage for the longest chain one break felled: a share of the pay, rounded.
    static std::int64_t cascade_salvage(std::int64_t pay, std::int64_t best_chain);

    // [SECTION] Crane part formulas
    static std::int64_t part_max_level(std::string_view id) { return tuning_parts::part_max_level(id); }
    static double cable_at(std::int64_t rung) { return tuning_parts::cable_at(rung); }
    static double ball_mass_at(std::int64_t rung) { return tuning_parts::ball_mass_at(rung); }
    static double counterweight_at(std::int64_t rung) { return tuning_parts::counterweight_at(rung); }
    static double winch_at(std::int64_t rung) { return tuning_parts::winch_at(rung); }
    static double winch_return_at(std::int64_t rung) { return tuning_parts::winch_return_at(rung); }
    static double pear_soft_loss(std::int64_t rung) { return tuning_parts::pear_soft_loss(rung); }
    static double pear_hard_loss(std::int64_t rung) { return tuning_parts::pear_hard_loss(rung); }
    static std::vector<double> jib_positions(std::int64_t rung) { return tuning_parts::jib_positions(rung); }
    static bool lamp_shows_paths(std::int64_t rung) { return tuning_parts::lamp_shows_paths(rung); }
    static bool lamp_shows_strength(std::int64_t rung) { return tuning_parts::lamp_shows_strength(rung); }
    static double net_salvage_gain(std::int64_t level) { return tuning_parts::net_salvage_gain(level); }
    static double cab_pay_share(std::int64_t rung) { return tuning_parts::cab_pay_share(rung); }
    static std::string rung_words(std::string_view id, std::int64_t rung)
    {
        return tuning_parts::rung_words(id, rung);
    }

    // Presentation radius of the ball at a rung, relative to BALL_RADIUS.
    static double ball_draw_radius_for(std::int64_t level);
    // The ball's colour at a rung, from light when bare to dark at the top.
    static Rgb ball_tint_for(std::int64_t level);
    // Salvage a job banks from its pay, with the net's rung.
    static std::int64_t salvage_from_job(std::int64_t pay, std::int64_t net_level = 0);
    // The pay the rung prices are set against: job 1's fee.
    static double reference_job_payout();
    // Salvage price of a part's next rung, given the rungs owned; one ladder for every part.
    static std::int64_t upgrade_price(std::int64_t owned_level);
    // The next rung's price in jobs' salvage at the reference pay.
    static double upgrade_cost_in_jobs(std::int64_t owned_level);
};

} // namespace razebrook
