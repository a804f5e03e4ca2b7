// The bot policies: the planner's swing counts over the campaign, the other policies' outcomes, the
// operator's first answers and first swing, the aim helpers, the break-order search and the branches that
// ordinary play never reaches.
#include "dev/bot_run.h"
#include "dev/yard_bot.h"
#include "sim/job.h"
#include "sim/mechanics/angles.h"
#include "sim/swing_yard.h"
#include "sim/tuning_jobs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// Multiplying by this turns degrees into radians, so tests can write angles in degrees: 42.0 * DEG
// is 42 degrees, the jib's furthest turn in the aim tests below.
constexpr double DEG = Angles::RAD_PER_DEG;

// One job played to its clear (or 300 s) by a policy, from an empty memory, on a yard with the district's
// cable and no loadout.
struct Played
{
    // Held by pointer, so the yard stays at one address when a Played is moved.
    std::unique_ptr<SwingYard> yard;
    BotMemory mem;
    // Taken once after the last tick, so it does not follow later changes to the yard.
    ScoreRecord score;
};

// The score is read from the building and swing count as the run left them, so it has to come
// after BotRun::play. A run that ends on the time limit is scored too, which is why tests that
// need a fall assert it themselves.
Played play(std::int64_t job, std::string_view policy)
{
    Played p;
    p.yard = std::make_unique<SwingYard>(static_cast<int>(job), TuningJobs::cable_for(job));
    BotRun::play(policy, *p.yard, p.mem);
    p.score = Job::score(job, *p.yard->building, p.yard->swing->swings);
    return p;
}

// gtest wants parameter names made of letters, digits and underscores, unique within the suite.
// Job 7 becomes "Job7", giving a name such as Campaign/YardBotFirstSwing.<test>/Job7 that can be
// filtered on.
std::string job_name(const testing::TestParamInfo<std::int64_t>& info)
{
    std::string name = "Job";
    name += std::to_string(info.param);
    return name;
}

// Both ends are included: jobs(4, 35) gives 32 values, 4 to 35.
std::vector<std::int64_t> jobs(std::int64_t first, std::int64_t last)
{
    std::vector<std::int64_t> out;
    for (std::int64_t j = first; j <= last; ++j)
    {
        out.push_back(j);
    }
    return out;
}

// [SECTION] The planner over the campaign

class YardBotPlanner : public testing::TestWithParam<std::int64_t>
{
};

// Ticks the yard by hand instead of calling play(), because the flags below describe moments
// during the run that the final state no longer shows. Each flag is sticky: one bad tick anywhere
// fails the test.
TEST_P(YardBotPlanner, BringsTheJobDownCleanInExactlyThePlannerCount)
{
    const std::int64_t job = GetParam();
    Played p;
    p.yard = std::make_unique<SwingYard>(static_cast<int>(job), TuningJobs::cable_for(job));
    // The planner's play never opens the trim window, leaves a throw pending or hauls a ball loose.
    bool trimmed = false;
    bool pending = false;
    bool unstuck = false;
    bool finite = true;
    while (!p.yard->is_cleared && p.yard->time < BotRun::MOST_SECONDS)
    {
        BotRun::tick(YardBot::PLANNER, *p.yard, p.mem);
        trimmed = trimmed || p.yard->trimming;
        pending = pending || p.yard->throw_pending;
        // An ordinary aim keeps the thumb's y at 0, so a positive y in the "aim" phase means the
        // straight haul that unhooks a stuck ball.
        unstuck = unstuck || (p.mem.phase == "aim" && p.yard->thumb.y > 0.0);
        finite = finite && std::isfinite(p.yard->swing->theta) && std::isfinite(p.yard->swing->phi);
    }
    p.score = Job::score(job, *p.yard->building, p.yard->swing->swings);
    EXPECT_FALSE(trimmed);
    EXPECT_FALSE(pending);
    EXPECT_FALSE(unstuck);
    EXPECT_TRUE(finite);
    EXPECT_EQ(p.yard->swing->clangs, 0);
    EXPECT_EQ(p.yard->swing->alarms, 0);
    const Building& b = *p.yard->building;
    // Fatal, because the checks after it read the fall record, which says something about this run
    // only once the building is down.
    ASSERT_TRUE(b.fallen);
    EXPECT_TRUE(p.yard->is_cleared);
    EXPECT_TRUE(b.fall.in_lot);
    EXPECT_TRUE(b.fall.neighbours.empty());
    EXPECT_FALSE(b.fall.buried);
    // The table starts at index 0 and jobs at 1, so job 1 reads entry 0 and job 35 entry 34. This
    // is equality, not a ceiling: a planner that gets by with fewer swings fails here too, and the
    // table has to change with it.
    EXPECT_EQ(p.yard->swing->swings, TuningJobs::SWING_PLANNER[static_cast<std::size_t>(job - 1)]);
    EXPECT_LE(p.score.swings, p.score.mark);
    EXPECT_EQ(p.score.verdict, Job::DOWN);
    EXPECT_EQ(p.score.stars, 3);
    EXPECT_EQ(p.score.docked, 0);
    // Nothing is docked, so the pay is the whole fee plus the bonus that the score itself
    // recorded. The last check in the rival branch then ties that bonus to the tuning table's
    // figure.
    EXPECT_EQ(p.score.pay, p.score.fee + p.score.rival.bonus);
    if (p.score.rival.on)
    {
        // On the campaign's rival jobs the planner keeps off the rival's lot and beats the rival.
        EXPECT_EQ(b.rival_pieces, 0);
        EXPECT_TRUE(p.score.rival.win);
        EXPECT_EQ(p.score.pay, p.score.fee + TuningJobs::rival_bonus_for(job));
    }
}

// The range is written out, not taken from CAMPAIGN_JOBS, so a longer campaign needs it widened by
// hand, along with entries in SWING_PLANNER.
INSTANTIATE_TEST_SUITE_P(Campaign, YardBotPlanner, testing::ValuesIn(jobs(1, 35)), job_name);

// The planner test checks rivals only where a job has one, so it would pass quietly if the rivals
// vanished. This list pins which jobs carry them.
TEST(YardBotPlanner, CampaignRivalJobsAreTheEightListed)
{
    std::vector<std::int64_t> rivals;
    for (std::int64_t job = 1; job <= TuningJobs::CAMPAIGN_JOBS; ++job)
    {
        if (TuningJobs::rival_for(job))
        {
            rivals.push_back(job);
        }
    }
    // The loop counts upwards, so the list must be ascending; a missing job and an extra one both
    // fail.
    EXPECT_EQ(rivals, (std::vector<std::int64_t>{13, 14, 21, 23, 25, 26, 28, 35}));
}

class YardBotEndless : public testing::TestWithParam<std::int64_t>
{
};

// Whether the planner keeps off a rival's lot is not claimed here: on some endless rival jobs it does not.
TEST_P(YardBotEndless, PlannerBringsTheContractDownWithinTheEndlessMark)
{
    const std::int64_t job = GetParam();
    const Played p = play(job, YardBot::PLANNER);
    ASSERT_TRUE(p.yard->building->fallen);
    // With the next line this is a ceiling of 15 swings: 15 passes and 16 fails. Unlike the
    // campaign there is no table of exact counts for these jobs.
    EXPECT_LE(p.yard->swing->swings, TuningJobs::swing_mark_for(job));
    EXPECT_EQ(TuningJobs::swing_mark_for(job), 15);
}

INSTANTIATE_TEST_SUITE_P(Endless, YardBotEndless, testing::ValuesIn(jobs(36, 45)), job_name);

// [SECTION] The other policies

TEST(YardBotPassive, NeverTouchesTheGlassOnJobOne)
{
    SwingYard yard(1, TuningJobs::cable_for(1));
    BotMemory mem;
    bool touched = false;
    // Runs to the full time limit with no test for a cleared yard, since the claim covers the
    // whole run. The thumb is read after each tick because thumb_down tells only the present
    // state.
    while (yard.time < BotRun::MOST_SECONDS)
    {
        BotRun::tick(YardBot::PASSIVE, yard, mem);
        touched = touched || yard.thumb_down;
    }
    EXPECT_FALSE(touched);
    EXPECT_EQ(yard.swing->swings, 0);
    const ScoreRecord score = Job::score(1, *yard.building, yard.swing->swings);
    EXPECT_FALSE(yard.building->fallen);
    EXPECT_EQ(score.verdict, Job::STANDING);
    EXPECT_FALSE(score.signed_off);
    EXPECT_EQ(score.pay, 0);
    EXPECT_EQ(score.stars, 0);
}

// Names are matched exactly: "OPERATOR" in capitals gets thumb up, while the constant
// YardBot::OPERATOR answers thumb down on the same fresh yard. One yard and one memory serve every
// name, because each pass also checks that the memory is still in its default state.
TEST(YardBotPolicies, UnknownNamesAnswerThumbUp)
{
    SwingYard yard(1, TuningJobs::cable_for(1));
    BotMemory mem;
    for (const char* name : {"passive", "nobody", "", "OPERATOR"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(YardBot::wants(name, yard, mem), ThumbAnswer{});
        EXPECT_EQ(mem, BotMemory{});
    }
}

// The stars are checked job by job, but the swings only as a sum over the seven jobs, so a single
// job may go over a quarter more if others make up for it.
TEST(YardBotPumper, DistrictZeroAtTwoStarsEachAndAQuarterMoreSwingsAtMost)
{
    std::int64_t pumper_total = 0;
    std::int64_t planner_total = 0;
    for (std::int64_t job = 1; job <= 7; ++job)
    {
        SCOPED_TRACE(job);
        const Played p = play(job, YardBot::PUMPER);
        ASSERT_TRUE(p.yard->building->fallen);
        EXPECT_GE(p.score.stars, 2);
        pumper_total += p.yard->swing->swings;
        planner_total += TuningJobs::SWING_PLANNER[static_cast<std::size_t>(job - 1)];
    }
    // Integer arithmetic for 1.25 times the planner's total, rounded up: a total of 10 gives 53 /
    // 4 = 13, where the exact figure is 12.5. Without the + 3 it would round down to 12.
    EXPECT_LE(pumper_total, (planner_total * 5 + 3) / 4);
}

class YardBotFrontFirst : public testing::TestWithParam<std::int64_t>
{
};

// The building does come down here, yet burying the crane overrides that: the verdict is BURIED
// and both pay and stars are zero. So a fallen building alone does not mean a paid job.
TEST_P(YardBotFrontFirst, BuriesTheCraneFromJobFourOn)
{
    const std::int64_t job = GetParam();
    const Played p = play(job, YardBot::FRONT_FIRST);
    ASSERT_TRUE(p.yard->building->fallen);
    EXPECT_TRUE(p.yard->building->fall.buried);
    EXPECT_EQ(p.score.verdict, Job::BURIED);
    EXPECT_EQ(p.score.pay, 0);
    EXPECT_EQ(p.score.stars, 0);
}

INSTANTIATE_TEST_SUITE_P(Campaign, YardBotFrontFirst, testing::ValuesIn(jobs(4, 35)), job_name);

// Jobs 4 on earn nothing (above), so the first three jobs' stars are all the stars front_first earns.
TEST(YardBotFrontFirst, FirstJobsComeDownUnburiedAndOpenOnlyTheSecondDistrict)
{
    std::int64_t stars = 0;
    for (std::int64_t job = 1; job <= 3; ++job)
    {
        SCOPED_TRACE(job);
        const Played p = play(job, YardBot::FRONT_FIRST);
        ASSERT_TRUE(p.yard->building->fallen);
        EXPECT_FALSE(p.yard->building->fall.buried);
        stars += p.score.stars;
    }
    // The lower bound lets the sum equal its gate, while the upper one must stay strictly below,
    // since a sum equal to gate 2 would open that district too.
    EXPECT_GE(stars, TuningJobs::DISTRICT_GATE[1]);
    EXPECT_LT(stars, TuningJobs::DISTRICT_GATE[2]);
}

TEST(YardBotToTheStop, CentresTheJibHaulsFullyThenLetsGoAndCatches)
{
    SwingYard yard(1, TuningJobs::cable_for(1));
    BotMemory mem;
    // wants() moves the memory into "haul" but leaves the yard alone, so the loop below still
    // starts from an untouched yard.
    EXPECT_EQ(YardBot::wants(YardBot::TO_THE_STOP, yard, mem), (ThumbAnswer{true, {0.0, 0.0}}));
    EXPECT_EQ(mem.phase, "haul");
    EXPECT_EQ(mem.across, 0.0);
    bool caught = false;
    // Negative means not let go yet, so only the first release is timed; later throws in the same
    // run leave it as it is.
    double let_go_at = -1.0;
    for (int i = 0; i < 60 * 20; ++i)
    {
        // The policy acts before the yard advances, so a phase seen in this pass belongs to the
        // time the yard shows now, not to the end of the step.
        YardBot::step(YardBot::TO_THE_STOP, yard, mem);
        if (mem.phase == "free" && let_go_at < 0.0)
        {
            let_go_at = yard.time;
            EXPECT_FALSE(yard.thumb_down);
        }
        caught = caught || mem.phase == "catch";
        // The first 0.2 s are left out, so the test does not claim that the ball is held from the
        // very first step. After that every haul must hold it, those that follow a catch included.
        if (mem.phase == "haul" && yard.time > 0.2)
        {
            EXPECT_TRUE(yard.swing->holding);
        }
        yard.advance(BotRun::STEP);
    }
    // The phase is looked at once per step, so the release can show up late by a step; two steps
    // leave room for that and for rounding in the summed clock.
    EXPECT_NEAR(let_go_at, YardBot::HOLD_SECONDS, 2.0 * BotRun::STEP);
    EXPECT_TRUE(caught);
    // Exact equality works because a haul with no sideways offset gives the jib no reason to turn
    // at all.
    EXPECT_EQ(yard.slew, 0.0);
}

// [SECTION] The operator's first answers and first swing

TEST(YardBotOperator, FirstAnswerIsThumbDownAtTheLandingPointAndAskingChangesNothing)
{
    SwingYard yard(1, TuningJobs::cable_for(1));
    BotMemory mem;
    const ThumbAnswer first = YardBot::wants(YardBot::OPERATOR, yard, mem);
    EXPECT_EQ(first, (ThumbAnswer{true, {0.0, 0.0}}));
    EXPECT_EQ(mem.phase, "aim");
    ASSERT_TRUE(mem.target);
    // This compares pointers, not contents: the memory must hold the yard's own entry, found again
    // through its kind and index, so that the entry's down flag is the one the policy sees.
    EXPECT_EQ(mem.target,
              yard.targets[static_cast<std::size_t>(yard.target_of(SwingYard::COLUMN, mem.target->index))]);
    const ThumbAnswer second = YardBot::wants(YardBot::OPERATOR, yard, mem);
    EXPECT_EQ(second, first);
    EXPECT_FALSE(yard.thumb_down);
    EXPECT_FALSE(yard.swing->holding);
    EXPECT_EQ(yard.swing->haul, 0.0);
    EXPECT_TRUE(yard.swing->locked);
    EXPECT_EQ(yard.slew_target, 0.0);
    EXPECT_EQ(yard.slew, 0.0);
}

class YardBotFirstSwing : public testing::TestWithParam<std::int64_t>
{
};

// The first swing runs until the ball is locked again, catches of its return included.
TEST_P(YardBotFirstSwing, BreaksOnlyWhatItAimedAtBeforeTheBallLocksAgain)
{
    const std::int64_t job = GetParam();
    SwingYard yard(static_cast<int>(job), TuningJobs::cable_for(job));
    BotMemory mem;
    // Keeps the first column aimed at, because the memory may have moved on to another target by
    // the time the ball is home.
    int aimed_column = -1;
    bool back_home = false;
    while (yard.time < 14.0 && !back_home)
    {
        BotRun::tick(YardBot::OPERATOR, yard, mem);
        if (mem.target && aimed_column < 0)
        {
            aimed_column = mem.target->index;
        }
        // The ball starts out locked, so the lock alone would end the loop on the first tick; at
        // least one counted swing has to come before it.
        back_home = yard.swing->swings >= 1 && yard.swing->locked;
    }
    ASSERT_TRUE(back_home) << "the first swing's ball is not locked again within 14 s";
    EXPECT_GE(yard.swing->swings, 1);
    const Building& b = *yard.building;
    // Any damage counts, whether to a yard target or to a building part. The column loop below
    // then limits which columns may be among it.
    bool broken = false;
    for (const SwingYard::TargetPtr& t : yard.targets)
    {
        broken = broken || t->down;
    }
    for (const PartRecord& part : b.parts)
    {
        broken = broken || part.broken;
    }
    EXPECT_TRUE(broken);
    // On job 4 a caught return breaks the aimed front column and carries on into the weak column behind it.
    const int behind = job == 4 ? 4 : -1;
    for (std::size_t i = 0; i < b.columns.size(); ++i)
    {
        const int index = static_cast<int>(i);
        // For the aimed column the right side repeats its own broken flag, so it passes whether or
        // not it broke. Any other column must be intact, except column 4 on job 4, which must be
        // broken. On the other jobs behind is -1, which matches no index.
        EXPECT_EQ(b.columns[i].broken, index == behind || (index == aimed_column && b.columns[i].broken))
            << "column " << i;
    }
    if (behind >= 0)
    {
        EXPECT_EQ(aimed_column, 1);
        EXPECT_TRUE(b.columns[1].broken);
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, YardBotFirstSwing, testing::ValuesIn(jobs(1, 35)), job_name);

// [SECTION] Aim helpers

TEST(YardBotAim, PxForAddsTheDeadZoneAndTenPixelsPerDegree)
{
    EXPECT_EQ(YardBot::px_for(0.0), 0.0);
    EXPECT_NEAR(YardBot::px_for(1.0 * DEG), 50.0, 1e-9);
    EXPECT_NEAR(YardBot::px_for(-1.0 * DEG), -50.0, 1e-9);
    EXPECT_NEAR(YardBot::px_for(42.0 * DEG), 460.0, 1e-9);
    // It inverts the yard's own mapping past the dead zone.
    for (const double deg : {-30.0, -2.5, 0.7, 12.0})
    {
        SCOPED_TRACE(deg);
        // Traced for -2.5 degrees: px_for gives -(40 + 25) = -65 px, and aim_for takes off the
        // dead zone and turns the remaining -25 px back into -2.5 degrees.
        EXPECT_NEAR(SwingYard::aim_for(YardBot::px_for(deg * DEG)), deg * DEG, 1e-12);
    }
    EXPECT_NEAR(YardBot::PX_PER_RAD, 420.0 / (42.0 * DEG), 1e-9);
}

// front_corner answers with an index into yard.targets, not into the building's columns, so the
// column is reached in two steps: the target first, then its index.
TEST(YardBotAim, FrontCornerIsTheStandingFrontColumnWithTheLeastX)
{
    SwingYard yard(5, TuningJobs::cable_for(5));
    const int first = YardBot::front_corner(yard);
    ASSERT_GE(first, 0);
    const YardTarget& corner = *yard.targets[static_cast<std::size_t>(first)];
    EXPECT_EQ(corner.kind, SwingYard::COLUMN);
    const ColumnRecord& c = yard.building->columns[static_cast<std::size_t>(corner.index)];
    EXPECT_EQ(c.row, 0);
    EXPECT_EQ(c.col, 0);
    // strike takes the target index as it came from front_corner. With the column at col 0 down,
    // the answer has to move on to col 1.
    yard.strike(first);
    const int second = YardBot::front_corner(yard);
    ASSERT_GE(second, 0);
    EXPECT_EQ(yard.building
                  ->columns[static_cast<std::size_t>(yard.targets[static_cast<std::size_t>(second)]->index)]
                  .col,
              1);
    // With the whole front row gone there is none.
    SwingYard gone(1, TuningJobs::cable_for(1));
    std::vector<std::int64_t> front;
    for (std::size_t i = 0; i < gone.building->columns.size(); ++i)
    {
        if (gone.building->columns[i].row == 0)
        {
            front.push_back(static_cast<std::int64_t>(i));
        }
    }
    // This call wants column indexes, unlike strike above. It breaks the row in the building
    // directly, with no ball or strike involved, and -1 is then the answer for no corner.
    gone.building->mark_columns_broken(front);
    EXPECT_EQ(YardBot::front_corner(gone), -1);
}

TEST(YardBotAim, AimBearingIsTheClearBearingOfAColumnAndTheCentreOtherwise)
{
    SwingYard yard(3, TuningJobs::cable_for(3));
    for (const SwingYard::TargetPtr& t : yard.targets)
    {
        SCOPED_TRACE(t->index);
        // x goes first, so 0 points straight ahead along y and positive angles lie towards
        // positive x: x = 1, y = 1 gives 45 degrees.
        const double centre = std::atan2(t->x, t->y);
        EXPECT_EQ(YardBot::bearing(*t), centre);
        // Both conditions matter: a column out of reach falls back to its centre, just as a target
        // of another kind does.
        if (t->kind == SwingYard::COLUMN && yard.building->in_reach(t->index))
        {
            EXPECT_EQ(YardBot::aim_bearing(yard, *t), yard.building->clear_bearing(t->index));
        }
        else
        {
            EXPECT_EQ(YardBot::aim_bearing(yard, *t), centre);
        }
    }
}

// [SECTION] Branches the planner's runs never reach

TEST(YardBotOperator, UnhooksABallThatWillNotLockByAStraightHaulThenLetsGo)
{
    SwingYard yard(1, TuningJobs::cable_for(1));
    // A touch followed by a lift with no haul is the shortest way to get an unlocked ball.
    yard.touch(true);
    yard.lift(); // throws: the ball is off its lock
    ASSERT_FALSE(yard.swing->locked);
    BotMemory mem;
    mem.phase = "aim";
    mem.target = yard.targets.back();
    // A sideways aim is put in the memory on purpose: the answer below has x = 0, which shows that
    // the unhooking haul drops the aim and pulls straight.
    mem.across = 200.0;
    // Dates the aim back so that it has lasted exactly UNSTICK_AFTER, the earliest moment the haul
    // is expected.
    mem.t = yard.time - YardBot::UNSTICK_AFTER;
    EXPECT_EQ(YardBot::wants(YardBot::OPERATOR, yard, mem), (ThumbAnswer{true, {0.0, 324.0}}));
    YardBot::step(YardBot::OPERATOR, yard, mem);
    EXPECT_TRUE(yard.swing->holding);
    // The 40 px dead zone comes off first and 500 px make a full haul, so 324 px give 284 / 500 =
    // 0.568.
    EXPECT_NEAR(yard.swing->haul, (324.0 - 40.0) / 500.0, 1e-12);
    EXPECT_EQ(yard.slew_target, 0.0);
    EXPECT_EQ(mem.phase, "aim");
    // Past 4 s of aiming it lets the haul go, before any aim test.
    mem.t = yard.time - YardBot::MOST_HOLD_SECONDS;
    const int swings = yard.swing->swings;
    YardBot::step(YardBot::OPERATOR, yard, mem);
    EXPECT_EQ(mem.phase, "free");
    EXPECT_FALSE(yard.thumb_down);
    EXPECT_FALSE(yard.swing->holding);
    // Letting go of the unhooking haul counts as a swing like any other throw.
    EXPECT_EQ(yard.swing->swings, swings + 1);
}

// An aim that cannot settle must not hold the policy up for good: after MOST_HOLD_SECONDS it goes
// on to the haul from wherever the jib stands.
TEST(YardBotOperator, AnAimThatCannotSettleThrowsAfterNineSeconds)
{
    SwingYard yard(1, TuningJobs::cable_for(1));
    // A target beyond the jib's reach: the aim can never settle on it.
    auto far = std::make_shared<YardTarget>();
    // Made by hand and not part of yard.targets. It stands 50 degrees off at a distance of 9,
    // while the jib stops at 42 degrees, so 8 degrees of error remain however long the aim lasts.
    far->kind = SwingYard::INFILL;
    far->x = 9.0 * std::sin(50.0 * DEG);
    far->y = 9.0 * std::cos(50.0 * DEG);
    BotMemory mem;
    // Handing in a pick puts this target in place of the policy's own choice, which is why the
    // test calls _operator and not step().
    const YardBot::Pick pick = [&](const SwingYard&) { return far; };
    double haul_at = -1.0;
    for (int i = 0; i < 60 * 12 && haul_at < 0.0; ++i)
    {
        const ThumbAnswer answer = YardBot::_operator(yard, mem, pick);
        // _operator only answers, so the test carries the answer out itself: touch or lift when
        // the thumb changes, then the drag while it is down. Repeating touch on every pass would
        // start a new touch each time.
        if (answer.down != yard.thumb_down)
        {
            answer.down ? yard.touch(true) : yard.lift();
        }
        if (answer.down)
        {
            yard.drag(answer.offset);
        }
        if (mem.phase == "haul")
        {
            haul_at = yard.time - mem.t;
            EXPECT_TRUE(answer.down) << "the answer that enters the haul is still thumb down";
        }
        yard.advance(BotRun::STEP);
    }
    EXPECT_NEAR(yard.slew, 42.0 * DEG, 1e-9);
    // "t" was set on entering the haul, so the aim's own clock is read off the phase before it.
    EXPECT_EQ(haul_at, 0.0);
    // The clock started at 0 with the aim, so the yard's time is the length of the aim. The window
    // of two steps allows for the check running once per step and for rounding.
    EXPECT_GE(yard.time, YardBot::MOST_HOLD_SECONDS);
    EXPECT_LT(yard.time, YardBot::MOST_HOLD_SECONDS + 2.0 * BotRun::STEP);
    const int swings = yard.swing->swings;
    // The answer moves the memory to "free" at once, but the swing is counted only when the yard
    // is told to lift, so the count is compared after that call.
    const ThumbAnswer lift = YardBot::_operator(yard, mem, pick);
    EXPECT_FALSE(lift.down);
    EXPECT_EQ(mem.phase, "free");
    yard.lift();
    EXPECT_EQ(yard.swing->swings, swings + 1);
}

// [SECTION] Memory across a restart

TEST(YardBotMemory, AnOldTargetReadsAsItsOwnStateAfterARestart)
{
    // Played to the fall so that the memory ends up holding a target that is down, which the
    // checks on the restarted yard depend on.
    Played p = play(2, YardBot::OPERATOR);
    ASSERT_TRUE(p.yard->building->fallen);
    SwingYard& yard = *p.yard;
    BotMemory mem = p.mem;
    ASSERT_TRUE(mem.target);
    mem.phase = "free";
    // Shared ownership keeps this entry alive after the restart has replaced the yard's list, so
    // the memory's pointer stays valid and still reads as down.
    const SwingYard::TargetPtr old = mem.target;
    const double old_t = yard.time;
    mem.t = old_t;
    yard.restart(3, TuningJobs::cable_for(3));
    EXPECT_TRUE(old->down);
    for (const SwingYard::TargetPtr& t : yard.targets)
    {
        EXPECT_NE(t, old);
        EXPECT_FALSE(t->down);
    }
    // The old column aims at its own centre, not at the new building's column of the same index.
    EXPECT_EQ(YardBot::aim_bearing(yard, *old), YardBot::bearing(*old));
    // A "free" whose old target is down goes to "watch" at once.
    EXPECT_EQ(YardBot::wants(YardBot::OPERATOR, yard, mem), ThumbAnswer{});
    EXPECT_EQ(mem.phase, "watch");
    // The restart set the clock back, so the watch is dated on the new clock at 0 and not at
    // old_t, the end of the old run.
    EXPECT_EQ(mem.t, 0.0);
    // A watch begun at yard time T answers thumb up until the new clock passes T + 2.5 s.
    mem.t = 3.0;
    // The watch ends at 3.0 + 2.5 = 5.5 s. The small margin keeps a clock summed from many steps
    // from being asked right on the boundary, where rounding would decide; the advance after the
    // loop then takes it clearly past.
    while (yard.time < 3.0 + YardBot::WATCH_SECONDS - 1e-9)
    {
        EXPECT_EQ(YardBot::wants(YardBot::OPERATOR, yard, mem), ThumbAnswer{});
        yard.advance(BotRun::STEP);
    }
    yard.advance(BotRun::STEP);
    EXPECT_TRUE(YardBot::wants(YardBot::OPERATOR, yard, mem).down);
    EXPECT_EQ(mem.phase, "aim");
}

// [SECTION] Break-order search

TEST(YardBotOrder, PancakeOrdersBringMostCampaignBuildingsDownAsPancakes)
{
    int pancakes = 0;
    std::vector<std::int64_t> with_order;
    for (std::int64_t job = 1; job <= TuningJobs::CAMPAIGN_JOBS; ++job)
    {
        SCOPED_TRACE(job);
        const std::vector<int> order = YardBot::order_to(Building::for_job(job), Building::PANCAKE);
        Building replay = Building::for_job(job);
        for (int i : order)
        {
            // Every strike in the order has to break its column; an entry that did nothing would
            // mean the search returned a wasted blow.
            EXPECT_TRUE(replay.strike_column(i, Building::STRIKE_ALL_J));
        }
        // Empty means that no such order was found. Nothing is struck then, the building stands,
        // and the job adds nothing to the count.
        if (!order.empty())
        {
            with_order.push_back(job);
            EXPECT_TRUE(replay.fallen);
        }
        pancakes += replay.fallen && replay.fall.kind == Building::PANCAKE ? 1 : 0;
    }
    EXPECT_GE(pancakes, 28);
    // Named one by one, because the total of 28 could be reached without them.
    for (const std::int64_t job : {1, 3, 5})
    {
        EXPECT_NE(std::find(with_order.begin(), with_order.end(), job), with_order.end()) << job;
    }
}

TEST(YardBotOrder, ToppleOrdersExistOnJobsThreeAndTen)
{
    for (const std::int64_t job : {3, 10})
    {
        SCOPED_TRACE(job);
        const std::vector<int> order = YardBot::order_to(Building::for_job(job), Building::TOPPLE);
        // Fatal, since an empty order would replay nothing and leave no fall to look at.
        ASSERT_FALSE(order.empty());
        Building replay = Building::for_job(job);
        for (int i : order)
        {
            replay.strike_column(i, Building::STRIKE_ALL_J);
        }
        ASSERT_TRUE(replay.fallen);
        EXPECT_EQ(replay.fall.kind, Building::TOPPLE);
    }
}

TEST(YardBotOrder, ABuildingWithColumnsBrokenGetsOnlyTheRest)
{
    for (const std::int64_t job : {3, 5, 12, 24})
    {
        SCOPED_TRACE(job);
        const std::vector<int> full = YardBot::order_to(Building::for_job(job), Building::PANCAKE);
        // At least two entries, so that something is left to compare after the first is struck.
        ASSERT_GE(full.size(), 2U);
        Building b = Building::for_job(job);
        b.strike_column(full[0], Building::STRIKE_ALL_J);
        const std::vector<int> rest = YardBot::order_to(b, Building::PANCAKE);
        // The search must carry on along the same path: if the full order is a, b, c and a is
        // already broken, the answer is b, c. A different order that also ends in a pancake fails.
        EXPECT_EQ(rest, std::vector<int>(full.begin() + 1, full.end()));
        for (int i : rest)
        {
            EXPECT_FALSE(b.columns[static_cast<std::size_t>(i)].broken);
        }
    }
}

TEST(YardBotOrder, NoOrderGivesAnEmptyAnswer)
{
    // Job 1 stands until its last column goes, and then it always pancakes: it has no topple order.
    EXPECT_TRUE(YardBot::order_to(Building::for_job(1), Building::TOPPLE).empty());
}

// [SECTION] Picks

TEST(YardBotPicks, NothingToPickOnAFallenBuilding)
{
    Played p = play(1, YardBot::OPERATOR);
    ASSERT_TRUE(p.yard->building->fallen);
    // Null is the answer for nothing left to strike, so callers have to test a pick before using
    // it.
    EXPECT_EQ(YardBot::next_target(*p.yard), nullptr);
    EXPECT_EQ(YardBot::easiest_target(*p.yard), nullptr);
}

TEST(YardBotPicks, PicksAreTheYardsOwnColumnEntriesInReach)
{
    for (const std::int64_t job : {1, 7, 20, 35})
    {
        SCOPED_TRACE(job);
        SwingYard yard(static_cast<int>(job), TuningJobs::cable_for(job));
        for (const SwingYard::TargetPtr& pick : {YardBot::next_target(yard), YardBot::easiest_target(yard)})
        {
            ASSERT_TRUE(pick);
            EXPECT_EQ(pick->kind, SwingYard::COLUMN);
            EXPECT_TRUE(yard.building->in_reach(pick->index));
            // Pointer identity again: a copy with equal fields would fail, because its down flag
            // would not follow the yard.
            EXPECT_EQ(pick,
                      yard.targets[static_cast<std::size_t>(yard.target_of(SwingYard::COLUMN, pick->index))]);
        }
        // front_first's pick is a front-row column.
        EXPECT_EQ(yard.building->columns[static_cast<std::size_t>(YardBot::easiest_target(yard)->index)].row,
                  0);
    }
}

TEST(YardBotPicks, TheOperatorPassesOverAFarColumnThatLeansLessByLessThanTheFarPenalty)
{
    // On a short cable the back columns lie beyond FAR_SHARE of it. Here the far column alone would leave
    // the least lean, but the near one wins once the far column carries FAR_PENALTY.
    struct Case
    {
        std::int64_t job;
        double cable;
        int near;
        int far;
    };
    // The cable of 3.0 replaces the district's own and is what puts the far column beyond the
    // reach limit. On job 3 the pair is near column 1 and far column 5.
    const Case CASES[] = {{3, 3.0, 1, 5}, {6, 3.0, 2, 0}, {13, 3.0, 2, 0}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.job);
        SwingYard yard(static_cast<int>(c.job), c.cable);
        const Building& live = *yard.building;
        // Rebuilds by hand the measure the pick is expected to use: the lean left after breaking
        // this one column on a fresh building, plus a share for its row. If next_target weighs its
        // choice differently one day, this has to follow.
        const auto score = [&live](int i)
        {
            Building fresh(live.spec);
            fresh.strike_column(i, Building::STRIKE_ALL_J);
            EXPECT_FALSE(fresh.fallen);
            return fresh.lean_share() +
                   YardBot::ROW_SHARE * static_cast<double>(live.columns[static_cast<std::size_t>(i)].row);
        };
        // The free distance from the origin to the column's near face, less the ball's radius and
        // the tip's reach.
        const auto gap = [&live](int i)
        {
            const ColumnRecord& column = live.columns[static_cast<std::size_t>(i)];
            return std::hypot(column.x, column.y) - column.r - HaulPendulum::BALL_RADIUS -
                   HaulPendulum::TIP_REACH;
        };
        // Both columns must be real candidates; if the far one were out of reach, it would lose
        // for that reason and the penalty would go untested.
        ASSERT_TRUE(live.in_reach(c.near));
        ASSERT_TRUE(live.in_reach(c.far));
        const double reach = YardBot::FAR_SHARE * yard.swing->length;
        ASSERT_LE(gap(c.near), reach);
        ASSERT_GT(gap(c.far), reach);
        // These two lines make the penalty the deciding factor: the far score is the lower one on
        // its own and the higher one once FAR_PENALTY is added.
        EXPECT_LT(score(c.far), score(c.near));
        EXPECT_LT(score(c.near), score(c.far) + YardBot::FAR_PENALTY);
        const SwingYard::TargetPtr pick = YardBot::next_target(yard);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->index, c.near);
    }
}

// Each run gets its own yard and memory, and even the times are compared exactly. State carried
// from one run to the next, real time or unseeded chance in a policy or in the yard would show up
// here.
TEST(YardBotPolicies, TheSameYardAndPolicyGiveTheSameRunTwice)
{
    for (const std::string_view policy : {YardBot::OPERATOR, YardBot::PUMPER})
    {
        SCOPED_TRACE(std::string(policy));
        const Played a = play(12, policy);
        const Played b = play(12, policy);
        EXPECT_EQ(a.yard->swing->swings, b.yard->swing->swings);
        EXPECT_EQ(a.yard->time, b.yard->time);
        EXPECT_EQ(a.yard->building->fall, b.yard->building->fall);
        EXPECT_EQ(a.score, b.score);
    }
}

} // namespace
} // namespace razebrook
