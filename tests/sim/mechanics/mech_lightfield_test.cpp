// The grid light field: open grids, corners, solid seep, the designer's feel, row shifts, read-outs, and that
// a solve works in the arrays it already has.
#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_lightfield.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>

namespace razebrook
{
namespace
{

using Grid = std::vector<std::uint8_t>;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Doubles as the distance of a cell not yet reached in the reference search.
constexpr double INF = std::numeric_limits<double>::infinity();

// A grid from rows of text, '#' solid; rows top first (row 0 first).
struct Map
{
    std::int64_t cols = 0;
    std::int64_t rows = 0;
    // Stored row by row: cell (i, j) is at j * cols + i, the order solve reads.
    Grid solid;
};

// The first line sets the width, so there must be at least one line and the others must be equally
// long; a ragged map would shift the cells after it.
Map map_of(const std::vector<const char*>& lines)
{
    Map m;
    m.rows = static_cast<std::int64_t>(lines.size());
    m.cols = static_cast<std::int64_t>(std::char_traits<char>::length(lines[0]));
    for (const char* line : lines)
    {
        for (const char* c = line; *c != 0; ++c)
        {
            m.solid.push_back(*c == '#' ? 1 : 0);
        }
    }
    return m;
}

// Light depends on the detour, the path's cost beyond the octile distance, and not on the distance
// itself. Without obstacles the detour is 0 and exp(0) = 1 in every cell. One object serves all 25
// sources, so a solve must not depend on the one before.
TEST(MechLightField, OpenCellsAreAllFullyLitFromAnySource)
{
    MechLightField light(5, 5);
    const Grid open(25, 0);
    for (std::int64_t sj = 0; sj < 5; ++sj)
    {
        for (std::int64_t si = 0; si < 5; ++si)
        {
            SCOPED_TRACE(testing::Message() << "source " << si << ", " << sj);
            light.solve(open, si, sj);
            for (std::int64_t j = 0; j < 5; ++j)
            {
                for (std::int64_t i = 0; i < 5; ++i)
                {
                    EXPECT_NEAR(light.value_at(i, j), 1.0, 0.00001) << i << ", " << j;
                }
            }
        }
    }
}

TEST(MechLightField, ASourceOutsideTheGridLightsNothing)
{
    MechLightField light(5, 5);
    const Grid open(25, 0);
    // The smallest 64-bit value is among them because arithmetic on the source before the bounds
    // check could overflow.
    const std::pair<std::int64_t, std::int64_t> OUTSIDE[] = {
        {-1, 0}, {5, 2}, {0, 5}, {2, -1}, {std::numeric_limits<std::int64_t>::min(), 0}};
    for (const auto& [si, sj] : OUTSIDE)
    {
        // Lights the whole grid first, so the zeros below show that a source outside clears the
        // old field instead of leaving it.
        light.solve(open, 2, 2);
        light.solve(open, si, sj);
        for (const float v : light.field())
        {
            EXPECT_EQ(v, 0.0F) << si << ", " << sj;
        }
    }
    // Reading outside the grid gives 0 rather than touching the array.
    EXPECT_EQ(light.value_at(-1, 0), 0.0);
    EXPECT_EQ(light.value_at(5, 0), 0.0);
}

TEST(MechLightField, SolidsMeetingAtACornerBlockTheDiagonalAndOneCornerCostsThePinch)
{
    {
        // The open cell at (1, 1) can only be reached across the corner the two solids share.
        const Map m = map_of({".#", "#."});
        MechLightField light(m.cols, m.rows);
        light.solve(m.solid, 0, 0);
        // Exactly 0, not merely dim: two solid corners forbid the diagonal, and light that has
        // entered a solid does not come out into an open cell. The two solids themselves are lit,
        // as entering one costs a plain step.
        EXPECT_EQ(light.value_at(1, 1), 0.0);
        EXPECT_NEAR(light.value_at(1, 0), 1.0, 0.00001);
        EXPECT_NEAR(light.value_at(0, 1), 1.0, 0.00001);
    }
    struct Case
    {
        const char* name;
        double pinch;
        double detour; // of cell (1, 1)
    };
    // The straight way costs DIAG plus the pinch, a detour equal to the pinch. The way round
    // through (0, 1) costs 2, a detour of 2 - DIAG, about 0.586. So a pinch of 0.35 is paid, while
    // one of 1.0 is avoided.
    const Case CASES[] = {
        {"squeezing past the corner is shortest", 0.35, 0.35},
        {"a dear squeeze goes round instead", 1.0, 2.0 - MechLightField::DIAG},
        {"no pinch is the plain diagonal", 0.0, 0.0},
    };
    const Map m = map_of({".#", ".."});
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechLightField light(m.cols, m.rows);
        ASSERT_TRUE(light.set_feel(0.55, c.pinch, 0.5));
        light.solve(m.solid, 0, 0);
        EXPECT_NEAR(light.value_at(1, 1), std::exp(-0.55 * c.detour), 0.00001);
    }
}

// Steps out of a solid cell lead to solid cells alone, so the open cells beside the lit rock stay
// dark, as does the solid at (3, 2), which touches none of the joined ones.
TEST(MechLightField, ASourceInSolidLightsOnlyTheSolidJoinedToIt)
{
    const Map m = map_of({"##..", ".#..", "...#"});
    MechLightField light(m.cols, m.rows);
    light.solve(m.solid, 0, 0);
    for (std::int64_t j = 0; j < m.rows; ++j)
    {
        for (std::int64_t i = 0; i < m.cols; ++i)
        {
            const bool joined = (i == 0 && j == 0) || (i == 1 && j == 0) || (i == 1 && j == 1);
            SCOPED_TRACE(testing::Message() << i << ", " << j);
            if (joined)
            {
                EXPECT_GT(light.value_at(i, j), 0.0);
            }
            else
            {
                EXPECT_EQ(light.value_at(i, j), 0.0);
            }
        }
    }
    // The diagonal inside solid pays the plain step and the seep.
    EXPECT_NEAR(light.value_at(1, 1), std::exp(-0.55 * 2.0), 0.00001);
}

// The fourth argument is the number of fine cells per designer's cell. With 2, att is halved to
// 0.275 while solid_step stays -ln(0.5) / 0.55, so one solid cell passes exp(-0.275 * solid_step)
// = sqrt(0.5) of the light and two pass half.
TEST(MechLightField, TheFeelSetsTheCostsAndLightSeepsHalfwayThroughTwoFineCells)
{
    MechLightField light(8, 1);
    ASSERT_TRUE(light.set_feel(0.55, 0.35, 0.5, 2));
    EXPECT_DOUBLE_EQ(light.att(), 0.275);
    EXPECT_DOUBLE_EQ(light.pinch(), 0.35);
    EXPECT_DOUBLE_EQ(light.solid_step(), -std::log(0.5) / 0.55);
    const Map m = map_of({"..######"});
    light.solve(m.solid, 0, 0);
    // The first solid cell is still fully lit, since the seep is charged on leaving a solid cell
    // and not on entering one.
    EXPECT_NEAR(light.value_at(2, 0), 1.0, 0.00001);
    EXPECT_NEAR(light.value_at(3, 0), std::sqrt(0.5), 0.00001);
    EXPECT_NEAR(light.value_at(4, 0), 0.5, 0.00001);
    EXPECT_NEAR(light.value_at(6, 0), 0.25, 0.00001);

    // The designer's terms are held to their ranges.
    ASSERT_TRUE(light.set_feel(-1.0, -2.0, 7.0, -3));
    // A fine count of -3 works as 1: the attenuation floor of 0.0001 comes through undivided.
    EXPECT_DOUBLE_EQ(light.att(), 0.0001);
    EXPECT_EQ(light.pinch(), 0.0);
    // The seep share is held between 0.000001 and 0.999999. At 0 the logarithm would be infinite,
    // and at 1 solid would cost nothing extra.
    EXPECT_DOUBLE_EQ(light.solid_step(), -std::log(0.999999) / 0.0001);
    ASSERT_TRUE(light.set_feel(0.5, 0.0, 0.0));
    EXPECT_DOUBLE_EQ(light.solid_step(), -std::log(0.000001) / 0.5);
}

// One bad term refuses the whole call, so the two good terms beside it must not be taken over
// either. An infinite term is refused, not clamped like the out-of-range numbers.
TEST(MechLightField, AFeelThatIsNoNumberChangesNothing)
{
    MechLightField light(5, 5);
    ASSERT_TRUE(light.set_feel(0.4, 0.2, 0.3, 1));
    const MechLightField::State before = light.state();
    const double BAD[] = {NaN, INF, -INF};
    for (const double bad : BAD)
    {
        EXPECT_FALSE(light.set_feel(bad, 0.2, 0.3));
        EXPECT_FALSE(light.set_feel(0.4, bad, 0.3));
        EXPECT_FALSE(light.set_feel(0.4, 0.2, bad));
    }
    EXPECT_EQ(light.state(), before);
    // Solving afterwards shows that the kept terms still work; (4, 0) lies along the open top row,
    // so it has no detour.
    const Map m = map_of({".....", ".###.", ".....", ".....", "....."});
    light.solve(m.solid, 0, 0);
    for (const float v : light.field())
    {
        EXPECT_TRUE(std::isfinite(v));
    }
    EXPECT_NEAR(light.value_at(4, 0), 1.0, 0.00001);
}

TEST(MechLightField, AShortSolidListKeepsThePreviousField)
{
    const Map m = map_of({"..#..", "..#..", ".....", "#....", "....."});
    MechLightField light(m.cols, m.rows);
    // Kept as a separate vector, so a later solve cannot change what it is compared with.
    const std::vector<float> lit = light.solve(m.solid, 0, 0);
    // One entry short, 24 for 25 cells, is enough to refuse the solve. The different source (4, 4)
    // would show if it ran all the same.
    const Grid short_list(m.solid.begin(), m.solid.end() - 1);
    EXPECT_EQ(light.solve(short_list, 4, 4), lit);
    EXPECT_EQ(light.solve({}, 4, 4), lit);
    // A grid of no size yields an empty field even when the list has entries.
    MechLightField empty;
    EXPECT_TRUE(empty.solve(m.solid, 0, 0).empty());
}

// A positive shift moves content towards row 0: row j takes what row j + n held. Rows whose source
// lies outside the grid become dark, so a shift by the row count or more clears everything.
TEST(MechLightField, ShiftMovesRowsAndDarkensThoseLeftBehind)
{
    // Light seeping down a solid shaft gives every row its own value.
    const Map m = map_of({"..", "##", "##", "##", "##"});
    MechLightField light(m.cols, m.rows);
    const std::vector<float> base = light.solve(m.solid, 0, 0);
    const std::int64_t rows = m.rows;
    const auto row_of = [&](const std::vector<float>& f, std::int64_t j)
    { return std::vector<float>(f.begin() + j * m.cols, f.begin() + (j + 1) * m.cols); };
    struct Case
    {
        const char* name;
        std::int64_t n;
    };
    const Case CASES[] = {
        {"up one", 1},
        {"down one", -1},
        {"up three", 3},
        {"down four", -4},
        {"by the row count", rows},
        {"by minus the row count", -rows},
        {"far past the grid", 1000},
        {"the most negative shift", std::numeric_limits<std::int64_t>::min()},
        {"the largest shift", std::numeric_limits<std::int64_t>::max()},
        {"none", 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // Solved afresh each time, because shift changes the field in place and the cases would
        // otherwise add up.
        light.solve(m.solid, 0, 0);
        light.shift(c.n);
        for (std::int64_t j = 0; j < rows; ++j)
        {
            // Settled before j + n is formed, since adding a row to the largest 64-bit shift would
            // overflow.
            const bool big = c.n >= rows || c.n <= -rows;
            const std::int64_t from = big ? -1 : j + c.n;
            const std::vector<float> want =
                from >= 0 && from < rows ? row_of(base, from) : std::vector<float>(2, 0.0F);
            EXPECT_EQ(row_of(light.field(), j), want) << "row " << j;
        }
    }
    light.solve(m.solid, 0, 0);
    light.shift(1);
    EXPECT_EQ(light.value_at(0, rows - 1), 0.0);
    EXPECT_EQ(light.value_at(1, rows - 1), 0.0);

    // Columns without rows make an empty field, which shifting either way must leave alone.
    MechLightField no_rows(3, 0);
    no_rows.shift(1);
    no_rows.shift(-1);
    EXPECT_TRUE(no_rows.field().empty());
}

TEST(MechLightField, StateRoundsItsReadOuts)
{
    MechLightField light(5, 5);
    EXPECT_EQ(light.state(), (MechLightField::State{5, 5, 0.55, 0.35, 2.0, 0, 0.0}));
    // The pinch of 0.123456 reads 0.1235: read-outs keep four decimals, while the solver's own
    // terms are not compared here.
    ASSERT_TRUE(light.set_feel(0.3, 0.123456, 0.5));
    light.solve(Grid(25, 0), 2, 2);
    const MechLightField::State s = light.state();
    EXPECT_EQ(s.att, 0.3);
    EXPECT_EQ(s.pinch, 0.1235);
    EXPECT_EQ(s.solid_step, 2.3105); // -ln 0.5 / 0.3 = 2.310490...
    EXPECT_EQ(s.lit_cells, 25);
    EXPECT_EQ(s.total_light, 25.0);
    // A darker grid: only cells above 0.01 count as lit.
    const Map m = map_of({".#######"});
    MechLightField shaft(m.cols, m.rows);
    ASSERT_TRUE(shaft.set_feel(1.0, 0.0, 0.2));
    shaft.solve(m.solid, 0, 0);
    EXPECT_EQ(shaft.state().lit_cells, 4); // 1, 1, 0.2 and 0.04; then 0.008 and less
    // The eight cells sum to 2.249984, which rounds to 2.25; the dim cells count towards the total
    // though not as lit.
    EXPECT_EQ(shaft.state().total_light, 2.25);
}

// Heap room is 8 entries per cell plus 8, a cell having up to eight neighbours: 7 by 3 makes 176.
// A negative side becomes 0 and leaves the other as given, but a grid too large for the heap loses
// both.
TEST(MechLightField, SizesAreHeldToWhatTheHeapCanIndex)
{
    EXPECT_EQ(MechLightField(-3, 4).cols(), 0);
    EXPECT_EQ(MechLightField(-3, 4).rows(), 4);
    EXPECT_EQ(MechLightField(7, 3).heap_room(), 8U * 21U + 8U);
    struct Case
    {
        const char* name;
        std::int64_t cols;
        std::int64_t rows;
    };
    // The smallest cell count that is too big: (HEAP_ROOM_MAX - 8) / 8 cells still fit, and one
    // more does not.
    const std::int64_t over = (MechLightField::HEAP_ROOM_MAX - 8) / 8 + 1;
    // The product 2^40 * 2^40 wraps to 0 in 64 bits and would look like an empty grid, so a size
    // check must not rely on the plain product.
    const Case HUGE_GRIDS[] = {
        {"one cell past the heap's room", over, 1},
        {"the same, the other way round", 1, over},
        {"a million by a million", 1000000, 1000000},
        {"a product that overflows 64 bits", std::int64_t{1} << 40, std::int64_t{1} << 40},
        {"the largest sizes", std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : HUGE_GRIDS)
    {
        SCOPED_TRACE(c.name);
        MechLightField made(c.cols, c.rows);
        EXPECT_EQ(made.cols(), 0);
        EXPECT_EQ(made.rows(), 0);
        EXPECT_EQ(made.heap_room(), 0U);
        // Starts from a lit grid to show that a refused resize empties it and does not keep the
        // old size or light.
        MechLightField resized(4, 4);
        resized.solve(Grid(16, 0), 0, 0);
        resized.resize(c.cols, c.rows);
        EXPECT_EQ(resized.cols(), 0);
        EXPECT_TRUE(resized.field().empty());
        EXPECT_TRUE(resized.solve(Grid(16, 0), 0, 0).empty());
        EXPECT_EQ(resized.value_at(0, 0), 0.0);
    }
}

TEST(MechLightField, ResizeDarkensTheFieldForTheNewGrid)
{
    MechLightField light(3, 3);
    light.solve(Grid(9, 0), 1, 1);
    light.resize(4, 2);
    // Compared with eight zeros, because keeping the old values would put them in the wrong cells
    // once the row width goes from 3 to 4.
    EXPECT_EQ(light.field(), std::vector<float>(8, 0.0F));
    EXPECT_EQ(light.heap_room(), 8U * 8U + 8U);
    light.solve(Grid(8, 0), 3, 1);
    EXPECT_NEAR(light.value_at(0, 0), 1.0, 0.00001);
}

// The first solve sets the baseline; later solves and shifts must leave the addresses and
// capacities of the field and the three scratch arrays as they were. Addresses catch a swapped or
// newly allocated buffer, capacities catch growth.
TEST(MechLightField, SolvesReuseTheirArrays)
{
    const std::int64_t n = 40;
    Grid solid(static_cast<std::size_t>(n * n), 0);
    for (std::int64_t j = 0; j < n; ++j)
    {
        for (std::int64_t i = 0; i < n; ++i)
        {
            // Broken walls and scattered pillars: many cells are pushed more than once.
            const bool wall = (i % 8 == 4 && j % 10 != 3) || Mech::hash2(i, j) < 0.15;
            solid[static_cast<std::size_t>(j * n + i)] = wall ? 1 : 0;
        }
    }
    MechLightField light(n, n);
    light.solve(solid, 0, 0);
    // Holds pointers to the vectors in use, so reading through it after the loop shows their state
    // at that time.
    const MechLightField::Scratch s = light.scratch();
    const auto data =
        std::make_tuple(light.field().data(), s.distances->data(), s.seen->data(), s.heap->data());
    const auto room = std::make_tuple(light.field().capacity(), s.distances->capacity(), s.seen->capacity(),
                                      s.heap->capacity());
    for (std::int64_t k = 0; k < 20; ++k)
    {
        light.solve(solid, (k * 7) % n, (k * 13) % n);
        // Shifts by -1, 0 and 1 in turn, so the check covers movement both ways.
        light.shift(k % 3 - 1);
    }
    EXPECT_EQ(std::make_tuple(light.field().data(), s.distances->data(), s.seen->data(), s.heap->data()),
              data);
    EXPECT_EQ(std::make_tuple(light.field().capacity(), s.distances->capacity(), s.seen->capacity(),
                              s.heap->capacity()),
              room);
}

// The same search written plainly, in doubles, with a standard priority queue.
std::vector<double> reference_field(const Grid& solid, std::int64_t cols, std::int64_t rows, std::int64_t si,
                                    std::int64_t sj, double att, double pinch, double solid_step)
{
    // The source must lie inside the grid, as it is used as an index without a check.
    const auto cells = static_cast<std::size_t>(cols * rows);
    std::vector<double> dist(cells, INF);
    // Cells the search does not reach keep this 0, the same darkness the solver reports.
    std::vector<double> out(cells, 0.0);
    std::vector<bool> done(cells, false);
    using Entry = std::pair<double, std::size_t>;
    // std::greater puts the smallest distance on top; the default order would take the farthest
    // cell first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const auto at = [&](std::int64_t i, std::int64_t j) { return static_cast<std::size_t>(j * cols + i); };
    dist[at(si, sj)] = 0.0;
    open.push({0.0, at(si, sj)});
    while (!open.empty())
    {
        const auto [d, p] = open.top();
        open.pop();
        // A cell is pushed again when a cheaper way to it turns up. Step costs are positive, so
        // the first entry popped is the shortest and later ones are stale.
        if (done[p])
        {
            continue;
        }
        done[p] = true;
        const auto i = static_cast<std::int64_t>(p) % cols;
        const auto j = static_cast<std::int64_t>(p) / cols;
        // Rounding can leave the path a hair below the octile distance; without the floor at 0 the
        // light would exceed 1.
        out[p] = std::exp(-att * std::max(0.0, d - MechLightField::octile(static_cast<double>(i - si),
                                                                          static_cast<double>(j - sj))));
        const bool rock = solid[p] != 0;
        for (std::int64_t dy = -1; dy <= 1; ++dy)
        {
            for (std::int64_t dx = -1; dx <= 1; ++dx)
            {
                const std::int64_t ni = i + dx;
                const std::int64_t nj = j + dy;
                if ((dx == 0 && dy == 0) || ni < 0 || nj < 0 || ni >= cols || nj >= rows)
                {
                    continue;
                }
                const std::size_t q = at(ni, nj);
                // Light may enter solid from the open but does not leave it again.
                if (done[q] || (rock && solid[q] == 0))
                {
                    continue;
                }
                double cost = (dx != 0 && dy != 0) ? MechLightField::DIAG : 1.0;
                // The corner rules hold for diagonals that start in an open cell; inside solid a
                // diagonal pays no pinch and is not blocked.
                if (dx != 0 && dy != 0 && !rock)
                {
                    // Both side cells are inside the grid, because the column i + dx and the row j
                    // + dy have passed the bounds check above.
                    const int corners =
                        (solid[at(i + dx, j)] != 0 ? 1 : 0) + (solid[at(i, j + dy)] != 0 ? 1 : 0);
                    if (corners == 2)
                    {
                        continue;
                    }
                    cost += corners == 1 ? pinch : 0.0;
                }
                // Charged by the cell being left, so the first solid cell on a path costs a plain
                // step and the next one pays the seep.
                cost += rock ? solid_step : 0.0;
                // Equal costs are not pushed, which keeps ties from filling the queue.
                if (d + cost < dist[q])
                {
                    dist[q] = d + cost;
                    open.push({dist[q], q});
                }
            }
        }
    }
    return out;
}

TEST(MechLightField, AgreesWithAPlainShortestPathSearch)
{
    // Unequal sides make swapped rows and columns show up as wrong cells.
    const std::int64_t cols = 23;
    const std::int64_t rows = 17;
    for (std::int64_t seed = 0; seed < 12; ++seed)
    {
        SCOPED_TRACE(seed);
        Grid solid(static_cast<std::size_t>(cols * rows));
        for (std::size_t k = 0; k < solid.size(); ++k)
        {
            solid[k] = Mech::hash2(static_cast<std::int64_t>(k), seed) < 0.3 ? 1 : 0;
        }
        MechLightField light(cols, rows);
        ASSERT_TRUE(light.set_feel(0.3, 0.35, 0.6));
        // The source moves with the seed and is not kept clear of solid, so a source inside rock
        // is allowed too.
        const std::int64_t si = seed % cols;
        const std::int64_t sj = (seed * 5) % rows;
        light.solve(solid, si, sj);
        // Takes the terms the solver derived for itself, so a mismatch points to the search and
        // not to how set_feel converts its arguments.
        const std::vector<double> want =
            reference_field(solid, cols, rows, si, sj, light.att(), light.pinch(), light.solid_step());
        for (std::size_t k = 0; k < want.size(); ++k)
        {
            // The field is in floats and the reference in doubles, so they agree to a tolerance
            // and not exactly.
            ASSERT_NEAR(light.field()[k], want[k], 0.0001) << "cell " << k;
        }
    }
}

// The longer side plus DIAG - 1 for each step of the shorter, signs ignored: (-3, 1) takes three
// steps, one of them diagonal, for 3 + (DIAG - 1).
TEST(MechLightField, OctileIsTheShortestEightNeighbourPath)
{
    EXPECT_EQ(MechLightField::octile(0.0, 0.0), 0.0);
    EXPECT_EQ(MechLightField::octile(3.0, 0.0), 3.0);
    EXPECT_EQ(MechLightField::octile(-3.0, 1.0), 3.0 + (MechLightField::DIAG - 1.0));
    EXPECT_EQ(MechLightField::octile(2.0, -2.0), 2.0 + 2.0 * (MechLightField::DIAG - 1.0));
}

} // namespace
} // namespace razebrook
