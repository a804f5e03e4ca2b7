// The swing yard's set-up, step, collision lists, blow routing, luff and queries.
// The operator's thumb, the slew controller and the trim window live in swing_yard_control.cpp.
#include "sim/swing_yard.h"

#include "sim/mechanics/angles.h"
#include "sim/sim_log.h"
#include "sim/tuning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace razebrook
{

namespace
{
// The answer of reach_to when the ball's path misses a face; _write_faces tests for it with isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Keeps a counter raised while a step or a blow runs, so listeners cannot restart the yard under it.
class BusyGuard
{
  public:
    // A depth count rather than a flag, because guards nest: a blow during advance raises it to 2,
    // and the end of the blow must not open the yard while the step still runs. The destructor
    // lowers it on every way out.
    explicit BusyGuard(int& depth) : _depth(depth) { ++_depth; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    ~BusyGuard() { --_depth; }

  private:
    int& _depth;
};
} // namespace

// [SECTION] Set-up

SwingYard::SwingYard(std::int64_t for_job, double cable, const Loadout& owned)
{
    restart(for_job, cable, owned);
}

// Builds a fresh pendulum and building and puts the yard's state back to its start. The order
// matters: the job is set before the building is made from it, and the targets are built last from
// that building.
void SwingYard::restart(std::int64_t for_job, double cable, const Loadout& owned)
{
    // Going on would destroy the pendulum or building whose own call is still running further up
    // the stack.
    if (_busy > 0)
    {
        SimLog::error("SwingYard::restart was called from inside a step or a blow; the yard keeps its job.");
        return;
    }
    // Zero or a negative number keeps the current job, which starts over.
    if (for_job > 0)
    {
        job = for_job;
    }
    parts = owned;
    events.clear();
    luff = 0;

    // The connections to the old pendulum and building are dropped before both are replaced;
    // _connect fills the list again.
    _links.clear();
    swing = std::make_unique<HaulPendulum>();
    // Only positive infinity gets here. Zero, a negative number and NaN fail both tests and keep
    // the pendulum's own length without a message.
    if (cable > 0.0 && !std::isfinite(cable))
    {
        SimLog::error("SwingYard::restart was given an endless cable; the ball keeps its own length.");
    }
    else if (cable > 0.0)
    {
        swing->length = cable;
    }
    swing->solid_world = true;
    swing->rest = Angles::rad(-HaulPendulum::REST_DEG);
    swing->locked = true;
    // Comes after the cable argument has been applied, so an owned cable part overrides that
    // argument.
    _fit_rungs();

    building = std::make_unique<Building>(Building::for_job(job));
    _connect();

    slew = 0.0;
    slew_rate = 0.0;
    slew_target = 0.0;
    _slew_at_touch = 0.0;
    thumb_down = false;
    thumb = Vec2{};
    trail = Vec2{};
    throw_pending = false;
    _reset_trim();

    is_cleared = false;
    time = 0.0;
    // A negative value means nothing has landed yet; advance counts only from zero upwards.
    _since_landed = -1.0;
    // Emptying the list forces _write_boxes to fill it again. Its check compares sizes only, so a
    // new building with the same number of parts would otherwise be hit at the old building's
    // boxes.
    _part_boxes.clear();
    _build_targets();
}

// Turns the owned parts into pendulum settings. A part that is not owned reads as rung 0, so the
// lookups need no special case for it.
void SwingYard::_fit_rungs()
{
    HaulPendulum& p = *swing;
    if (parts.contains("cable"))
    {
        p.length = Tuning::cable_at(rung("cable"));
    }
    p.mass = Tuning::ball_mass_at(rung("ball"));
    // The table's factor is scaled by the weight of the standard ball, not of the fitted one, so a
    // heavier ball does not bring a stronger counterweight with it.
    p.counterweight =
        Tuning::counterweight_at(rung("counterweight")) * HaulPendulum::BALL_MASS * HaulPendulum::GRAVITY;
    // The rung indexes the table directly below, so it is held inside the table's range first.
    const std::int64_t weight =
        std::clamp<std::int64_t>(rung("counterweight"), 0, Tuning::COUNTERWEIGHT_MAX_LEVEL);
    p.rock = Tuning::ROCK_BY_RUNG[static_cast<std::size_t>(weight)];
    p.winch_speed = Tuning::winch_at(rung("winch"));
    p.return_gain = Tuning::winch_return_at(rung("winch"));
    p.soft_loss = Tuning::pear_soft_loss(rung("pear"));
    p.hard_loss = Tuning::pear_hard_loss(rung("pear"));
    p.tip_height = HaulPendulum::TIP_HEIGHT;
    p.refit();
}

// Blows, knocks, the fall and the landing go through handlers that check or update the yard before
// passing them on. Clangs and cascades are forwarded as they come.
void SwingYard::_connect()
{
    HaulPendulum& p = *swing;
    _links.push_back(p.struck.connect([this](double speed, double damage, bool broke, int id)
                                      { _on_struck(speed, damage, broke, id); }));
    _links.push_back(p.knocked.connect([this](double speed, int id) { _on_knocked(speed, id); }));
    _links.push_back(p.clanged.connect([this](double speed) { clanged.emit(speed); }));
    _links.push_back(p.tracks_changed.connect(
        [this](bool lifted)
        {
            tracks_changed.emit(lifted);
            if (lifted)
            {
                _report("tracks_lift");
            }
        }));
    Building& b = *building;
    _links.push_back(b.fell.connect([this](const FallRecord& fall) { _on_fell(fall); }));
    _links.push_back(
        b.cascaded.connect([this](std::int64_t index, std::int64_t chain) { cascaded.emit(index, chain); }));
    _links.push_back(b.landed.connect([this](const FallRecord& fall) { _on_landed(fall); }));
}

// A target's place in this list is its id in the faces and boxes, and comes back with each blow,
// so the order must hold for the whole job. Infill comes first: with 4 infill bays, column 2 has
// id 6, while its index stays 2.
void SwingYard::_build_targets()
{
    targets.clear();
    const Building& b = *building;
    const double storey = b.spec.storey;
    for (std::size_t i = 0; i < b.infill.size(); ++i)
    {
        const auto& bay = b.infill[i];
        // The bay's clear width leaves out the two front-row columns that flank it.
        double left_r = 0.0;
        double right_r = 0.0;
        bool left_found = false;
        bool right_found = false;
        for (const auto& c : b.columns)
        {
            if (c.row != 0)
            {
                continue;
            }
            // Bay n lies between front columns n and n + 1. A column that is not found leaves its
            // radius at 0, so nothing is taken off on that side.
            if (!left_found && c.col == bay.bay)
            {
                left_r = c.r;
                left_found = true;
            }
            if (!right_found && c.col == bay.bay + 1)
            {
                right_r = c.r;
                right_found = true;
            }
        }
        auto t = std::make_shared<YardTarget>();
        t->kind = INFILL;
        t->index = static_cast<int>(i);
        t->x = bay.x;
        // A target's y is its centre, so half the thickness is added and the panel spans from
        // bay.y to bay.y + INFILL_THICK.
        t->y = bay.y + INFILL_THICK / 2.0;
        t->w = bay.w - left_r - right_r;
        t->h = storey;
        t->d = INFILL_THICK;
        t->hp = bay.strength;
        t->max_hp = bay.strength;
        targets.push_back(std::move(t));
    }
    for (std::size_t i = 0; i < b.columns.size(); ++i)
    {
        const auto& c = b.columns[i];
        auto t = std::make_shared<YardTarget>();
        t->kind = COLUMN;
        t->index = static_cast<int>(i);
        t->x = c.x;
        t->y = c.y;
        t->w = 2.0 * c.r;
        t->d = 2.0 * c.r;
        t->h = storey;
        t->hp = c.strength;
        t->max_hp = c.strength;
        targets.push_back(std::move(t));
    }
}

// [SECTION] Step

void SwingYard::advance(double dt)
{
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0))
    {
        return;
    }
    if (!std::isfinite(dt))
    {
        // 0 x inf in the slew would leave the jib's heading NaN for the rest of the job.
        SimLog::error("SwingYard::advance was given an endless step; it is skipped.");
        return;
    }
    if (_busy > 0)
    {
        SimLog::error("SwingYard::advance was called from inside a step or a blow; that step is skipped.");
        return;
    }
    BusyGuard guard(_busy);
    // The trim gets the step as it was given. The time scale is read after it, so everything below
    // runs on scaled time, with a change made by the trim already counted.
    _step_trim(dt);
    dt *= time_scale();
    time += dt;
    // The pendulum is given the rate from before the turn and the mean acceleration across the
    // step. A change from 0.10 to 0.12 in 0.02 seconds is an acceleration of 1.
    const double before = slew_rate;
    _turn(dt);
    HaulPendulum& p = *swing;
    p.slew_rate = before;
    p.slew_accel = (slew_rate - before) / dt;
    // Faces and boxes depend on the new slew and are read by the pendulum's step, so both are
    // written between the two.
    _write_faces();
    _write_boxes();
    p.advance(dt);
    p.slew_rate = slew_rate;
    p.slew_accel = 0.0;
    building->advance(dt);
    // A landing during the building's step sets the clock to 0, and that same step is then already
    // counted. The flag goes up before the signal, so cleared is sent once and its listeners see
    // the flag set.
    if (_since_landed >= 0.0 && !is_cleared)
    {
        _since_landed += dt;
        if (_since_landed >= SETTLE_SECONDS)
        {
            is_cleared = true;
            cleared.emit();
        }
    }
}

// Lists the standing targets that the ball would meet if it swung outwards from where it is now,
// nearest first.
void SwingYard::_write_faces()
{
    HaulPendulum& p = *swing;
    std::vector<HaulPendulum::Face> faces;
    // The cable's length as seen in the plane of the swing: 10 m of cable tilted 60 degrees
    // sideways leaves 5 m.
    const double arc = p.length * std::cos(p.phi);
    const double here = p.ball_offset().x;
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        const YardTarget& t = *targets[i];
        if (t.down)
        {
            continue;
        }
        // reach_to measures from the slew axis; taking off the jib's reach gives an offset from
        // the tip, the same measure as here and arc.
        const double fx = reach_to(t) - HaulPendulum::TIP_REACH;
        // At or past arc the ball cannot get there, and the root below would have nothing left or
        // a negative number. At or behind here the ball has already passed the face.
        if (std::isnan(fx) || fx >= arc || fx <= here)
        {
            continue;
        }
        // The height of the ball's centre at the face. With arc 10, fx 6 and the tip at 12, the
        // drop is 8 and the height 4. If the ball's underside is above the target's top, it passes
        // over.
        const double height = p.tip_height - std::sqrt(arc * arc - fx * fx);
        if (height - HaulPendulum::BALL_RADIUS > t.h)
        {
            continue;
        }
        HaulPendulum::Face face;
        face.x = fx;
        face.strength = t.hp;
        face.id = static_cast<int>(i);
        face.soft = t.kind == INFILL;
        faces.push_back(face);
    }
    // The sort is stable, so at equal distance infill stays ahead of columns. aimed relies on the
    // nearest face being first.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const HaulPendulum::Face& a, const HaulPendulum::Face& b) { return a.x < b.x; });
    p.faces = std::move(faces);
}

// Flattens the part boxes into six numbers each, low and high for x, y and z, so part j starts at
// 6 * j. Each run of PART_RUN parts also gets one enclosing box. Positions are read only here;
// whether a part is broken and its strength are read live in _write_boxes.
void SwingYard::_fill_part_boxes()
{
    const auto& list = building->parts;
    _part_boxes.clear();
    _part_boxes.reserve(list.size() * 6);
    for (const auto& part : list)
    {
        _part_boxes.push_back(part.x - part.w / 2.0);
        _part_boxes.push_back(part.x + part.w / 2.0);
        _part_boxes.push_back(part.y - part.d / 2.0);
        _part_boxes.push_back(part.y + part.d / 2.0);
        _part_boxes.push_back(part.z0);
        _part_boxes.push_back(part.z1);
    }
    // Rounding is monotonic, so a ball outside a run's grown bounds is outside every grown part box in it;
    // NaN bounds, which no ball is ever near, are left out.
    constexpr double INF = std::numeric_limits<double>::infinity();
    _run_boxes.clear();
    for (std::size_t first = 0; first < list.size(); first += PART_RUN)
    {
        // Starts inside out, so the first real bound replaces each side.
        std::array<double, 6> run{INF, -INF, INF, -INF, INF, -INF};
        const std::size_t end = std::min(first + PART_RUN, list.size());
        for (std::size_t j = first; j < end; ++j)
        {
            const double* k = &_part_boxes[j * 6];
            for (std::size_t side = 0; side < 6; side += 2)
            {
                // The argument order matters: std::min and std::max return their first argument
                // when the comparison fails, as it does with NaN. With the two swapped, a NaN
                // bound would get into the run.
                run[side] = std::min(run[side], k[side]);
                run[side + 1] = std::max(run[side + 1], k[side + 1]);
            }
        }
        _run_boxes.insert(_run_boxes.end(), run.begin(), run.end());
    }
}

// Hands the pendulum the solid boxes close enough to the ball to matter in this step, from the
// standing targets and the unbroken building parts.
void SwingYard::_write_boxes()
{
    HaulPendulum& p = *swing;
    p.yaw = slew;
    std::vector<HaulPendulum::Box> boxes;
    // The empty list must still be handed over, or the ball would keep hitting the boxes of the
    // step before.
    if (building->fallen)
    {
        p.solids = std::move(boxes);
        return;
    }
    const Vec3 c = p.ball_world();
    // The test takes the ball's centre, so its radius is part of the growth. The boxes handed on
    // keep their true size.
    const double grow = SOLID_MARGIN + HaulPendulum::BALL_RADIUS;
    const auto near = [&](double x0, double x1, double y0, double y1, double z0, double z1)
    {
        return c.x >= x0 - grow && c.x <= x1 + grow && c.y >= y0 - grow && c.y <= y1 + grow &&
               c.z >= z0 - grow && c.z <= z1 + grow;
    };
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        const YardTarget& t = *targets[i];
        if (t.down)
        {
            continue;
        }
        const double x0 = t.x - t.w / 2.0;
        const double x1 = t.x + t.w / 2.0;
        const double y0 = t.y - t.d / 2.0;
        const double y1 = t.y + t.d / 2.0;
        if (!near(x0, x1, y0, y1, 0.0, t.h))
        {
            continue;
        }
        HaulPendulum::Box box;
        box.lo = Vec3{x0, y0, 0.0};
        box.hi = Vec3{x1, y1, t.h};
        box.strength = t.hp;
        box.id = static_cast<int>(i);
        box.soft = t.kind == INFILL;
        boxes.push_back(box);
    }
    const auto& list = building->parts;
    if (_part_boxes.size() != list.size() * 6)
    {
        _fill_part_boxes();
    }
    for (std::size_t first = 0; first < list.size(); first += PART_RUN)
    {
        // Division comes first: with runs of 8, part 16 opens run 2, whose bounds start at 12. One
        // failed test here skips the whole run.
        const double* r = &_run_boxes[first / PART_RUN * 6];
        if (!near(r[0], r[1], r[2], r[3], r[4], r[5]))
        {
            continue;
        }
        const std::size_t end = std::min(first + PART_RUN, list.size());
        for (std::size_t j = first; j < end; ++j)
        {
            const double* k = &_part_boxes[j * 6];
            if (!near(k[0], k[1], k[2], k[3], k[4], k[5]))
            {
                continue;
            }
            const auto& part = list[j];
            // The stored boxes still include broken parts, so each one is checked here.
            if (part.broken)
            {
                continue;
            }
            HaulPendulum::Box box;
            box.lo = Vec3{k[0], k[2], k[4]};
            box.hi = Vec3{k[1], k[3], k[5]};
            box.strength = part.hp;
            // Parts take the negative ids, leaving 0 and up to the targets: part 0 is -1 and part
            // 4 is -5. _on_struck and _on_knocked undo this with the same formula.
            box.id = -1 - static_cast<int>(j);
            box.soft = part.soft;
            boxes.push_back(box);
        }
    }
    p.solids = std::move(boxes);
}

// [SECTION] Blow routing

bool SwingYard::_valid_id(int id, const char* what) const
{
    if (id >= 0)
    {
        if (static_cast<std::size_t>(id) < targets.size())
        {
            return true;
        }
    }
    else
    {
        const std::int64_t j = -1 - static_cast<std::int64_t>(id);
        if (j < static_cast<std::int64_t>(building->parts.size()))
        {
            return true;
        }
    }
    char line[160];
    std::snprintf(
        line, sizeof line,
        "SwingYard::%s was given id %d, which names no target or building part; the blow is ignored.", what,
        id);
    SimLog::error(line);
    return false;
}

// Applies a blow to the building first, then copies the remaining strength back into the target,
// and tells the listeners last, when both are up to date.
void SwingYard::_on_struck(double speed, double damage, bool broke, int id)
{
    if (!_valid_id(id, "_on_struck"))
    {
        return;
    }
    // Needed besides the guard in advance, because strike gets here with no step running.
    BusyGuard guard(_busy);
    Building& b = *building;
    if (id < 0)
    {
        const int j = -1 - id;
        b.strike_part(j, damage);
        struck.emit(PART, j, speed, broke);
        return;
    }
    // The listeners may restart nothing, but they read the list: keep the target alive through the emits.
    const TargetPtr keep = targets[static_cast<std::size_t>(id)];
    YardTarget& t = *keep;
    const auto index = static_cast<std::size_t>(t.index);
    if (t.kind == COLUMN)
    {
        // Both this and the search for a broken front column must come before strike_column, which
        // changes the strengths and may break the column.
        const bool untouched = t.hp >= t.max_hp - UNTOUCHED_EPS_J;
        bool front_broken = false;
        for (const auto& c : b.columns)
        {
            front_broken = front_broken || (c.row == 0 && c.broken);
        }
        const bool behind = b.columns[index].row > 0;
        b.strike_column(t.index, damage);
        if (broke && untouched)
        {
            _report("one_strike");
        }
        // Counts only while the whole front row is still unbroken.
        if (broke && behind && !front_broken)
        {
            _report("back_first");
        }
        t.hp = b.columns[index].hp;
    }
    else
    {
        b.strike_infill(t.index, damage);
        t.hp = b.infill[index].hp;
    }
    if (broke)
    {
        t.down = true;
        t.hp = 0.0;
        t.down_at = time;
        const Vec2 u = jib_dir();
        // The push follows the jib's heading and grows with the speed of the blow, so a target
        // broken through strike, at speed 0, gets none.
        t.push = Vec2{u.x * speed * PUSH_SHARE, u.y * speed * PUSH_SHARE};
    }
    struck.emit(t.kind, t.index, speed, broke);
}

void SwingYard::_on_knocked(double speed, int id)
{
    if (!_valid_id(id, "_on_knocked"))
    {
        return;
    }
    if (id < 0)
    {
        knocked.emit(PART, -1 - id, speed);
        return;
    }
    const YardTarget& t = *targets[static_cast<std::size_t>(id)];
    knocked.emit(t.kind, t.index, speed);
}

// Breaks a target outright by sending a blow worth all its remaining strength down the usual path,
// so the building, events and listeners respond as to a real one. Building parts cannot be named
// here.
void SwingYard::strike(int id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= targets.size())
    {
        char line[128];
        std::snprintf(line, sizeof line,
                      "SwingYard::strike was given id %d, which names no target; nothing is struck.", id);
        SimLog::error(line);
        return;
    }
    _on_struck(0.0, targets[static_cast<std::size_t>(id)]->hp, true, id);
}

void SwingYard::_on_fell(const FallRecord& fall)
{
    // Takes the remaining targets out of aiming and collision. Those already down keep the time of
    // their own blow.
    for (const auto& t : targets)
    {
        if (!t->down)
        {
            t->down = true;
            t->down_at = time;
        }
    }
    if (fall.kind == Building::PANCAKE)
    {
        _report("pancake");
    }
    fell.emit(fall);
}

void SwingYard::_on_landed(const FallRecord& fall)
{
    _since_landed = 0.0;
    landed.emit(fall);
}

void SwingYard::_report(const std::string& event)
{
    // An event is listed and sent once per job, in order of first occurrence; restart empties the
    // list.
    if (std::find(events.begin(), events.end(), event) != events.end())
    {
        return;
    }
    events.push_back(event);
    reported.emit(event);
}

// [SECTION] Luff

bool SwingYard::can_luff() const
{
    const HaulPendulum& p = *swing;
    // Speed and angle are both needed: a swinging ball is almost still at the top of its arc, far
    // from rest, and passes its rest angle at full speed.
    return Tuning::jib_positions(rung("jib")).size() > 1 && !thumb_down && !building->fallen &&
           p.speed() < LUFF_STILL_SPEED && std::abs(p.theta - p.rest) < LUFF_REST_RAD;
}

bool SwingYard::cycle_luff()
{
    if (!can_luff())
    {
        return false;
    }
    const auto positions = Tuning::jib_positions(rung("jib"));
    // Wraps round: with three positions it goes 0, 1, 2, 0. Each height is added to the base tip
    // height, not to the current one, so repeated luffing does not pile up.
    luff = (luff + 1) % static_cast<int>(positions.size());
    swing->tip_height = HaulPendulum::TIP_HEIGHT + positions[static_cast<std::size_t>(luff)];
    return true;
}

// [SECTION] Queries

int SwingYard::rung(const std::string& id) const
{
    const auto it = parts.find(id);
    return it == parts.end() ? 0 : it->second;
}

int SwingYard::target_of(int kind, int index) const
{
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        if (targets[i]->kind == kind && targets[i]->index == index)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The faces date from the last step, so the answer does too, until advance runs again.
int SwingYard::aimed() const { return swing->faces.empty() ? -1 : swing->faces.front().id; }

// Follows the heading the jib is turning to, not the one it has, along a line from the slew axis.
// The ball's own sideways swing plays no part, unlike in reach_to.
std::optional<AimPoint> SwingYard::aim_point() const
{
    const Vec2 u{std::sin(slew_target), std::cos(slew_target)};
    const YardTarget* best = nullptr;
    double best_s = std::numeric_limits<double>::infinity();
    for (const auto& ptr : targets)
    {
        const YardTarget& t = *ptr;
        if (t.down)
        {
            continue;
        }
        const Vec2 n{std::sin(t.facing), std::cos(t.facing)};
        const double a = dot(u, n);
        if (a < FACE_MIN_COS)
        {
            continue;
        }
        const Vec2 front{t.x - n.x * t.d / 2.0, t.y - n.y * t.d / 2.0};
        // The distance along the heading to the plane of the face: a face 10 m out, met at a
        // cosine of 0.8, is 12.5 m away.
        const double s = dot(front, n) / a;
        const double side = dot(Vec2{u.x * s - front.x, u.y * s - front.y}, Vec2{n.y, -n.x});
        // Drops a line that passes beside the face. At equal distance the earlier target stays.
        if (std::abs(side) > t.w / 2.0 || !(s < best_s))
        {
            continue;
        }
        best = &t;
        best_s = s;
    }
    if (best == nullptr)
    {
        return std::nullopt;
    }
    const double cable = swing->length;
    // The clamp keeps the root below from a negative number. A face beyond the cable's length gets
    // the tip's own height, and 10 m of cable reaching 6 m out hangs 8 m down.
    const double e = std::clamp(best_s - HaulPendulum::TIP_REACH, -cable, cable);
    AimPoint point;
    point.at = Vec2{u.x * best_s, u.y * best_s};
    point.facing = best->facing;
    point.height = swing->tip_height - std::sqrt(cable * cable - e * e);
    return point;
}

// How far out from the slew axis the ball's centre is when it touches the target's face at the
// present slew. The line starts from the ball's sideways offset, so a ball swinging off the jib's
// line can meet a different target.
double SwingYard::reach_to(const YardTarget& t) const
{
    const Vec2 u = jib_dir();
    const Vec2 n{_facing_trig.sin(t.facing), _facing_trig.cos(t.facing)};
    const double a = dot(u, n);
    if (a < FACE_MIN_COS)
    {
        return NaN;
    }
    const Vec2 r = side_dir();
    const double off = swing->ball_side();
    const Vec2 o{r.x * off, r.y * off};
    const Vec2 front{t.x - n.x * t.d / 2.0, t.y - n.y * t.d / 2.0};
    const double s = dot(Vec2{front.x - o.x, front.y - o.y}, n) / a;
    const double side = dot(Vec2{o.x + u.x * s - front.x, o.y + u.y * s - front.y}, Vec2{n.y, -n.x});
    // The face is widened by a share of the ball's radius, so a ball whose centre passes just
    // outside the edge still hits.
    if (std::abs(side) > t.w / 2.0 + HaulPendulum::BALL_RADIUS * GRAZE)
    {
        return NaN;
    }
    // The centre stops short of the face, and further short at a slant: a radius of 0.5 at a
    // cosine of 0.8 takes off 0.625.
    return s - HaulPendulum::BALL_RADIUS / a;
}

// Slew 0 points along +y and a growing slew turns towards +x; side_dir is the same heading turned
// a quarter towards +x.
Vec2 SwingYard::jib_dir() const { return Vec2{_slew_trig.sin(slew), _slew_trig.cos(slew)}; }

Vec2 SwingYard::side_dir() const { return Vec2{_slew_trig.cos(slew), -_slew_trig.sin(slew)}; }

Vec2 SwingYard::tip() const
{
    const Vec2 u = jib_dir();
    return Vec2{u.x * HaulPendulum::TIP_REACH, u.y * HaulPendulum::TIP_REACH};
}

Vec2 SwingYard::ball() const
{
    const Vec2 u = jib_dir();
    const Vec2 r = side_dir();
    const double reach = swing->ball_reach();
    const double side = swing->ball_side();
    return Vec2{u.x * reach + r.x * side, u.y * reach + r.y * side};
}

int SwingYard::standing(int kind) const
{
    return static_cast<int>(std::count_if(
        targets.begin(), targets.end(), [kind](const TargetPtr& t) { return t->kind == kind && !t->down; }));
}

int SwingYard::count(int kind) const
{
    return static_cast<int>(std::count_if(targets.begin(), targets.end(),
                                          [kind](const TargetPtr& t) { return t->kind == kind; }));
}

int SwingYard::columns_broken() const
{
    // Asks the building, not the targets, because a fall marks every target down whether or not
    // its column was broken.
    const auto& list = building->columns;
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& c) { return c.broken; }));
}

} // namespace razebrook
