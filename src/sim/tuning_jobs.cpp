// The job tables: every answer is a pure function of the job number, varied only through hash2.
#include "sim/tuning_jobs.h"

#include "sim/tuning.h"
#include "sim/util.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

namespace razebrook
{

namespace
{

// job * mul + add with wrap-around: the hash reads only the low 32 bits, and huge job numbers from a damaged
// save must not overflow a signed product.
std::int64_t salted(std::int64_t job, std::uint64_t mul, std::uint64_t add)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(job) * mul + add);
}

// max(job - 1, 0) without overflowing at the bottom of the range.
std::int64_t jobs_before(std::int64_t job) { return job <= 1 ? 0 : job - 1; }

// The result stays within 0 to DISTRICTS - 1 because district_of clamps both ends, so it can index
// the district tables without a bounds check, even for a zero, negative or endless job number.
std::size_t district_index(std::int64_t job)
{
    return static_cast<std::size_t>(TuningJobs::district_of(job));
}

} // namespace

// Jobs count from 1, hence the shift before dividing: with seven jobs to a district, job 7 gives 6
// / 7 = 0 and job 8 gives 7 / 7 = 1.
std::int64_t TuningJobs::district_of(std::int64_t job)
{
    return std::min<std::int64_t>(jobs_before(job) / JOBS_PER_DISTRICT, DISTRICTS - 1);
}

std::int64_t TuningJobs::_place_in_district(std::int64_t job)
{
    const std::int64_t before = jobs_before(job);
    // Past the campaign the place sticks at the last one instead of cycling, so job 36 gets place
    // 6, not 0, and endless contracts keep the tower's full-size grid.
    if (before >= CAMPAIGN_JOBS)
    {
        return JOBS_PER_DISTRICT - 1;
    }
    return before % JOBS_PER_DISTRICT;
}

std::int64_t TuningJobs::floors_for(std::int64_t job)
{
    const FloorBand band = DISTRICT_FLOORS[district_index(job)];
    const std::int64_t place = _place_in_district(job);
    // Integer steps climb through the band and the cap catches the overshoot. Downtown's 4 to 8
    // gives 4 at place 0, 4 + 5 / 3 = 5 at place 1, 4 + 10 / 3 = 7 at place 2, and 9 cut to 8 at
    // place 3.
    return std::min(band.most, band.least + (place * (band.most - band.least + 1)) / 3);
}

ColumnGrid TuningJobs::grid_for(std::int64_t job)
{
    const std::int64_t place = _place_in_district(job);
    std::int64_t cols = std::min<std::int64_t>(4, 2 + place / 2);
    // Place restarts in each district, so without this floor job 8 would drop back to two columns
    // a row; only jobs 1 and 2 keep two.
    if (job >= 3)
    {
        cols = std::max<std::int64_t>(cols, 3);
    }
    const std::int64_t rows = district_of(job) >= 2 ? 3 : 2;
    return {cols, rows};
}

double TuningJobs::row_gap_for(std::int64_t job)
{
    // Job is converted before the subtraction, so extreme numbers cannot overflow. The 34 is the
    // number of steps from job 1 to job 35: job 18 gives t = 0.5 and a gap of 0.975 m.
    const double t = std::clamp((static_cast<double>(job) - 1.0) / 34.0, 0.0, 1.0);
    return ROW_GAP_FIRST + (ROW_GAP_LAST - ROW_GAP_FIRST) * t;
}

double TuningJobs::holds_at_for(std::int64_t job)
{
    // The first building stands until its last column breaks.
    if (job <= 1)
    {
        return 0.0;
    }
    return DISTRICT_HOLDS_AT[district_index(job)];
}

double TuningJobs::lot_margin_for(std::int64_t job) { return DISTRICT_LOT_MARGIN[district_index(job)]; }

// The order of the two values matters: the first neighbour appears from job 3, the second already
// from job 2.
Neighbours TuningJobs::neighbours_for(std::int64_t job) { return {job >= 3, job >= 2}; }

std::int64_t TuningJobs::job_fee_for(std::int64_t job)
{
    constexpr std::int64_t MOST = std::numeric_limits<std::int64_t>::max();
    const std::int64_t before = jobs_before(job);
    // Testing by division avoids the overflow that the product itself could cause; a fee too large
    // to represent saturates at the maximum.
    if (before > (MOST - JOB_FEE) / JOB_FEE_STEP)
    {
        return MOST;
    }
    return JOB_FEE + JOB_FEE_STEP * before;
}

double TuningJobs::cable_for(std::int64_t job) { return DISTRICT_CABLE[district_index(job)]; }

std::int64_t TuningJobs::swing_mark_for(std::int64_t job)
{
    // The table is read only up to job 35, and jobs_before turns zero or negative numbers into
    // index 0.
    const std::int64_t planner =
        job > CAMPAIGN_JOBS ? ENDLESS_PLANNER : SWING_PLANNER[static_cast<std::size_t>(jobs_before(job))];
    // Rounding up gives at least one spare swing for any positive count: job 1 gets 6 + ceil(1.5)
    // = 8, endless jobs 12 + 3 = 15.
    return planner + static_cast<std::int64_t>(std::ceil(static_cast<double>(planner) * SWING_MARGIN));
}

bool TuningJobs::rival_for(std::int64_t job)
{
    if (district_of(job) < RIVAL_FROM_DISTRICT || job < 3)
    {
        return false;
    }
    // A district's last job always has a rival. The remainder keeps cycling past the campaign,
    // unlike _place_in_district, so job 42 qualifies too.
    if ((job - 1) % JOBS_PER_DISTRICT == JOBS_PER_DISTRICT - 1)
    {
        return true;
    }
    return SimUtil::hash2(salted(job, 17, 3), 9127) < RIVAL_SHARE;
}

std::string TuningJobs::rival_side_for(std::int64_t job)
{
    if (!rival_for(job))
    {
        return "";
    }
    return SimUtil::hash2(salted(job, 23, 5), 4409) < 0.5 ? "left" : "right";
}

// Computed whether or not a rival exists, so an empty side, not this number, tells that there is
// none: job 1 has no rival but still yields 9.
std::int64_t TuningJobs::rival_finish_for(std::int64_t job) { return swing_mark_for(job) + RIVAL_SLACK; }

std::int64_t TuningJobs::rival_bonus_for(std::int64_t job)
{
    return std::llround(static_cast<double>(job_fee_for(job)) * RIVAL_BONUS);
}

std::int64_t TuningJobs::look_for(std::int64_t job)
{
    if (job == 1 || job == 3)
    {
        return LOOK_SHOP;
    }
    // One draw serves both branches; the building's height decides whether a hit means a house or
    // an office, so offices have at least four floors.
    const bool pick = SimUtil::hash2(salted(job, 11, 1), 6203) < 0.55;
    if (floors_for(job) <= 3)
    {
        return pick ? LOOK_HOUSE : LOOK_SHOP;
    }
    return pick ? LOOK_OFFICE : LOOK_SHOP;
}

// Deals kinds by shuffling: each cell gets a hashed key, the cells are sorted by key, and the
// first ones become core, the next weak, the rest standard. The counts are therefore exact, and
// only the positions vary with the job.
std::vector<std::int64_t> TuningJobs::building_kinds_for(std::int64_t job, std::int64_t cols,
                                                         std::int64_t rows)
{
    const std::int64_t total = cols > 0 && rows > 0 ? cols * rows : 0;
    const auto count = static_cast<std::size_t>(total);
    const std::int64_t salt = salted(job, 1, 4111);
    std::vector<double> keys(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        keys[i] = SimUtil::hash2(static_cast<std::int64_t>(i) * 29 + 7, salt);
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A stable sort keeps equal keys in grid order, so a job gets the same layout whichever
    // standard library sorts it.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    std::vector<std::int64_t> kinds(count, Tuning::COL_STANDARD);
    const std::int64_t core = district_of(job) >= 3 ? total / 4 : 0;
    const std::int64_t weak = job <= 1 ? 0 : std::max<std::int64_t>(1, total / 4);
    // For 12 cells from district 3 on, this gives 3 core, 3 weak and 6 standard. On an empty grid
    // the minimum of one weak column is cut to zero, so the loop never indexes an empty vector.
    const std::int64_t weak_end = core + std::min(weak, total - core);
    for (std::int64_t k = 0; k < weak_end; ++k)
    {
        kinds[order[static_cast<std::size_t>(k)]] = k < core ? Tuning::COL_CORE : Tuning::COL_WEAK;
    }
    return kinds;
}

std::vector<std::int64_t> TuningJobs::infill_kinds_for(std::int64_t job, std::int64_t bays)
{
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(bays, 0));
    const std::int64_t salt = salted(job, 1, 977);
    std::vector<std::int64_t> kinds(count, Tuning::INFILL_BLOCK);
    for (std::size_t b = 0; b < count; ++b)
    {
        // Jobs before the third get blockwork throughout, whatever the hash.
        if (job >= 3 && SimUtil::hash2(static_cast<std::int64_t>(b) * 13 + 5, salt) < 0.6)
        {
            kinds[b] = Tuning::INFILL_GLASS;
        }
    }
    return kinds;
}

BuildingSpec TuningJobs::building_for(std::int64_t job)
{
    BuildingSpec spec;
    const std::int64_t floors = floors_for(job);
    const ColumnGrid grid = grid_for(job);
    const double gap = row_gap_for(job);

    const double height = static_cast<double>(floors) * STOREY + PARAPET;
    const double span = static_cast<double>(grid.cols - 1) * COLUMN_BAY;
    const double front = Tuning::FACADE_Y + EAVE; // depth of the front row

    const std::vector<std::int64_t> kinds = building_kinds_for(job, grid.cols, grid.rows);
    for (std::int64_t row = 0; row < grid.rows; ++row)
    {
        const double scale = ROW_X_SCALE[static_cast<std::size_t>(std::min<std::int64_t>(row, 2))];
        for (std::int64_t col = 0; col < grid.cols; ++col)
        {
            ColumnEntry column;
            // Must match the row-by-row order in which the columns are pushed.
            column.kind = kinds[static_cast<std::size_t>(row * grid.cols + col)];
            column.col = col;
            column.row = row;
            // Centred on x = 0, then drawn inward by row: three columns stand at -2.8, 0 and 2.8
            // in front, and at -1.4, 0 and 1.4 in the second row.
            column.x = (-span / 2.0 + static_cast<double>(col) * COLUMN_BAY) * scale;
            // The gap is the whole depth of the grid, shared between the rows, so a middle row of
            // three stands at half of it. The max keeps a single row from dividing by zero.
            column.y = front + gap * static_cast<double>(row) /
                                   static_cast<double>(std::max<std::int64_t>(grid.rows - 1, 1));
            column.r = Tuning::column_radius(column.kind);
            column.strength = Tuning::column_strength(column.kind);
            column.carries = Tuning::column_capacity(column.kind);
            spec.columns.push_back(column);
        }
    }

    const std::vector<std::int64_t> infill_kinds = infill_kinds_for(job, grid.cols - 1);
    for (std::int64_t b = 0; b + 1 < grid.cols; ++b)
    {
        InfillEntry bay;
        bay.kind = infill_kinds[static_cast<std::size_t>(b)];
        bay.bay = b;
        // Midpoint between two front-row columns. Infill lies on the facade line, EAVE ahead of
        // those columns, and takes no row scale.
        bay.x = -span / 2.0 + (static_cast<double>(b) + 0.5) * COLUMN_BAY;
        bay.y = Tuning::FACADE_Y;
        bay.w = COLUMN_BAY;
        bay.strength = Tuning::infill_strength(bay.kind);
        spec.infill.push_back(bay);
    }

    const double depth = DEPTH_BASE + DEPTH_PER_FLOOR * static_cast<double>(floors);
    const PlanRect plate{{-span / 2.0 - EAVE, Tuning::FACADE_Y}, {span + 2.0 * EAVE, depth}};
    const double margin = lot_margin_for(job);
    // The second pair is a size, so LOT_FRONT is subtracted to put the back edge at the plate's
    // back plus height plus spare. Job 1, 7 m tall, gets 8 m of lot behind its plate.
    const PlanRect lot{{plate.position.x - margin, LOT_FRONT},
                       {plate.size.x + 2.0 * margin, plate.end().y + height + LOT_BACK_SPARE - LOT_FRONT}};
    // Ends at y = 0, where the lot begins, so the two rectangles meet without overlapping.
    const PlanRect crane{{-CRANE_HALF_WIDTH, -CRANE_LENGTH}, {2.0 * CRANE_HALF_WIDTH, CRANE_LENGTH}};

    spec.job = job;
    spec.look = look_for(job);
    spec.floors = floors;
    spec.storey = STOREY;
    spec.height = height;
    spec.cols = grid.cols;
    spec.rows = grid.rows;
    spec.row_gap = gap;
    spec.plate = plate;
    spec.holds_at = holds_at_for(job);
    spec.band = Tuning::PANCAKE_BAND;
    spec.spread = Tuning::PANCAKE_SPREAD;
    spec.lot = lot;
    spec.neighbours = neighbours_for(job);
    spec.rival = rival_side_for(job);
    spec.rival_finish = rival_finish_for(job);
    spec.crane = crane;
    return spec;
}

} // namespace razebrook
