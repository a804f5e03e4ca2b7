// The bot policies' phase machines, their picks and the break-order search.
#include "dev/yard_bot.h"

#include "sim/mechanics/angles.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

namespace
{

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

ThumbAnswer up() { return ThumbAnswer{}; }

ThumbAnswer down_at(double x, double y) { return ThumbAnswer{true, Vec2{x, y}}; }

// Breaks column i of b as a blow of its whole strength.
void break_column(Building& b, int i) { b.strike_column(i, b.columns[static_cast<std::size_t>(i)].strength); }

} // namespace

// [SECTION] Policies

ThumbAnswer YardBot::wants(std::string_view policy, const SwingYard& yard, BotMemory& mem)
{
    // OPERATOR and FRONT_FIRST run the same phase machine and differ only in how they pick a
    // target. A policy matched by none of these tests leaves the memory untouched.
    if (policy == OPERATOR)
    {
        return _operator(yard, mem, next_target);
    }
    if (policy == FRONT_FIRST)
    {
        return _operator(yard, mem, easiest_target);
    }
    if (policy == PUMPER)
    {
        return _pumped(yard, mem);
    }
    if (policy == TO_THE_STOP)
    {
        return _to_the_stop(yard, mem);
    }
    return up();
}

void YardBot::step(std::string_view policy, SwingYard& yard, BotMemory& mem)
{
    apply(yard, wants(policy, yard, mem));
}

void YardBot::apply(SwingYard& yard, const ThumbAnswer& answer)
{
    // The yard hears of a touch or lift only when the answer differs from its own thumb state, so
    // a policy can repeat an answer every tick. On the first tick down, the touch comes before the
    // drag.
    if (answer.down != yard.thumb_down)
    {
        if (answer.down)
        {
            yard.touch(true);
        }
        else
        {
            yard.lift();
        }
    }
    if (answer.down)
    {
        yard.drag(answer.offset);
    }
}

// Restarts the phase clock as well: elapsed time is read as yard.time minus mem.t.
void YardBot::_enter(const SwingYard& yard, BotMemory& mem, std::string_view phase)
{
    mem.phase = std::string(phase);
    mem.t = yard.time;
}

bool YardBot::_coming_back(const SwingYard& yard)
{
    // The ball is on the negative side and still moving further that way; a catch ends once omega
    // is no longer negative.
    return yard.swing->theta < 0.0 && yard.swing->omega < 0.0;
}

ThumbAnswer YardBot::_start_aim(const SwingYard& yard, BotMemory& mem, const SwingYard::TargetPtr& target,
                                bool count_catches)
{
    _enter(yard, mem, "aim");
    mem.target = target;
    if (count_catches)
    {
        mem.catches = 0;
    }
    // Sized from the turn still needed between the present slew and the target's bearing; _aim
    // slides the thumb there over DRAG_SECONDS.
    mem.across = px_for(aim_bearing(yard, *target) - yard.slew);
    return down_at(0.0, 0.0);
}

// One round goes aim, haul, free, watch, and then a new pick. From free, a returning ball is
// caught and let go again up to MOST_CATCHES times before the next aim resets the count. Each
// release restarts the clock, so FREE_SECONDS runs from the latest one.
ThumbAnswer YardBot::_operator(const SwingYard& yard, BotMemory& mem, const Pick& pick)
{
    const double elapsed = yard.time - mem.t;
    if (mem.phase == "aim" || mem.phase == "haul")
    {
        return _aim(yard, mem);
    }
    if (mem.phase == "catch")
    {
        return _catch(yard, mem);
    }
    if (mem.phase == "free")
    {
        if (!mem.target || mem.target->down || elapsed >= FREE_SECONDS)
        {
            _enter(yard, mem, "watch");
            return up();
        }
        if (_coming_back(yard))
        {
            if (mem.catches < MOST_CATCHES)
            {
                _enter(yard, mem, "catch");
                mem.catches += 1;
                mem.across = 0.0;
                return down_at(0.0, 0.0);
            }
            _enter(yard, mem, "watch");
        }
        return up();
    }
    if (mem.phase == "watch" && elapsed < WATCH_SECONDS)
    {
        return up();
    }
    // The start phase, or a watch that has run its time: a pick that gives nothing leaves the phase and
    // its clock alone, so the pick is asked again next tick.
    SwingYard::TargetPtr target = pick ? pick(yard) : nullptr;
    if (!target)
    {
        return up();
    }
    return _start_aim(yard, mem, target, true);
}

ThumbAnswer YardBot::_aim(const SwingYard& yard, BotMemory& mem)
{
    // Haul lasts one call: the tick that entered it still held the thumb down, and this one lets
    // go.
    if (mem.phase == "haul")
    {
        _enter(yard, mem, "free");
        return up();
    }
    const double elapsed = yard.time - mem.t;
    const double slide = clamp01(elapsed / DRAG_SECONDS);
    const HaulPendulum& ball = *yard.swing;
    // A ball that has not locked after a while is hauled straight and let go, before any aim test.
    if (elapsed >= UNSTICK_AFTER && !ball.locked)
    {
        // Past this second limit the thumb is released even though the ball never locked, so the
        // phase cannot hang on it.
        if (elapsed >= UNSTICK_LET_GO)
        {
            _enter(yard, mem, "free");
            return up();
        }
        return down_at(0.0, UNSTICK_HAUL_SHARE * SwingYard::HAUL_FULL_PX);
    }
    bool on_column = true;
    if (elapsed >= DRAG_SECONDS && mem.target)
    {
        const double want = aim_bearing(yard, *mem.target);
        // The error is measured from slew_target, where the yard is heading, so a turn already
        // under way is not corrected twice. The release test below uses slew, where the yard
        // points now.
        const double off = want - yard.slew_target;
        // Closing half the error each tick works against the yard's aim assist without overshooting.
        if (std::abs(off) > Angles::rad(AIM_CORRECT_DEG))
        {
            mem.across += AIM_CLOSE_SHARE * off * PX_PER_RAD;
        }
        on_column = std::abs(yard.slew - want) <= Angles::rad(ON_LOCKED_DEG);
    }
    // Letting go needs the slide finished, the yard settled on the column, and either a locked
    // ball or a thumb still within the dead zone sideways. MOST_HOLD_SECONDS overrides all of
    // these but the slide.
    if (elapsed >= DRAG_SECONDS &&
        ((on_column && on_aim(yard) && (ball.locked || std::abs(mem.across) < SwingYard::DEAD_ZONE_PX)) ||
         elapsed >= MOST_HOLD_SECONDS))
    {
        _enter(yard, mem, "haul");
    }
    return down_at(mem.across * slide, 0.0);
}

// The pull grows from nothing to HAUL_FULL_PX over CATCH_SECONDS. Both callers set across to 0 on
// entry, so it has no sideways part.
ThumbAnswer YardBot::_catch(const SwingYard& yard, BotMemory& mem)
{
    const double elapsed = yard.time - mem.t;
    if (yard.swing->omega >= 0.0 && elapsed > 0.0)
    {
        _enter(yard, mem, "free");
        return up();
    }
    const double k = clamp01(elapsed / CATCH_SECONDS);
    return down_at(mem.across * k, SwingYard::HAUL_FULL_PX * k);
}

// Unlike _operator, this has no watch phase and no limit on catches, and free does not check
// whether the target is down. An empty phase name is the start, where a target is picked and aimed
// at.
ThumbAnswer YardBot::_pumped(const SwingYard& yard, BotMemory& mem)
{
    const double elapsed = yard.time - mem.t;
    if (mem.phase == "aim" || mem.phase == "haul")
    {
        return _aim(yard, mem);
    }
    if (mem.phase == "catch")
    {
        return _catch(yard, mem);
    }
    if (mem.phase == "free")
    {
        if (elapsed >= FREE_SECONDS)
        {
            _enter(yard, mem, "");
            return up();
        }
        if (_coming_back(yard))
        {
            SwingYard::TargetPtr next = next_target(yard);
            if (!next)
            {
                return up();
            }
            // A next column near the present slew is served by catching the ball again without
            // turning; one further off than PUMP_SLIDE_DEG sends the phase back to the start for a
            // new aim.
            if (std::abs(aim_bearing(yard, *next) - yard.slew) > Angles::rad(PUMP_SLIDE_DEG))
            {
                _enter(yard, mem, "");
                return up();
            }
            _enter(yard, mem, "catch");
            mem.across = 0.0;
            return down_at(0.0, 0.0);
        }
        return up();
    }
    SwingYard::TargetPtr target = next_target(yard);
    if (!target)
    {
        return up();
    }
    return _start_aim(yard, mem, target, false);
}

// Uses no target: one haul turns the yard toward slew 0 and is held for HOLD_SECONDS, after which
// free and catch alternate.
ThumbAnswer YardBot::_to_the_stop(const SwingYard& yard, BotMemory& mem)
{
    const double elapsed = yard.time - mem.t;
    if (mem.phase == "haul")
    {
        if (elapsed >= HOLD_SECONDS)
        {
            // The clock is left alone because free reads no time here and catch restarts it.
            mem.phase = "free";
            return up();
        }
        const double k = clamp01(elapsed / DRAG_SECONDS);
        return down_at(mem.across * k, SwingYard::HAUL_FULL_PX * k);
    }
    if (mem.phase == "free")
    {
        if (_coming_back(yard))
        {
            _enter(yard, mem, "catch");
            return down_at(0.0, 0.0);
        }
        return up();
    }
    if (mem.phase == "catch")
    {
        if (yard.swing->omega >= 0.0 && elapsed > 0.0)
        {
            mem.phase = "free";
            return up();
        }
        const double k = clamp01(elapsed / CATCH_SECONDS);
        return down_at(0.0, SwingYard::HAUL_FULL_PX * k);
    }
    _enter(yard, mem, "haul");
    mem.across = px_for(-yard.slew);
    return down_at(0.0, 0.0);
}

// [SECTION] Aiming helpers

double YardBot::px_for(double turn)
{
    // Without this case the formula would answer no turn with the dead zone's width.
    if (turn == 0.0)
    {
        return 0.0;
    }
    const double deg = Angles::deg(std::abs(turn));
    // The dead zone is added on top of the proportional part: a turn of half SLEW_MAX_DEG gives
    // DEAD_ZONE_PX plus half of SLEW_FULL_PX.
    const double px = SwingYard::DEAD_ZONE_PX + deg / SwingYard::SLEW_MAX_DEG * SwingYard::SLEW_FULL_PX;
    return turn > 0.0 ? px : -px;
}

bool YardBot::on_aim(const SwingYard& yard)
{
    const double tol = Angles::rad(ON_AIM_DEG);
    return std::abs(yard.slew - yard.slew_target) <= tol && std::abs(yard.swing->phi) <= tol &&
           std::abs(yard.slew_rate) <= tol;
}

// With x as the first argument, 0 points along +y and positive angles lean toward +x: a target at
// x 1, y 1 has a bearing of 45 degrees, held in radians.
double YardBot::bearing(const YardTarget& t) { return std::atan2(t.x, t.y); }

double YardBot::aim_bearing(const SwingYard& yard, const YardTarget& t)
{
    // Only the yard's own entry speaks for a column of its building: a target kept from an earlier job (a
    // memory carried over a restart) aims at its own centre, never at the new building's column.
    const int id = t.kind == SwingYard::COLUMN ? yard.target_of(SwingYard::COLUMN, t.index) : -1;
    if (id >= 0 && yard.targets[static_cast<std::size_t>(id)].get() == &t)
    {
        const double clear = yard.building->clear_bearing(t.index);
        if (!std::isnan(clear))
        {
            return clear;
        }
    }
    return bearing(t);
}

// Gives an index into yard.targets, not a column index, for the standing row 0 column with the
// smallest x, or -1 when there is none. On equal x the earlier target wins.
int YardBot::front_corner(const SwingYard& yard)
{
    const Building& b = *yard.building;
    int best = -1;
    double best_x = 0.0;
    for (std::size_t id = 0; id < yard.targets.size(); ++id)
    {
        const YardTarget& t = *yard.targets[id];
        if (t.kind != SwingYard::COLUMN || t.index < 0 ||
            static_cast<std::size_t>(t.index) >= b.columns.size())
        {
            continue;
        }
        const auto& column = b.columns[static_cast<std::size_t>(t.index)];
        if (column.row != 0 || column.broken)
        {
            continue;
        }
        if (best < 0 || column.x < best_x)
        {
            best = static_cast<int>(id);
            best_x = column.x;
        }
    }
    return best;
}

// [SECTION] Picks

SwingYard::TargetPtr YardBot::next_target(const SwingYard& yard)
{
    const Building& live = *yard.building;
    if (live.fallen)
    {
        return nullptr;
    }
    const int count = static_cast<int>(live.columns.size());
    int best = -1;
    double best_score = 0.0;
    for (int i = 0; i < count; ++i)
    {
        if (!live.in_reach(i))
        {
            continue;
        }
        // Each candidate is tried on a building made anew from the spec, so the live one is never
        // struck. Part breaks go in first, then the columns already broken, then the candidate.
        Building fresh(live.spec);
        fresh.copy_part_breaks(live);
        for (int j = 0; j < count; ++j)
        {
            if (live.columns[static_cast<std::size_t>(j)].broken)
            {
                break_column(fresh, j);
            }
        }
        break_column(fresh, i);
        const auto& column = live.columns[static_cast<std::size_t>(i)];
        double score = fresh.lean_share() + ROW_SHARE * static_cast<double>(column.row);
        if (fresh.fallen)
        {
            // The lowest score wins. A clean fall drops the lean and row sum, so clean falls
            // differ only by the distance penalty; a bad fall keeps the sum, which still ranks bad
            // falls among themselves.
            score = fresh.fall.clean() ? CLEAN_FALL_SCORE : BAD_FALL_SCORE + score;
        }
        // For a column at x 3, y 4 with r 0.5 this is 5 - 0.5 = 4.5, less the ball's radius and
        // the tip's reach.
        const double gap =
            std::hypot(column.x, column.y) - column.r - HaulPendulum::BALL_RADIUS - HaulPendulum::TIP_REACH;
        if (gap > FAR_SHARE * yard.swing->length)
        {
            score += FAR_PENALTY;
        }
        if (best < 0 || score < best_score)
        {
            best = i;
            best_score = score;
        }
    }
    if (best < 0)
    {
        return nullptr;
    }
    const int id = yard.target_of(SwingYard::COLUMN, best);
    return id < 0 ? nullptr : yard.targets[static_cast<std::size_t>(id)];
}

SwingYard::TargetPtr YardBot::easiest_target(const SwingYard& yard)
{
    const Building& b = *yard.building;
    if (b.fallen)
    {
        return nullptr;
    }
    SwingYard::TargetPtr best;
    double best_score = 0.0;
    for (const SwingYard::TargetPtr& t : yard.targets)
    {
        if (t->kind != SwingYard::COLUMN || !b.in_reach(t->index))
        {
            continue;
        }
        const auto& column = b.columns[static_cast<std::size_t>(t->index)];
        // Columns of one row are ranked by the turn from the present slew alone, in radians; each
        // further row adds EASY_ROW_SCORE.
        const double score =
            EASY_ROW_SCORE * static_cast<double>(column.row) + std::abs(bearing(*t) - yard.slew);
        if (!best || score < best_score)
        {
            best = t;
            best_score = score;
        }
    }
    return best;
}

std::vector<int> YardBot::order_to(const Building& b, int kind)
{
    std::vector<int> broken;
    for (std::size_t i = 0; i < b.columns.size(); ++i)
    {
        if (b.columns[i].broken)
        {
            broken.push_back(static_cast<int>(i));
        }
    }
    // The answer starts with the columns already broken. With 0 and 2 broken and an answer of 0,
    // 2, 1, the erase leaves 1.
    std::vector<int> all = _search(b.spec, broken, kind);
    if (all.empty())
    {
        return {};
    }
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(broken.size()));
    return all;
}

// Searches depth first by rising column index, so it returns the first order that ends in the
// wanted kind, not the shortest. Each candidate replays all earlier breaks on a new building, and
// a fruitless search walks every order, so the cost climbs steeply with the column count.
std::vector<int> YardBot::_search(const BuildingSpec& spec, const std::vector<int>& broken, int kind)
{
    Building probe(spec);
    for (int j : broken)
    {
        break_column(probe, j);
    }
    const int count = static_cast<int>(probe.columns.size());
    for (int i = 0; i < count; ++i)
    {
        if (!probe.in_reach(i))
        {
            continue;
        }
        Building fresh(spec);
        for (int j : broken)
        {
            break_column(fresh, j);
        }
        break_column(fresh, i);
        std::vector<int> next = broken;
        next.push_back(i);
        if (fresh.fallen)
        {
            // A fall of another kind closes this branch, and the next column is tried.
            if (fresh.fall.kind == kind)
            {
                return next;
            }
            continue;
        }
        std::vector<int> deeper = _search(spec, next, kind);
        if (!deeper.empty())
        {
            return deeper;
        }
    }
    return {};
}

} // namespace razebrook
