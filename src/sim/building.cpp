// The building model: blows, support, lean, rival spill and cascade, then the fall decision, footprint,
// judging, landing and the reach tests the bots aim by.
#include "sim/building.h"

#include "sim/mechanics/angles.h"
#include "sim/pendulum_constants.h"
#include "sim/sim_log.h"
#include "sim/tuning.h"
#include "sim/yard_constants.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

namespace razebrook
{

namespace
{

double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

template <typename T> bool in_range(const std::vector<T>& list, std::int64_t i)
{
    return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

// A blow needs an element that exists and a real, non-negative energy: NaN would break anything it met
// and a negative blow would heal. Either is a caller's fault, logged, and the blow changes nothing.
template <typename T>
bool blow_is_sound(const std::vector<T>& list, std::int64_t i, double joules, const char* what)
{
    if (!in_range(list, i))
    {
        SimLog::error(std::string("Building: a blow on ") + what + " " + std::to_string(i) + " of " +
                      std::to_string(list.size()) + " was ignored.");
        return false;
    }
    if (!std::isfinite(joules) || joules < 0.0)
    {
        SimLog::error(std::string("Building: a blow of ") + std::to_string(joules) + " J on " + what + " " +
                      std::to_string(i) + " was ignored.");
        return false;
    }
    return true;
}

// No bounds check here: the index must already have passed in_range or blow_is_sound.
template <typename T> T& at(std::vector<T>& list, std::int64_t i)
{
    return list[static_cast<std::size_t>(i)];
}

template <typename T> const T& at(const std::vector<T>& list, std::int64_t i)
{
    return list[static_cast<std::size_t>(i)];
}

// Corners in the order front-left, front-right, back-right, back-left.
std::array<Vec2, 4> corners_of(const PlanRect& rect)
{
    const Vec2 lo = rect.position;
    const Vec2 hi = rect.end();
    return {{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}};
}

double sign_of(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

} // namespace

// [SECTION] Layout shared by every building of one spec

namespace
{

// One sample line of the reach test toward a column.
struct SampleLine
{
    double a = 0.0; // slew bearing, radians
    // Columns the line meets, nearest first (ties in index order): the first standing one blocks the rest.
    std::vector<std::int64_t> meets;
};

} // namespace

// Shared between buildings as const, so it holds nothing that a blow changes: what is broken lives
// in each building's own columns and parts. Those keep the order of the spec and of this layout,
// because rests and lines refer to them by index.
struct Building::Layout
{
    BuildingSpec spec;
    std::vector<PartRecord> parts; // as laid out, whole
    // For each part, what it rests on: part indices and COLUMN_REF + k for ground column k.
    std::vector<std::vector<std::int64_t>> rests;
    std::vector<std::array<SampleLine, CLEAR_SAMPLES>> lines; // for each column
};

namespace
{

// Part j carries part i when its top lies at most a slab's thickness below i's bottom, give or
// take 0.01, and the two overlap in plan by more than SLACK on both axes. Two parts 4 wide with
// centres 3.9 apart pass, as 3.9 < 3.95; at 3.96 they only touch and do not count.
std::vector<std::vector<std::int64_t>> rests_of(const std::vector<PartRecord>& parts,
                                                const std::vector<ColumnEntry>& columns)
{
    constexpr double SLACK = 0.05;
    std::vector<std::vector<std::int64_t>> table(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const PartRecord& part = parts[i];
        std::vector<std::int64_t>& rests = table[i];
        for (std::size_t j = 0; j < parts.size(); ++j)
        {
            if (j == i)
            {
                continue;
            }
            const PartRecord& under = parts[j];
            const double gap = part.z0 - under.z1;
            if (gap >= -0.01 && gap <= BuildingParts::SLAB + 0.01 &&
                std::abs(part.x - under.x) < (part.w + under.w) / 2.0 - SLACK &&
                std::abs(part.y - under.y) < (part.d + under.d) / 2.0 - SLACK)
            {
                rests.push_back(static_cast<std::int64_t>(j));
            }
        }
        // Only the first storey can rest on ground columns. Their references start at COLUMN_REF,
        // which must stay above every part index, since _held tells the two kinds apart by that
        // comparison alone.
        if (part.storey == 1)
        {
            for (std::size_t k = 0; k < columns.size(); ++k)
            {
                const ColumnEntry& column = columns[k];
                if (std::abs(part.x - column.x) < part.w / 2.0 + column.r - SLACK &&
                    std::abs(part.y - column.y) < part.d / 2.0 + column.r - SLACK)
                {
                    rests.push_back(Building::COLUMN_REF + static_cast<std::int64_t>(k));
                }
            }
        }
    }
    return table;
}

// The columns the ball meets along the unit plan direction u, nearest first; none when u points away.
std::vector<std::int64_t> meets_along(const std::vector<ColumnEntry>& columns, Vec2 u)
{
    struct Meet
    {
        double along = 0.0;
        std::int64_t index = 0;
    };
    std::vector<Meet> met;
    if (!(u.y <= 0.0))
    {
        for (std::size_t k = 0; k < columns.size(); ++k)
        {
            const ColumnEntry& column = columns[k];
            const double front = column.y - column.r; // its face toward the crane
            // The line starts at the plan's origin, and along is the distance at which it reaches
            // the depth of the column's face. With u = (0.6, 0.8) and a column at x 7, y 10.5, r
            // 0.5, front is 10, along is 12.5, and the line passes at x 7.5, so side is 0.5.
            const double along = front / u.y;
            const double side = std::abs(u.x * along - column.x);
            // A tiny u.y can push along to infinity; such a column is dropped, just as
            // _first_on_line drops it by starting its nearest distance there.
            if (side <= column.r + PendulumConstants::BALL_RADIUS * YardConstants::BLOCK &&
                along < std::numeric_limits<double>::infinity())
            {
                met.push_back({along, static_cast<std::int64_t>(k)});
            }
        }
    }
    // The sort must be stable: columns at equal distance stay in index order, which matches the
    // strict comparison in _first_on_line, where the lower index wins a tie.
    std::stable_sort(met.begin(), met.end(), [](const Meet& p, const Meet& q) { return p.along < q.along; });
    std::vector<std::int64_t> out;
    out.reserve(met.size());
    for (const Meet& m : met)
    {
        out.push_back(m.index);
    }
    return out;
}

} // namespace

std::shared_ptr<const Building::Layout> Building::_layout_of(const BuildingSpec& spec)
{
    // The bots and probes make thousands of fresh buildings of one spec; the latest specs' layouts are kept.
    // Each thread keeps its own, so nothing is shared across threads.
    constexpr std::size_t KEPT = 16;
    thread_local std::vector<std::shared_ptr<const Layout>> kept;
    thread_local std::size_t next_slot = 0;
    for (const std::shared_ptr<const Layout>& layout : kept)
    {
        if (layout->spec == spec)
        {
            return layout;
        }
    }

    auto layout = std::make_shared<Layout>();
    layout->spec = spec;
    layout->parts = BuildingParts::layout(spec);
    for (PartRecord& part : layout->parts)
    {
        part.hp = part.strength;
        part.broken = false;
    }
    layout->rests = rests_of(layout->parts, spec.columns);
    layout->lines.resize(spec.columns.size());
    for (std::size_t i = 0; i < spec.columns.size(); ++i)
    {
        const ColumnEntry& column = spec.columns[i];
        // The sampled fan covers the bearings at which the ball touches the column, using TOUCH,
        // while meets_along decides what stands in the way using BLOCK. Changing one constant does
        // not move the other test.
        const double hit = column.r + PendulumConstants::BALL_RADIUS * YardConstants::TOUCH;
        const double front = column.y - column.r;
        const double lo = std::atan2(column.x - hit, front);
        const double hi = std::atan2(column.x + hit, front);
        for (std::size_t k = 0; k < CLEAR_SAMPLES; ++k)
        {
            SampleLine& line = layout->lines[i][k];
            // Samples stay 1% of the fan inside its edges: k = 0 lies at 0.01, k = 10 at the
            // centre, 0.5, and k = 20 at 0.99. Bearings rise with k, and clear_bearing relies on
            // that order when it takes the middle one.
            line.a = lo + (hi - lo) * (0.01 + 0.98 * static_cast<double>(k) / 20.0);
            line.meets = meets_along(spec.columns, {std::sin(line.a), std::cos(line.a)});
        }
    }

    std::shared_ptr<const Layout> shared = std::move(layout);
    if (kept.size() < KEPT)
    {
        kept.push_back(shared);
    }
    else
    {
        // Once full, the list is overwritten in turn from slot 0, so the 17th distinct spec
        // replaces the first. A building that still uses a replaced layout keeps it alive through
        // its own shared pointer.
        kept[next_slot] = shared;
        next_slot = (next_slot + 1) % KEPT;
    }
    return shared;
}

// [SECTION] Construction

Building::Building(BuildingSpec spec_value) : spec(std::move(spec_value))
{
    columns.reserve(spec.columns.size());
    for (const ColumnEntry& entry : spec.columns)
    {
        ColumnRecord column{entry};
        column.hp = entry.strength;
        columns.push_back(column);
    }
    infill.reserve(spec.infill.size());
    for (const InfillEntry& entry : spec.infill)
    {
        InfillRecord bay{entry};
        bay.hp = entry.strength;
        infill.push_back(bay);
    }
    _layout = _layout_of(spec);
    parts = _layout->parts;

    // The depth at which walls count in _support_centre is the mean depth of the columns, weighted
    // by what they carry: 1 at y 10 and 3 at y 14 give 13. It must be known before _balance is
    // taken below, while everything still stands, because _balance is the zero that lean is
    // measured from.
    double weighted_y = 0.0;
    double carried = 0.0;
    for (const ColumnRecord& column : columns)
    {
        weighted_y += column.y * column.carries;
        carried += column.carries;
    }
    _wall_y = carried > 0.0 ? weighted_y / carried : 0.0;
    _full_support = _support();
    _balance = _support_centre();
}

Building Building::for_job(std::int64_t job) { return Building(Tuning::building_for(job)); }

// [SECTION] Blows

bool Building::strike_column(std::int64_t i, double joules)
{
    // True means that this blow broke the column; a blow that only weakens it returns false, like
    // one that is refused. Energy beyond the remaining hp is lost, not passed on to anything else.
    if (!blow_is_sound(columns, i, joules, "column") || fallen)
    {
        return false;
    }
    ColumnRecord& column = at(columns, i);
    if (column.broken)
    {
        return false;
    }
    column.hp = std::max(0.0, column.hp - joules);
    if (column.hp > 0.0)
    {
        return false;
    }
    column.broken = true;
    column_broke.emit(i);
    // The order matters. The spill reads the lean with this column already gone, and must come
    // before _check_fall because it adds nothing once the building has fallen. The cascade also
    // runs before the fall, so parts it fells are no longer among the standing pieces credited to
    // the rival's lot.
    _spill(1);
    chain = 0;
    _cascade();
    _check_fall();
    return true;
}

bool Building::strike_infill(std::int64_t i, double joules)
{
    if (!blow_is_sound(infill, i, joules, "infill bay") || fallen)
    {
        return false;
    }
    InfillRecord& bay = at(infill, i);
    if (bay.broken)
    {
        return false;
    }
    bay.hp = std::max(0.0, bay.hp - joules);
    if (bay.hp > 0.0)
    {
        return false;
    }
    bay.broken = true;
    infill_broke.emit(i);
    // No cascade and no fall check follow: nothing in the rests table refers to infill, and
    // neither support nor lean counts it.
    _spill(1);
    return true;
}

bool Building::strike_part(std::int64_t i, double joules)
{
    if (!blow_is_sound(parts, i, joules, "part") || fallen)
    {
        return false;
    }
    PartRecord& part = at(parts, i);
    if (part.broken)
    {
        return false;
    }
    part.hp = std::max(0.0, part.hp - joules);
    if (part.hp > 0.0)
    {
        return false;
    }
    part.broken = true;
    part_broke.emit(i);
    _spill(1);
    // Chain numbering restarts with each blow that breaks a part or column, so the first part to
    // follow is 1. There is no fall check here because the support share sums columns only; a lost
    // wall that carries load can still shift the lean that a later fall goes by.
    chain = 0;
    _cascade();
    return true;
}

// Copies breaks silently, by index: no signals, spill or cascade. It only adds damage, so a part
// broken here but whole in the other building stays broken. Indices match up only between
// buildings laid out alike; the smaller count merely keeps the loop in bounds.
void Building::copy_part_breaks(const Building& other)
{
    const std::size_t count = std::min(parts.size(), other.parts.size());
    for (std::size_t j = 0; j < count; ++j)
    {
        if (other.parts[j].broken)
        {
            parts[j].broken = true;
            parts[j].hp = 0.0;
        }
    }
}

// Sets the state without the consequences of a blow: no signal, spill, cascade or fall check.
// Parts that rested on these columns stay up until some later cascade, while lean() and, before a
// fall, shadow() take the marks into account at once. Repeated indices do no harm.
void Building::mark_columns_broken(std::span<const std::int64_t> indices)
{
    for (const std::int64_t i : indices)
    {
        if (!in_range(columns, i))
        {
            SimLog::error("Building: column " + std::to_string(i) + " of " + std::to_string(columns.size()) +
                          " cannot be marked broken; it was skipped.");
            continue;
        }
        at(columns, i).broken = true;
        at(columns, i).hp = 0.0;
    }
}

void Building::_spill(std::int64_t n)
{
    if (spec.rival.empty() || fallen)
    {
        return;
    }
    // Positive x is toward the right, so the sign is flipped for a rival on the left: a lean of
    // -0.3 becomes 0.3 toward that side. A lean exactly at the threshold already spills.
    double toward = _lean_in_grid().x;
    if (spec.rival == "left")
    {
        toward = -toward;
    }
    if (toward >= TuningJobs::RIVAL_SPILL_LEAN)
    {
        rival_pieces += n;
    }
}

// [SECTION] Cascade

bool Building::_held(const std::vector<std::int64_t>& supports) const
{
    // Raw pointers: this is the innermost loop of every blow, and it runs in debug builds' tests too.
    const ColumnRecord* const column = columns.data();
    const PartRecord* const part = parts.data();
    const std::int64_t* const end = supports.data() + supports.size();
    for (const std::int64_t* ref = supports.data(); ref != end; ++ref)
    {
        // One standing support of either kind is enough to hold a part up.
        if (*ref >= COLUMN_REF ? !column[*ref - COLUMN_REF].broken : !part[*ref].broken)
        {
            return true;
        }
    }
    return false;
}

// Passes repeat until one fells nothing, because a part may rest on another with a higher index.
// If part 0 rests on part 2 and part 2 has lost its column, the first pass fells 2, the second
// fells 0, and the third ends the loop. A part with an empty rests list is never felled here.
void Building::_cascade()
{
    const std::vector<std::int64_t>* const rests = _layout->rests.data();
    const std::size_t count = parts.size();
    bool felled = true;
    while (felled)
    {
        felled = false;
        for (std::size_t i = 0; i < count; ++i)
        {
            PartRecord& part = parts[i];
            if (part.broken || rests[i].empty() || _held(rests[i]))
            {
                continue;
            }
            // Felled at once: the parts after it in this pass already see it gone.
            part.broken = true;
            part.hp = 0.0;
            chain += 1;
            best_chain = std::max(best_chain, chain);
            felled = true;
            const auto index = static_cast<std::int64_t>(i);
            part_broke.emit(index);
            cascaded.emit(index, chain);
        }
    }
}

// [SECTION] Support and lean

std::int64_t Building::pieces_standing() const
{
    std::int64_t count = 0;
    for (const ColumnRecord& column : columns)
    {
        count += column.broken ? 0 : 1;
    }
    for (const InfillRecord& bay : infill)
    {
        count += bay.broken ? 0 : 1;
    }
    for (const PartRecord& part : parts)
    {
        count += part.broken ? 0 : 1;
    }
    return count;
}

std::int64_t Building::standing() const
{
    std::int64_t count = 0;
    for (const ColumnRecord& column : columns)
    {
        count += column.broken ? 0 : 1;
    }
    return count;
}

double Building::_support() const
{
    double total = 0.0;
    for (const ColumnRecord& column : columns)
    {
        if (!column.broken)
        {
            total += column.carries;
        }
    }
    return total;
}

double Building::support_share() const
{
    // Written as a negated comparison so that a NaN also ends here, along with the zero that would
    // otherwise divide by zero below.
    if (!(_full_support > 0.0))
    {
        return 0.0;
    }
    return std::clamp(_support() / _full_support, 0.0, 1.0);
}

Vec2 Building::_support_centre() const
{
    double sx = 0.0;
    double sy = 0.0;
    double weight = 0.0;
    for (const ColumnRecord& column : columns)
    {
        if (!column.broken)
        {
            sx += column.x * column.carries;
            sy += column.y * column.carries;
            weight += column.carries;
        }
    }
    // Walls move the centre only across the building, never front to back.
    for (const PartRecord& part : parts)
    {
        if (!part.broken && part.carries > 0.0)
        {
            sx += part.x * part.carries;
            sy += _wall_y * part.carries;
            weight += part.carries;
        }
    }
    // With nothing left to weigh, the centre stays at the balance point, which reads as no lean
    // instead of a division by zero.
    if (weight == 0.0)
    {
        return _balance;
    }
    return {sx / weight, sy / weight};
}

Vec2 Building::lean() const
{
    // Walls alone do not count as support: once no column carries anything, the lean is zero even
    // if walls still stand.
    if (!(_support() > 0.0))
    {
        return {};
    }
    const Vec2 centre = _support_centre();
    // Points toward the side that lost its support. With equal columns at x 0 and 10 and no walls,
    // the balance is 5; losing the right one moves the centre to 0, and the lean is +5, to the
    // right.
    return {_balance.x - centre.x, _balance.y - centre.y};
}

// Measures all columns, broken ones included, so the unit of lean does not shrink as the building
// loses them. The floor of 0.5 keeps a single row or line of columns, whose span is 0, from
// causing a division by zero in _lean_in_grid.
Vec2 Building::_half_span() const
{
    if (columns.empty())
    {
        return {0.5, 0.5};
    }
    double lo_x = columns.front().x;
    double hi_x = lo_x;
    double lo_y = columns.front().y;
    double hi_y = lo_y;
    for (const ColumnRecord& column : columns)
    {
        lo_x = std::min(lo_x, column.x);
        hi_x = std::max(hi_x, column.x);
        lo_y = std::min(lo_y, column.y);
        hi_y = std::max(hi_y, column.y);
    }
    return {std::max((hi_x - lo_x) / 2.0, 0.5), std::max((hi_y - lo_y) / 2.0, 0.5)};
}

Vec2 Building::_lean_in_grid() const
{
    const Vec2 l = lean();
    const Vec2 half = _half_span();
    return {l.x / half.x, l.y / half.y};
}

double Building::lean_share() const
{
    const Vec2 g = _lean_in_grid();
    return std::sqrt(g.x * g.x + g.y * g.y);
}

Vec2 Building::tilt() const
{
    const Vec2 g = _lean_in_grid();
    const double length = std::sqrt(g.x * g.x + g.y * g.y);
    if (!(length > 0.0))
    {
        return {};
    }
    // The direction is kept and only the length is capped. A grid lean of (1.2, 1.6) has length 2
    // and direction (0.6, 0.8), so it tilts by 0.9 and 1.2 times LEAN_TILT_DEG.
    const double scale = std::min(length, 1.5);
    return {g.x / length * Tuning::LEAN_TILT_DEG * scale, g.y / length * Tuning::LEAN_TILT_DEG * scale};
}

bool Building::_stands_under_middle() const
{
    bool any = false;
    double lo_x = 0.0;
    double hi_x = 0.0;
    double lo_y = 0.0;
    double hi_y = 0.0;
    for (const ColumnRecord& column : columns)
    {
        if (column.broken)
        {
            continue;
        }
        if (!any)
        {
            lo_x = hi_x = column.x;
            lo_y = hi_y = column.y;
            any = true;
            continue;
        }
        lo_x = std::min(lo_x, column.x);
        hi_x = std::max(hi_x, column.x);
        lo_y = std::min(lo_y, column.y);
        hi_y = std::max(hi_y, column.y);
    }
    if (!any)
    {
        return false;
    }
    // Across the building the balance may lie a little outside the standing columns, but front to
    // back it must lie strictly between them. A single standing row therefore never qualifies: its
    // lowest and highest y are equal, and no balance fits between.
    const double slack = Tuning::PANCAKE_UNDER_SLACK;
    const bool across = _balance.x >= lo_x - slack && _balance.x <= hi_x + slack;
    const bool along = _balance.y > lo_y + 0.001 && _balance.y < hi_y - 0.001;
    return across && along;
}

bool Building::_core_gone() const
{
    const std::int64_t cols = spec.cols;
    const std::int64_t rows = spec.rows;
    bool any_core = false;
    bool front_stands = false;
    for (const ColumnRecord& column : columns)
    {
        if (column.row == 0 && !column.broken)
        {
            front_stands = true;
        }
        const bool inner_col = column.col > 0 && column.col < cols - 1;
        // With fewer than three rows there is no inner row, so every row counts. A grid of 4
        // columns by 3 rows has a core of two, columns 1 and 2 of row 1; with 2 rows the core is
        // columns 1 and 2 of both. Two columns across leave no core, and the answer is then false.
        const bool inner_row = rows < 3 || (column.row > 0 && column.row < rows - 1);
        if (inner_col && inner_row)
        {
            if (!column.broken)
            {
                return false;
            }
            any_core = true;
        }
    }
    return any_core && front_stands;
}

// [SECTION] Fall decision and judging

void Building::_check_fall()
{
    // The small margin absorbs rounding in the sums, so a share that should equal holds_at exactly
    // still brings the building down.
    if (fallen || support_share() > spec.holds_at + 0.000001)
    {
        return;
    }
    // Must be taken before fallen is set: after that, shadow() just hands back the stored fall,
    // which would still be empty.
    fall = shadow();
    // Everything still standing lands on the rival's lot when the fall goes its way.
    if (!spec.rival.empty() &&
        std::find(fall.neighbours.begin(), fall.neighbours.end(), spec.rival) != fall.neighbours.end())
    {
        rival_pieces += pieces_standing();
    }
    fallen = true;
    fall_time = 0.0;
    fell.emit(fall);
}

FallRecord Building::shadow() const
{
    if (fallen)
    {
        return fall;
    }
    const std::array<Vec2, 4> plate = corners_of(spec.plate);
    const double share = lean_share();
    const Vec2 g = _lean_in_grid();

    // It drops straight down when no column carries, when the lean is within the spec's band, or
    // when a larger lean still has columns under the middle. The last case, a lost core behind a
    // standing front row, also limits the lean on each axis, more tightly front to back.
    const bool pancake =
        !(_support() > 0.0) || share <= spec.band ||
        (share <= Tuning::PANCAKE_UNDER_LEAN && _stands_under_middle()) ||
        (share <= Tuning::PANCAKE_CORE_LEAN && std::abs(g.y) <= 0.8 * Tuning::PANCAKE_UNDER_LEAN &&
         std::abs(g.x) <= Tuning::PANCAKE_UNDER_LEAN && _core_gone());

    FallRecord record;
    if (pancake)
    {
        const double s = spec.spread;
        // The plate grows by the spread on every side, so a plate 10 wide with a spread of 2
        // covers 14.
        const PlanRect grown{{spec.plate.position.x - s, spec.plate.position.y - s},
                             {spec.plate.size.x + 2.0 * s, spec.plate.size.y + 2.0 * s}};
        record.kind = PANCAKE;
        record.dir = {0.0, 0.0};
        record.footprint = corners_of(grown);
        record.seconds = Tuning::FALL_PANCAKE_SECONDS;
    }
    else
    {
        // The building falls the way it leans; a tie goes to the front-to-back axis.
        const Vec2 d = std::abs(g.x) > std::abs(g.y) ? Vec2{sign_of(g.x), 0.0} : Vec2{0.0, sign_of(g.y)};
        const Vec2 e{-d.y, d.x};
        double far = dot(plate[0], d);
        double lo = dot(plate[0], e);
        double hi = lo;
        for (const Vec2& corner : plate)
        {
            far = std::max(far, dot(corner, d));
            lo = std::min(lo, dot(corner, e));
            hi = std::max(hi, dot(corner, e));
        }
        // The footprint starts at the plate's edge on the falling side and runs on by the
        // building's height; the plate itself is not part of it. A plate over x 0 to 10 and y 10
        // to 20, 12 high and falling toward (1, 0), covers x 10 to 22 and y 10 to 20.
        const double reach = far + spec.height;
        const auto point = [&d, &e](double along, double across) {
            return Vec2{d.x * along + e.x * across, d.y * along + e.y * across};
        };
        record.kind = TOPPLE;
        record.dir = d;
        record.footprint = {point(far, lo), point(reach, lo), point(reach, hi), point(far, hi)};
        record.seconds = Tuning::FALL_TOPPLE_SECONDS;
    }
    _score(record);
    return record;
}

void Building::_score(FallRecord& record) const
{
    // The same tolerance as in _overlaps, so the two tests agree at the boundary: a footprint that
    // ends on the lot line is inside the lot and does not hit the house beyond it.
    constexpr double EDGE = 0.0001;
    const Vec2 lot_lo = spec.lot.position;
    const Vec2 lot_hi = spec.lot.end();
    record.in_lot = std::all_of(record.footprint.begin(), record.footprint.end(),
                                [&](const Vec2& p)
                                {
                                    return p.x >= lot_lo.x - EDGE && p.x <= lot_hi.x + EDGE &&
                                           p.y >= lot_lo.y - EDGE && p.y <= lot_hi.y + EDGE;
                                });

    record.neighbours.clear();
    const double width = Tuning::NEIGHBOUR_WIDTH;
    // Each house is a strip flush with the lot's side and exactly as deep as the lot. The names
    // recorded below must match the spelling of spec.rival, as _check_fall looks it up among them.
    const PlanRect left_house{{lot_lo.x - width, lot_lo.y}, {width, spec.lot.size.y}};
    const PlanRect right_house{{lot_hi.x, lot_lo.y}, {width, spec.lot.size.y}};
    if (spec.neighbours.left && _overlaps(record.footprint, left_house))
    {
        record.neighbours.emplace_back("left");
    }
    if (spec.neighbours.right && _overlaps(record.footprint, right_house))
    {
        record.neighbours.emplace_back("right");
    }
    record.buried = _overlaps(record.footprint, spec.crane);
}

bool Building::_overlaps(std::span<const Vec2> poly, const PlanRect& rect)
{
    constexpr double EDGE = 0.0001;
    if (poly.empty())
    {
        return false;
    }
    const std::array<Vec2, 4> box = corners_of(rect);
    // Separating axis test: the shapes are apart if their projections are apart on at least one
    // axis. The box gives two axes and each polygon edge gives its normal, so the polygon must be
    // convex. Normals are scaled to unit length to make EDGE a real distance, and an edge of zero
    // length is skipped because it has no direction.
    std::vector<Vec2> axes = {{1.0, 0.0}, {0.0, 1.0}};
    for (std::size_t k = 0; k < poly.size(); ++k)
    {
        const Vec2 a = poly[k];
        const Vec2 b = poly[(k + 1) % poly.size()];
        const Vec2 edge{b.x - a.x, b.y - a.y};
        const double length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
        if (length != 0.0)
        {
            axes.push_back({-edge.y / length, edge.x / length});
        }
    }
    for (const Vec2& axis : axes)
    {
        double poly_lo = std::numeric_limits<double>::infinity();
        double poly_hi = -poly_lo;
        for (const Vec2& p : poly)
        {
            poly_lo = std::min(poly_lo, dot(p, axis));
            poly_hi = std::max(poly_hi, dot(p, axis));
        }
        double box_lo = std::numeric_limits<double>::infinity();
        double box_hi = -box_lo;
        for (const Vec2& p : box)
        {
            box_lo = std::min(box_lo, dot(p, axis));
            box_hi = std::max(box_hi, dot(p, axis));
        }
        if (poly_hi <= box_lo + EDGE || box_hi <= poly_lo + EDGE)
        {
            return false;
        }
    }
    return true;
}

// [SECTION] Landing

void Building::advance(double dt)
{
    // The comparison refuses zero, negative and NaN steps. Landing is signalled once: is_landed is
    // set before the signal goes out and stops later calls here.
    if (!fallen || is_landed || !(dt > 0.0))
    {
        return;
    }
    fall_time += dt;
    if (fall_time >= fall.seconds)
    {
        is_landed = true;
        landed.emit(fall);
    }
}

// [SECTION] Reach

std::int64_t Building::_first_on_line(Vec2 u) const
{
    // Answers -1 when the line points away from the columns or meets none that stands. The
    // geometry must stay in step with meets_along, whose stored lists clear_bearing uses instead
    // of this search.
    if (u.y <= 0.0)
    {
        return -1;
    }
    std::int64_t nearest = -1;
    double nearest_along = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < columns.size(); ++k)
    {
        const ColumnRecord& column = columns[k];
        if (column.broken)
        {
            continue;
        }
        const double front = column.y - column.r; // its face toward the crane
        const double along = front / u.y;
        const double side = std::abs(u.x * along - column.x);
        if (side <= column.r + PendulumConstants::BALL_RADIUS * YardConstants::BLOCK && along < nearest_along)
        {
            nearest_along = along;
            nearest = static_cast<std::int64_t>(k);
        }
    }
    return nearest;
}

double Building::clear_bearing(std::int64_t i) const
{
    // NaN compares equal to nothing, itself included, so callers have to test the result with
    // isnan, as in_reach does.
    constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
    if (!in_range(columns, i))
    {
        SimLog::error("Building: clear_bearing was asked for column " + std::to_string(i) + " of " +
                      std::to_string(columns.size()) + "; it reads as out of reach.");
        return NONE;
    }
    if (at(columns, i).broken)
    {
        return NONE;
    }
    const double most = Angles::rad(YardConstants::SLEW_MAX_DEG);
    std::int64_t open = 0;
    std::array<double, CLEAR_SAMPLES> clear{};
    std::size_t clear_count = 0;
    const ColumnRecord* const column = columns.data();
    for (const SampleLine& line : at(_layout->lines, i))
    {
        // The first standing column the line meets; the same as _first_on_line along it.
        std::int64_t first = -1;
        const std::int64_t* const end = line.meets.data() + line.meets.size();
        for (const std::int64_t* k = line.meets.data(); k != end; ++k)
        {
            if (!column[*k].broken)
            {
                first = *k;
                break;
            }
        }
        if (first != i)
        {
            continue;
        }
        // Counts every line that gets through, even beyond the slew limit, while the clear array
        // takes only bearings the crane can turn to. MIN_CLEAR_LINES thus judges how wide the gap
        // is, and one reachable line in a wide enough gap will do.
        open += 1;
        if (std::abs(line.a) <= most)
        {
            clear[clear_count++] = line.a;
        }
    }
    if (clear_count == 0 || open < MIN_CLEAR_LINES)
    {
        return NONE;
    }
    // The middle entry, not an average: with blocked lines between two gaps, an average could
    // point at the obstruction, whereas this is a bearing that was itself found clear. Of 5
    // entries it takes index 2, and of 4 also index 2, the upper of the middle pair.
    return clear[clear_count / 2];
}

bool Building::in_reach(std::int64_t i) const { return !std::isnan(clear_bearing(i)); }

} // namespace razebrook
