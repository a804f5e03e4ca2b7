// Job tables: districts, marks, fees, rivals, houses, kinds and the building spec of each job.
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace razebrook
{
namespace
{

// Checks the job tables by calling their functions with a job number and comparing the answers
// with literals, restated formulas or one another. The early tests take the tables one at a time:
// district, storeys, grid, fees, marks, rivals, looks and column kinds. The later ones build a
// whole spec from a job number and check that it agrees with those tables. Jobs 1 to 35 form the
// campaign, higher numbers are endless contracts, and numbers below 1 are tried as well. The tests
// share only these constants, so they can run in any order; EPS is the slack for computed reals.
constexpr double EPS = 1e-9;
// The two ends of the 64-bit range catch arithmetic done before clamping: LEAST - 1 and 40 * MOST
// both overflow a signed integer, which is undefined behaviour.
constexpr std::int64_t MOST = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t LEAST = std::numeric_limits<std::int64_t>::min();

TEST(TuningJobs, DistrictsHoldSevenJobsAndEndlessContractsStayInTheLast)
{
    // Job numbers start at 1, hence the subtraction before dividing: job 7 gives 6 / 7 = 0, job 8
    // gives 7 / 7 = 1 and job 35 gives 34 / 7 = 4.
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        EXPECT_EQ(TuningJobs::district_of(job), (job - 1) / 7);
    }
    // The plain formula would give 35 / 7 = 5 for job 36, one past the last row of the five-row
    // tables, so the result has to be capped at 4.
    for (const std::int64_t job : std::initializer_list<std::int64_t>{36, 42, 100, 100000, MOST})
    {
        EXPECT_EQ(TuningJobs::district_of(job), 4);
    }
    // Numbers below 1 must land on row 0, since a negative result could not index the district
    // tables.
    for (const std::int64_t job : std::initializer_list<std::int64_t>{0, -5, LEAST})
    {
        EXPECT_EQ(TuningJobs::district_of(job), 0);
    }
}

TEST(TuningJobs, DistrictTableMatchesItsRows)
{
    struct Row
    {
        const char* name;
        std::int64_t gate;
        std::int64_t least;
        std::int64_t most;
        double holds_at;
        double margin;
        double cable;
    };
    // Columns follow Row: name, gate, fewest and most storeys, holds_at, lot margin, cable. The
    // position in the array is the district index.
    const Row rows[] = {{"OLD MILL ROW", 0, 2, 3, 0.5, 2.5, 4.0},
                        {"THE RAIL YARD", 6, 3, 4, 0.55, 2.0, 4.4},
                        {"DOWNTOWN", 20, 4, 8, 0.6, 1.6, 4.4},
                        {"THE DOCKS", 40, 3, 5, 0.6, 1.0, 4.8},
                        {"THE TOWER", 60, 12, 12, 0.65, 1.2, 4.8}};
    for (std::size_t d = 0; d < 5; ++d)
    {
        SCOPED_TRACE(d);
        const Row& row = rows[d];
        EXPECT_EQ(TuningJobs::DISTRICT_NAMES[d], row.name);
        EXPECT_EQ(TuningJobs::DISTRICT_GATE[d], row.gate);
        EXPECT_EQ(TuningJobs::DISTRICT_FLOORS[d], (FloorBand{row.least, row.most}));
        // Turns the district index back into its first job: d = 2 gives 2 * 7 + 1 = 15, so the
        // inner loop covers jobs 15 to 21.
        const auto first = static_cast<std::int64_t>(d) * 7 + 1;
        for (std::int64_t job = first; job < first + 7; ++job)
        {
            SCOPED_TRACE(job);
            // Job 1 is the one exception to its district's value: it gets 0.0 where jobs 2 to 7
            // get 0.5.
            EXPECT_EQ(TuningJobs::holds_at_for(job), job == 1 ? 0.0 : row.holds_at);
            EXPECT_EQ(TuningJobs::lot_margin_for(job), row.margin);
            EXPECT_EQ(TuningJobs::cable_for(job), row.cable);
            // The cable each district is laid out for is the one its rung of the ladder gives.
            EXPECT_EQ(TuningJobs::cable_for(job), Tuning::cable_at(Tuning::DISTRICT_RUNG[d]));
            const std::int64_t floors = TuningJobs::floors_for(job);
            EXPECT_GE(floors, row.least);
            EXPECT_LE(floors, row.most);
            // The first job is skipped because storeys may drop between districts: job 21 has 8
            // and job 22 starts again at 3.
            if (job > first)
            {
                EXPECT_GE(floors, TuningJobs::floors_for(job - 1)) << "storeys rise through a district";
            }
        }
        // The band must be used in full: the first job sits on its lower end and the seventh on
        // its upper end, not merely somewhere between.
        EXPECT_EQ(TuningJobs::floors_for(first), row.least);
        EXPECT_EQ(TuningJobs::floors_for(first + 6), row.most);
    }
}

TEST(TuningJobs, FloorsAndGridsFollowThePlaceInTheDistrict)
{
    // floors = min(most, least + p * (most - least + 1) div 3), cols = min(4, 2 + p div 2) and at least 3
    // from job 3.
    const std::int64_t floors[35] = {2,  2,  3,  3,  3,  3,  3,   // Old Mill Row
                                     3,  3,  4,  4,  4,  4,  4,   // The Rail Yard
                                     4,  5,  7,  8,  8,  8,  8,   // Downtown
                                     3,  4,  5,  5,  5,  5,  5,   // The Docks
                                     12, 12, 12, 12, 12, 12, 12}; // The Tower
    // Holds the count by place before the minimum of 3 is applied; the last place would give 2 + 6
    // div 2 = 5 and is capped at 4.
    const std::int64_t cols[7] = {2, 2, 3, 3, 4, 4, 4};
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        EXPECT_EQ(TuningJobs::floors_for(job), floors[job - 1]);
        const ColumnGrid grid = TuningJobs::grid_for(job);
        // The minimum matters at the start of later districts: job 8 has place 0, which alone
        // gives 2 columns, but it is past job 3 and so gets 3.
        const std::int64_t expected_cols = job >= 3 ? std::max<std::int64_t>(3, cols[(job - 1) % 7]) : 2;
        EXPECT_EQ(grid.cols, expected_cols);
        // The third row arrives with Downtown at job 15 and stays for all later jobs.
        EXPECT_EQ(grid.rows, job >= 15 ? 3 : 2);
    }
    EXPECT_EQ(TuningJobs::grid_for(0), (ColumnGrid{2, 2}));
    EXPECT_EQ(TuningJobs::floors_for(-3), 2);
}

TEST(TuningJobs, RowGapGrowsAsARealShareFromJobOneToJobThirtyFive)
{
    // The gap runs from 0.55 to 1.4 over 34 steps, 0.025 a job: job 15 gives 0.55 + 14 * 0.025 =
    // 0.9. The share (job - 1) / 34 must be a real division, because an integer one would stay 0
    // until job 35.
    EXPECT_NEAR(TuningJobs::row_gap_for(1), 0.55, EPS);
    EXPECT_NEAR(TuningJobs::row_gap_for(2), 0.575, EPS);
    EXPECT_NEAR(TuningJobs::row_gap_for(15), 0.9, EPS);
    EXPECT_NEAR(TuningJobs::row_gap_for(18), 0.975, EPS);
    EXPECT_NEAR(TuningJobs::row_gap_for(35), 1.4, EPS);
    // Past job 35 the share is held at 1, and below job 1 at 0, so the gap never leaves 0.55 to
    // 1.4.
    EXPECT_NEAR(TuningJobs::row_gap_for(36), 1.4, EPS);
    EXPECT_NEAR(TuningJobs::row_gap_for(0), 0.55, EPS);
    EXPECT_NEAR(TuningJobs::row_gap_for(MOST), 1.4, EPS);
}

TEST(TuningJobs, SwingMarksAddAQuarterOfThePlannersCountRoundedUp)
{
    const std::int64_t planner[35] = {6, 3,  6, 6, 7, 7, 6, 5, 5,  5,  5, 10, 6, 8, 5, 5,  4, 5,
                                      7, 10, 8, 7, 6, 8, 8, 6, 10, 11, 7, 4,  4, 4, 8, 11, 9};
    // An assert rather than an expect, because the loop indexes the table up to 34 and must not
    // run on a shorter one.
    ASSERT_EQ(TuningJobs::SWING_PLANNER.size(), 35U);
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        const std::int64_t n = planner[job - 1];
        EXPECT_EQ(TuningJobs::SWING_PLANNER[static_cast<std::size_t>(job - 1)], n);
        const std::int64_t mark = TuningJobs::swing_mark_for(job);
        // Adding 3 before the integer division rounds the quarter up: n = 6 gives 6 + 9 / 4 = 8,
        // and n = 3 gives 3 + 6 / 4 = 4.
        EXPECT_EQ(mark, n + (n + 3) / 4);
        EXPECT_GT(mark, n);
        // The rival finishes one swing after the mark, so meeting the mark exactly still comes in
        // ahead of it.
        EXPECT_EQ(TuningJobs::rival_finish_for(job), mark + 1);
    }
    EXPECT_EQ(TuningJobs::swing_mark_for(1), 8);
    EXPECT_EQ(TuningJobs::swing_mark_for(2), 4);
    EXPECT_EQ(TuningJobs::swing_mark_for(35), 12);
    EXPECT_EQ(TuningJobs::swing_mark_for(0), 8) << "a job below 1 takes job 1's count";
    // Endless contracts have no planner entry and share a fixed mark of 15, one above the highest
    // campaign mark: the largest count, 11, gives 11 + 14 / 4 = 14.
    for (const std::int64_t job : std::initializer_list<std::int64_t>{36, 37, 50, 1000, MOST})
    {
        EXPECT_EQ(TuningJobs::swing_mark_for(job), 15);
        EXPECT_EQ(TuningJobs::rival_finish_for(job), 16);
    }
}

TEST(TuningJobs, FeesRiseByFortyAJobAndSaturateForHugeJobNumbers)
{
    struct Case
    {
        std::int64_t job;
        std::int64_t fee;
        std::int64_t bonus;
    };
    // The fee is 600 + 40 * (job - 1) and the bonus a quarter of it: job 35 gives 600 + 1360 =
    // 1960 and 490. The last row is the highest job whose fee still fits, 7 below MOST. Its bonus
    // is 2^61 rather than the exact integer quarter, which ends in 950: as a double that fee
    // rounds to 2^63, and a quarter of that is 2^61.
    const Case cases[] = {{1, 600, 150},     {2, 640, 160},
                          {3, 680, 170},     {35, 1960, 490},
                          {36, 2000, 500},   {100, 4560, 1140},
                          {0, 600, 150},     {-7, 600, 150},
                          {LEAST, 600, 150}, {230584300921369381, 9223372036854775800, 2305843009213693952}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.job);
        EXPECT_EQ(TuningJobs::job_fee_for(c.job), c.fee);
        EXPECT_EQ(TuningJobs::rival_bonus_for(c.job), c.bonus);
    }
    // One job further the sum would pass MOST by 33, so from here on the fee stays at MOST instead
    // of wrapping to a negative number.
    EXPECT_EQ(TuningJobs::job_fee_for(230584300921369382), MOST);
    EXPECT_EQ(TuningJobs::job_fee_for(MOST), MOST);
    EXPECT_GT(TuningJobs::rival_bonus_for(MOST), 0);
}

TEST(TuningJobs, NeighboursComeRightFromJobTwoAndLeftFromJobThree)
{
    // The fields are left, then right: job 2 has a house on the right only.
    EXPECT_EQ(TuningJobs::neighbours_for(1), (Neighbours{false, false}));
    EXPECT_EQ(TuningJobs::neighbours_for(2), (Neighbours{false, true}));
    EXPECT_EQ(TuningJobs::neighbours_for(3), (Neighbours{true, true}));
    EXPECT_EQ(TuningJobs::neighbours_for(500), (Neighbours{true, true}));
    EXPECT_EQ(TuningJobs::neighbours_for(0), (Neighbours{false, false}));
}

TEST(TuningJobs, CampaignRivalsWorkOnTheListedJobsAndSides)
{
    // Jobs missing from this map must have no rival, so adding or removing a campaign rival means
    // changing the map too.
    const std::map<std::int64_t, std::string> expected = {{13, "right"}, {14, "right"}, {21, "right"},
                                                          {23, "left"},  {25, "right"}, {26, "left"},
                                                          {28, "left"},  {35, "right"}};
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        const auto found = expected.find(job);
        const bool rival = found != expected.end();
        EXPECT_EQ(TuningJobs::rival_for(job), rival);
        // The side doubles as the flag: an empty string means no rival, and it must agree with
        // rival_for.
        EXPECT_EQ(TuningJobs::rival_side_for(job), rival ? found->second : "");
        if (rival)
        {
            // The rival's lot is always a neighbour's house lot.
            EXPECT_EQ(TuningJobs::neighbours_for(job), (Neighbours{true, true}));
        }
    }
}

TEST(TuningJobs, EndlessContractsHaveARivalEverySeventhJobAndOtherwiseByHash)
{
    std::int64_t rivals = 0;
    for (std::int64_t job = 36; job <= 400; ++job)
    {
        SCOPED_TRACE(job);
        const bool rival = TuningJobs::rival_for(job);
        // True for multiples of 7, the seventh job of a group: 42 gives 41 % 7 = 6.
        if ((job - 1) % 7 == 6)
        {
            EXPECT_TRUE(rival);
        }
        rivals += rival ? 1 : 0;
        const std::string side = TuningJobs::rival_side_for(job);
        EXPECT_TRUE(rival ? (side == "left" || side == "right") : side.empty());
    }
    // A seventh of the jobs by rule and about a third of the rest by hash.
    EXPECT_GT(rivals, 52 + 80);
    EXPECT_LT(rivals, 52 + 140);
    EXPECT_TRUE(TuningJobs::rival_for(42));
    EXPECT_TRUE(TuningJobs::rival_for(49));
    for (const std::int64_t job : std::initializer_list<std::int64_t>{MOST, MOST - 1, LEAST, -1})
    {
        // Huge or negative job numbers from a damaged save still give an answer.
        const std::string side = TuningJobs::rival_side_for(job);
        // Only the form of the answer is fixed for these numbers; which side comes out is left
        // open.
        EXPECT_TRUE(side.empty() || side == "left" || side == "right");
    }
}

TEST(TuningJobs, LooksGiveHousesOnJobsSixEightAndNineAndNeverMixStoreys)
{
    std::set<std::int64_t> houses;
    std::set<std::int64_t> looks;
    for (std::int64_t job = 1; job <= 40; ++job)
    {
        SCOPED_TRACE(job);
        const std::int64_t look = TuningJobs::look_for(job);
        looks.insert(look);
        // Only campaign houses are collected, for comparison with the listed jobs below.
        if (look == TuningJobs::LOOK_HOUSE && job <= 35)
        {
            houses.insert(job);
        }
        const std::int64_t floors = TuningJobs::floors_for(job);
        // Three storeys is the dividing line: houses need 3 or fewer and offices 4 or more, while
        // shops may have either.
        if (floors > 3)
        {
            EXPECT_NE(look, TuningJobs::LOOK_HOUSE);
        }
        else
        {
            EXPECT_NE(look, TuningJobs::LOOK_OFFICE);
        }
    }
    EXPECT_EQ(houses, (std::set<std::int64_t>{6, 8, 9}));
    // All three looks must turn up in the first 40 jobs, so a choice that never picked one of them
    // would fail here.
    EXPECT_EQ(looks.size(), 3U);
    EXPECT_EQ(TuningJobs::look_for(1), TuningJobs::LOOK_SHOP);
    EXPECT_EQ(TuningJobs::look_for(3), TuningJobs::LOOK_SHOP);
}

// The default has to come from the struct itself, as no job number is involved; a spec filled in
// by hand without a look is a shop.
TEST(TuningJobs, SpecWithoutALookReadsAsAShop) { EXPECT_EQ(BuildingSpec{}.look, TuningJobs::LOOK_SHOP); }

TEST(TuningJobs, JobThirtyFiveHasItsListedCoreAndWeakColumns)
{
    // Grid order: front row left to right, then the middle row, then the back row.
    const std::vector<std::int64_t> kinds = TuningJobs::building_kinds_for(35, 4, 3);
    const std::int64_t C = Tuning::COL_CORE;
    const std::int64_t W = Tuning::COL_WEAK;
    const std::int64_t S = Tuning::COL_STANDARD;
    // Four entries make a row, so index 9 is the weak column in the back row, second from the
    // left. The 12 columns hold 12 / 4 = 3 cores and 3 weak ones.
    EXPECT_EQ(kinds, (std::vector<std::int64_t>{C, C, W, W, S, S, S, S, S, W, S, C}));
}

TEST(TuningJobs, WeakAndCoreColumnCountsFollowTheGrid)
{
    for (std::int64_t job = 1; job <= 60; ++job)
    {
        SCOPED_TRACE(job);
        const ColumnGrid grid = TuningJobs::grid_for(job);
        const std::vector<std::int64_t> kinds = TuningJobs::building_kinds_for(job, grid.cols, grid.rows);
        const std::int64_t total = grid.cols * grid.rows;
        ASSERT_EQ(static_cast<std::int64_t>(kinds.size()), total);
        std::int64_t core = 0;
        std::int64_t weak = 0;
        for (const std::int64_t kind : kinds)
        {
            core += kind == Tuning::COL_CORE ? 1 : 0;
            weak += kind == Tuning::COL_WEAK ? 1 : 0;
        }
        // Core columns begin at district index 3, which is job 22; from there a quarter of the
        // grid, rounded down, is core.
        EXPECT_EQ(core, TuningJobs::district_of(job) >= 3 ? total / 4 : 0);
        // 2 x 2 and 3 x 2 grids have one weak column, 4 x 2 and 3 x 3 two, 4 x 3 three; job 1 none.
        EXPECT_EQ(weak, job == 1 ? 0 : std::max<std::int64_t>(1, total / 4));
    }
    // A grid without columns gives an empty list, and a negative count must not turn into a huge
    // vector size.
    EXPECT_TRUE(TuningJobs::building_kinds_for(7, 0, 3).empty());
    EXPECT_TRUE(TuningJobs::building_kinds_for(7, -2, 3).empty());
    // A single column gives 1 / 4 = 0, so this is the case where the minimum of one weak column
    // takes effect.
    EXPECT_EQ(TuningJobs::building_kinds_for(7, 1, 1), (std::vector<std::int64_t>{Tuning::COL_WEAK}));
}

TEST(TuningJobs, GlassBaysBeginWithJobFoursRightHandBay)
{
    for (std::int64_t job = -2; job <= 2; ++job)
    {
        SCOPED_TRACE(job);
        EXPECT_EQ(TuningJobs::infill_kinds_for(job, 3), std::vector<std::int64_t>(3, Tuning::INFILL_BLOCK));
    }
    // Having two bays is not enough for glass: job 3 still gets blockwork in both, and job 4 is
    // the first to change the last one.
    EXPECT_EQ(TuningJobs::infill_kinds_for(3, 2), std::vector<std::int64_t>(2, Tuning::INFILL_BLOCK));
    EXPECT_EQ(TuningJobs::infill_kinds_for(4, 2),
              (std::vector<std::int64_t>{Tuning::INFILL_BLOCK, Tuning::INFILL_GLASS}));
    EXPECT_TRUE(TuningJobs::infill_kinds_for(4, 0).empty());
    EXPECT_TRUE(TuningJobs::infill_kinds_for(4, -1).empty());
}

TEST(TuningJobs, JobOneIsTheSmallBlockworkShop)
{
    const BuildingSpec spec = TuningJobs::building_for(1);
    EXPECT_EQ(spec.job, 1);
    EXPECT_EQ(spec.look, TuningJobs::LOOK_SHOP);
    EXPECT_EQ(spec.floors, 2);
    EXPECT_EQ(spec.storey, 3.2);
    EXPECT_NEAR(spec.height, 7.0, EPS);
    EXPECT_EQ(spec.cols, 2);
    EXPECT_EQ(spec.rows, 2);
    EXPECT_NEAR(spec.row_gap, 0.55, EPS);
    // The back row stands at half the front row's width, 0.7 against 1.4, and 0.55 further back,
    // which is job 1's whole row gap.
    const double xs[4] = {-1.4, 1.4, -0.7, 0.7};
    const double ys[4] = {8.21, 8.21, 8.76, 8.76};
    ASSERT_EQ(spec.columns.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const ColumnEntry& c = spec.columns[i];
        EXPECT_EQ(c.kind, Tuning::COL_STANDARD);
        // Columns are stored row by row, so with two in a row the remainder is the column and the
        // quotient the row: i = 2 is column 0 of row 1, back left.
        EXPECT_EQ(c.col, static_cast<std::int64_t>(i % 2));
        EXPECT_EQ(c.row, static_cast<std::int64_t>(i / 2));
        EXPECT_NEAR(c.x, xs[i], EPS);
        EXPECT_NEAR(c.y, ys[i], EPS);
        EXPECT_EQ(c.r, 0.25);
        EXPECT_EQ(c.strength, 8000.0);
        EXPECT_EQ(c.carries, 1.0);
    }
    ASSERT_EQ(spec.infill.size(), 1U);
    // The one bay fills the front row between -1.4 and 1.4, which gives centre 0.0 and width 2.8.
    EXPECT_EQ(spec.infill[0], (InfillEntry{Tuning::INFILL_BLOCK, 0, 0.0, Tuning::FACADE_Y, 2.8, 2500.0}));
    // The plate reaches 0.4 past the outer columns: -1.4 - 0.4 = -1.8 in x and 8.21 - 0.4 = 7.81
    // in y.
    EXPECT_NEAR(spec.plate.position.x, -1.8, EPS);
    EXPECT_NEAR(spec.plate.position.y, 7.81, EPS);
    EXPECT_NEAR(spec.plate.size.x, 3.6, EPS);
    EXPECT_NEAR(spec.plate.size.y, 6.0, EPS);
    // The lot adds the district margin of 2.5 on both sides: -1.8 - 2.5 = -4.3, and 3.6 + 5.0 =
    // 8.6 wide. Its depth is the plate's far edge, 13.81, plus the height of 7.0 and 1.0 more.
    EXPECT_NEAR(spec.lot.position.x, -4.3, EPS);
    EXPECT_EQ(spec.lot.position.y, 0.0);
    EXPECT_NEAR(spec.lot.size.x, 8.6, EPS);
    EXPECT_NEAR(spec.lot.size.y, 21.81, EPS);
    EXPECT_EQ(spec.holds_at, 0.0);
    EXPECT_EQ(spec.band, 0.4);
    EXPECT_EQ(spec.spread, 0.8);
    EXPECT_EQ(spec.neighbours, (Neighbours{false, false}));
    EXPECT_EQ(spec.rival, "");
    // The finish is filled in even without a rival, as mark 8 + 1, so rival and not rival_finish
    // tells whether one is working.
    EXPECT_EQ(spec.rival_finish, 9);
    // Centred on x = 0 and running from y = -3.6 to 0, the crane's rectangle ends exactly where
    // the lot begins.
    EXPECT_EQ(spec.crane, (PlanRect{{-1.3, -3.6}, {2.6, 3.6}}));
    EXPECT_EQ(TuningJobs::swing_mark_for(1), 8);
    EXPECT_EQ(TuningJobs::job_fee_for(1), 600);
    EXPECT_EQ(TuningJobs::cable_for(1), 4.0);
}

TEST(TuningJobs, JobTwoAddsAWeakBackLeftColumnAndTheRightHandHouse)
{
    const BuildingSpec spec = TuningJobs::building_for(2);
    ASSERT_EQ(spec.columns.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Index 2 is the back left column, the first of the second row in a 2 x 2 grid.
        EXPECT_EQ(spec.columns[i].kind, i == 2 ? Tuning::COL_WEAK : Tuning::COL_STANDARD) << i;
    }
    // A weak column is thinner than the standard 0.25 and carries 0.4 of the standard 1.0.
    EXPECT_EQ(spec.columns[2].r, 0.195);
    EXPECT_EQ(spec.columns[2].carries, 0.4);
    EXPECT_EQ(spec.neighbours, (Neighbours{false, true}));
    EXPECT_EQ(spec.holds_at, 0.5);
    EXPECT_EQ(TuningJobs::swing_mark_for(2), 4);
    EXPECT_EQ(TuningJobs::job_fee_for(2), 640);
}

TEST(TuningJobs, JobThreeIsTheFirstThreeStoreyThreeColumnBuilding)
{
    const BuildingSpec spec = TuningJobs::building_for(3);
    EXPECT_EQ(spec.floors, 3);
    EXPECT_EQ(spec.cols, 3);
    EXPECT_EQ(spec.columns.size(), 6U);
    EXPECT_EQ(spec.infill.size(), 2U);
    EXPECT_EQ(spec.neighbours, (Neighbours{true, true}));
    EXPECT_EQ(spec.look, TuningJobs::LOOK_SHOP);
    // Checks job 2 as well, so that the step up to three storeys and three columns falls exactly
    // at job 3.
    EXPECT_EQ(TuningJobs::floors_for(2), 2);
    EXPECT_EQ(TuningJobs::grid_for(2).cols, 2);
}

TEST(TuningJobs, JobFifteenOpensDowntownWithThreeNarrowingRows)
{
    const BuildingSpec spec = TuningJobs::building_for(15);
    EXPECT_EQ(spec.floors, 4);
    ASSERT_EQ(spec.cols, 3);
    ASSERT_EQ(spec.rows, 3);
    // The row gap spans front to back and is shared among the rows: job 15 has 0.9, so three rows
    // stand 0.45 apart.
    const double row_y[3] = {8.21, 8.66, 9.11};
    // The outer columns draw in to a half and then three tenths of the front row's 2.8, while the
    // middle column stays at x = 0.
    const double outer_x[3] = {2.8, 1.4, 0.84};
    for (std::size_t row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_NEAR(spec.columns[row * 3].y, row_y[row], EPS);
        EXPECT_NEAR(spec.columns[row * 3].x, -outer_x[row], EPS);
        EXPECT_NEAR(spec.columns[row * 3 + 1].x, 0.0, EPS);
        EXPECT_NEAR(spec.columns[row * 3 + 2].x, outer_x[row], EPS);
    }
    EXPECT_EQ(spec.holds_at, 0.6);
    EXPECT_EQ(TuningJobs::lot_margin_for(15), 1.6);
}

TEST(TuningJobs, EndlessContractsAreTwelveStoreyTowersThatKeepVarying)
{
    // Size, mark and gap are fixed for endless contracts, so variety has to come from the column
    // kinds and the look; the sets count the distinct ones.
    std::set<std::vector<std::int64_t>> kind_sets;
    std::set<std::int64_t> looks;
    for (std::int64_t job = 36; job <= 80; ++job)
    {
        SCOPED_TRACE(job);
        const BuildingSpec spec = TuningJobs::building_for(job);
        EXPECT_EQ(spec.floors, 12);
        EXPECT_EQ(spec.cols, 4);
        EXPECT_EQ(spec.rows, 3);
        EXPECT_EQ(spec.holds_at, 0.65);
        EXPECT_EQ(TuningJobs::lot_margin_for(job), 1.2);
        EXPECT_EQ(TuningJobs::cable_for(job), 4.8);
        EXPECT_EQ(TuningJobs::swing_mark_for(job), 15);
        EXPECT_GT(TuningJobs::swing_mark_for(job), TuningJobs::swing_mark_for(35));
        EXPECT_EQ(TuningJobs::job_fee_for(job), 600 + 40 * (job - 1));
        EXPECT_NEAR(spec.row_gap, 1.4, EPS);
        kind_sets.insert(TuningJobs::building_kinds_for(job, 4, 3));
        looks.insert(spec.look);
    }
    EXPECT_EQ(TuningJobs::job_fee_for(36), 2000);
    EXPECT_GT(kind_sets.size(), 10U);
    // Houses are ruled out because 12 storeys is above their limit of 3.
    EXPECT_EQ(looks, (std::set<std::int64_t>{TuningJobs::LOOK_SHOP, TuningJobs::LOOK_OFFICE}));
}

TEST(TuningJobs, EverySpecIsRepeatableAndBuiltFromTheKindTables)
{
    for (std::int64_t job = 1; job <= 60; ++job)
    {
        SCOPED_TRACE(job);
        const BuildingSpec spec = TuningJobs::building_for(job);
        // Building the same job twice must give an equal spec, so whatever is picked by hash may
        // depend only on the job number.
        EXPECT_EQ(spec, TuningJobs::building_for(job));
        EXPECT_EQ(spec, Tuning::building_for(job));
        const ColumnGrid grid = TuningJobs::grid_for(job);
        ASSERT_EQ(static_cast<std::int64_t>(spec.columns.size()), grid.cols * grid.rows);
        // Bays lie between neighbouring front-row columns, so there is one fewer than there are
        // columns.
        ASSERT_EQ(static_cast<std::int64_t>(spec.infill.size()), grid.cols - 1);
        const std::vector<std::int64_t> kinds = TuningJobs::building_kinds_for(job, grid.cols, grid.rows);
        for (std::size_t i = 0; i < spec.columns.size(); ++i)
        {
            const ColumnEntry& c = spec.columns[i];
            EXPECT_EQ(static_cast<std::size_t>(c.row * spec.cols + c.col), i);
            EXPECT_EQ(c.kind, kinds[i]);
            EXPECT_EQ(c.strength, Tuning::column_strength(c.kind));
            EXPECT_EQ(c.r, Tuning::column_radius(c.kind));
            EXPECT_EQ(c.carries, Tuning::column_capacity(c.kind));
        }
        const std::vector<std::int64_t> infill = TuningJobs::infill_kinds_for(job, grid.cols - 1);
        for (std::size_t b = 0; b < spec.infill.size(); ++b)
        {
            EXPECT_EQ(spec.infill[b].kind, infill[b]);
            EXPECT_EQ(spec.infill[b].strength, Tuning::infill_strength(infill[b]));
            EXPECT_EQ(spec.infill[b].y, Tuning::FACADE_Y);
            // Each bay sits between its two front-row columns.
            EXPECT_NEAR(spec.infill[b].x, (spec.columns[b].x + spec.columns[b + 1].x) / 2.0, EPS);
        }
        // A backward topple lands inside the lot.
        EXPECT_GE(spec.lot.end().y, spec.plate.end().y + spec.height - EPS);
        EXPECT_EQ(spec.rival, TuningJobs::rival_side_for(job));
        EXPECT_EQ(spec.look, TuningJobs::look_for(job));
    }
}

TEST(TuningJobs, JobsBelowOneBuildJobOnesBuilding)
{
    BuildingSpec zero = TuningJobs::building_for(0);
    BuildingSpec one = TuningJobs::building_for(1);
    // Compares chosen fields instead of whole specs, so nothing is required of the job number
    // stored in each.
    EXPECT_EQ(zero.columns, one.columns);
    EXPECT_EQ(zero.infill, one.infill);
    EXPECT_EQ(zero.plate, one.plate);
    EXPECT_EQ(zero.lot, one.lot);
    EXPECT_EQ(zero.holds_at, one.holds_at);
    EXPECT_EQ(zero.neighbours, one.neighbours);
    EXPECT_EQ(zero.rival_finish, one.rival_finish);
}

TEST(TuningJobs, TuningCarriesTheJobTablesUnderTheSameNames)
{
    EXPECT_EQ(Tuning::JOBS_PER_DISTRICT, 7);
    EXPECT_EQ(Tuning::DISTRICTS, 5);
    EXPECT_EQ(Tuning::JOB_FEE, 600);
    EXPECT_EQ(Tuning::NEIGHBOUR_DOCK, 0.4);
    EXPECT_EQ(Tuning::SWING_MARGIN, 0.25);
    // Compares addresses, not values: Tuning must expose the very same table, so that no second
    // copy can drift from the first.
    EXPECT_EQ(&Tuning::SWING_PLANNER, &TuningJobs::SWING_PLANNER);
    EXPECT_EQ(Tuning::DISTRICT_CABLE[3], 4.8);
    EXPECT_EQ(Tuning::DISTRICT_NAMES[2], "DOWNTOWN");
    EXPECT_EQ(Tuning::DISTRICT_GATE[4], 60);
    EXPECT_EQ(Tuning::LOOKS, 3);
    EXPECT_EQ(Tuning::LOOK_HOUSE, 2);
    EXPECT_EQ(Tuning::STOREY, 3.2);
    EXPECT_EQ(Tuning::EAVE, 0.4);
    // The samples cover the first job, a campaign house, the last campaign job and an endless
    // contract.
    for (const std::int64_t job : std::initializer_list<std::int64_t>{1, 9, 35, 77})
    {
        EXPECT_EQ(Tuning::district_of(job), TuningJobs::district_of(job));
        EXPECT_EQ(Tuning::floors_for(job), TuningJobs::floors_for(job));
        EXPECT_EQ(Tuning::neighbours_for(job), TuningJobs::neighbours_for(job));
        EXPECT_EQ(Tuning::job_fee_for(job), TuningJobs::job_fee_for(job));
        EXPECT_EQ(Tuning::cable_for(job), TuningJobs::cable_for(job));
        EXPECT_EQ(Tuning::swing_mark_for(job), TuningJobs::swing_mark_for(job));
        EXPECT_EQ(Tuning::look_for(job), TuningJobs::look_for(job));
    }
}

} // namespace
} // namespace razebrook
