// The merge board: slides in every direction, seeded spawns, the end of the game, the top tier and the
// validated restore.
#include "sim/mechanics/mech_merge.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using Cell = MechMerge::Cell;
// The ceiling at which the expected face values and scores below stop. A tier-63 tile would be
// worth 2^63, one more than this holds.
constexpr std::int64_t MAX64 = std::numeric_limits<std::int64_t>::max();

// The k-th cell of a line counted from the edge the tiles move toward, as the slide rules list them.
Cell along(Cell direction, std::int64_t line, std::int64_t k, std::int64_t size)
{
    if (direction == MechMerge::LEFT)
    {
        return {k, line};
    }
    if (direction == MechMerge::RIGHT)
    {
        return {size - 1 - k, line};
    }
    if (direction == MechMerge::UP)
    {
        return {line, k};
    }
    // Whatever is not one of the first three counts as DOWN, so callers must pass one of the four
    // directions.
    return {line, size - 1 - k};
}

// Builds a square board whose size is the number of rows, with rows[y][x] as the tier at (x, y).
// Tiles go in through set_at, so the best tier already counts them, while score and moves stay at
// 0. Rows need equal lengths: set_at drops cells past the edge, and short rows leave cells empty.
MechMerge from_rows(const std::vector<std::vector<std::int64_t>>& rows)
{
    MechMerge m(static_cast<std::int64_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
    {
        for (std::size_t x = 0; x < rows[y].size(); ++x)
        {
            m.set_at(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y), rows[y][x]);
        }
    }
    return m;
}

// Each case gives its line from the leading edge, so one table serves rows and columns in both
// senses, and a mirrored or transposed slide fails in only some directions.
TEST(MechMerge, SlidesALineTheSameWayInEveryDirection)
{
    struct Case
    {
        const char* name;
        std::vector<std::int64_t> line; // tiers from the leading edge
        std::vector<std::int64_t> after;
        // The sum of the face values made by merges, where tier t is worth 2^t: four tier-1 tiles
        // make two tier-2 tiles, so 4 + 4 = 8. A slide that moves without merging gives 0, and one
        // that changes nothing gives -1.
        std::int64_t points;
    };
    const Case CASES[] = {
        {"2 2 2 2 becomes 4 4", {1, 1, 1, 1}, {2, 2, 0, 0}, 8},
        {"2 2 4: the new 4 does not take the old one", {1, 1, 2, 0}, {2, 2, 0, 0}, 4},
        {"gaps close before a merge", {0, 1, 0, 1}, {2, 0, 0, 0}, 4},
        {"a lone tile runs to the edge", {0, 0, 0, 3}, {3, 0, 0, 0}, 0},
        {"2 _ 2 2 merges the leading pair", {1, 0, 1, 1}, {2, 1, 0, 0}, 4},
        {"4 4 2 2 makes two merges", {2, 2, 1, 1}, {3, 2, 0, 0}, 12},
        {"2 4 _ 4", {1, 2, 0, 2}, {1, 3, 0, 0}, 8},
        {"nothing to move", {1, 2, 3, 4}, {1, 2, 3, 4}, -1},
        {"packed against the edge", {2, 1, 0, 0}, {2, 1, 0, 0}, -1},
        {"an empty line", {0, 0, 0, 0}, {0, 0, 0, 0}, -1},
    };
    const Cell DIRECTIONS[] = {MechMerge::LEFT, MechMerge::RIGHT, MechMerge::UP, MechMerge::DOWN};
    for (const Case& c : CASES)
    {
        for (const Cell d : DIRECTIONS)
        {
            SCOPED_TRACE(std::string(c.name) + " toward (" + std::to_string(d.x) + ", " +
                         std::to_string(d.y) + ")");
            MechMerge m(4);
            for (std::int64_t k = 0; k < 4; ++k)
            {
                const Cell at = along(d, 1, k, 4);
                m.set_at(at.x, at.y, c.line[static_cast<std::size_t>(k)]);
            }
            EXPECT_EQ(m.slide(d), c.points);
            for (std::int64_t k = 0; k < 4; ++k)
            {
                const Cell at = along(d, 1, k, 4);
                EXPECT_EQ(m.at(at.x, at.y), c.after[static_cast<std::size_t>(k)]) << "k " << k;
            }
            // The -1 of a refused slide is a return code and must not reach the score, hence the
            // floor at 0. A slide worth 0 points still counts as a move.
            EXPECT_EQ(m.score(), std::max<std::int64_t>(c.points, 0));
            EXPECT_EQ(m.moves(), c.points < 0 ? 0 : 1);
            EXPECT_EQ(
                std::count(m.cells().begin(), m.cells().end(), 0),
                16 - std::count_if(c.after.begin(), c.after.end(), [](std::int64_t t) { return t != 0; }));
        }
    }
}

TEST(MechMerge, MergesAreSignalledWhereTheyHappen)
{
    // Row 0 holds two pairs, and row 2 one pair with gaps, so both the order inside a line and the
    // order between lines can be seen.
    MechMerge m = from_rows({{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 2, 0, 2}, {0, 0, 0, 0}});
    std::vector<std::pair<std::int64_t, Cell>> seen;
    const Connection c = m.merged.connect([&](std::int64_t tier, Cell at) { seen.emplace_back(tier, at); });
    EXPECT_EQ(m.slide(MechMerge::RIGHT), 4 + 4 + 8);
    // Signals come line by line from the top, and within a line from the leading edge. Toward
    // RIGHT the first pair of row 0 lands at x 3 and the second at x 2. Each signal carries the
    // new tier and the cell where the merged tile ends up.
    const std::vector<std::pair<std::int64_t, Cell>> WANT = {{2, {3, 0}}, {2, {2, 0}}, {3, {3, 2}}};
    EXPECT_EQ(seen, WANT);
    // The tier-3 tile came from a merge, not from set_at, so merges raise the best tier too.
    EXPECT_EQ(m.best_tier(), 3);
}

TEST(MechMerge, ADirectionThatIsNoneOfTheFourMovesNothing)
{
    // This board can move in each of the four directions, so a bad direction mistaken for a real
    // one would change it.
    MechMerge m = from_rows({{0, 1}, {1, 0}});
    const MechMerge::Dict before = m.to_dict();
    for (const Cell d : {Cell{1, 1}, Cell{0, 0}, Cell{2, 0}, Cell{-1, -1}})
    {
        EXPECT_EQ(m.slide(d), -1);
    }
    // The saved form also holds score, best tier and moves, so a refused slide may not touch those
    // either.
    EXPECT_EQ(m.to_dict(), before);
}

// The number of draws is part of the contract: one draw more or fewer shifts every later draw from
// the same generator and so changes a seeded game. The cell is drawn only when there is a choice.
TEST(MechMerge, SpawnDrawCounts)
{
    struct Case
    {
        const char* name;
        std::int64_t empty;
        bool spawned;
        std::int64_t draws;
    };
    const Case CASES[] = {
        {"a full board", 0, false, 0},
        {"one empty cell: the tier only", 1, true, 1},
        {"two empty cells: the cell and the tier", 2, true, 2},
        {"a whole empty board", 16, true, 2},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechMerge m(4);
        // A chequer of tiers 1 and 2 has no equal neighbours.
        for (std::int64_t i = c.empty; i < 16; ++i)
        {
            m.set_at(i % 4, i / 4, 1 + (i % 4 + i / 4) % 2);
        }
        MechRng rng(5);
        int signals = 0;
        const Connection conn = m.spawned.connect([&](std::int64_t, Cell) { ++signals; });
        EXPECT_EQ(m.spawn(rng), c.spawned);
        EXPECT_EQ(rng.draws(), c.draws);
        EXPECT_EQ(signals, c.spawned ? 1 : 0);
        if (c.empty == 1)
        {
            EXPECT_NE(m.at(0, 0), 0) << "the one empty cell is filled";
        }
    }
}

TEST(MechMerge, ATierTwoSpawnRaisesTheBestTier)
{
    // Find the first seed whose first tile is a 4.
    for (std::int64_t seed = 0; seed < 1000; ++seed)
    {
        MechMerge m(4);
        MechRng rng(seed);
        std::int64_t tier = 0;
        const Connection c = m.spawned.connect([&](std::int64_t t, Cell) { tier = t; });
        ASSERT_TRUE(m.spawn(rng));
        if (tier == 2)
        {
            // Tier 2 has face value 4. A spawn raises the best tier as a merge does, but it is not
            // a move.
            EXPECT_EQ(m.best_tier(), 2);
            EXPECT_EQ(m.state().best_value, 4);
            EXPECT_EQ(m.moves(), 0);
            return;
        }
        EXPECT_EQ(m.best_tier(), 1);
    }
    // Reached only when no seed gave a tier-2 tile. Without this the test would pass having
    // checked nothing.
    FAIL() << "no tier-2 spawn in a thousand seeds";
}

TEST(MechMerge, GameOverTable)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::int64_t>> rows;
        bool over;
    };
    // A game is over when no cell is empty and no two side-by-side or stacked tiles can merge.
    // Equal tiles at tier 63 do not count, since they cannot merge, while a pair at tier 62 still
    // can.
    const Case CASES[] = {
        {"a full board with no equal neighbours", {{1, 2, 1}, {2, 1, 2}, {1, 2, 1}}, true},
        {"one equal pair side by side", {{1, 1, 2}, {2, 3, 1}, {1, 2, 3}}, false},
        {"one equal pair one above the other", {{1, 2, 1}, {3, 4, 2}, {3, 2, 1}}, false},
        {"an equal pair only at a diagonal", {{1, 2, 3}, {2, 1, 4}, {5, 6, 7}}, true},
        {"one empty cell", {{1, 2, 1}, {2, 0, 2}, {1, 2, 1}}, false},
        {"two tier-63 tiles side by side", {{63, 63, 2}, {2, 1, 3}, {1, 2, 1}}, true},
        {"two tier-62 tiles side by side", {{62, 62, 2}, {2, 1, 3}, {1, 2, 1}}, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        const MechMerge m = from_rows(c.rows);
        // Three ways to ask the same question, which must agree for every board.
        EXPECT_EQ(m.is_over(), c.over);
        EXPECT_EQ(m.has_move(), !c.over);
        EXPECT_EQ(m.state().over, c.over);
    }
}

TEST(MechMerge, TopTierTilesDoNotMergeAndFacesAndScoreHoldAtTheTop)
{
    MechMerge m = from_rows({{63, 63}, {0, 0}});
    // Both tiles already touch the left edge and cannot merge, so nothing changes and the slide is
    // refused. The slide DOWN that follows does move them, and scores 0.
    EXPECT_EQ(m.slide(MechMerge::LEFT), -1);
    EXPECT_EQ(m.at(0, 0), 63);
    EXPECT_EQ(m.at(1, 0), 63);
    EXPECT_EQ(m.slide(MechMerge::DOWN), 0);
    EXPECT_EQ(m.at(0, 1), 63);
    EXPECT_EQ(m.at(1, 1), 63);
    ASSERT_TRUE(m.apply(m.to_dict().to_value())) << "the board stays restorable";

    // Tiers of 0 and below are worth 0, tiers up to 62 are worth 2^tier, and from 63 on the value
    // stays at the largest 64-bit number instead of overflowing.
    EXPECT_EQ(MechMerge::face_value(0), 0);
    EXPECT_EQ(MechMerge::face_value(-3), 0);
    EXPECT_EQ(MechMerge::face_value(1), 2);
    EXPECT_EQ(MechMerge::face_value(62), std::int64_t{1} << 62);
    EXPECT_EQ(MechMerge::face_value(63), MAX64);
    EXPECT_EQ(MechMerge::face_value(1000), MAX64);

    // Two tier-62 merges: 2^63 twice, held at the top.
    MechMerge big = from_rows({{62, 62}, {62, 62}});
    // Each merge is already worth the maximum, so adding the second would overflow a signed 64-bit
    // sum. The points and the score have to stop at the top.
    EXPECT_EQ(big.slide(MechMerge::LEFT), MAX64);
    EXPECT_EQ(big.score(), MAX64);
    EXPECT_EQ(big.best_tier(), 63);
    EXPECT_EQ(big.state().best_value, MAX64);
}

TEST(MechMerge, SetAtIgnoresCellsAndTiersOffTheBoard)
{
    MechMerge m(3);
    // Two cells off the board, then two tiers outside 0 to 63. Each call must leave both the cells
    // and the best tier alone.
    m.set_at(3, 0, 1);
    m.set_at(0, -1, 1);
    m.set_at(0, 0, 64);
    m.set_at(0, 0, -1);
    EXPECT_EQ(m.empty_cells().size(), 9U);
    EXPECT_EQ(m.best_tier(), 0);
    // Off the board reads as -1, which sets it apart from an empty cell, which reads as 0.
    EXPECT_EQ(m.at(3, 0), -1);
    EXPECT_EQ(m.at(-1, 2), -1);
    m.set_at(2, 1, 5);
    EXPECT_EQ(m.at(2, 1), 5);
    EXPECT_EQ(m.best_tier(), 5);
    m.set_at(2, 1, 0);
    EXPECT_EQ(m.best_tier(), 5) << "the best tier ever placed";
    // Empty cells are listed row by row, x first.
    const std::vector<Cell> empty = m.empty_cells();
    EXPECT_EQ(empty.front(), (Cell{0, 0}));
    EXPECT_EQ(empty[1], (Cell{1, 0}));
    // Sizes are pulled into the allowed range rather than refused: 1 becomes 2, and a huge size
    // becomes MAX_SIZE.
    EXPECT_EQ(MechMerge(1).size(), 2);
    EXPECT_EQ(MechMerge(1 << 20).size(), MechMerge::MAX_SIZE);
}

// One seeded game: start, then slides in a fixed order with a spawn after each that moved.
struct Replay
{
    MechMerge::Dict end;
    std::vector<std::string> signals;
    std::int64_t draws = 0;
};

// Plays one game whose course depends only on the seed and the number of slides, and records it.
Replay play(std::int64_t seed, int slides)
{
    MechMerge m(4);
    MechRng rng(seed);
    Replay r;
    const auto name = [](const char* kind, std::int64_t tier, Cell at)
    {
        return std::string(kind) + " " + std::to_string(tier) + " " + std::to_string(at.x) + "," +
               std::to_string(at.y);
    };
    // Both handlers are connected before start, so the opening spawns are in the log too.
    const Connection a =
        m.merged.connect([&](std::int64_t t, Cell at) { r.signals.push_back(name("merged", t, at)); });
    const Connection b =
        m.spawned.connect([&](std::int64_t t, Cell at) { r.signals.push_back(name("spawned", t, at)); });
    m.start(rng);
    const Cell ORDER[] = {MechMerge::LEFT, MechMerge::DOWN, MechMerge::RIGHT, MechMerge::DOWN};
    for (int i = 0; i < slides; ++i)
    {
        // A slide that changes nothing returns -1 and earns no spawn. One that moves without
        // merging returns 0 and does, so the test must be >= 0 and not > 0.
        if (m.slide(ORDER[i % 4]) >= 0)
        {
            m.spawn(rng);
        }
    }
    r.end = m.to_dict();
    r.draws = rng.draws();
    return r;
}

TEST(MechMerge, ASeedReplaysThePinnedGameAndSignals)
{
    const Replay r = play(11, 8);
    // The second run shows that a game repeats within one build. The pinned lists below also catch
    // a change in the draws or in the slide order between builds.
    const Replay again = play(11, 8);
    EXPECT_EQ(again.end, r.end);
    EXPECT_EQ(again.signals, r.signals);
    const std::vector<std::string> PINNED_SIGNALS = {
        "spawned 1 2,3", "spawned 1 0,1", "spawned 1 3,0", "merged 2 0,3", "spawned 1 0,1",
        "spawned 1 2,1", "merged 2 3,3",  "spawned 1 1,1", "merged 3 0,3", "spawned 1 3,2",
        "merged 2 0,2",  "spawned 1 3,1", "spawned 1 2,2"};
    EXPECT_EQ(r.signals, PINNED_SIGNALS);
    // Cells are stored row by row at y * 4 + x, so index 14 is (2, 3), the tier-3 tile. The faces
    // add up to 18, which is nine spawned tiles of 2, since merging keeps the sum.
    const std::vector<std::int32_t> PINNED_CELLS = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 2, 0, 0, 3, 1};
    EXPECT_EQ(r.end.cells, PINNED_CELLS);
    // Three merges to tier 2 and one to tier 3: 4 + 4 + 4 + 8 = 20.
    EXPECT_EQ(r.end.score, 20);
    // Seven of the eight slides moved; nine spawns of two draws each.
    EXPECT_EQ(r.end.moves, 7);
    EXPECT_EQ(r.end.best_tier, 3);
    EXPECT_EQ(r.draws, 18);
    EXPECT_NE(play(12, 8).end, r.end);
}

TEST(MechMerge, StartStopsAtAFullBoard)
{
    MechMerge m(2);
    MechRng rng(1);
    // Asks for far more tiles than fit, so start has to stop when the board is full and not run
    // through the count.
    m.start(rng, MAX64);
    EXPECT_TRUE(m.empty_cells().empty());
    // Three spawns draw a cell and a tier. The last has one cell left and draws only the tier.
    EXPECT_EQ(rng.draws(), 2 + 2 + 2 + 1);
    // Start clears the board before placing tiles, so a count of 0 leaves it empty, and the best
    // value goes back to 0 as well.
    m.start(rng, 0);
    EXPECT_EQ(m.empty_cells().size(), 4U);
    EXPECT_EQ(m.state(), (MechMerge::State{0, 0, 0, 0, 4, false}));
}

TEST(MechMerge, ApplyTable)
{
    const auto cells = [](std::size_t count, MechValue fill)
    { return MechValue::list(MechValue::List(count, fill)); };
    // Score, best tier and moves are fixed here at values the cells do not imply, so a restore
    // that worked them out again would differ.
    const auto dict = [](MechValue size, MechValue list)
    {
        return MechValue::dict({{"size", std::move(size)},
                                {"cells", std::move(list)},
                                {"score", 40},
                                {"best_tier", 5},
                                {"moves", 3}});
    };
    const auto without = [&](const char* key)
    {
        MechValue::Dict d = dict(4, cells(16, 1)).as_dict();
        std::erase_if(d, [&](const auto& kv) { return kv.first == key; });
        return MechValue::dict(d);
    };
    const auto with = [&](const char* key, MechValue v)
    {
        MechValue d = dict(4, cells(16, 1));
        d.set(key, std::move(v));
        return d;
    };
    struct Case
    {
        const char* name;
        MechValue data;
        bool ok;
    };
    // Only cell 7 is out of range, one above the top tier, so checking just the first cell would
    // not be enough. The lambda finishes reading the old list before the assignment replaces it.
    MechValue one_bad = cells(16, 1);
    one_bad = MechValue::list(
        [&]
        {
            MechValue::List l = one_bad.as_list();
            l[7] = 64;
            return l;
        }());
    // The two large sizes guard the cell count: 65536 squared is 2^32, which wraps to 0 in 32
    // bits, and 2^32 squared wraps to 0 in 64 bits. Either would match an empty list, so the size
    // must be checked before it is multiplied. Whole reals pass as integers, but fractions and
    // text do not.
    const Case CASES[] = {
        {"a good board", dict(4, cells(16, 1)), true},
        {"a good board of whole reals", dict(3.0, cells(9, 2.0)), true},
        {"score and best tier taken as saved", dict(2, cells(4, 0)), true},
        {"15 cells on a board of size 4", dict(4, cells(15, 1)), false},
        {"17 cells on a board of size 4", dict(4, cells(17, 1)), false},
        {"a tier of 64", dict(4, one_bad), false},
        {"a negative tier", dict(2, cells(4, -1)), false},
        {"a fractional tier", dict(2, cells(4, 1.5)), false},
        {"a text tier", dict(2, cells(4, "1")), false},
        {"size 65536 with no cells", dict(65536, cells(0, 0)), false},
        {"size 2^32 with no cells", dict(std::int64_t{1} << 32, cells(0, 0)), false},
        {"size 1", dict(1, cells(1, 0)), false},
        {"size 1e30", dict(1e30, cells(0, 0)), false},
        {"cells no list", dict(4, 3), false},
        {"no size", without("size"), false},
        {"no cells", without("cells"), false},
        {"no score", without("score"), false},
        {"no best tier", without("best_tier"), false},
        {"no moves", without("moves"), false},
        {"a negative score", with("score", -1), false},
        {"negative moves", with("moves", -2), false},
        {"a best tier of 64", with("best_tier", 64), false},
        {"a fractional score", with("score", 0.5), false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // Starts from a board of its own size with tiles and one move made, so a half-finished
        // restore cannot go unnoticed.
        MechMerge m = from_rows({{1, 0, 2}, {0, 0, 0}, {3, 0, 0}});
        (void)m.slide(MechMerge::DOWN);
        const MechMerge::Dict before = m.to_dict();
        EXPECT_EQ(m.apply(c.data), c.ok);
        if (!c.ok)
        {
            // A refused restore changes nothing, so everything has to be checked before anything
            // is written.
            EXPECT_EQ(m.to_dict(), before);
        }
    }
    // A default board takes over the saved size. Its best tier of 5 and score of 40 stand although
    // every cell is empty.
    MechMerge m;
    ASSERT_TRUE(m.apply(dict(2, cells(4, 0))));
    EXPECT_EQ(m.to_dict(), (MechMerge::Dict{2, {0, 0, 0, 0}, 40, 5, 3}));
    EXPECT_EQ(m.size(), 2);
}

} // namespace
} // namespace razebrook
