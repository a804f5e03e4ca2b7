// The building model: blows, support, lean, rival spill and cascade, then the fall decision, footprint,
// judging, landing and the reach tests.
#include "sim/building.h"
#include "sim/mechanics/angles.h"
#include "sim/sim_log.h"
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"
#include "sim/yard_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace razebrook
{
namespace
{

// One blow of this size breaks any target these tests aim it at. It has to be finite, because the
// blow tests expect an infinite joule value to be refused.
constexpr double SMASH = Building::STRIKE_ALL_J;
// Sixty steps make one simulated second, so a step count times STEP gives the seconds a fall took.
constexpr double STEP = 1.0 / 60.0;
using BP = BuildingParts;
using Jobs = std::initializer_list<std::int64_t>;

// Silences the error log for a test that feeds bad input on purpose, counting the lines.
class QuietLog
{
  public:
    // The sink captures this object's address, so the object must stay where it was built until
    // its destructor has put the old sink back.
    QuietLog()
    {
        // set_sink hands back the sink it replaces. Keeping it lets the destructor restore
        // whatever was installed before, so nested QuietLogs unwind in the right order.
        _old = SimLog::set_sink([this](SimLog::Level, std::string_view) { ++lines; });
    }
    // Restoring here rather than at the end of a test also covers the early return that a failed
    // ASSERT makes. Without it the next log line would write through a dangling pointer.
    ~QuietLog() { SimLog::set_sink(_old); }
    // A copy would restore the old sink a second time, while the installed sink still counted into
    // the first object. Deleting the copy operations also removes the implicit moves.
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    int lines = 0;

  private:
    SimLog::Sink _old;
};

// The job's spec with every column made standard.
BuildingSpec standard_spec(std::int64_t job)
{
    // The spec is a local copy, so changing its columns touches this test only. With equal
    // capacities, the lean depends on where the broken columns stood and not on their kinds.
    BuildingSpec spec = Tuning::building_for(job);
    for (ColumnEntry& c : spec.columns)
    {
        // The kind must be set first, because the three lookups below read it to find the matching
        // radius, strength and capacity.
        c.kind = Tuning::COL_STANDARD;
        c.r = Tuning::column_radius(c.kind);
        c.strength = Tuning::column_strength(c.kind);
        c.carries = Tuning::column_capacity(c.kind);
    }
    return spec;
}

// Finds a column by grid cell, scanning in index order. A cell with no column gives -1, an index
// strike_column refuses, so a mistyped cell breaks nothing and shows up only in the test's later
// expectations.
std::int64_t column_index(const Building& b, std::int64_t col, std::int64_t row)
{
    for (std::size_t i = 0; i < b.columns.size(); ++i)
    {
        if (b.columns[i].col == col && b.columns[i].row == row)
        {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

// Strikes the cells in the order listed. The order matters, since a break can bring the building
// down and strikes after the fall are refused.
void smash_columns(Building& b, std::initializer_list<std::pair<std::int64_t, std::int64_t>> cells)
{
    for (const auto& [col, row] : cells)
    {
        b.strike_column(column_index(b, col, row), SMASH);
    }
}

// Breaks the lowest-numbered column in reach until the building falls or none is in reach.
void break_in_reach(Building& b)
{
    // Each pass breaks one column, and a broken column is out of reach, so the loop ends after at
    // most one strike per column. The scan restarts at index 0 because a break can open the way to
    // a lower-numbered column that was hidden before.
    while (!b.fallen)
    {
        std::int64_t pick = -1;
        for (std::size_t i = 0; i < b.columns.size() && pick < 0; ++i)
        {
            if (b.in_reach(static_cast<std::int64_t>(i)))
            {
                pick = static_cast<std::int64_t>(i);
            }
        }
        if (pick < 0)
        {
            // Leaves the building standing with nothing more to hit. Callers tell this outcome
            // from a fall by checking fallen afterwards.
            return;
        }
        b.strike_column(pick, SMASH);
    }
}

// The comparison is exact, so it picks the parts whose base is stored as exactly zero, not those
// merely close to the ground.
bool is_ground_floor_part(const PartRecord& part) { return part.z0 == 0.0; }

// [SECTION] Construction, support and lean

TEST(Building, EveryJobStartsWithFullSupportAndNoLean)
{
    for (std::int64_t job = 1; job <= 40; ++job)
    {
        SCOPED_TRACE(job);
        const Building b = Building::for_job(job);
        // Exact equality is intended for these starting values: an untouched building must show no
        // rounding residue in its share or its lean.
        EXPECT_EQ(b.support_share(), 1.0);
        EXPECT_EQ(b.lean(), (Vec2{0.0, 0.0}));
        EXPECT_EQ(b.lean_share(), 0.0);
        EXPECT_EQ(b.tilt(), (Vec2{0.0, 0.0}));
        EXPECT_FALSE(b.fallen);
        EXPECT_EQ(b.standing(), static_cast<std::int64_t>(b.columns.size()));
        EXPECT_EQ(b.pieces_standing(),
                  static_cast<std::int64_t>(b.columns.size() + b.infill.size() + b.parts.size()));
        for (std::size_t i = 0; i < b.columns.size(); ++i)
        {
            EXPECT_EQ(b.columns[i].hp, b.columns[i].strength);
            EXPECT_FALSE(b.columns[i].broken);
            // The cast views the record as its ColumnEntry base, so only the fields taken from the
            // spec are compared. The live state, hp and broken, is checked on its own above.
            EXPECT_EQ(static_cast<const ColumnEntry&>(b.columns[i]), b.spec.columns[i]);
        }
        EXPECT_EQ(b.parts.size(), BP::layout(b.spec).size());
        for (const PartRecord& part : b.parts)
        {
            EXPECT_EQ(part.hp, part.strength);
        }
        EXPECT_EQ(b.spec, Tuning::building_for(job));
    }
}

TEST(Building, LosingTheFrontMiddleColumnLeansTowardTheCrane)
{
    Building b(standard_spec(3));
    ASSERT_EQ(b.columns.size(), 6U);
    // The column removed is the middle of three, so the left and right sides stay balanced and the
    // lean has only a front-to-back part. Negative y points toward the crane.
    smash_columns(b, {{1, 0}});
    EXPECT_LT(b.lean().y, 0.0);
    EXPECT_LT(std::abs(b.lean().x), 0.0001);
    EXPECT_LT(b.tilt().y, 0.0);
    EXPECT_LT(b.support_share(), 1.0);
    EXPECT_FALSE(b.fallen);
}

TEST(Building, LosingTheLeftLineLeansLeftAndNotForward)
{
    Building b(standard_spec(3));
    smash_columns(b, {{0, 0}});
    const double after_front = b.lean().x;
    EXPECT_LT(after_front, 0.0);
    // One broken corner leans the building forward as well as left. Taking the back corner too
    // evens out front and back, which is why y is checked only after this second break, while x
    // must have grown further.
    smash_columns(b, {{0, 1}});
    EXPECT_LT(b.lean().x, after_front);
    EXPECT_LT(std::abs(b.lean().y), 0.0001);
    EXPECT_FALSE(b.fallen);
}

TEST(Building, TiltFollowsTheLeanAndStopsAtFourAndAHalfDegrees)
{
    Building b(standard_spec(5));
    smash_columns(b, {{0, 0}});
    const Vec2 g = b._lean_in_grid();
    const Vec2 t = b.tilt();
    const double share = b.lean_share();
    // The tilt is 3 degrees for each unit of lean share, with the share capped at 1.5. A share of
    // 0.8 gives 2.4 degrees, and a share of 1.5 or more gives 4.5.
    EXPECT_NEAR(std::sqrt(t.x * t.x + t.y * t.y), 3.0 * std::min(share, 1.5), 1e-9);
    // The cross product of two plan vectors is zero when they lie along one line, so this checks
    // the direction without needing their lengths.
    EXPECT_NEAR(t.x * g.y - t.y * g.x, 0.0, 1e-9) << "tilt lies along the lean";
    // A heavy column on the left carries nearly all the load; once it goes, what stands is far to the right.
    BuildingSpec spec;
    spec.floors = 1;
    spec.storey = 3.2;
    spec.plate = {{-2.0, 7.81}, {4.0, 6.0}};
    // The support share cannot drop below zero, so a negative threshold is never met and the
    // building stays up while its lean is read.
    spec.holds_at = -1.0;
    // Weighted by these capacities, the centre of the columns at x = -1, 0 and 1 starts at (-100 +
    // 1) / 101.01, about -0.98. Once column 0 is gone it is 1 / 1.01, about 0.99. The jump of
    // nearly 2 m to the right pushes the lean share past the cap.
    const double carries[3] = {100.0, 0.01, 1.0};
    for (int k = 0; k < 3; ++k)
    {
        ColumnEntry c;
        c.col = k;
        c.x = static_cast<double>(k - 1);
        c.y = 8.21;
        c.r = 0.25;
        c.strength = 8000.0;
        c.carries = carries[k];
        spec.columns.push_back(c);
    }
    Building far(spec);
    far.strike_column(0, SMASH);
    const Vec2 most = far.tilt();
    EXPECT_GT(far.lean_share(), 1.5);
    EXPECT_LT(most.x, 0.0);
    EXPECT_NEAR(std::sqrt(most.x * most.x + most.y * most.y), 4.5, 1e-9);
}

TEST(Building, ABrokenSideWallLeansTowardItsSideAndNeverFells)
{
    for (const bool left : {true, false})
    {
        SCOPED_TRACE(left ? "left" : "right");
        Building b = Building::for_job(3);
        for (std::size_t j = 0; j < b.parts.size(); ++j)
        {
            const PartRecord& part = b.parts[j];
            // Picks the ground-storey side walls on one side by the sign of x. Broken parts stay
            // in the vector, so the indices hold during the loop, and a wall already felled by an
            // earlier strike just refuses this one.
            if (part.kind == BP::SIDE && part.storey == 0 && (part.x < 0.0) == left)
            {
                b.strike_part(static_cast<std::int64_t>(j), SMASH);
            }
        }
        // The comparison covers both passes: a left wall must give a negative x and a right wall
        // must not. The next line rules out zero, which would otherwise pass for the right side.
        EXPECT_EQ(b.lean().x < 0.0, left);
        EXPECT_NE(b.lean().x, 0.0);
        EXPECT_EQ(b.support_share(), 1.0);
        EXPECT_FALSE(b.fallen);
    }
}

TEST(Building, SupportShareCountsOnlyColumnsByWhatTheyCarry)
{
    Building b = Building::for_job(35);
    double full = 0.0;
    for (const ColumnRecord& c : b.columns)
    {
        full += c.carries;
    }
    const std::int64_t core = column_index(b, 0, 0);
    ASSERT_EQ(b.columns[static_cast<std::size_t>(core)].kind, Tuning::COL_CORE);
    b.strike_column(core, SMASH);
    // The share is standing capacity over full capacity, not a count of columns. The core carries
    // 2.2, so losing it leaves (full - 2.2) / full, and the marked column below takes off another
    // 2.2 to make 4.4.
    EXPECT_NEAR(b.support_share(), (full - 2.2) / full, 1e-12);
    EXPECT_EQ(b._support(), full - 2.2);
    // A column marked broken without a blow counts as broken too.
    b.mark_columns_broken(std::vector<std::int64_t>{1});
    EXPECT_NEAR(b.support_share(), (full - 4.4) / full, 1e-12);
    EXPECT_FALSE(b.strike_column(1, SMASH));
}

// [SECTION] Blows

TEST(Building, BlowsWearAColumnDownAndBreakItWhenTheyReachWhatIsLeft)
{
    Building b = Building::for_job(1);
    int broke = 0;
    // Adds 1 for column 0 and 100 for any other index, so a total of exactly 1 proves both that
    // one signal came and that it named the right column.
    Connection link = b.column_broke.connect([&broke](std::int64_t i) { broke += i == 0 ? 1 : 100; });
    EXPECT_FALSE(b.strike_column(0, 3000.0));
    EXPECT_EQ(b.columns[0].hp, 5000.0);
    EXPECT_FALSE(b.columns[0].broken);
    EXPECT_FALSE(b.strike_column(0, 4999.0));
    EXPECT_EQ(b.columns[0].hp, 1.0);
    // The column starts at 8000: 3000 leaves 5000, 4999 leaves 1, and this last joule brings it to
    // exactly 0. Reaching zero is enough to break it; the blow need not exceed what is left.
    EXPECT_TRUE(b.strike_column(0, 1.0));
    EXPECT_EQ(b.columns[0].hp, 0.0);
    EXPECT_TRUE(b.columns[0].broken);
    EXPECT_EQ(broke, 1);
    EXPECT_FALSE(b.strike_column(0, SMASH)) << "a broken column takes no more blows";
    EXPECT_EQ(broke, 1);
}

TEST(Building, BlowsOnBaysAndPartsBreakThemTheSameWay)
{
    Building b = Building::for_job(4);
    std::vector<std::int64_t> bays;
    std::vector<std::int64_t> parts;
    Connection bay_link = b.infill_broke.connect([&bays](std::int64_t i) { bays.push_back(i); });
    Connection part_link = b.part_broke.connect([&parts](std::int64_t i) { parts.push_back(i); });
    const double bay_hp = b.infill[1].hp;
    // Halving a double is exact here, so two half blows add up to the bay's full strength with no
    // rounding left over, and the second must break it.
    EXPECT_FALSE(b.strike_infill(1, bay_hp / 2.0));
    EXPECT_TRUE(b.strike_infill(1, bay_hp / 2.0));
    EXPECT_FALSE(b.strike_infill(1, bay_hp));
    EXPECT_EQ(bays, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(b.chain, 0);
    EXPECT_FALSE(b.strike_part(0, 299.0));
    // Part 0 starts with 300 joules of strength: 299 leaves it standing and 1 more breaks it.
    EXPECT_TRUE(b.strike_part(0, 1.0));
    // Only the first entry is checked, because parts felled by the cascade may be reported after
    // the struck one.
    EXPECT_EQ(parts.front(), 0);
    EXPECT_EQ(b.support_share(), 1.0) << "parts carry no support share";
}

TEST(Building, AZeroJouleBlowBreaksOnlyWhatHasNoStrengthLeft)
{
    BuildingSpec spec = Tuning::building_for(1);
    // hp starts at the strength, so this column begins with nothing left yet still stands. It
    // breaks at its first accepted blow, even one of zero joules, while a sound column takes the
    // same blow unharmed.
    spec.columns[2].strength = 0.0;
    Building b(spec);
    EXPECT_FALSE(b.strike_column(0, 0.0));
    EXPECT_EQ(b.columns[0].hp, 8000.0);
    EXPECT_TRUE(b.strike_column(2, 0.0));
    EXPECT_TRUE(b.columns[2].broken);
}

TEST(Building, UnsoundBlowsAndMissingTargetsChangeNothing)
{
    QuietLog log;
    Building b = Building::for_job(3);
    const Building untouched = Building::for_job(3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Negative blows must be refused outright, since subtracting one would add strength. NaN has
    // to be caught as well, because it fails every ordered comparison and would leave hp as NaN.
    for (const double joules : {nan, inf, -inf, -1.0, -SMASH})
    {
        SCOPED_TRACE(joules);
        EXPECT_FALSE(b.strike_column(0, joules));
        EXPECT_FALSE(b.strike_infill(0, joules));
        EXPECT_FALSE(b.strike_part(0, joules));
    }
    // These are one below the range, one past job 3's six columns, and a value beyond 32 bits. The
    // low 32 bits of 2^40 are all zero, so code that narrowed the index would strike element 0
    // instead of refusing.
    for (const std::int64_t i : {std::int64_t{-1}, std::int64_t{6}, std::int64_t{1} << 40})
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(b.strike_column(i, SMASH));
        EXPECT_FALSE(b.strike_infill(i, SMASH));
        // Index 6 could name a real part, so positive indices are moved past the end of the parts
        // list: 6 becomes size + 6. The index -1 is used as it is.
        EXPECT_FALSE(b.strike_part(i + (i > 0 ? static_cast<std::int64_t>(b.parts.size()) : 0), SMASH));
        EXPECT_TRUE(std::isnan(b.clear_bearing(i)));
        EXPECT_FALSE(b.in_reach(i));
    }
    // Comparing with an untouched twin catches any change to a record, including hp raised or
    // lowered without a break.
    EXPECT_EQ(b.columns, untouched.columns);
    EXPECT_EQ(b.infill, untouched.infill);
    EXPECT_EQ(b.parts, untouched.parts);
    EXPECT_EQ(b.rival_pieces, 0);
    EXPECT_GT(log.lines, 0);
}

TEST(Building, NothingCanBeStruckOnceFallen)
{
    Building b = Building::for_job(1);
    for (std::int64_t i = 0; i < 4; ++i)
    {
        b.strike_column(i, SMASH);
    }
    ASSERT_TRUE(b.fallen);
    // Counted after the fall, so it is the number that the refused strikes below must leave alone.
    const std::int64_t pieces = b.pieces_standing();
    for (std::size_t j = 0; j < b.parts.size(); ++j)
    {
        EXPECT_FALSE(b.strike_part(static_cast<std::int64_t>(j), SMASH));
    }
    EXPECT_FALSE(b.strike_infill(0, SMASH));
    EXPECT_EQ(b.pieces_standing(), pieces);
}

// [SECTION] Cascade

// The first part of job 3 whose break alone fells at least three parts.
std::int64_t first_long_cascade(std::int64_t job)
{
    for (std::size_t j = 0; j < Building::for_job(job).parts.size(); ++j)
    {
        // Every trial starts from a fresh building, because parts broken by an earlier trial would
        // change what the next break can bring down. The cost is one whole building per part
        // tried.
        Building trial = Building::for_job(job);
        trial.strike_part(static_cast<std::int64_t>(j), SMASH);
        // chain counts the parts felled by the break and leaves out the struck part itself, so 3
        // here means four broken parts in all.
        if (trial.chain >= 3)
        {
            return static_cast<std::int64_t>(j);
        }
    }
    // No part starts a long enough cascade. Callers assert on the result before using it as an
    // index.
    return -1;
}

TEST(Building, ABreakCascadesThePartsItCarriedWithCountedChains)
{
    const std::int64_t start = first_long_cascade(3);
    ASSERT_GE(start, 0);
    Building b = Building::for_job(3);
    std::vector<std::pair<std::int64_t, std::int64_t>> cascade;
    std::vector<std::int64_t> broke;
    Connection link = b.cascaded.connect([&cascade](std::int64_t i, std::int64_t chain)
                                         { cascade.emplace_back(i, chain); });
    Connection part_link = b.part_broke.connect([&broke](std::int64_t i) { broke.push_back(i); });
    ASSERT_TRUE(b.strike_part(start, SMASH));
    ASSERT_GE(cascade.size(), 3U);
    // The struck part sends part_broke but not cascaded, while each felled part sends both. The
    // break list is therefore one longer, and entry k of the cascade matches entry k + 1 of the
    // breaks.
    ASSERT_EQ(broke.size(), cascade.size() + 1);
    EXPECT_EQ(broke.front(), start);
    for (std::size_t k = 0; k < cascade.size(); ++k)
    {
        // The chain number sent with each felled part counts up from 1, so the last one equals the
        // final chain.
        EXPECT_EQ(cascade[k].second, static_cast<std::int64_t>(k + 1));
        EXPECT_EQ(broke[k + 1], cascade[k].first) << "each felled part reports its break first";
        const PartRecord& part = b.parts[static_cast<std::size_t>(cascade[k].first)];
        EXPECT_TRUE(part.broken);
        EXPECT_EQ(part.hp, 0.0);
    }
    const std::int64_t first_chain = b.chain;
    EXPECT_EQ(first_chain, static_cast<std::int64_t>(cascade.size()));
    EXPECT_EQ(b.best_chain, first_chain);

    // A break of another ground-floor part starts a new chain; best_chain keeps the longest.
    std::int64_t other = -1;
    for (std::size_t j = 0; j < b.parts.size() && other < 0; ++j)
    {
        if (!b.parts[j].broken && is_ground_floor_part(b.parts[j]))
        {
            other = static_cast<std::int64_t>(j);
        }
    }
    ASSERT_GE(other, 0);
    ASSERT_TRUE(b.strike_part(other, SMASH));
    EXPECT_LT(b.chain, first_chain);
    EXPECT_EQ(b.best_chain, first_chain);
    const std::vector<PartRecord> before = b.parts;
    const std::int64_t chain = b.chain;
    // A strike on a part that is already broken is refused before it can start a new chain, so
    // chain keeps its value instead of going back to zero.
    EXPECT_FALSE(b.strike_part(start, SMASH));
    EXPECT_EQ(b.parts, before);
    EXPECT_EQ(b.chain, chain);
}

TEST(Building, TheSameBreaksGiveTheSameChains)
{
    for (const std::int64_t job : Jobs{3, 12, 27, 35})
    {
        SCOPED_TRACE(job);
        Building a = Building::for_job(job);
        Building b = Building::for_job(job);
        for (Building* building : {&a, &b})
        {
            // With a negative threshold the two column breaks cannot bring on the fall, which
            // would make the later strikes do nothing and leave less to compare.
            building->spec.holds_at = -1.0;
            building->strike_part(3, SMASH);
            building->strike_column(1, SMASH);
            building->strike_column(0, SMASH);
            building->strike_part(0, SMASH);
        }
        EXPECT_EQ(a.chain, b.chain);
        EXPECT_EQ(a.best_chain, b.best_chain);
        EXPECT_EQ(a.parts, b.parts);
    }
}

TEST(Building, APartFelledEarlierInAPassIsAlreadyGoneForTheLaterOnes)
{
    // Two columns in the open middle of a wide plate, far from every wall: each one's frame columns rest
    // only on it, storey 2 on storey 1. With column 1 gone by hand, breaking column 0 fells, in one pass,
    // its frame (parts 18, 19) and then column 1's (20, 21); were the pass to look only at what was broken
    // before it began, storey 2 of each would wait for a second pass (18, 20, 19, 21).
    BuildingSpec spec;
    spec.floors = 3;
    spec.storey = 3.2;
    spec.plate = {{-5.0, 7.81}, {10.0, 10.0}};
    for (const double x : {0.0, 3.0})
    {
        ColumnEntry c;
        c.row = 1;
        c.x = x;
        c.y = 10.0;
        c.r = 0.25;
        c.strength = 8000.0;
        c.carries = 1.0;
        spec.columns.push_back(c);
    }
    spec.holds_at = -1.0;
    Building b(spec);
    // The test relies on fixed part indices. Three floors give each of the two columns two
    // upper-storey frame columns, so 18 to 21 are that run and 22 is the first beam. A change in
    // the layout order stops the test here rather than in a puzzling mismatch later.
    ASSERT_EQ(b.parts[18].kind, BP::FRAME_COLUMN);
    ASSERT_EQ(b.parts[21].kind, BP::FRAME_COLUMN);
    ASSERT_EQ(b.parts[22].kind, BP::BEAM);
    // Marking starts no cascade, so column 1's frame columns are left standing on a broken column.
    // They come down only in the pass that the next real break sets off.
    b.mark_columns_broken(std::vector<std::int64_t>{1});
    std::vector<std::int64_t> order;
    Connection link = b.cascaded.connect([&order](std::int64_t i, std::int64_t) { order.push_back(i); });
    ASSERT_TRUE(b.strike_column(0, SMASH));
    EXPECT_EQ(order, (std::vector<std::int64_t>{18, 19, 20, 21}));
    EXPECT_EQ(b.chain, 4);
}

TEST(Building, CopiedPartBreaksSendNoSignalAndStartNoCascade)
{
    const std::int64_t start = first_long_cascade(13);
    ASSERT_GE(start, 0);
    Building live = Building::for_job(13);
    Building source = Building::for_job(13);
    source.strike_part(start, SMASH);
    // A second break gives the source more than one damaged area to copy. If part 0 has already
    // gone with the first, this strike does nothing.
    source.strike_part(0, SMASH);
    ASSERT_GT(source.best_chain, 0);
    int signals = 0;
    Connection a = live.part_broke.connect([&signals](std::int64_t) { ++signals; });
    Connection c = live.cascaded.connect([&signals](std::int64_t, std::int64_t) { ++signals; });
    live.copy_part_breaks(source);
    EXPECT_EQ(signals, 0);
    // The chain counters and the rival's pieces belong to the live building's own blows, so
    // copying breaks must leave them at zero although the source has a best_chain above zero.
    EXPECT_EQ(live.chain, 0);
    EXPECT_EQ(live.best_chain, 0);
    EXPECT_EQ(live.rival_pieces, 0);
    for (std::size_t j = 0; j < live.parts.size(); ++j)
    {
        EXPECT_EQ(live.parts[j].broken, source.parts[j].broken) << j;
        if (live.parts[j].broken)
        {
            EXPECT_EQ(live.parts[j].hp, 0.0);
        }
    }
    // Over the parts both have: a smaller building copies only its own count.
    Building small = Building::for_job(1);
    // The source here has more parts than job 1, so the copy must stop at the smaller count and
    // neither read past its own parts nor grow the list.
    small.copy_part_breaks(Building::for_job(35));
    small.copy_part_breaks(source);
    EXPECT_EQ(small.parts.size(), Building::for_job(1).parts.size());
}

TEST(Building, MarkedColumnsAreBrokenWithNoSignalCascadeOrFall)
{
    QuietLog quiet;
    Building b = Building::for_job(1);
    int signals = 0;
    Connection a = b.column_broke.connect([&signals](std::int64_t) { ++signals; });
    Connection c = b.part_broke.connect([&signals](std::int64_t) { ++signals; });
    Connection f = b.fell.connect([&signals](const FallRecord&) { ++signals; });
    // The list opens with -1 and closes with one past the last column, with every real index
    // between them. This shows that a bad index is logged and skipped without ending the loop over
    // the good ones.
    std::vector<std::int64_t> every{-1};
    for (std::size_t i = 0; i < b.columns.size(); ++i)
    {
        every.push_back(static_cast<std::int64_t>(i));
    }
    every.push_back(static_cast<std::int64_t>(b.columns.size()));
    b.mark_columns_broken(every);
    EXPECT_EQ(quiet.lines, 2) << "the two indices that name no column";
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(b.standing(), 0);
    EXPECT_EQ(b.support_share(), 0.0);
    // Support is at zero, yet the building stands: marking columns changes their state and does
    // not run the fall decision.
    EXPECT_FALSE(b.fallen);
    EXPECT_EQ(b.chain, 0);
    EXPECT_EQ(b.pieces_standing(),
              static_cast<std::int64_t>(b.parts.size()) + static_cast<std::int64_t>(b.infill.size()));
    for (const ColumnRecord& column : b.columns)
    {
        EXPECT_EQ(column.hp, 0.0);
    }
}

// [SECTION] Rival spill

TEST(Building, RivalPiecesCountBreaksMadeWhileLeaningTowardTheRival)
{
    // Job 13's rival works the right-hand house.
    ASSERT_EQ(Tuning::building_for(13).rival, "right");
    {
        Building b = Building::for_job(13);
        b.strike_infill(0, SMASH);
        EXPECT_EQ(b.rival_pieces, 0) << "an upright building spills nothing";
    }
    {
        Building b = Building::for_job(13);
        smash_columns(b, {{0, 0}, {0, 1}});
        EXPECT_LT(b._lean_in_grid().x, 0.0);
        EXPECT_EQ(b.rival_pieces, 0) << "leaning away from the rival spills nothing";
    }
    Building b = Building::for_job(13);
    b.spec.holds_at = -1.0; // lean it hard over without falling
    const std::int64_t right = b.spec.cols - 1;
    smash_columns(b, {{right, 0}, {right, 1}});
    // The counts below mean nothing unless the lean has reached the spill threshold, so the test
    // stops here if the two breaks do not bring it that far.
    ASSERT_GE(b._lean_in_grid().x, TuningJobs::RIVAL_SPILL_LEAN);
    const std::int64_t after_columns = b.rival_pieces;
    // The first column's break may come before the lean is large enough to spill, so only a lower
    // bound holds here. The later checks add to the measured number instead of a fixed one.
    EXPECT_GE(after_columns, 1);
    b.strike_infill(0, SMASH);
    EXPECT_EQ(b.rival_pieces, after_columns + 1);
    // A part whose break cascades adds one piece for the break and none for what it fells.
    std::int64_t start = -1;
    for (std::size_t j = 0; j < b.parts.size() && start < 0; ++j)
    {
        // The trial repeats the state of b, with the same threshold and the same broken columns,
        // because those breaks affect which parts still cascade. An index found on an untouched
        // building might not start a chain here.
        Building trial = Building::for_job(13);
        trial.spec.holds_at = -1.0;
        smash_columns(trial, {{right, 0}, {right, 1}});
        trial.strike_part(static_cast<std::int64_t>(j), SMASH);
        if (trial.chain >= 2)
        {
            start = static_cast<std::int64_t>(j);
        }
    }
    ASSERT_GE(start, 0);
    b.strike_part(start, SMASH);
    EXPECT_GE(b.chain, 2);
    // One piece for the bay and one for the struck part. The parts its cascade felled add nothing,
    // though chain is at least 2.
    EXPECT_EQ(b.rival_pieces, after_columns + 2);
}

TEST(Building, AFallOntoTheRivalsHouseAddsEverythingStillStanding)
{
    Building b = Building::for_job(13);
    const std::int64_t right = b.spec.cols - 1;
    std::int64_t before = -1;
    std::int64_t at_fall = -1;
    std::int64_t standing_at_fall = -1;
    double toward_at_fall = 0.0;
    // column_broke fires before the break's own spill and the fall's pieces are added. After the
    // last break, before therefore holds the total just ahead of both.
    Connection broke = b.column_broke.connect([&](std::int64_t) { before = b.rival_pieces; });
    Connection fell = b.fell.connect(
        [&](const FallRecord&)
        {
            at_fall = b.rival_pieces;
            standing_at_fall = b.pieces_standing();
            toward_at_fall = b._lean_in_grid().x;
        });
    for (std::int64_t col = right; col >= 0 && !b.fallen; --col)
    {
        smash_columns(b, {{col, 0}, {col, 1}});
    }
    ASSERT_TRUE(b.fallen);
    ASSERT_EQ(b.fall.neighbours, (std::vector<std::string>{"right"}));
    // The break that brings the building down can itself spill one piece, if the lean has reached
    // the threshold. With 3 pieces before, a spill and 20 pieces still standing, the total at the
    // fall would be 3 + 1 + 20 = 24.
    const std::int64_t spill = toward_at_fall >= TuningJobs::RIVAL_SPILL_LEAN ? 1 : 0;
    EXPECT_EQ(at_fall, before + spill + standing_at_fall);
    // The fall's pieces are added before fell is sent, so listeners see the final total and
    // nothing is added afterwards.
    EXPECT_EQ(b.rival_pieces, at_fall);

    // A fall onto the other house adds nothing at the fall.
    Building away = Building::for_job(13);
    std::int64_t away_before = -1;
    Connection away_broke = away.column_broke.connect([&](std::int64_t) { away_before = away.rival_pieces; });
    for (std::int64_t col = 0; col <= right && !away.fallen; ++col)
    {
        smash_columns(away, {{col, 0}, {col, 1}});
    }
    ASSERT_TRUE(away.fallen);
    ASSERT_EQ(away.fall.neighbours, (std::vector<std::string>{"left"}));
    EXPECT_EQ(away.rival_pieces, away_before);
}

// [SECTION] Fall decision

struct FallCase
{
    const char* name;
    std::int64_t job;
    std::vector<std::pair<std::int64_t, std::int64_t>> breaks; // (col, row), in order
    // Building::TOPPLE or Building::PANCAKE, compared directly with the record's kind.
    std::int64_t kind;
    // A unit step along one plan axis: y of -1 is toward the crane and x of 1 is to the right. A
    // pancake has no direction and uses (0, 0).
    Vec2 dir;
    // True when the whole footprint stays inside the lot. It can be false with no house hit, as
    // when the building comes down on the crane.
    bool in_lot;
    // The houses the footprint touches, compared in order, with the left one before the right.
    std::vector<std::string> neighbours;
    bool buried;
};

TEST(BuildingFall, StandardBuildingsFallAsTheirBrokenColumnsSay)
{
    const std::vector<FallCase> cases = {
        {"job 3 front line topples onto the crane",
         3,
         {{0, 0}, {1, 0}, {2, 0}},
         Building::TOPPLE,
         {0, -1},
         false,
         {},
         true},
        {"job 3 back line topples away",
         3,
         {{0, 1}, {1, 1}, {2, 1}},
         Building::TOPPLE,
         {0, 1},
         true,
         {},
         false},
        {"job 1 down to its last column pancakes",
         1,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         Building::PANCAKE,
         {0, 0},
         true,
         {},
         false},
        {"job 5 middle pairs pancake",
         5,
         {{1, 0}, {2, 0}, {1, 1}, {2, 1}},
         Building::PANCAKE,
         {0, 0},
         true,
         {},
         false},
        {"job 5 front line topples onto the crane",
         5,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         Building::TOPPLE,
         {0, -1},
         false,
         {},
         true},
        {"job 2 right line topples onto the right house",
         2,
         {{1, 0}, {1, 1}},
         Building::TOPPLE,
         {1, 0},
         false,
         {"right"},
         false},
        {"job 2 front pair topples short of the crane",
         2,
         {{0, 0}, {1, 0}},
         Building::TOPPLE,
         {0, -1},
         true,
         {},
         false},
    };
    for (const FallCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Building b(standard_spec(c.job));
        for (std::size_t k = 0; k < c.breaks.size(); ++k)
        {
            // Checked before each blow, so every list must hold exactly the breaks needed: the
            // fall has to come with the last one and no sooner.
            EXPECT_FALSE(b.fallen) << "fell early, before break " << k;
            b.strike_column(column_index(b, c.breaks[k].first, c.breaks[k].second), SMASH);
        }
        ASSERT_TRUE(b.fallen);
        EXPECT_EQ(b.fall.kind, c.kind);
        EXPECT_EQ(b.fall.dir, c.dir);
        EXPECT_EQ(b.fall.in_lot, c.in_lot);
        EXPECT_EQ(b.fall.neighbours, c.neighbours);
        EXPECT_EQ(b.fall.buried, c.buried);
        EXPECT_EQ(b.fall.seconds, c.kind == Building::PANCAKE ? 2.2 : 2.6);
    }
}

TEST(BuildingFall, JobOneStandsOnItsBackPairAndAPancakeSpreadsPastThePlate)
{
    Building b = Building::for_job(1);
    b.strike_column(0, SMASH);
    b.strike_column(1, SMASH);
    EXPECT_FALSE(b.fallen) << "the first building stands until its last column breaks";
    b.strike_column(2, SMASH);
    EXPECT_FALSE(b.fallen);
    b.strike_column(3, SMASH);
    ASSERT_TRUE(b.fallen);
    EXPECT_EQ(b.fall.kind, Building::PANCAKE);
    EXPECT_EQ(b.fall.dir, (Vec2{0.0, 0.0}));
    // A pancake's footprint is the plate grown by 0.8 m on every side, so a front edge at 7.81
    // becomes 7.01. The corners run front left, front right, back right, back left.
    const Vec2 expected[4] = {{-2.6, 7.01}, {2.6, 7.01}, {2.6, 14.61}, {-2.6, 14.61}};
    for (std::size_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(b.fall.footprint[k].x, expected[k].x, 1e-9) << k;
        EXPECT_NEAR(b.fall.footprint[k].y, expected[k].y, 1e-9) << k;
    }
}

TEST(BuildingFall, JobFivesMiddleBackColumnsComeIntoReachOnceTheFrontPairGoes)
{
    Building b(standard_spec(5));
    const std::int64_t back_left = column_index(b, 1, 1);
    const std::int64_t back_right = column_index(b, 2, 1);
    smash_columns(b, {{1, 0}, {2, 0}});
    EXPECT_FALSE(b.fallen);
    EXPECT_TRUE(b.in_reach(back_left));
    EXPECT_TRUE(b.in_reach(back_right));
    b.strike_column(back_left, SMASH);
    b.strike_column(back_right, SMASH);
    ASSERT_TRUE(b.fallen);
    EXPECT_EQ(b.fall.kind, Building::PANCAKE);
    const PlanRect& plate = b.spec.plate;
    EXPECT_EQ(b.fall.footprint[0], (Vec2{plate.position.x - 0.8, plate.position.y - 0.8}));
}

TEST(BuildingFall, JobThreesMiddleBackColumnHidesBehindTheFrontMiddleOne)
{
    Building b(standard_spec(3));
    const std::int64_t back_middle = column_index(b, 1, 1);
    EXPECT_FALSE(b.in_reach(back_middle));
    EXPECT_TRUE(std::isnan(b.clear_bearing(back_middle)));
    EXPECT_TRUE(b.in_reach(column_index(b, 1, 0)));
    smash_columns(b, {{1, 0}});
    EXPECT_TRUE(b.in_reach(back_middle));
    // The bearing is in radians. The column stands straight ahead, so with the blocker gone the
    // middle of its open lines lies close to zero.
    EXPECT_NEAR(b.clear_bearing(back_middle), 0.0, 0.05);
}

TEST(BuildingFall, EveryCampaignJobFallsOnceAndLandsOnceWithTheSameRecord)
{
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        Building b = Building::for_job(job);
        std::vector<FallRecord> fell;
        std::vector<FallRecord> landed;
        Connection f = b.fell.connect([&fell](const FallRecord& r) { fell.push_back(r); });
        Connection l = b.landed.connect([&landed](const FallRecord& r) { landed.push_back(r); });
        // Advancing a standing building must not run the fall clock. Otherwise the fall would
        // begin part-way through and land early.
        b.advance(STEP);
        EXPECT_EQ(b.fall_time, 0.0) << "the clock waits for the fall";
        const std::int64_t before = b.standing();
        break_in_reach(b);
        ASSERT_TRUE(b.fallen) << "no column in reach";
        ASSERT_LT(b.standing(), before);
        ASSERT_EQ(fell.size(), 1U);
        EXPECT_EQ(fell[0], b.fall);
        EXPECT_EQ(b.shadow(), b.fall);
        for (std::size_t i = 0; i < b.columns.size(); ++i)
        {
            EXPECT_FALSE(b.strike_column(static_cast<std::int64_t>(i), SMASH));
        }
        for (std::size_t i = 0; i < b.parts.size(); ++i)
        {
            EXPECT_FALSE(b.strike_part(static_cast<std::int64_t>(i), SMASH));
        }
        if (b.fall.kind == Building::TOPPLE)
        {
            const Vec2 d = b.fall.dir;
            // For a topple, corner 0 lies on the edge the building turns over and corner 1 on the
            // far end. Projecting both on the fall direction gives the throw, which must equal the
            // building's height.
            const double edge = b.fall.footprint[0].x * d.x + b.fall.footprint[0].y * d.y;
            const double reach = b.fall.footprint[1].x * d.x + b.fall.footprint[1].y * d.y;
            EXPECT_NEAR(reach - edge, b.spec.height, 1e-9);
        }
        int steps = 0;
        // The limit of 1000 steps ends the loop for a building that never lands, and the time
        // checks below then fail instead of the test hanging.
        while (!b.is_landed && steps < 1000)
        {
            // Zero and negative steps are mixed in with the real ones. Were the -1.0 counted, the
            // clock would run backwards and the landing would never come within the time checked
            // below.
            b.advance(0.0);
            b.advance(-1.0);
            b.advance(STEP);
            ++steps;
        }
        EXPECT_GE(steps * STEP, 2.0);
        EXPECT_LE(steps * STEP, 3.0);
        ASSERT_EQ(landed.size(), 1U);
        EXPECT_EQ(landed[0], fell[0]);
        const double time = b.fall_time;
        b.advance(STEP);
        EXPECT_EQ(landed.size(), 1U);
        EXPECT_EQ(b.fall_time, time) << "nothing steps after the landing";
    }
}

TEST(BuildingFall, ARecordReachesListenersAsTheBuildingsOwnFall)
{
    Building b = Building::for_job(2);
    const FallRecord* seen = nullptr;
    bool fallen_when_told = false;
    Connection f = b.fell.connect(
        [&](const FallRecord& r)
        {
            seen = &r;
            fallen_when_told = b.fallen;
        });
    break_in_reach(b);
    ASSERT_TRUE(b.fallen);
    // Comparing addresses shows that the listener gets a reference to the building's own record,
    // not a copy. The fallen flag must already be set when the signal is sent, so a listener may
    // read the building's state.
    EXPECT_EQ(seen, &b.fall);
    EXPECT_TRUE(fallen_when_told);
}

TEST(BuildingFall, TwinBuildingsGivenTheSameBreaksFallTheSameWay)
{
    for (const std::int64_t job : Jobs{4, 16, 29, 35, 50})
    {
        SCOPED_TRACE(job);
        Building a = Building::for_job(job);
        Building b = Building::for_job(job);
        break_in_reach(a);
        break_in_reach(b);
        EXPECT_TRUE(a.fallen);
        EXPECT_EQ(a.fall, b.fall);
        EXPECT_EQ(a.rival_pieces, b.rival_pieces);
        EXPECT_EQ(a.best_chain, b.best_chain);
    }
}

TEST(BuildingFall, EveryColumnCanBeBrokenTakingOnlyColumnsInReach)
{
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        BuildingSpec spec = Tuning::building_for(job);
        // The negative threshold keeps the building up through every break, so the loop can end
        // only when nothing is in reach. Having no columns left then proves that none stays hidden
        // for good.
        spec.holds_at = -0.5;
        Building b(spec);
        break_in_reach(b);
        EXPECT_FALSE(b.fallen);
        EXPECT_EQ(b.standing(), 0);
    }
}

TEST(BuildingFall, NoOrderOfBreaksOnTheFirstTwoJobsBuriesTheCrane)
{
    for (const std::int64_t job : Jobs{1, 2})
    {
        // next_permutation visits all 24 orders only when it starts from the sorted one. Each
        // order gets a new building, and strikes made after its fall do nothing.
        std::vector<std::int64_t> order = {0, 1, 2, 3};
        do
        {
            Building b = Building::for_job(job);
            for (const std::int64_t i : order)
            {
                b.strike_column(i, SMASH);
            }
            ASSERT_TRUE(b.fallen);
            EXPECT_FALSE(b.fall.buried)
                << "job " << job << " order " << order[0] << order[1] << order[2] << order[3];
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(BuildingFall, BreakingFromTheMiddleOutPancakesMostBuildings)
{
    std::int64_t pancakes = 0;
    for (std::int64_t job = 2; job <= 35; ++job)
    {
        Building b = Building::for_job(job);
        const Vec2 half = b._half_span();
        // The middle of the grid: the mean of the column centres (rows narrow symmetrically).
        Vec2 centre{0.0, 0.0};
        for (const ColumnRecord& c : b.columns)
        {
            centre.x += c.x / static_cast<double>(b.columns.size());
            centre.y += c.y / static_cast<double>(b.columns.size());
        }
        struct Pick
        {
            // Distance from the centre in units of the half span, so a column at the end of a long
            // building counts as no farther out than one at the end of a short side.
            double distance;
            // The chessboard colour of the grid cell. Among columns equally far from the centre,
            // the even cells go first, which spreads the early breaks instead of taking neighbours
            // together.
            bool odd;
            std::size_t index;
        };
        std::vector<Pick> picks;
        for (std::size_t i = 0; i < b.columns.size(); ++i)
        {
            const ColumnRecord& c = b.columns[i];
            const double dx = (c.x - centre.x) / half.x;
            const double dy = (c.y - centre.y) / half.y;
            picks.push_back({std::sqrt(dx * dx + dy * dy), (c.col + c.row) % 2 != 0, i});
        }
        std::sort(picks.begin(), picks.end(),
                  [](const Pick& p, const Pick& q)
                  {
                      // Mirrored columns have the same distance apart from rounding. Treating
                      // differences up to 1e-9 as equal lets the colour and then the index settle
                      // the order, so it does not hang on the last bits of a square root.
                      if (std::abs(p.distance - q.distance) > 1e-9)
                      {
                          return p.distance < q.distance;
                      }
                      if (p.odd != q.odd)
                      {
                          return !p.odd;
                      }
                      return p.index < q.index;
                  });
        for (const Pick& p : picks)
        {
            b.strike_column(static_cast<std::int64_t>(p.index), SMASH);
        }
        ASSERT_TRUE(b.fallen) << job;
        pancakes += b.fall.kind == Building::PANCAKE ? 1 : 0;
    }
    // Jobs 2 to 35 make 34 buildings, so up to six may topple even when broken from the middle
    // out.
    EXPECT_GE(pancakes, 28);
}

TEST(BuildingFall, BreakingWholeLinesFromTheLeftTopplesTheWayItLeans)
{
    std::int64_t topples = 0;
    for (std::int64_t job = 2; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        Building b = Building::for_job(job);
        // The last line is left out, so columns remain on the right and the building leans left. A
        // building still standing after this is skipped below, as it has no fall to check.
        for (std::int64_t col = 0; col + 1 < b.spec.cols && !b.fallen; ++col)
        {
            for (std::int64_t row = 0; row < b.spec.rows; ++row)
            {
                b.strike_column(column_index(b, col, row), SMASH);
            }
        }
        if (!b.fallen)
        {
            continue;
        }
        const Vec2 g = b._lean_in_grid();
        if (b.fall.kind == Building::TOPPLE)
        {
            ++topples;
            // A positive dot product means the fall direction lies within 90 degrees of the lean.
            // It need not match the lean exactly, because the direction may follow a plan axis.
            EXPECT_GT(b.fall.dir.x * g.x + b.fall.dir.y * g.y, 0.0);
        }
        else
        {
            EXPECT_LE(b.lean_share(), Tuning::PANCAKE_UNDER_LEAN);
        }
    }
    // Guards against a loop that passes because few buildings toppled: at least ten must have
    // reached the direction check.
    EXPECT_GE(topples, 10);
}

// [SECTION] Judging the footprint

TEST(BuildingFall, TheBalanceStandsUnderTheMiddleOnlyStrictlyInsideTheNarrowedRows)
{
    // Two carrying columns set the balance point; two that carry nothing span the box once the carrying
    // ones are gone, at depths chosen around the balance point's y.
    const auto spec_with = [](double y_lo, double y_hi)
    {
        BuildingSpec spec;
        spec.floors = 1;
        spec.storey = 3.2;
        spec.plate = {{-20.0, 7.81}, {40.0, 20.0}};
        for (const auto& [x, y, carries] : {std::tuple{-2.0, 15.0, 1.0}, std::tuple{2.0, 15.0, 1.0},
                                            std::tuple{-3.0, y_lo, 0.0}, std::tuple{3.0, y_hi, 0.0}})
        {
            ColumnEntry c;
            c.x = x;
            c.y = y;
            c.r = 0.25;
            c.strength = 8000.0;
            c.carries = carries;
            spec.columns.push_back(c);
        }
        return spec;
    };
    // Read from a building instead of assumed to be 15, so the cases below sit around the value
    // the code really uses. The two outer columns carry nothing, so moving them leaves it
    // unchanged, which the loop asserts.
    const double y = Building(spec_with(10.0, 20.0))._support_centre().y;
    // The deepest front row and the shallowest back row the rule still counts as under the middle.
    double at_lo = y - 0.001;
    // Finds the largest double that still satisfies at_lo + 0.001 < y. This loop climbs one
    // representable value at a time until the condition fails, and the next steps back down until
    // it holds. One more step up then lands on the boundary itself.
    while (at_lo + 0.001 < y)
    {
        at_lo = std::nextafter(at_lo, y);
    }
    while (!(at_lo + 0.001 < y))
    {
        at_lo = std::nextafter(at_lo, -1.0);
    }
    // The mirror image for the back row: the smallest double for which at_hi - 0.001 > y still
    // holds.
    double at_hi = y + 0.001;
    while (at_hi - 0.001 > y)
    {
        at_hi = std::nextafter(at_hi, y);
    }
    while (!(at_hi - 0.001 > y))
    {
        at_hi = std::nextafter(at_hi, 100.0);
    }
    struct Case
    {
        const char* name;
        double y_lo;
        double y_hi;
        bool under;
    };
    // Each row end is drawn in by 0.001 before the strict comparison. A front row at y - 0.0005
    // moves to y + 0.0005, past the balance point, so it does not count. A single row drawn in
    // from both sides leaves no room at all.
    const Case CASES[] = {
        {"well inside", y - 1.0, y + 1.0, true},
        {"just inside both narrowed ends", at_lo, at_hi, true},
        {"on the narrowed front end", std::nextafter(at_lo, 100.0), y + 1.0, false},
        {"on the narrowed back end", y - 1.0, std::nextafter(at_hi, -1.0), false},
        {"within a millimetre of the front row", y - 0.0005, y + 1.0, false},
        {"within a millimetre of the back row", y - 1.0, y + 0.0005, false},
        {"on a single row", y, y, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        Building b(spec_with(c.y_lo, c.y_hi));
        ASSERT_EQ(b._support_centre().y, y);
        // Breaks the two carrying columns, so the outer pair alone defines the box that is tested
        // against the balance point.
        b.mark_columns_broken(std::vector<std::int64_t>{0, 1});
        EXPECT_EQ(b._stands_under_middle(), c.under);
    }
}

TEST(BuildingFall, OverlapNeedsMoreThanATenthOfAMillimetre)
{
    const PlanRect rect{{0.0, 0.0}, {2.0, 2.0}};
    struct Case
    {
        const char* name;
        std::vector<Vec2> poly;
        bool overlaps;
    };
    // Slivers of 0.00005 and 0.001 fall on either side of the 0.0001 tolerance. The first
    // diamond's near edge lies on x + y = 4.2, beyond the corner's 4, though the bounding boxes
    // overlap, so only the polygon's own edge direction can part them. The second's edge lies on
    // 3.4, inside the corner. A repeated point makes an edge of zero length, which has no
    // direction to test.
    const std::vector<Case> cases = {
        {"inside", {{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}}, true},
        {"touching an edge", {{2.0, 0.0}, {3.0, 0.0}, {3.0, 1.0}, {2.0, 1.0}}, false},
        {"into it by less than the tolerance",
         {{1.99995, 0.0}, {3.0, 0.0}, {3.0, 1.0}, {1.99995, 1.0}},
         false},
        {"into it by a millimetre", {{1.999, 0.0}, {3.0, 0.0}, {3.0, 1.0}, {1.999, 1.0}}, true},
        {"a diamond beside the corner, parted only along its own edge",
         {{2.6, 1.6}, {3.6, 2.6}, {2.6, 3.6}, {1.6, 2.6}},
         false},
        {"a diamond over the corner", {{2.2, 1.2}, {3.2, 2.2}, {2.2, 3.2}, {1.2, 2.2}}, true},
        {"repeated points are skipped", {{0.5, 0.5}, {0.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Building::_overlaps(c.poly, rect), c.overlaps);
    }
}

TEST(BuildingFall, FootprintsAreJudgedAgainstTheLotTheHousesAndTheCrane)
{
    // Job 9: both houses next door; lot from x -4.8 - margin ... read off the spec.
    Building b = Building::for_job(9);
    const PlanRect lot = b.spec.lot;
    const double x0 = lot.position.x;
    const double x1 = lot.end().x;
    const double y0 = lot.position.y;
    const double y1 = lot.end().y;
    struct Case
    {
        const char* name;
        std::array<Vec2, 4> footprint;
        bool in_lot;
        std::vector<std::string> neighbours;
        bool buried;
    };
    // Corners run front left, front right, back right, back left, the same order as a pancake's
    // footprint.
    const auto box = [](double ax, double ay, double bx, double by) {
        return std::array<Vec2, 4>{{{ax, ay}, {bx, ay}, {bx, by}, {ax, by}}};
    };
    const std::vector<Case> cases = {
        {"the whole lot is clean", box(x0, y0, x1, y1), true, {}, false},
        {"a tolerance past the edge is still in", box(x0 - 0.00009, 5.0, x1 + 0.00009, 6.0), true, {}, false},
        {"a millimetre past is out but touches no house",
         box(x0 - 0.00005, 5.0, x1 + 0.001, 6.0),
         false,
         {"right"},
         false},
        {"both houses, left first", box(x0 - 2.0, 5.0, x1 + 2.0, 6.0), false, {"left", "right"}, false},
        {"past the houses' depth", box(x1 + 1.0, y1 + 0.5, x1 + 3.0, y1 + 2.0), false, {}, false},
        {"onto the crane", box(-1.0, -1.0, 1.0, 8.0), false, {}, true},
        {"short of the crane", box(-1.0, 0.0, 1.0, 8.0), true, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FallRecord record;
        record.footprint = c.footprint;
        // Starting with a leftover entry shows that _score rebuilds the list. If it only appended,
        // "stale" would remain in every case.
        record.neighbours = {"stale"};
        b._score(record);
        EXPECT_EQ(record.in_lot, c.in_lot);
        EXPECT_EQ(record.neighbours, c.neighbours);
        EXPECT_EQ(record.buried, c.buried);
    }
    // A house that is not there is never hit.
    Building lone = Building::for_job(2);
    FallRecord record;
    // Reaches 3 m past both sides of the lot, so a house on either side would be hit. Job 2 has
    // one on the right only, and the left must not be reported.
    record.footprint = box(lone.spec.lot.position.x - 3.0, 5.0, lone.spec.lot.end().x + 3.0, 6.0);
    lone._score(record);
    EXPECT_EQ(record.neighbours, (std::vector<std::string>{"right"}));
}

TEST(BuildingFall, ShadowPredictsTheFallWithoutFalling)
{
    Building b(standard_spec(3));
    smash_columns(b, {{0, 0}, {1, 0}});
    // Two of the three front columns are gone and the building still stands, so this is a
    // forecast: it is filled in, while the building's own record stays at its default.
    const FallRecord before = b.shadow();
    EXPECT_FALSE(b.fallen);
    EXPECT_EQ(b.fall, FallRecord{}) << "the building's own record waits for the fall";
    EXPECT_EQ(b.shadow(), before) << "asking changes nothing";
    EXPECT_GT(before.seconds, 0.0);
    smash_columns(b, {{2, 0}});
    ASSERT_TRUE(b.fallen);
    EXPECT_EQ(b.shadow(), b.fall);
    // Once fallen the record is fixed, whatever is marked broken afterwards.
    const FallRecord fixed = b.fall;
    // Two back columns are marked after the fall. If shadow worked the fall out again from the
    // columns still standing, its answer could change, so it must return the stored record.
    b.mark_columns_broken(std::vector<std::int64_t>{3, 4});
    EXPECT_EQ(b.shadow(), fixed);
}

// [SECTION] Reach

// A building of the given columns on a wide plate, standing on nothing else.
Building columns_only(std::vector<Vec2> centres)
{
    BuildingSpec spec;
    spec.floors = 1;
    spec.storey = 3.2;
    spec.plate = {{-20.0, 7.81}, {40.0, 20.0}};
    // The columns keep the order of the list, so a test can name each one by its position in it.
    for (const Vec2& p : centres)
    {
        ColumnEntry c;
        c.row = 1;
        c.x = p.x;
        c.y = p.y;
        c.r = 0.25;
        c.strength = 8000.0;
        c.carries = 1.0;
        spec.columns.push_back(c);
    }
    return Building(spec);
}

// The 21 sample bearings across column i.
std::vector<double> fan(const Building& b, std::size_t i)
{
    const ColumnRecord& c = b.columns[i];
    const double hit = c.r + 0.31;
    // atan2 takes x first, so a bearing is measured from straight ahead along +y and is positive
    // to the right. The depth used is that of the column's near face, c.y - c.r, not its centre.
    const double lo = std::atan2(c.x - hit, c.y - c.r);
    const double hi = std::atan2(c.x + hit, c.y - c.r);
    std::vector<double> lines;
    for (int k = 0; k <= 20; ++k)
    {
        // The samples run from 1% to 99% of the span, with k = 10 at exactly half, so no line sits
        // on the very edge. Tests compare bearings for exact equality, so this formula must match
        // the building's own arithmetic term for term.
        lines.push_back(lo + (hi - lo) * (0.01 + 0.98 * static_cast<double>(k) / 20.0));
    }
    return lines;
}

TEST(BuildingReach, TheReachTestAgreesWithTheLineTestAsColumnsFallOnEveryJob)
{
    // The reach test reads lines laid out once per spec; the direct line test must see the same columns.
    const auto open_lines = [](const Building& b, std::int64_t i)
    {
        std::vector<double> open;
        for (const double a : fan(b, static_cast<std::size_t>(i)))
        {
            if (b._first_on_line({std::sin(a), std::cos(a)}) == i)
            {
                open.push_back(a);
            }
        }
        return open;
    };
    for (std::int64_t job = 1; job <= TuningJobs::CAMPAIGN_JOBS; ++job)
    {
        SCOPED_TRACE(job);
        Building b = Building::for_job(job);
        // One round more than there are columns, so the state after the last possible break is
        // checked too. The loop ends sooner when the building falls or nothing is in reach.
        for (std::size_t round = 0; round <= b.columns.size() && !b.fallen; ++round)
        {
            std::int64_t first_in_reach = -1;
            for (std::size_t i = 0; i < b.columns.size(); ++i)
            {
                const auto index = static_cast<std::int64_t>(i);
                const std::vector<double> open = open_lines(b, index);
                std::vector<double> clear;
                std::copy_if(open.begin(), open.end(), std::back_inserter(clear),
                             [](double a)
                             { return std::abs(a) <= Angles::rad(YardConstants::SLEW_MAX_DEG); });
                // The two conditions count different sets. The minimum applies to the open lines,
                // whatever their bearing, while a single open line within the slew limit is enough
                // for the rest.
                const bool reach = !b.columns[i].broken && !clear.empty() &&
                                   static_cast<std::int64_t>(open.size()) >= Building::MIN_CLEAR_LINES;
                ASSERT_EQ(b.in_reach(index), reach) << "column " << i;
                if (reach)
                {
                    EXPECT_EQ(b.clear_bearing(index), clear[clear.size() / 2]) << "column " << i;
                    // Keeps the lowest index in reach, and the strike waits until every column of
                    // this round has been compared against the same state.
                    first_in_reach = first_in_reach < 0 ? index : first_in_reach;
                }
            }
            if (first_in_reach < 0)
            {
                break;
            }
            b.strike_column(first_in_reach, SMASH);
        }
    }
}

TEST(BuildingReach, TheFirstColumnOnALineIsTheNearestWithinItsBlockingWidth)
{
    const Building b = columns_only({{0.0, 12.0}, {0.0, 10.0}, {0.0, 10.0}, {3.0, 9.0}});
    EXPECT_EQ(b._first_on_line({0.0, 1.0}), 1) << "nearest first, the lowest index among equals";
    EXPECT_EQ(b._first_on_line({0.0, -1.0}), -1);
    EXPECT_EQ(b._first_on_line({1.0, 0.0}), -1);
    // Column 3's face is 8.75 m out; its blocking half width is 0.25 + 0.434 m.
    const auto aimed = [](double side, double along)
    {
        // Scales the aim to a unit vector, like the sine and cosine pairs the other callers pass
        // in.
        const double length = std::sqrt(side * side + along * along);
        return Vec2{side / length, along / length};
    };
    // The half width is 0.684 m, so a line passing 0.683 m from the centre hits and one passing
    // 0.685 m away misses.
    EXPECT_EQ(b._first_on_line(aimed(3.0 - 0.683, 8.75)), 3);
    EXPECT_EQ(b._first_on_line(aimed(3.0 - 0.685, 8.75)), -1);
}

TEST(BuildingReach, ALoneColumnAheadIsClearOnItsMiddleLine)
{
    const Building b = columns_only({{0.0, 10.0}});
    const std::vector<double> lines = fan(b, 0);
    // With all 21 lines open, the middle one is 21 / 2 = 10.
    EXPECT_NEAR(b.clear_bearing(0), lines[10], 1e-12);
    EXPECT_TRUE(b.in_reach(0));
}

TEST(BuildingReach, OnlyLinesWithinFortyTwoDegreesAreClear)
{
    // Column 0 far off to the right at about 45 degrees: every line is open, none is clear.
    const Building wide = columns_only({{10.0, 10.25}});
    EXPECT_GT(std::abs(fan(wide, 0).front()), Angles::rad(42.0));
    EXPECT_TRUE(std::isnan(wide.clear_bearing(0)));
    // Straddling the limit: the answer is the middle of the clear lines only, however few, since the
    // minimum counts open lines.
    bool saw_even = false;
    bool saw_few = false;
    // The sweep takes the centre bearing from about 38.7 to 43.5 degrees, across the 42 degree
    // limit, so the number of clear lines shrinks from all of them to a few.
    for (double x = 8.0; x <= 9.5; x += 0.05)
    {
        const Building b = columns_only({{x, 10.25}});
        const std::vector<double> lines = fan(b, 0);
        std::vector<double> clear;
        for (const double a : lines)
        {
            if (std::abs(a) <= Angles::rad(42.0))
            {
                clear.push_back(a);
            }
        }
        SCOPED_TRACE(x);
        if (clear.empty())
        {
            EXPECT_TRUE(std::isnan(b.clear_bearing(0)));
        }
        else
        {
            EXPECT_EQ(b.clear_bearing(0), clear[clear.size() / 2]) << "the later middle for an even count";
            saw_even = saw_even || clear.size() % 2 == 0;
            saw_few = saw_few || clear.size() < 5;
        }
    }
    // These flags prove that the sweep really produced an even count and a count below five.
    // Without them a change in the geometry could leave both cases untested.
    EXPECT_TRUE(saw_even);
    EXPECT_TRUE(saw_few);
    const Building left = columns_only({{-10.0, 10.25}});
    EXPECT_TRUE(std::isnan(left.clear_bearing(0)));
}

TEST(BuildingReach, AColumnNeedsFiveOpenLines)
{
    // A blocker in front hides more or less of the column behind it as it slides across.
    bool saw_four = false;
    bool saw_five = false;
    // The blocker starts straight in front and moves right in 1 cm steps, fine enough for the open
    // count to pass through both 4 and 5, the two sides of the minimum.
    for (double x = 0.0; x <= 1.6; x += 0.01)
    {
        const Building b = columns_only({{0.0, 12.0}, {x, 9.0}});
        std::vector<double> open;
        for (const double a : fan(b, 0))
        {
            if (b._first_on_line({std::sin(a), std::cos(a)}) == 0)
            {
                open.push_back(a);
            }
        }
        SCOPED_TRACE(x);
        if (open.size() < 5)
        {
            EXPECT_TRUE(std::isnan(b.clear_bearing(0)));
            saw_four = saw_four || open.size() == 4;
        }
        else
        {
            // Everything here is nearly straight ahead, so open lines are also clear ones and the
            // middle can be taken from the open list directly.
            EXPECT_EQ(b.clear_bearing(0), open[open.size() / 2]);
            saw_five = saw_five || open.size() == 5;
        }
    }
    EXPECT_TRUE(saw_four);
    EXPECT_TRUE(saw_five);
}

TEST(BuildingReach, ABrokenColumnHasNoBearing)
{
    Building b = columns_only({{0.0, 10.0}, {0.0, 12.0}});
    EXPECT_FALSE(b.in_reach(1));
    b.strike_column(0, SMASH);
    EXPECT_TRUE(std::isnan(b.clear_bearing(0)));
    EXPECT_FALSE(b.in_reach(0));
    // Breaking the front column ends its own bearing and opens the one behind it at the same time,
    // so reach has to be read afresh after a break.
    EXPECT_TRUE(b.in_reach(1));
}

} // namespace
} // namespace razebrook
