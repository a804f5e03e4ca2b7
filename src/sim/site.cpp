// Site cards, shapes, conditions, sign-off and the daily level.
#include "sim/site.h"

#include "sim/lap_pick.h"
#include "sim/tuning.h"
#include "sim/util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace razebrook
{
namespace
{

// a * b + c with wrap-around; the hash reads only the low 32 bits, so huge levels still hash.
std::int64_t wrap_mul_add(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // Signed overflow is undefined in C++, so the sum runs on unsigned values, which wrap at 2^64,
    // and is turned back at the end.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b) +
                                     static_cast<std::uint64_t>(c));
}

// The result is a reference into the table, so the table must outlive it. The size passed on is
// the table's own, so adding or removing an entry can change what existing levels draw.
template <typename Table>
const auto& pick_from(const Table& table, std::int64_t level, std::int64_t salt, std::int64_t stride)
{
    const auto size = static_cast<std::int64_t>(table.size());
    return table[static_cast<std::size_t>(Site::_pick(level, salt, size, stride))];
}

// To the nearest multiple of step, a half going up.
double nearest_multiple(double value, double step) { return std::floor(value / step + 0.5) * step; }

std::string with_year(std::string_view reason, std::int64_t year)
{
    std::string out(reason);
    const std::size_t at = out.find("%d");
    if (at != std::string::npos)
    {
        out.replace(at, 2, std::to_string(year));
    }
    return out;
}

// "7.5" for a mark with a fraction, "8" for a whole one.
std::string seconds_text(double mark)
{
    char buffer[64];
    // The 1e15 bound keeps the cast to long long in range. Infinity fails it and NaN fails the
    // equality, so both take the other branch.
    if (mark == std::floor(mark) && std::abs(mark) < 1e15)
    {
        std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(mark));
    }
    else
    {
        std::snprintf(buffer, sizeof(buffer), "%.1f", mark);
    }
    return buffer;
}

SiteShape shape_or_own(std::int64_t level, const std::optional<SiteShape>& shape)
{
    return shape ? *shape : Site::shape_for(level);
}

} // namespace

// [SECTION] Cards and shapes

std::int64_t Site::_pick(std::int64_t level, std::int64_t salt, std::int64_t size, std::int64_t stride)
{
    return lap_pick(level, salt, size, stride);
}

SiteCard Site::describe(std::int64_t level)
{
    SiteCard card;
    card.level = level;
    card.name =
        std::string(pick_from(STREETS, level, 11, 7)) + " " + std::string(pick_from(KINDS, level, 23, 3));
    card.block = std::string(pick_from(BLOCKS, level, 37, 5));
    card.client = std::string(pick_from(CLIENTS, level, 53, 3));
    // A pick from 0 to 39 gives a year from 1958 to 1997.
    const std::int64_t year = FIRST_YEAR + _pick(level, 83, YEARS, 11);
    card.line = with_year(pick_from(REASONS, level, 67, 5), year);
    // The shape is worked out once and handed to both calls, so the quota on the card and a haul
    // mark based on the quota rest on the same shape.
    const SiteShape shape = shape_for(level);
    card.quota = Tuning::quota_for(level, shape);
    card.condition = condition_for(level, shape);
    return card;
}

SiteShape Site::shape_for(std::int64_t level)
{
    if (level <= 1)
    {
        return Tuning::default_shape();
    }
    SiteShape s;
    const Grid grid = pick_from(SHAPE_GRIDS, level, 101, 5);
    s.grid_x = grid.x;
    s.grid_z = grid.z;
    s.bay = pick_from(SHAPE_BAYS, level, 113, 11);
    s.ceiling = pick_from(SHAPE_CEILINGS, level, 127, 7);
    // The stock grid with the stock bay takes the fixed deck size; any other mix computes it from
    // the grid and bay. The bay is a double, hence the tolerance.
    if (s.grid_x == Tuning::GRID_X && s.grid_z == Tuning::GRID_Z && std::abs(s.bay - Tuning::BAY) < 1e-6)
    {
        s.deck_w = Tuning::DECK_W;
        s.deck_d = Tuning::DECK_D;
    }
    else
    {
        s.deck_w = Tuning::deck_extent(s.grid_x, s.bay);
        s.deck_d = Tuning::deck_extent(s.grid_z, s.bay);
    }
    // The ramp stays on the deck, clear of its sides.
    const double room = std::max(0.0, s.deck_w / 2.0 - Tuning::RAMP_W / 2.0 - RAMP_SIDE_CLEAR);
    // The sign of the fraction picks the side: with 10 m of room, -0.45 puts the ramp at -4.5.
    // With no room it stays in the middle.
    s.ramp_x = pick_from(SHAPE_RAMP_FRACTIONS, level, 139, 13) * room;
    s.light_well = -1;
    if (SimUtil::hash2(wrap_mul_add(level, 191, 17), 1201) > LIGHT_WELL_THRESHOLD)
    {
        const std::int64_t cells = s.grid_x * s.grid_z;
        // A 4 by 3 grid has 12 cells, so a hash of 0.7 gives 8.4 and cell 8. A hash of exactly 1
        // would give 12, one past the last cell, which the clamp below pulls back to 11.
        const auto place = static_cast<std::int64_t>(SimUtil::hash2(wrap_mul_add(level, 193, 19), 1213) *
                                                     static_cast<double>(cells));
        s.light_well = std::clamp<std::int64_t>(place, 0, cells - 1);
    }
    return s;
}

std::optional<SiteCondition> Site::condition_for(std::int64_t level, const std::optional<SiteShape>& shape)
{
    // Here a hash above the limit means no condition, the opposite sense to the light well's test.
    if (level < CONDITION_FROM || SimUtil::hash2(wrap_mul_add(level, 211, 29), 1301) > CONDITION_CHANCE)
    {
        return std::nullopt;
    }
    return condition_of(pick_from(CONDITION_IDS, level, 151, 3), level, shape);
}

// Only "spare" and "haul" need the shape and set a mark. An unknown id still carries the bonus,
// but condition_met answers false for it.
SiteCondition Site::condition_of(std::string_view id, std::int64_t level,
                                 const std::optional<SiteShape>& shape)
{
    SiteCondition c;
    c.id = std::string(id);
    c.bonus = CONDITION_BONUS;
    if (id == "piers")
    {
        c.text = "LEAVE THE MAIN PIERS STANDING";
    }
    else if (id == "spare")
    {
        const double escape = Tuning::escape_seconds_for(level, shape_or_own(level, shape));
        // An escape of 11 seconds gives 7.7, rounded to 7.5; one of 15 gives 10.5, which is capped
        // at 10.
        c.mark = std::min(SPARE_MAX_SECONDS, nearest_multiple(escape * SPARE_FRACTION, 0.5));
        c.text = "OUT WITH " + seconds_text(c.mark) + " SECONDS SPARE";
    }
    else if (id == "haul")
    {
        const auto quota = static_cast<double>(Tuning::quota_for(level, shape_or_own(level, shape)));
        // A quota of 330 doubles to 660, and the nearest multiple of 50 is 650.
        c.mark = nearest_multiple(quota * HAUL_MARK_FRACTION, 50.0);
        c.text = "A HAUL OVER " + SimUtil::fmt(c.mark);
    }
    else if (id == "steady")
    {
        c.text = "LET NOTHING FALL ON ITS OWN";
    }
    return c;
}

bool Site::condition_met(const SiteCondition& cond, std::int64_t cores_down, double escape_left, double haul,
                         double strain_lost)
{
    if (cond.id == "piers")
    {
        return cores_down == 0;
    }
    if (cond.id == "spare")
    {
        return escape_left >= cond.mark;
    }
    if (cond.id == "haul")
    {
        return haul >= cond.mark;
    }
    if (cond.id == "steady")
    {
        // There is no tolerance here: the smallest loss fails the condition.
        return strain_lost == 0.0;
    }
    return false;
}

bool Site::signed_off(std::int64_t level, double banked, bool escaped, const std::optional<SiteShape>& shape)
{
    // The quota is not worked out for a run that did not escape, since that run fails whatever it
    // banked.
    return escaped && banked >= static_cast<double>(Tuning::quota_for(level, shape_or_own(level, shape)));
}

// [SECTION] The day

std::int64_t Site::day_of(std::int64_t unix_seconds)
{
    return std::max<std::int64_t>(unix_seconds, 0) / DAY_SECONDS;
}

std::int64_t Site::daily_level(std::int64_t day)
{
    const auto drawn = static_cast<std::int64_t>(SimUtil::hash2(wrap_mul_add(day, 977, 5), 3119) *
                                                 static_cast<double>(DAILY_SPAN));
    // The minimum covers a hash of exactly 1, which would draw 12 and lead to level 15. A hash of
    // 0.5 draws 6 and gives level 9.
    return DAILY_FIRST + std::min(DAILY_SPAN - 1, drawn);
}

std::int64_t Site::seconds_left_in_day(std::int64_t unix_seconds)
{
    return DAY_SECONDS - std::max<std::int64_t>(unix_seconds, 0) % DAY_SECONDS;
}

std::string Site::hours_left_text(std::int64_t unix_seconds)
{
    // Adding 59 before the division rounds up, so 61 seconds show as 2 minutes and the last second
    // of the day still shows as 1.
    const std::int64_t minutes = (seconds_left_in_day(unix_seconds) + 59) / 60;
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%lldH %02lldM", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return buffer;
}

} // namespace razebrook
