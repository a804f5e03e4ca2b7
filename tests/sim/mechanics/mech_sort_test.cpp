// The tube-sort puzzle: its rules, a solver that matches the recursive search exactly, the seeded dealer
// and the validated restore.
#include "sim/mechanics/mech_sort.h"
#include "sim/mechanics/mech_sort_reference.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <pthread.h>
#include <vector>

namespace razebrook
{
namespace
{

using Move = MechSort::Move;
using Tubes = std::vector<MechSort::Tube>;

// The tubes are assigned directly, without the checks that apply makes, so a test can set up
// boards that no deal would give. A tube's last element is its top.
MechSort board(Tubes tubes, std::int64_t capacity = 4)
{
    MechSort s(capacity);
    s.tubes = std::move(tubes);
    return s;
}

// Runs fn on a thread of its own with a stack of the given size, for the recursive reference.
void run_on_stack(const std::function<void()>& fn, std::size_t bytes)
{
    // Raw pthreads are used because std::thread offers no way to choose the stack size.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    // The job is copied to the heap because pthread_create passes a single void pointer. The new
    // thread owns the copy and deletes it after the call.
    auto* job = new std::function<void()>(fn);
    const int made = pthread_create(
        &thread, &attr,
        [](void* arg) -> void*
        {
            auto* f = static_cast<std::function<void()>*>(arg);
            (*f)();
            delete f;
            return nullptr;
        },
        job);
    pthread_attr_destroy(&attr);
    // This must come before the join, since the thread handle is not valid if creation failed.
    // ASSERT returns from this helper only, not from the test that called it.
    ASSERT_EQ(made, 0);
    // Waiting here lets callers pass lambdas that capture locals by reference, and makes what the
    // thread wrote visible to them.
    pthread_join(thread, nullptr);
}

// 8 MiB for a reference search of up to 2000 nested positions leaves about 4 KiB for each level. A
// larger budget needs a larger stack.
constexpr std::size_t REFERENCE_STACK_BYTES = std::size_t{8} << 20;

TEST(MechSort, CanMoveTable)
{
    struct Case
    {
        const char* name;
        Tubes tubes;
        std::int64_t from;
        std::int64_t to;
        bool ok;
    };
    // A tube of one colour may not go into an empty tube, whether full or partial, because that
    // would only swap the two tubes' places. It may join its own colour elsewhere, and a mixed
    // tube may use an empty one because the pour uncovers something.
    const Case CASES[] = {
        {"onto the same colour", {{0, 1}, {2, 1}}, 0, 1, true},
        {"onto another colour", {{0, 1}, {1, 2}}, 0, 1, false},
        {"into a full tube", {{0, 1}, {1, 1, 1, 1}}, 0, 1, false},
        {"from an empty tube", {{}, {1}}, 0, 1, false},
        {"onto itself", {{0, 1}, {}}, 0, 0, false},
        {"from out of range", {{0, 1}, {}}, 2, 1, false},
        {"to out of range", {{0, 1}, {}}, 0, -1, false},
        {"a full single-coloured tube into an empty one", {{3, 3, 3, 3}, {}}, 0, 1, false},
        {"a partial single-coloured tube into an empty one", {{3, 3}, {}}, 0, 1, false},
        {"half a tube of one colour on another colour into an empty one", {{1, 1, 3, 3}, {}}, 0, 1, true},
        {"a single-coloured tube onto the same colour", {{3, 3}, {0, 3}}, 0, 1, true},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(board(c.tubes).can_move(c.from, c.to), c.ok);
    }
}

TEST(MechSort, MoveTable)
{
    struct Case
    {
        const char* name;
        Tubes tubes;
        std::int64_t from;
        std::int64_t to;
        std::int64_t poured;
        Tubes after;
        std::int64_t moves;
    };
    // A pour moves the smaller of the top run and the free space: a run of 3 with 1 free place
    // moves 1 and leaves 2. It counts as one move however many units go, and a refused pour
    // returns 0 and is not counted.
    const Case CASES[] = {
        {"a run of three onto one free place pours one",
         {{0, 2, 2, 2}, {1, 1, 2}},
         0,
         1,
         1,
         {{0, 2, 2}, {1, 1, 2, 2}},
         1},
        {"a whole run into an empty tube", {{0, 2, 2}, {}}, 0, 1, 2, {{0}, {2, 2}}, 1},
        {"a run of one", {{2, 0}, {0}}, 0, 1, 1, {{2}, {0, 0}}, 1},
        {"a refused move changes nothing", {{0, 1}, {1, 2}}, 0, 1, 0, {{0, 1}, {1, 2}}, 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechSort s = board(c.tubes);
        EXPECT_EQ(s.move(c.from, c.to), c.poured);
        EXPECT_EQ(s.tubes, c.after);
        EXPECT_EQ(s.moves, c.moves);
    }
}

TEST(MechSort, AMoveCountAtThe64BitTopStaysThere)
{
    MechSort s = board({{0, 1}, {1, 0}, {}}, 2);
    s.moves = std::numeric_limits<std::int64_t>::max();
    // Solving from this count must work too, although one more move could not be added to it.
    // Three pours suffice: 0 to 2, 1 to 0, then 1 to 2.
    EXPECT_FALSE(s.solve().empty());
    EXPECT_EQ(s.move(0, 2), 1);
    EXPECT_EQ(s.moves, std::numeric_limits<std::int64_t>::max());
}

TEST(MechSort, ReadsTubesAndIndicesOutOfRangeSafely)
{
    const MechSort s = board({{0, 1, 1}, {}});
    EXPECT_EQ(s.top_color(0), 1);
    EXPECT_EQ(s.top_color(1), MechSort::EMPTY);
    // An index outside the board reads like an empty tube for colour and run.
    EXPECT_EQ(s.top_color(5), MechSort::EMPTY);
    EXPECT_EQ(s.top_run(0), 2);
    EXPECT_EQ(s.top_run(1), 0);
    EXPECT_EQ(s.top_run(-1), 0);
    EXPECT_EQ(s.free_space(0), 1);
    EXPECT_EQ(s.free_space(1), 4);
    // Index 2 is one past the last tube. It has no free space, unlike a real empty tube, which has
    // the full capacity, so nothing can be poured there.
    EXPECT_EQ(s.free_space(2), 0);
    // Capacities below 2 are raised to 2.
    EXPECT_EQ(MechSort(1).capacity(), 2);
    EXPECT_EQ(MechSort(-9).capacity(), 2);
    EXPECT_EQ(s.legal_moves(), (std::vector<Move>{{0, 1}}));
}

TEST(MechSort, SolvedMeansEveryTubeEmptyOrFullOfOneColour)
{
    // With no tubes, no tube breaks the rule, so the board counts as solved.
    EXPECT_TRUE(board({}).is_solved());
    EXPECT_TRUE(board({{1, 1, 1, 1}, {}, {0, 0, 0, 0}}).is_solved());
    EXPECT_FALSE(board({{1, 1}, {1, 1}}).is_solved()) << "a colour split over two partly filled tubes";
    EXPECT_FALSE(board({{1, 1, 1, 0}}).is_solved());
    // At capacity 2 both tubes are full, so no pour is possible.
    const MechSort stuck = board({{0, 1}, {1, 0}}, 2);
    EXPECT_TRUE(stuck.is_stuck());
    EXPECT_FALSE(board({{1, 1, 1, 1}}).is_stuck()) << "solved is not stuck";
    EXPECT_EQ(stuck.state(), (MechSort::State{2, 2, 0, false, true, 0}));
}

TEST(MechSort, SolveAndHintLeaveTheBoardAsItWas)
{
    const Tubes CASES[] = {
        {{0, 1, 0, 1}, {1, 0, 1, 0}, {}, {}}, // solvable
        {{1, 1, 1, 1}, {0, 0, 0, 0}, {}},     // solved
        {{0, 1}, {1, 0}},                     // stuck
    };
    for (const Tubes& tubes : CASES)
    {
        MechSort s = board(tubes);
        // A count other than 0 would reveal a search that resets the counter or fails to take back
        // its own moves.
        s.moves = 7;
        const MechSort::Dict before = s.to_dict();
        (void)s.solve();
        // Comparing after solve and again after hint shows which call disturbed the board.
        EXPECT_EQ(s.to_dict(), before);
        (void)s.hint();
        EXPECT_EQ(s.to_dict(), before);
        (void)s.solvable();
        (void)s.rough_difficulty();
        EXPECT_EQ(s.to_dict(), before);
    }
}

TEST(MechSort, ASolutionFoundSolvesTheBoard)
{
    MechSort s = board({{0, 1, 0, 1}, {1, 0, 1, 0}, {}, {}});
    const std::vector<Move> path = s.solve();
    ASSERT_FALSE(path.empty());
    // The hint is the first step of the path that solve finds.
    EXPECT_EQ(s.hint(), path.front());
    EXPECT_TRUE(s.solvable());
    for (const Move& m : path)
    {
        // The path is replayed through the ordinary move rules, so an illegal step stops the test
        // at once.
        ASSERT_GT(s.move(m.from, m.to), 0);
    }
    EXPECT_TRUE(s.is_solved());
    // One pour is one move, so the counter must equal the path's length. std::ssize gives a signed
    // length to match the signed counter.
    EXPECT_EQ(s.moves, std::ssize(path));
}

TEST(MechSort, ASolvedBoardHasNoHintYetIsSolvable)
{
    const MechSort s = board({{2, 2, 2, 2}, {}});
    // An empty path is ambiguous: the board may be solved already, or no solution was found.
    // Callers need solvable or is_solved to tell these apart; the hint is {-1, -1} in both cases.
    EXPECT_TRUE(s.solve().empty());
    EXPECT_EQ(s.hint(), (Move{-1, -1}));
    EXPECT_TRUE(s.solvable());
    EXPECT_EQ(s.rough_difficulty(), 0);
    const MechSort stuck = board({{0, 1}, {1, 0}}, 2);
    EXPECT_EQ(stuck.hint(), (Move{-1, -1}));
    EXPECT_FALSE(stuck.solvable());
    EXPECT_TRUE(board({{0, 1}, {1, 0}, {}}, 2).solve(0).empty()) << "no budget";
}

TEST(MechSort, TubeOrderTwinsAreSearchedOnce)
{
    // Two of each colour in tubes of three can never fill a tube, so the search runs dry and visits
    // every position it can reach; 0->2 and 1->2 from the start lead to the same tubes in another order.
    const MechSort s = board({{0, 1}, {0, 1}, {}}, 3);
    const MechSort::Search mine = s.search(100000);
    EXPECT_TRUE(mine.path.empty());
    // This search is small enough to recurse on the test's own stack.
    const sort_reference::Result twins_once = sort_reference::solve(s, 100000, true);
    const sort_reference::Result ordered = sort_reference::solve(s, 100000, false);
    // The reference counts a position before looking it up among those seen, so a repeat still
    // costs one unit of budget. The saving comes from not exploring the moves of a twin again, and
    // the library must count in the same way.
    EXPECT_EQ(mine.examined, twins_once.examined);
    EXPECT_LT(twins_once.examined, ordered.examined);
}

TEST(MechSort, TheSolverMatchesTheRecursiveSearchOverSeededDeals)
{
    int solved = 0;
    int exhausted = 0;
    for (std::int64_t seed = 0; seed < 200; ++seed)
    {
        SCOPED_TRACE(seed);
        MechRng rng(seed);
        // range_i includes both ends, so deals have 2 to 5 colours, 1 or 2 empty tubes and a
        // capacity of 3 or 4. The order of these draws and the shuffle decides which board a seed
        // gives.
        const std::int64_t colors = rng.range_i(2, 5);
        const std::int64_t empties = rng.range_i(1, 2);
        const std::int64_t capacity = rng.range_i(3, 4);
        MechSort::Tube pool;
        for (std::int64_t c = 0; c < colors; ++c)
        {
            // A colour gets exactly as many units as one tube holds, so a finished board is
            // possible in principle.
            pool.insert(pool.end(), static_cast<std::size_t>(capacity), c);
        }
        rng.shuffle(pool);
        Tubes tubes(static_cast<std::size_t>(colors + empties));
        for (std::size_t i = 0; i < pool.size(); ++i)
        {
            // Integer division fills the tubes in turn: at capacity 3, units 0 to 2 go to tube 0
            // and 3 to 5 to tube 1. The pool runs out before the last tubes, which stay empty.
            tubes[i / static_cast<std::size_t>(capacity)].push_back(pool[i]);
        }
        const MechSort s = board(tubes, capacity);
        const MechSort::Search mine = s.search(2000);
        sort_reference::Result reference;
        // The lambda writes to a local by reference, which works because the helper joins the
        // thread before it returns.
        run_on_stack([&] { reference = sort_reference::solve(s, 2000); }, REFERENCE_STACK_BYTES);
        // Equal paths require both searches to try moves in the same order, and equal counts
        // require them to skip the same positions. When no path is found, the count is what tells
        // them apart.
        ASSERT_EQ(mine.path, reference.path);
        ASSERT_EQ(mine.examined, reference.examined);
        EXPECT_EQ(s.solve(2000), mine.path);
        (mine.path.empty() ? exhausted : solved) += 1;
    }
    // Both outcomes are covered.
    EXPECT_GT(solved, 20);
    // Without a floor on both tallies, a change to the deals could leave one outcome untested
    // while the comparisons still pass.
    EXPECT_GT(exhausted, 5);
}

TEST(MechSort, AHugeBudgetOnAHardDealFinishes)
{
    // Nine colours of three units in tubes of four can never be sorted, and the positions they reach
    // outnumber the budget: the search runs it out a million positions deep without recursing.
    MechRng rng(1);
    MechSort::Tube pool;
    for (std::int64_t c = 0; c < 9; ++c)
    {
        // Three units cannot fill a tube of four, so no position reached counts as solved and the
        // search cannot end early with a path.
        pool.insert(pool.end(), 3, c);
    }
    rng.shuffle(pool);
    Tubes tubes(12);
    for (std::size_t i = 0; i < pool.size(); ++i)
    {
        // The 27 units fill tubes 0 to 5 and put three in tube 6, leaving five tubes empty and a
        // great many legal moves.
        tubes[i / 4].push_back(pool[i]);
    }
    const MechSort s = board(tubes);
    const MechSort::Search result = s.search(1000000);
    EXPECT_TRUE(result.path.empty());
    // An exact million shows that the budget stopped the search, not a lack of new positions.
    EXPECT_EQ(result.examined, 1000000);
    EXPECT_EQ(s.tubes, tubes);
}

TEST(MechSort, DealingTable)
{
    struct Case
    {
        const char* name;
        std::int64_t colors;
        std::int64_t empties;
        std::int64_t capacity;
        bool ok;
        std::int64_t draws;
        bool board_kept;
    };
    // One colour can only be dealt solved, so the attempts are thrown away: 40 shuffles of 4 units
    // at 3 draws each make 120 draws. The other rows are refused before the first draw. There,
    // 2^19 colours of 4 units make 2^21, above the limit, and 3 times the 64-bit maximum does not
    // fit in 64 bits, so the size must be checked without overflowing.
    const Case CASES[] = {
        {"a single colour is solved every time", 1, 1, 4, false, 40 * 3, false},
        {"no colours", 0, 2, 4, false, 0, true},
        {"no empty tube", 3, 0, 4, false, 0, true},
        {"a pool above 2^20 units", std::int64_t{1} << 19, 1, 4, false, 0, true},
        {"a pool whose size would overflow", 3, 1, std::numeric_limits<std::int64_t>::max(), false, 0, true},
        {"more tubes than a deal makes", 3, std::numeric_limits<std::int64_t>::max(), 4, false, 0, true},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // A recognisable board and a move count of 3 make it visible whether generate touched
        // anything.
        MechSort s = board({{5, 5}}, c.capacity);
        s.moves = 3;
        const MechSort::Dict before = s.to_dict();
        MechRng rng(1);
        EXPECT_EQ(s.generate(c.colors, c.empties, rng), c.ok);
        EXPECT_EQ(rng.draws(), c.draws);
        if (c.board_kept)
        {
            EXPECT_EQ(s.to_dict(), before);
        }
        else
        {
            // When the attempts run out, the old board is gone and no solved deal is left in its
            // place. A caller must check the result before using the tubes.
            EXPECT_TRUE(s.tubes.empty());
        }
    }
}

TEST(MechSort, ASeedDealsTheSamePinnedPuzzle)
{
    MechSort s;
    MechRng rng(2026);
    ASSERT_TRUE(s.generate(4, 2, rng));
    // The exact layout depends on the pool's starting order, the shuffle and the hash behind the
    // stream. A change to one of them alters what existing seeds deal and is likely to show here.
    const Tubes PINNED = {{0, 0, 2, 1}, {3, 1, 0, 3}, {3, 2, 1, 3}, {2, 0, 1, 2}, {}, {}};
    EXPECT_EQ(s.tubes, PINNED);
    // The first attempt was kept: one shuffle of sixteen units.
    EXPECT_EQ(rng.draws(), 15);
    EXPECT_EQ(s.rough_difficulty(), 15);
    EXPECT_EQ(s.moves, 0);
    EXPECT_FALSE(s.is_solved());
    MechSort again;
    // The first stream has already moved on by 15 draws, so repeating the deal needs a new one on
    // the same seed.
    MechRng same(2026);
    ASSERT_TRUE(again.generate(4, 2, same));
    EXPECT_EQ(again.tubes, s.tubes);
}

TEST(MechSort, ApplyTable)
{
    struct Case
    {
        const char* name;
        MechValue data;
        bool ok;
    };
    const auto tubes = [](std::initializer_list<MechValue> rows) { return MechValue::list(rows); };
    // This helper fills in a valid move count of 2, so a row built with it can fail only through
    // its capacity or tubes.
    const auto dict = [](MechValue capacity, MechValue rows) {
        return MechValue::dict({{"capacity", std::move(capacity)}, {"tubes", std::move(rows)}, {"moves", 2}});
    };
    const MechValue good_row = MechValue::list({0, 1, 1});
    // Capacity and tubes are required, while missing moves read as 0. Whole reals such as 3.0 pass
    // and 3.5 does not. In the row where the second tube is no list, the first is good, so tubes
    // must be checked before they replace the board.
    const Case CASES[] = {
        {"a good board", dict(3, tubes({good_row, MechValue::list({})})), true},
        {"whole reals", dict(3.0, tubes({MechValue::list({0.0, 2.0})})), true},
        {"no moves reads 0", MechValue::dict({{"capacity", 3}, {"tubes", tubes({good_row})}}), true},
        {"no capacity", MechValue::dict({{"tubes", tubes({good_row})}}), false},
        {"no tubes", MechValue::dict({{"capacity", 3}}), false},
        {"tubes no list", dict(3, 5), false},
        {"capacity below 2", dict(1, tubes({})), false},
        {"fractional capacity", dict(3.5, tubes({})), false},
        {"text capacity", dict("3", tubes({})), false},
        {"a tube no list", dict(3, tubes({good_row, 2})), false},
        {"a tube longer than the capacity", dict(2, tubes({good_row})), false},
        {"a unit that is no whole number", dict(3, tubes({MechValue::list({0, 1.5})})), false},
        {"a text unit", dict(3, tubes({MechValue::list({0, "1"})})), false},
        {"a negative unit", dict(3, tubes({MechValue::list({0, -1})})), false},
        {"fractional moves", MechValue::dict({{"capacity", 3}, {"tubes", tubes({})}, {"moves", 0.5}}), false},
        {"negative moves", MechValue::dict({{"capacity", 3}, {"tubes", tubes({})}, {"moves", -1}}), false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechSort s = board({{4, 4, 4}, {3}});
        s.moves = 9;
        const MechSort::Dict before = s.to_dict();
        EXPECT_EQ(s.apply(c.data), c.ok);
        // Accepted rows are checked here only for the answer; the restored contents are compared
        // after the loop.
        if (!c.ok)
        {
            EXPECT_EQ(s.to_dict(), before);
        }
    }
    MechSort s;
    ASSERT_TRUE(s.apply(dict(3, tubes({good_row, MechValue::list({})}))));
    // An empty tube survives the restore, which matters because dropping it would change the
    // puzzle and shift the indices of later tubes.
    EXPECT_EQ(s.to_dict(), (MechSort::Dict{3, {{0, 1, 1}, {}}, 2}));
    MechSort copy;
    ASSERT_TRUE(copy.apply(s.to_dict().to_value()));
    EXPECT_EQ(copy.to_dict(), s.to_dict());
}

} // namespace
} // namespace razebrook
