// The site model's formulas: kinds, load, bankable rubble, quota and escape time.
#include "sim/tuning_site.h"

#include "sim/tuning.h"
#include "sim/util.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{
namespace
{

// a * b + c with wrap-around; the hash reads only the low 32 bits, so huge levels still hash.
std::int64_t wrap_mul_add(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // Signed overflow is undefined, so the arithmetic runs on unsigned values, which wrap modulo
    // 2^64.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b) +
                                     static_cast<std::uint64_t>(c));
}

std::int64_t places_of(const SiteShape& shape)
{
    // Each side is raised to 0 on its own, since otherwise two negative sides would multiply to a
    // positive count.
    return std::max<std::int64_t>(shape.grid_x, 0) * std::max<std::int64_t>(shape.grid_z, 0);
}

bool has_light_well(const SiteShape& shape)
{
    // An index outside the grid counts as no well, so it takes no column away. The default 4 by 3
    // grid accepts 0 to 11.
    return shape.light_well >= 0 && shape.light_well < places_of(shape);
}

} // namespace

std::int64_t TuningSite::column_rubble(std::int64_t kind)
{
    switch (kind)
    {
    case Tuning::COL_NONE:
        return 0;
    case Tuning::COL_CORE:
        return CORE_RUBBLE;
    case Tuning::COL_WEAK:
        return WEAK_RUBBLE;
    default:
        return COLUMN_RUBBLE;
    }
}

double TuningSite::deck_extent(std::int64_t n, double bay)
{
    return static_cast<double>(std::max<std::int64_t>(n, 1) - 1) * bay + 2.0 * WALL_MARGIN;
}

SiteKindCounts TuningSite::kind_counts(const SiteShape& shape)
{
    SiteKindCounts k;
    // Core, weak and standard add up to this total. Twelve columns split into 2, 4 and 6; with a
    // light well, eleven split into 2, 4 and 5.
    k.columns = places_of(shape) - (has_light_well(shape) ? 1 : 0);
    const double columns = static_cast<double>(k.columns);
    // A site with columns gets at least one core; the outer min brings that back to 0 when there
    // are none.
    k.core = std::min(std::max<std::int64_t>(1, std::llround(columns / 6.0)), k.columns);
    k.weak =
        std::min<std::int64_t>(std::llround(columns / 3.0), std::max<std::int64_t>(k.columns - k.core, 0));
    k.standard = k.columns - k.core - k.weak;
    return k;
}

// Ranks the places by a hash of place and level, then hands out the totals of kind_counts along
// that ranking. Another level can move the kinds to other places, but their totals depend on the
// shape alone.
std::vector<std::int64_t> TuningSite::column_kinds(std::int64_t level, const SiteShape& shape)
{
    const std::int64_t places = places_of(shape);
    const bool well = has_light_well(shape);
    std::vector<std::int64_t> kinds(static_cast<std::size_t>(places), Tuning::COL_STANDARD);
    std::vector<std::pair<double, std::int64_t>> order;
    order.reserve(kinds.size());
    const std::int64_t salt = wrap_mul_add(level, 1, 907);
    for (std::int64_t i = 0; i < places; ++i)
    {
        if (well && i == shape.light_well)
        {
            // The well stays out of the ranking, so it cannot use up a core or weak rank. This
            // matches kind_counts, which leaves it out of the total.
            kinds[static_cast<std::size_t>(i)] = Tuning::COL_NONE;
            continue;
        }
        // The key comes first in the pair so that the sort goes by it; the place rides along for
        // writing the kind back.
        order.emplace_back(SimUtil::hash2(wrap_mul_add(i, 17, 3), salt), i);
    }
    // Ascending key; a tie (never seen) falls to the lower place.
    std::sort(order.begin(), order.end());
    const SiteKindCounts k = kind_counts(shape);
    for (std::size_t n = 0; n < order.size(); ++n)
    {
        const auto place = static_cast<std::size_t>(order[n].second);
        const auto rank = static_cast<std::int64_t>(n);
        // With twelve columns, ranks 0 and 1 become cores, 2 to 5 weak, and 6 to 11 keep the
        // standard kind set at the start.
        if (rank < k.core)
        {
            kinds[place] = Tuning::COL_CORE;
        }
        else if (rank < k.core + k.weak)
        {
            kinds[place] = Tuning::COL_WEAK;
        }
    }
    return kinds;
}

double TuningSite::expected_walls(const SiteShape& shape)
{
    // An average, so the fraction stays: the default shape gives 3 * 3 * 0.42 = 3.78 walls.
    return static_cast<double>(shape.grid_z) * static_cast<double>(shape.grid_x - 1) * WALLS_PER_BAY;
}

double TuningSite::total_capacity(const SiteShape& shape)
{
    const SiteKindCounts k = kind_counts(shape);
    return static_cast<double>(k.standard) * Tuning::column_capacity(Tuning::COL_STANDARD) +
           static_cast<double>(k.core) * Tuning::column_capacity(Tuning::COL_CORE) +
           static_cast<double>(k.weak) * Tuning::column_capacity(Tuning::COL_WEAK) +
           expected_walls(shape) * WALL_CAPACITY;
}

double TuningSite::bankable_before_collapse(std::int64_t level, const SiteShape& shape)
{
    // The load share that can go before integrity falls to COLLAPSE_AT, here 30% of the total.
    // Walls and columns below draw it down.
    double budget = total_capacity(shape) * (1.0 - COLLAPSE_AT);
    // Walls first, then the kinds with the most rubble per load share.
    const double walls = std::max(std::min(budget, expected_walls(shape) * WALL_CAPACITY), 0.0);
    double paid = walls / WALL_CAPACITY * static_cast<double>(WALL_RUBBLE);
    budget -= walls;
    // Columns of one kind are interchangeable in this sum, so the level, which only moves kinds
    // about, does not change the result for a given shape.
    const std::vector<std::int64_t> kinds = column_kinds(level, shape);
    for (const std::int64_t kind : {Tuning::COL_CORE, Tuning::COL_STANDARD, Tuning::COL_WEAK})
    {
        const double share = Tuning::column_capacity(kind);
        const auto rubble = static_cast<double>(column_rubble(kind));
        for (const std::int64_t k : kinds)
        {
            if (k != kind || !(budget > 0.0))
            {
                continue;
            }
            // The last column reached may be paid in part: half its share left in the budget earns
            // half its rubble.
            const double spend = std::min(budget, share);
            paid += spend / share * rubble;
            budget -= spend;
        }
    }
    return paid;
}

std::int64_t TuningSite::quota_for(std::int64_t level, const SiteShape& shape)
{
    const double divisor = static_cast<double>(std::max<std::int64_t>(QUOTA_LEVEL_TOP - 1, 1));
    // Runs from 0 at level 1 to 1 at level 12 and stays flat outside, so the share asked goes from
    // 0.45 to 0.7.
    const double t = std::clamp((static_cast<double>(level) - 1.0) / divisor, 0.0, 1.0);
    const double share = QUOTA_FRACTION + (QUOTA_FRACTION_TOP - QUOTA_FRACTION) * t;
    const double steps = bankable_before_collapse(level, shape) * share / static_cast<double>(QUOTA_STEP);
    // Rounds to the nearest step, so 634 becomes 630 and 636 becomes 640.
    return std::llround(steps) * QUOTA_STEP;
}

double TuningSite::quota_margin(std::int64_t level, const SiteShape& shape)
{
    return bankable_before_collapse(level, shape) - static_cast<double>(quota_for(level, shape));
}

double TuningSite::ramp_z(const SiteShape& shape) { return -shape.deck_d / 2.0; }

double TuningSite::worst_run(const SiteShape& shape)
{
    // sqrt is correctly rounded everywhere, unlike hypot, so every device gets the same escape time.
    const double dy = shape.deck_d / 2.0 - ramp_z(shape);
    const double left = -shape.deck_w / 2.0 - shape.ramp_x;
    const double right = shape.deck_w / 2.0 - shape.ramp_x;
    // Squaring drops the sign, and the larger side picks the farther corner. The default shape
    // gives sqrt(19 * 19 + 33 * 33), about 38.1 m.
    return std::sqrt(std::max(left * left, right * right) + dy * dy);
}

double TuningSite::escape_seconds_for(std::int64_t level, const SiteShape& shape)
{
    const double run = worst_run(shape);
    // Time grows in proportion to the worst run, with the default shape at 1. The 0.001 keeps the
    // divisor above zero.
    const double scale = run / std::max(worst_run(default_shape()), 0.001);
    const double tightened =
        ESCAPE_SECONDS * scale * std::pow(LEVEL_ESCAPE_STEP, static_cast<double>(level) - 1.0);
    const double escape_floor = run / DRIVE_MAX + ESCAPE_FLOOR_SLACK;
    const double collapse_floor = shape.deck_d / DRIVE_MAX + COLLAPSE_GRACE + COLLAPSE_FLOOR_SLACK;
    // Default shape: the floors are 7.0, about 5.0 and about 6.7 s, so 7.0 holds. Level 1 gets 13
    // s, and by level 12 the tightened time, about 6.6 s, is below the floor and 7.0 is returned.
    const double floor = std::max({ESCAPE_FLOOR_SECONDS * scale, escape_floor, collapse_floor});
    return std::max(floor, tightened);
}

} // namespace razebrook
