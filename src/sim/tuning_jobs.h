// The campaign's tables by district and by job, and the rules that turn a job number into its district,
// building spec, swing mark, fee, houses and rival next door. Most names are reached through Tuning.
#pragma once

#include "sim/building_spec.h"
#include "sim/district_constants.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// The band of storeys a district's buildings span.
struct FloorBand
{
    std::int64_t least = 0;
    std::int64_t most = 0;
    bool operator==(const FloorBand&) const = default;
};

// Columns per row and rows of columns of a job's building.
struct ColumnGrid
{
    std::int64_t cols = 0;
    std::int64_t rows = 0;
    bool operator==(const ColumnGrid&) const = default;
};

class TuningJobs
{
  public:
    TuningJobs() = delete;

    // [SECTION] Campaign constants
    static constexpr std::int64_t JOBS_PER_DISTRICT = DistrictConstants::JOBS_PER_DISTRICT;
    static constexpr std::int64_t DISTRICTS = DistrictConstants::DISTRICTS;
    static constexpr std::int64_t CAMPAIGN_JOBS = JOBS_PER_DISTRICT * DISTRICTS;
    static constexpr std::int64_t JOB_FEE = DistrictConstants::JOB_FEE;
    static constexpr std::int64_t JOB_FEE_STEP = 40;
    // Share of the fee docked for each neighbour's house the fall hits; also the rival's fine.
    static constexpr double NEIGHBOUR_DOCK = 0.4;
    static constexpr std::int64_t RIVAL_FROM_DISTRICT = 1;
    static constexpr double RIVAL_SHARE = 0.34; // chance threshold for a rival before a district's last job
    static constexpr double RIVAL_BONUS = 0.25; // share of the fee paid for beating the rival
    static constexpr std::int64_t RIVAL_SLACK = 1;
    // Lean toward the rival's side, in half-spans of the grid, from which a breaking piece lands on its lot.
    static constexpr double RIVAL_SPILL_LEAN = 0.25;
    static constexpr double SWING_MARGIN = 0.25; // room the mark gives beyond the planner's count, as a share
    static constexpr std::int64_t ENDLESS_PLANNER = 12;
    // Factor on a column's sideways position: front row, second row, third row and beyond.
    static constexpr std::array<double, 3> ROW_X_SCALE = {1.0, 0.5, 0.3};

    static constexpr std::int64_t LOOK_SHOP = 0;
    static constexpr std::int64_t LOOK_OFFICE = 1;
    static constexpr std::int64_t LOOK_HOUSE = 2;
    static constexpr std::int64_t LOOKS = 3;

    // [SECTION] District table
    static constexpr std::array<std::string_view, DISTRICTS> DISTRICT_NAMES = {
        "OLD MILL ROW", "THE RAIL YARD", "DOWNTOWN", "THE DOCKS", "THE TOWER"};
    // Total stars of the career that open each district.
    static constexpr std::array<std::int64_t, DISTRICTS> DISTRICT_GATE = {0, 6, 20, 40, 60};
    static constexpr std::array<FloorBand, DISTRICTS> DISTRICT_FLOORS = {
        {{2, 3}, {3, 4}, {4, 8}, {3, 5}, {12, 12}}};
    // Support share at or below which a district's buildings fall.
    static constexpr std::array<double, DISTRICTS> DISTRICT_HOLDS_AT = {0.5, 0.55, 0.6, 0.6, 0.65};
    // Metres of lot on each side of the floor plate.
    static constexpr std::array<double, DISTRICTS> DISTRICT_LOT_MARGIN = {2.5, 2.0, 1.6, 1.0, 1.2};
    // Cable length, in metres, each district's jobs are laid out for.
    static constexpr const auto& DISTRICT_CABLE = DistrictConstants::DISTRICT_CABLE;

    // Swings in which the planner brings each campaign job down clean with the district's cable.
    static constexpr std::array<std::int64_t, CAMPAIGN_JOBS> SWING_PLANNER = {
        6, 3, 6, 6, 7,  7,  6,  // Old Mill Row
        5, 5, 5, 5, 10, 6,  8,  // The Rail Yard
        5, 5, 4, 5, 7,  10, 8,  // Downtown
        7, 6, 8, 8, 6,  10, 11, // The Docks
        7, 4, 4, 4, 8,  11, 9}; // The Tower

    // [SECTION] Building geometry, metres
    static constexpr double STOREY = 3.2;
    static constexpr double PARAPET = 0.6;
    static constexpr double COLUMN_BAY = 2.8; // front-row column spacing; width of an infill bay
    static constexpr double EAVE = 0.4;       // plate overhang past the outer columns; front row's set-back
    static constexpr double ROW_GAP_FIRST = 0.55;
    static constexpr double ROW_GAP_LAST = 1.4;
    static constexpr double DEPTH_BASE = 5.0;
    static constexpr double DEPTH_PER_FLOOR = 0.5;
    static constexpr double LOT_FRONT = 0.0;      // the lot's front edge: the line through the slewing centre
    static constexpr double LOT_BACK_SPARE = 1.0; // lot beyond the farthest reach of a backward topple
    static constexpr double CRANE_HALF_WIDTH = 1.3;
    static constexpr double CRANE_LENGTH = 3.6; // behind the slewing centre

    // [SECTION] Rules by job
    // District 0 to 4; every endless contract is in district 4.
    static std::int64_t district_of(std::int64_t job);
    // Storeys of the job's building.
    static std::int64_t floors_for(std::int64_t job);
    // Columns per row and rows of the job's building.
    static ColumnGrid grid_for(std::int64_t job);
    // Depth, in metres, from the front row of columns to the back row.
    static double row_gap_for(std::int64_t job);
    // Support share at or below which the building falls.
    static double holds_at_for(std::int64_t job);
    // Metres of lot on each side of the floor plate.
    static double lot_margin_for(std::int64_t job);
    static Neighbours neighbours_for(std::int64_t job);
    static std::int64_t job_fee_for(std::int64_t job);
    // Cable length in metres the job is laid out for.
    static double cable_for(std::int64_t job);
    // The client's mark: the planner's count and a quarter more, in swings.
    static std::int64_t swing_mark_for(std::int64_t job);
    static bool rival_for(std::int64_t job);
    // "left", "right", or empty when no rival works next door.
    static std::string rival_side_for(std::int64_t job);
    // The swing by which the rival finishes.
    static std::int64_t rival_finish_for(std::int64_t job);
    static std::int64_t rival_bonus_for(std::int64_t job);
    static std::int64_t look_for(std::int64_t job);
    // Column kinds of a cols x rows grid, in grid order.
    static std::vector<std::int64_t> building_kinds_for(std::int64_t job, std::int64_t cols,
                                                        std::int64_t rows);
    // Infill kinds of the bays, left to right.
    static std::vector<std::int64_t> infill_kinds_for(std::int64_t job, std::int64_t bays);
    // A fresh building spec of the job.
    static BuildingSpec building_for(std::int64_t job);

  private:
    // The job's place within its district, 0 to 6.
    static std::int64_t _place_in_district(std::int64_t job);
};

} // namespace razebrook
