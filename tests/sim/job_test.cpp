// Tests of job cards and of scoring a landed building: the outcome table, rival boundaries, cascade salvage,
// events and the lap pick.
#include "sim/job.h"
#include "sim/lap_pick.h"
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace razebrook
{
namespace
{

using Loadout = std::map<std::string, int>;
using Names = std::vector<std::string>;

// How a test-built building has come down: clean inside its lot with four columns broken, unless told.
struct Fallen
{
    bool fallen = true;
    bool in_lot = true;
    Names hit;
    bool buried = false;
    // A count, not a list of columns: built() breaks the columns with indices 0 to broken - 1.
    int broken = 4;
    std::int64_t best_chain = 0;
    std::int64_t rival_pieces = 0;

    // The setters return *this so that calls chain, as in Fallen().onto({"left"}).on_crane(). The
    // reference points into a temporary that ends with the full expression, so copy the result or
    // pass it straight on; never keep the reference. This one leaves in_lot true, which is why the
    // outcome table masks in_lot with fallen.
    Fallen& standing(int columns_broken)
    {
        fallen = false;
        broken = columns_broken;
        return *this;
    }
    // Leaves hit empty: a fall can miss the lot without touching a house.
    Fallen& out()
    {
        in_lot = false;
        return *this;
    }
    // Clears in_lot as well, because a building that lands on a house has left its lot. Names are
    // the sides, "left" and "right".
    Fallen& onto(Names houses)
    {
        in_lot = false;
        hit = std::move(houses);
        return *this;
    }
    // Touches only the buried flag, so it combines with a clean fall as well as with onto().
    Fallen& on_crane()
    {
        buried = true;
        return *this;
    }
    Fallen& chain(std::int64_t c)
    {
        best_chain = c;
        return *this;
    }
    Fallen& pieces(std::int64_t n)
    {
        rival_pieces = n;
        return *this;
    }
};

// Sets the end state of a fall by hand on the job's own building, with no swings simulated.
// Scoring tests can then reach any outcome directly, and the swing count is whatever they pass to
// Job::score.
Building built(std::int64_t job, const Fallen& f)
{
    Building b = Building::for_job(job);
    b.fallen = f.fallen;
    b.fall.in_lot = f.in_lot;
    b.fall.neighbours = f.hit;
    b.fall.buried = f.buried;
    std::vector<std::int64_t> gone;
    // Stops at the building's real column count so that no index is out of range. A building with
    // fewer than f.broken columns would get fewer broken ones, while the outcome table still
    // expects s.pillars to equal f.broken.
    for (std::int64_t i = 0; i < f.broken && i < static_cast<std::int64_t>(b.columns.size()); ++i)
    {
        gone.push_back(i);
    }
    b.mark_columns_broken(gone);
    b.best_chain = f.best_chain;
    b.rival_pieces = f.rival_pieces;
    return b;
}

// [SECTION] Outcomes

TEST(JobScore, TheOutcomeTableOverTestBuiltBuildings)
{
    struct Case
    {
        const char* name;
        std::int64_t job;
        Fallen fall;
        std::int64_t swings;
        // Part name to rung. An absent "cab" and a "cab" at rung 0 are separate rows, and both
        // must end as BURIED.
        Loadout parts;
        const char* verdict;
        bool signed_off;
        // Three for a clean fall within the mark, two for a clean one over it, one for leaving the
        // lot or for a braced crane, none when the job is not signed off.
        std::int64_t stars;
        std::int64_t pay;
        // In signed-off rows pay and docked add up to the fee: one house on job 3 gives 408 + 272
        // = 680, and cab rung 1 on job 1 gives 300 + 300 = 600. Rows that are not signed off have
        // zero in both.
        std::int64_t docked;
        // Follows pay, not the fee: 15 percent, rounded, without a net. Pay of 450 gives 67.5, so
        // 68; pay of 136 gives 20.4, so 20. Net rung 2 lifts 90 to 117.
        std::int64_t salvage;
        // Compared as a vector, so order counts: "job_2" or "rail_stars" comes before
        // "within_count", and "clean_lot" comes last.
        Names events;
    };
    // Job 1: fee 600, mark 8. Job 3: fee 680, mark 8, both houses next door.
    const Case cases[] = {
        {"untouched", 1, Fallen().standing(0), 0, {}, "STANDING", false, 0, 0, 0, 0, {}},
        {"one column down after 30 swings",
         1,
         Fallen().standing(1),
         30,
         {},
         "STANDING",
         false,
         0,
         0,
         0,
         0,
         {}},
        {"buried, bare cab", 1, Fallen().on_crane(), 3, {}, "BURIED", false, 0, 0, 0, 0, {"buried"}},
        {"buried, cab rung 0",
         1,
         Fallen().on_crane(),
         3,
         {{"cab", 0}},
         "BURIED",
         false,
         0,
         0,
         0,
         0,
         {"buried"}},
        {"buried, cab rung 1",
         1,
         Fallen().on_crane(),
         3,
         {{"cab", 1}},
         "BRACED",
         true,
         1,
         300,
         300,
         45,
         {"buried"}},
        {"buried, cab rung 2",
         1,
         Fallen().on_crane(),
         3,
         {{"cab", 2}},
         "BRACED",
         true,
         1,
         450,
         150,
         68,
         {"buried"}},
        {"buried and out of the lot onto a house",
         3,
         Fallen().onto({"left"}).on_crane(),
         1,
         {{"cab", 1}},
         "BRACED",
         true,
         1,
         340,
         340,
         51,
         {"buried"}},
        {"clean in exactly the mark",
         1,
         Fallen(),
         8,
         {},
         "DOWN",
         true,
         3,
         600,
         0,
         90,
         {"within_count", "clean_lot"}},
        {"clean one swing over", 1, Fallen(), 9, {}, "DOWN", true, 2, 600, 0, 90, {"over_mark", "clean_lot"}},
        {"out of the lot, no house", 1, Fallen().out(), 2, {}, "DOWN", true, 1, 600, 0, 90, {"within_count"}},
        {"onto the left house in one swing",
         3,
         Fallen().onto({"left"}),
         1,
         {},
         "DOWN",
         true,
         1,
         408,
         272,
         61,
         {"within_count"}},
        {"onto both houses",
         3,
         Fallen().onto({"left", "right"}),
         1,
         {},
         "DOWN",
         true,
         1,
         136,
         544,
         20,
         {"within_count"}},
        {"net rung 2 banks more",
         1,
         Fallen(),
         4,
         {{"net", 2}},
         "DOWN",
         true,
         3,
         600,
         0,
         117,
         {"within_count", "clean_lot"}},
        {"job 2 earns its own event",
         2,
         Fallen(),
         1,
         {},
         "DOWN",
         true,
         3,
         640,
         0,
         96,
         {"job_2", "within_count", "clean_lot"}},
        {"three stars in the rail yard",
         8,
         Fallen(),
         1,
         {},
         "DOWN",
         true,
         3,
         880,
         0,
         132,
         {"rail_stars", "within_count", "clean_lot"}},
        {"two stars in the rail yard",
         8,
         Fallen(),
         99,
         {},
         "DOWN",
         true,
         2,
         880,
         0,
         132,
         {"over_mark", "clean_lot"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Building b = built(c.job, c.fall);
        const ScoreRecord s = Job::score(c.job, b, c.swings, c.parts);
        EXPECT_EQ(s.verdict, c.verdict);
        EXPECT_EQ(s.signed_off, c.signed_off);
        EXPECT_EQ(s.stars, c.stars);
        EXPECT_EQ(s.pay, c.pay);
        EXPECT_EQ(s.docked, c.docked);
        EXPECT_EQ(s.salvage, c.salvage);
        EXPECT_EQ(s.events, c.events);
        // Fee and mark are reported for every outcome, even when the job pays nothing.
        EXPECT_EQ(s.fee, TuningJobs::job_fee_for(c.job));
        EXPECT_EQ(s.mark, TuningJobs::swing_mark_for(c.job));
        EXPECT_EQ(s.swings, c.swings);
        // A standing building reports no pillars even if some columns are gone: the row with one
        // column down expects 0, not 1.
        EXPECT_EQ(s.pillars, c.fall.fallen ? c.fall.broken : 0);
        EXPECT_EQ(s.in_lot, c.fall.fallen && c.fall.in_lot);
        EXPECT_EQ(s.neighbours, c.fall.fallen ? c.fall.hit : Names{});
        EXPECT_GE(s.pay, 0);
        // No row sets a chain, so this must stay 0; the cascade has its own test below.
        EXPECT_EQ(s.cascade, 0);
    }
}

TEST(JobScore, MoreHousesHitNeverPayMoreAndNeverBelowNothing)
{
    for (std::int64_t job = 3; job <= 40; ++job)
    {
        SCOPED_TRACE(job);
        const ScoreRecord one = Job::score(job, built(job, Fallen().onto({"left"})), 1);
        const ScoreRecord both = Job::score(job, built(job, Fallen().onto({"left", "right"})), 1);
        const std::int64_t fee = TuningJobs::job_fee_for(job);
        EXPECT_EQ(one.docked, std::llround(static_cast<double>(fee) * 0.4));
        // With one swing, hitting only the left house can still beat a rival on the right. The
        // bonus is taken out first so that the dock alone is compared.
        EXPECT_EQ(one.pay - one.rival.bonus, fee - one.docked);
        EXPECT_LT(both.pay, one.pay);
        EXPECT_GE(both.pay, 0);
        EXPECT_EQ(one.stars, 1);
        EXPECT_TRUE(one.signed_off);
    }
}

// [SECTION] Rival

TEST(JobRival, ACleanFallWinsAtExactlyTheRivalsFinishAndLosesOneSwingLater)
{
    for (const std::int64_t job : {13, 14, 23, 35})
    {
        SCOPED_TRACE(job);
        // An ASSERT leaves the whole test at once, so a job without a rival is reported here
        // instead of as a string of board mismatches.
        ASSERT_FALSE(TuningJobs::rival_side_for(job).empty());
        const std::int64_t fee = TuningJobs::job_fee_for(job);
        // The rival finishes one swing after the mark. With a mark of 8, nine swings still win
        // although they are over the mark, and ten lose.
        const std::int64_t finish = TuningJobs::swing_mark_for(job) + 1;
        const std::int64_t bonus = std::llround(static_cast<double>(fee) * 0.25);
        const Building b = built(job, Fallen());
        const ScoreRecord win = Job::score(job, b, finish);
        EXPECT_TRUE(win.rival.on);
        EXPECT_EQ(win.rival.side, TuningJobs::rival_side_for(job));
        EXPECT_EQ(win.rival.finish, finish);
        EXPECT_TRUE(win.rival.win);
        EXPECT_EQ(win.rival.bonus, bonus);
        EXPECT_EQ(win.pay, fee + bonus);
        // Salvage is worked out on pay with the bonus included, so a win raises both.
        EXPECT_EQ(win.salvage, Tuning::salvage_from_job(fee + bonus, 0));
        const ScoreRecord lose = Job::score(job, b, finish + 1);
        EXPECT_FALSE(lose.rival.win);
        EXPECT_EQ(lose.rival.bonus, 0);
        EXPECT_EQ(lose.pay, fee);
        EXPECT_TRUE(lose.signed_off);
    }
}

TEST(JobRival, HittingTheRivalsHouseNeverWinsAndItsFineIsThatHousesDock)
{
    const std::int64_t job = 13; // rival on the right
    const std::int64_t fee = TuningJobs::job_fee_for(job);
    const ScoreRecord s = Job::score(job, built(job, Fallen().onto({"right"})), 1);
    EXPECT_FALSE(s.rival.win);
    EXPECT_EQ(s.docked, std::llround(static_cast<double>(fee) * 0.4));
    // The fine names the same money as the dock and is not taken a second time, as the pay below
    // shows.
    EXPECT_EQ(s.rival.fine, s.docked);
    EXPECT_EQ(s.pay, fee - s.docked);
    // The other house does not spoil the rival's board.
    const ScoreRecord other = Job::score(job, built(job, Fallen().onto({"left"})), 1);
    EXPECT_TRUE(other.rival.win);
    EXPECT_EQ(other.rival.fine, 0);
    // Dock and bonus apply together, each worked out on the full fee. On a fee of 680 that is 680
    // - 272 + 170 = 578.
    EXPECT_EQ(other.pay, fee - other.docked + other.rival.bonus);
}

TEST(JobRival, APieceOnTheRivalsLotOrABuriedCraneLoses)
{
    const std::int64_t job = 23;
    EXPECT_FALSE(Job::score(job, built(job, Fallen().pieces(1)), 1).rival.win);
    EXPECT_EQ(Job::score(job, built(job, Fallen().pieces(1)), 1).rival.pieces, 1);
    // Cab rung 2 gets the job signed off at three quarters of the fee, so the lost board comes
    // from the buried crane and not from an unpaid job.
    const ScoreRecord braced = Job::score(job, built(job, Fallen().on_crane()), 1, {{"cab", 2}});
    EXPECT_FALSE(braced.rival.win);
    EXPECT_EQ(braced.rival.bonus, 0);
    EXPECT_EQ(braced.pay, std::llround(static_cast<double>(TuningJobs::job_fee_for(job)) * 0.75));
    // A standing building has a board, but no win.
    const ScoreRecord standing = Job::score(job, built(job, Fallen().standing(0)), 1);
    EXPECT_TRUE(standing.rival.on);
    EXPECT_FALSE(standing.rival.win);
}

TEST(JobRival, AJobWithoutARivalHasAnEmptyBoard)
{
    for (const std::int64_t job : {1, 7, 12})
    {
        SCOPED_TRACE(job);
        const RivalBoard board = Job::score(job, built(job, Fallen()), 1).rival;
        EXPECT_FALSE(board.on);
        EXPECT_FALSE(board.win);
        EXPECT_EQ(board.side, "");
        EXPECT_EQ(board.bonus, 0);
        EXPECT_EQ(board.fine, 0);
        // The finish is filled in even with no rival, so read board.on before treating it as a
        // real deadline.
        EXPECT_EQ(board.finish, TuningJobs::swing_mark_for(job) + 1);
    }
}

// [SECTION] Cascade salvage

TEST(JobScore, ALongChainAddsExactlyItsCascadeSalvage)
{
    // The values straddle the point where salvage starts: 2 adds nothing, 3 is the first length
    // checked to add some, and 40 is far out.
    for (const std::int64_t chain : {0, 2, 3, 5, 9, 40})
    {
        SCOPED_TRACE(chain);
        const ScoreRecord plain = Job::score(5, built(5, Fallen()), 1);
        const ScoreRecord chained = Job::score(5, built(5, Fallen().chain(chain)), 1);
        // The record keeps the raw chain length, also for a chain of 2 that earns no salvage.
        EXPECT_EQ(chained.cascade, chain);
        EXPECT_EQ(chained.pay, plain.pay);
        EXPECT_EQ(chained.salvage - plain.salvage, Tuning::cascade_salvage(plain.pay, chain));
    }
    EXPECT_EQ(Tuning::cascade_salvage(1000, 2), 0);
    EXPECT_GT(Tuning::cascade_salvage(1000, 3), 0);
    EXPECT_GT(Tuning::cascade_salvage(1000, 5), Tuning::cascade_salvage(1000, 3));
    EXPECT_EQ(Tuning::cascade_salvage(1000, 40), 300);
    // A chain on a buried crane counts for nothing.
    EXPECT_EQ(Job::score(5, built(5, Fallen().on_crane().chain(9)), 1, {{"cab", 1}}).cascade, 0);
}

// [SECTION] Cards

TEST(JobCard, ACardIsTheSameOnEveryCallAndCarriesTheMarkAndFee)
{
    for (std::int64_t job = 1; job <= 40; ++job)
    {
        SCOPED_TRACE(job);
        const JobCard card = Job::describe(job);
        EXPECT_EQ(card, Job::describe(job));
        EXPECT_EQ(card.job, job);
        EXPECT_EQ(card.mark, TuningJobs::swing_mark_for(job));
        EXPECT_EQ(card.fee, TuningJobs::job_fee_for(job));
        EXPECT_LE(card.line.size(), 72U);
    }
    EXPECT_EQ(Job::describe(1).fee, 600);
    EXPECT_EQ(Job::describe(1).mark, 8);
}

TEST(JobCard, NeighbouringJobsHaveDifferentClientsAndLines)
{
    // The pair 7 and 8 straddles two laps. Inside a lap the pick never repeats a row, but each lap
    // has its own rotation, so the last row of one could equal the first of the next. Changing a
    // salt or stride can break this pair.
    for (std::int64_t job = 1; job <= 8; ++job)
    {
        SCOPED_TRACE(job);
        EXPECT_NE(Job::describe(job).client, Job::describe(job + 1).client);
        EXPECT_NE(Job::describe(job).line, Job::describe(job + 1).line);
    }
}

TEST(JobCard, EveryLapOfSevenJobsMeetsEveryClientAndLineOnce)
{
    // Each start is 1 plus a multiple of 7, such as 701 = 1 + 7 * 100. A window that began mid-lap
    // would mix two rotations and could repeat a row.
    for (const std::int64_t first : {1, 8, 15, 22, 29, 36, 701, 7000001})
    {
        SCOPED_TRACE(first);
        std::set<std::string> clients;
        std::set<std::string> lines;
        for (std::int64_t job = first; job < first + 7; ++job)
        {
            clients.insert(Job::describe(job).client);
            lines.insert(Job::describe(job).line);
        }
        EXPECT_EQ(clients.size(), 7U);
        EXPECT_EQ(lines.size(), 7U);
    }
}

// [SECTION] The lap pick

TEST(JobCard, CardsDrawTheirRowsWithTheSharedLapPick)
{
    // Starts below job 1 to cover negative laps: -20 is 1 - 21, the first number of lap -3.
    for (std::int64_t job = -20; job <= 60; ++job)
    {
        SCOPED_TRACE(job);
        EXPECT_EQ(Job::_pick(job, 53, 7, 3), lap_pick(job, 53, 7, 3));
        // Clients use salt 53 and stride 3, lines salt 67 and stride 5, so the two rotate
        // separately. Neither stride shares a factor with 7, hence a lap visits all rows: from
        // rotation 0, stride 3 gives 0, 3, 6, 2, 5, 1, 4. The cast relies on lap_pick never being
        // negative.
        EXPECT_EQ(Job::describe(job).client, Job::CLIENTS[static_cast<std::size_t>(lap_pick(job, 53, 7, 3))]);
        EXPECT_EQ(Job::describe(job).line, Job::LINES[static_cast<std::size_t>(lap_pick(job, 67, 7, 5))]);
    }
}

} // namespace
} // namespace razebrook
