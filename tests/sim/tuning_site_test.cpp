// The site model's formulas: kinds by shape, load, bankable rubble, quotas by level and escape times.
#include "sim/tuning.h"
#include "sim/tuning_site.h"
#include "sim/util.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace razebrook
{
namespace
{

// Pins the site model's arithmetic to worked figures: how many columns of each kind a shape holds
// and where they stand, what they are worth as rubble, the quota for a level and the seconds
// allowed for escape. A test builds a SiteShape, often through grid, which sets the column counts
// and light well and leaves the other fields at their defaults, then compares the model's answer
// with literals or with a formula recomputed here. Column lists come back from column_kinds in
// grid order and are tallied with count_of. The tests share no state, so their order does not
// matter.
SiteShape grid(std::int64_t x, std::int64_t z, std::int64_t light_well = -1)
{
    SiteShape s;
    s.grid_x = x;
    s.grid_z = z;
    s.light_well = light_well;
    return s;
}

std::int64_t count_of(const std::vector<std::int64_t>& kinds, std::int64_t kind)
{
    return std::count(kinds.begin(), kinds.end(), kind);
}

TEST(TuningSite, DefaultShapeIsTheStatedOne)
{
    const SiteShape s = Tuning::default_shape();
    EXPECT_EQ(s, (SiteShape{4, 3, 8.6, 4.6, 38.0, 33.0, 0.0, -1}));
    EXPECT_EQ(s.grid_x, Tuning::GRID_X);
    EXPECT_EQ(s.grid_z, Tuning::GRID_Z);
    EXPECT_EQ(s.bay, Tuning::BAY);
    EXPECT_EQ(s.ceiling, Tuning::CEILING);
    EXPECT_EQ(s.deck_w, Tuning::DECK_W);
    EXPECT_EQ(s.deck_d, Tuning::DECK_D);
    // The ramp's z is minus half the default deck depth: 33.0 / 2 = 16.5.
    EXPECT_DOUBLE_EQ(Tuning::ramp_z(), -16.5);
}

TEST(TuningSite, KindCountsRoundRealSharesOfTheColumnsLeft)
{
    struct Case
    {
        const char* name;
        SiteShape shape;
        SiteKindCounts want; // columns, core, weak, standard
    };
    // The rows fit a sixth of the columns as cores and a third as weak, each rounded to nearest
    // with halves going up, and the rest standard. For 11 columns, 1.83 gives 2 cores, 3.67 gives
    // 4 weak and 5 are left. A single column would round to no core at all, yet its row wants one,
    // so a site with a column left keeps at least one core.
    const Case CASES[] = {
        {"default 4 x 3", grid(4, 3), {12, 2, 4, 6}},
        {"3 x 3: 1.5 cores round up", grid(3, 3), {9, 2, 3, 4}},
        {"4 x 4", grid(4, 4), {16, 3, 5, 8}},
        {"5 x 3: 2.5 cores round up", grid(5, 3), {15, 3, 5, 7}},
        {"light well leaves 11", grid(4, 3, 5), {11, 2, 4, 5}},
        {"light well in 3 x 3 leaves 8", grid(3, 3, 0), {8, 1, 3, 4}},
        {"light well outside the grid is ignored", grid(4, 3, 12), {12, 2, 4, 6}},
        {"one column is a core", grid(1, 1), {1, 1, 0, 0}},
        {"a lone light well leaves nothing", grid(1, 1, 0), {0, 0, 0, 0}},
        {"no grid", grid(0, 3), {0, 0, 0, 0}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TuningSite::kind_counts(c.shape), c.want);
        // The placed list must agree with the counts worked out separately. Level 5 stands for any
        // level here, because the level moves the kinds about without changing how many there are.
        const std::vector<std::int64_t> kinds = Tuning::column_kinds(5, c.shape);
        EXPECT_EQ(count_of(kinds, Tuning::COL_CORE), c.want.core);
        EXPECT_EQ(count_of(kinds, Tuning::COL_WEAK), c.want.weak);
        EXPECT_EQ(count_of(kinds, Tuning::COL_STANDARD), c.want.standard);
    }
}

TEST(TuningSite, ColumnKindsGoByAscendingKeyAndSkipTheLightWell)
{
    for (std::int64_t level : {1, 2, 9, 40})
    {
        SCOPED_TRACE(level);
        const SiteShape shape = grid(4, 3, 6);
        const std::vector<std::int64_t> kinds = Tuning::column_kinds(level, shape);
        // The light well keeps its slot in the list, marked COL_NONE, so an index still matches
        // its place in the grid. Eleven of the twelve slots hold columns.
        ASSERT_EQ(kinds.size(), 12U);
        EXPECT_EQ(kinds[6], Tuning::COL_NONE);
        EXPECT_EQ(count_of(kinds, Tuning::COL_NONE), 1);
        // Every core place's key is below every weak place's, and every weak one's below every standard
        // one's.
        auto key = [&](std::size_t i)
        { return SimUtil::hash2(static_cast<std::int64_t>(i) * 17 + 3, 907 + level); };
        // The starting values lie outside the hash's range of [0, 1), so the first key met
        // replaces them. With eleven columns there are 2 cores, 4 weak and 5 standard, so each of
        // the three groups has keys to compare.
        double core_max = -1.0, weak_min = 2.0, weak_max = -1.0, std_min = 2.0;
        for (std::size_t i = 0; i < kinds.size(); ++i)
        {
            if (kinds[i] == Tuning::COL_CORE)
            {
                core_max = std::max(core_max, key(i));
            }
            else if (kinds[i] == Tuning::COL_WEAK)
            {
                weak_min = std::min(weak_min, key(i));
                weak_max = std::max(weak_max, key(i));
            }
            else if (kinds[i] == Tuning::COL_STANDARD)
            {
                std_min = std::min(std_min, key(i));
            }
        }
        EXPECT_LT(core_max, weak_min);
        EXPECT_LT(weak_max, std_min);
    }
    EXPECT_NE(Tuning::column_kinds(2), Tuning::column_kinds(3)); // the level turns the order
}

TEST(TuningSite, ColumnRubbleByKind)
{
    EXPECT_EQ(Tuning::column_rubble(Tuning::COL_STANDARD), 120);
    EXPECT_EQ(Tuning::column_rubble(Tuning::COL_CORE), 320);
    EXPECT_EQ(Tuning::column_rubble(Tuning::COL_WEAK), 40);
    EXPECT_EQ(Tuning::column_rubble(Tuning::COL_NONE), 0);
    // A kind the table does not know is worth as much as a standard column, while COL_NONE is
    // worth nothing.
    EXPECT_EQ(Tuning::column_rubble(7), 120);
}

TEST(TuningSite, DefaultShapeLoadAndBankableRubble)
{
    EXPECT_NEAR(Tuning::expected_walls(), 3.78, 1e-12);
    // Columns account for 12.0 of this: 2 cores at 2.2, 4 weak at 0.4 and 6 standard at 1.0. The
    // remaining 0.8316 is 0.22 for each of the 3.78 expected walls.
    EXPECT_NEAR(Tuning::total_capacity(), 12.8316, 1e-12);
    // The walls' 132.3, one core column's 320 and the last 0.81788 of budget spent on the second core.
    EXPECT_NEAR(Tuning::bankable_before_collapse(1), 132.3 + 320.0 + 0.81788 / 2.2 * 320.0, 1e-9);
    EXPECT_NEAR(Tuning::bankable_before_collapse(1), 571.26, 0.005);
    // The kinds' places change with the level, not what the deck can give.
    EXPECT_DOUBLE_EQ(Tuning::bankable_before_collapse(30), Tuning::bankable_before_collapse(1));
}

TEST(TuningSite, DefaultShapeQuotaRisesToItsTopByLevelTwelve)
{
    // One entry per level from 1 to 12. Later levels stay at the last entry, and levels below 1
    // read as level 1.
    const std::int64_t QUOTAS[] = {260, 270, 280, 300, 310, 320, 330, 350, 360, 370, 390, 400};
    const double bankable = Tuning::bankable_before_collapse(1);
    for (std::int64_t level = 1; level <= 60; ++level)
    {
        SCOPED_TRACE(level);
        const std::int64_t q = Tuning::quota_for(level);
        EXPECT_EQ(q, level <= 12 ? QUOTAS[level - 1] : 400);
        EXPECT_GT(q, 0);
        EXPECT_EQ(q % Tuning::QUOTA_STEP, 0);
        // The tightest case is the top quota: 571.26 - 400 leaves 171.26, against a quarter of
        // 142.8.
        EXPECT_GT(Tuning::quota_margin(level), bankable / 4.0);
        EXPECT_DOUBLE_EQ(Tuning::quota_margin(level), bankable - static_cast<double>(q));
    }
    EXPECT_EQ(Tuning::quota_for(0), 260);
    EXPECT_EQ(Tuning::quota_for(-50), 260);
}

TEST(TuningSite, DeckExtentCountsAtLeastOneColumnLine)
{
    // The extent is 12 metres plus one bay for each gap between column lines: 3 * 8.6 + 12 = 37.8.
    // With one line or fewer there are no gaps, so it stops at 12.
    EXPECT_NEAR(Tuning::deck_extent(4, 8.6), 37.8, 1e-12);
    EXPECT_NEAR(Tuning::deck_extent(3, 8.6), 29.2, 1e-12);
    EXPECT_DOUBLE_EQ(Tuning::deck_extent(1, 8.6), 12.0);
    EXPECT_DOUBLE_EQ(Tuning::deck_extent(0, 8.6), 12.0);
    EXPECT_DOUBLE_EQ(Tuning::deck_extent(-3, 8.6), 12.0);
}

TEST(TuningSite, EscapeTimeShrinksByLevelDownToItsFloor)
{
    // The run goes from the ramp to the far corner of the default deck: half the width, 19, and
    // the full depth, 33, give 361 + 1089 = 1450.
    EXPECT_DOUBLE_EQ(TuningSite::worst_run(), std::sqrt(1450.0));
    EXPECT_NEAR(TuningSite::worst_run(), 38.08, 0.005);
    EXPECT_DOUBLE_EQ(Tuning::escape_seconds_for(1), 13.0);
    EXPECT_NEAR(Tuning::escape_seconds_for(2), 12.22, 1e-9);
    // Level 11 is the last one above the floor: 13.0 * 0.94^10 is about 7.002. One more step would
    // give about 6.58, so from level 12 the floor of 7.0 holds.
    for (std::int64_t level = 2; level <= 11; ++level)
    {
        SCOPED_TRACE(level);
        EXPECT_NEAR(Tuning::escape_seconds_for(level), 13.0 * std::pow(0.94, static_cast<double>(level - 1)),
                    1e-9);
        EXPECT_GT(Tuning::escape_seconds_for(level), 7.0);
        EXPECT_LT(Tuning::escape_seconds_for(level), Tuning::escape_seconds_for(level - 1));
    }
    for (std::int64_t level : {12, 13, 40, 1000000})
    {
        SCOPED_TRACE(level);
        EXPECT_DOUBLE_EQ(Tuning::escape_seconds_for(level), 7.0);
    }
}

TEST(TuningSite, EscapeTimeScalesWithTheWorstRunAndKeepsItsFloors)
{
    SiteShape wide = grid(5, 3);
    wide.deck_w = Tuning::deck_extent(5, 9.8);
    wide.deck_d = Tuning::deck_extent(3, 9.8);
    wide.ramp_x = -4.0;
    const double run = TuningSite::worst_run(wide);
    // The ramp stands left of centre, so the far corner is on the right: 25.6 + 4.0 = 29.6 metres
    // across. With a depth of 31.6 the run is about 43.3, some 1.14 times the default, and both
    // the first level's time and the floor stretch by that ratio.
    const double dx = wide.deck_w / 2.0 + 4.0;
    EXPECT_DOUBLE_EQ(run, std::sqrt(dx * dx + wide.deck_d * wide.deck_d));
    const double scale = run / std::sqrt(1450.0);
    EXPECT_NEAR(Tuning::escape_seconds_for(1, wide), 13.0 * scale, 1e-9);
    EXPECT_NEAR(Tuning::escape_seconds_for(50, wide), 7.0 * scale, 1e-9);

    // A deep, narrow deck: crossing it at top speed plus the grace sets the floor.
    SiteShape deep = grid(1, 9);
    deep.deck_w = 4.0;
    deep.deck_d = 90.0;
    // This comes to about 12.67 seconds. Both checks below are lower bounds, so a longer time from
    // the scaled floor also passes.
    const double collapse_floor = 90.0 / 9.5 + 2.2 + 1.0;
    EXPECT_GE(Tuning::escape_seconds_for(80, deep), collapse_floor);
    EXPECT_GE(Tuning::escape_seconds_for(80, deep), TuningSite::worst_run(deep) / 9.5 + 1.0);
}

} // namespace
} // namespace razebrook
