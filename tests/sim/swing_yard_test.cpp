// Tests of the swing yard's set-up, targets, collision lists, blow routing, signals, events, timing and luff.
#include "sim/job.h"
#include "sim/mechanics/angles.h"
#include "sim/sim_log.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"
#include "sim/yard_log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using testing::YardLog;

constexpr double STEP = 1.0 / 60.0;
constexpr double DEG = Angles::RAD_PER_DEG;
// Negative angles hang on the crane's side of the tip and positive ones beyond it, so this is a
// drawn-back ball.
constexpr double REST = -55.0 * DEG;

// Collects the simulation's error lines for the length of a test.
class ErrorCatcher
{
  public:
    ErrorCatcher()
    {
        // Installs a sink that points at this object and keeps the old one for the destructor. It
        // sees lines logged while it is alive, so a test makes it before the yard when errors from
        // the constructor should count too. Lines are not passed on to the old sink.
        _old = SimLog::set_sink(
            [this](SimLog::Level level, std::string_view line)
            {
                if (level == SimLog::Level::ERROR)
                {
                    errors.emplace_back(line);
                }
            });
    }
    // A copy would put the old sink back a second time at its own end, while the installed sink
    // went on writing to the first object.
    ErrorCatcher(const ErrorCatcher&) = delete;
    ErrorCatcher& operator=(const ErrorCatcher&) = delete;
    // Runs when an ASSERT leaves the test early too, so no later test logs into a dead object.
    ~ErrorCatcher() { SimLog::set_sink(_old); }

    std::vector<std::string> errors;

  private:
    SimLog::Sink _old;
};

// Puts the ball at a swing angle, free and still, so the next step writes the lists from there.
void place_ball(SwingYard& yard, double theta)
{
    // The ball is freed because a locked one stays at its rest and is handed no boxes.
    yard.swing->locked = false;
    yard.swing->theta = theta;
    yard.swing->omega = 0.0;
    yard.swing->phi = 0.0;
    yard.swing->phi_rate = 0.0;
}

// Breaks every column of the yard's building through the yard, in index order, until it falls.
void bring_down(SwingYard& yard)
{
    // The fall can come before the last column, so it is looked at before each blow and no column
    // of a fallen building is struck.
    for (std::size_t i = 0; i < yard.building->columns.size() && !yard.building->fallen; ++i)
    {
        yard.strike(yard.target_of(SwingYard::COLUMN, static_cast<int>(i)));
    }
}

// [SECTION] Set-up and targets

TEST(SwingYardSetUp, EveryColumnAndBayHasOneTargetWhereTheBuildingHasIt)
{
    for (const std::int64_t job : {1, 3, 9, 35})
    {
        SCOPED_TRACE(job);
        SwingYard yard(job);
        const Building& b = *yard.building;
        ASSERT_EQ(yard.count(SwingYard::INFILL), static_cast<int>(b.infill.size()));
        ASSERT_EQ(yard.count(SwingYard::COLUMN), static_cast<int>(b.columns.size()));
        ASSERT_EQ(yard.targets.size(), b.infill.size() + b.columns.size());
        for (std::size_t i = 0; i < yard.targets.size(); ++i)
        {
            const YardTarget& t = *yard.targets[i];
            // Every bay comes before any column.
            EXPECT_EQ(t.kind, i < b.infill.size() ? SwingYard::INFILL : SwingYard::COLUMN);
            // The place in the list must come back from target_of(), since it is the id that
            // faces, boxes and strike() use.
            EXPECT_EQ(yard.target_of(t.kind, t.index), static_cast<int>(i));
            EXPECT_EQ(t.facing, 0.0);
            EXPECT_FALSE(t.down);
            // -1 marks a target that has not come down; 0 is a real time, that of a blow before
            // the first step.
            EXPECT_EQ(t.down_at, -1.0);
            EXPECT_EQ(t.push, Vec2{});
            EXPECT_EQ(t.h, b.spec.storey);
            EXPECT_EQ(t.hp, t.max_hp);
            if (t.kind == SwingYard::COLUMN)
            {
                const ColumnRecord& c = b.columns[static_cast<std::size_t>(t.index)];
                EXPECT_EQ(t.x, c.x);
                EXPECT_EQ(t.y, c.y);
                EXPECT_EQ(t.w, 2.0 * c.r);
                EXPECT_EQ(t.d, 2.0 * c.r);
                EXPECT_EQ(t.hp, c.strength);
            }
            else
            {
                const InfillRecord& bay = b.infill[static_cast<std::size_t>(t.index)];
                EXPECT_EQ(t.x, bay.x);
                // The record holds the line of the bay's front and the target its middle, half a
                // thickness farther out. With the record's own y the ball would meet the bay half
                // a thickness too early.
                EXPECT_DOUBLE_EQ(t.y, bay.y + SwingYard::INFILL_THICK / 2.0);
                EXPECT_EQ(t.d, SwingYard::INFILL_THICK);
                EXPECT_EQ(t.hp, bay.strength);
            }
        }
    }
}

TEST(SwingYardSetUp, JobOneHasFourColumnsAndOneBlockworkBay)
{
    SwingYard yard(1);
    EXPECT_EQ(yard.count(SwingYard::COLUMN), 4);
    EXPECT_EQ(yard.count(SwingYard::INFILL), 1);
    const YardTarget& bay = *yard.targets[0];
    EXPECT_EQ(bay.max_hp, Tuning::infill_strength(Tuning::INFILL_BLOCK));
    // The bay is the 2.8 m bay less the radii of its two standard front columns.
    EXPECT_NEAR(bay.w, 2.8 - 2.0 * Tuning::COLUMN_RADIUS, 1e-12);
}

TEST(SwingYardSetUp, AnInfillTargetLeavesOutTheRadiiOfItsTwoFlankingFrontColumns)
{
    // Job 35's front row: two core columns on the left, two weak ones on the right.
    SwingYard yard(35);
    const double core = Tuning::column_radius(Tuning::COL_CORE);
    const double weak = Tuning::column_radius(Tuning::COL_WEAK);
    // Bay b lies between front columns b and b + 1 and loses the radius of each. The mixed pair in
    // the middle shows that both sides are looked up.
    const double widths[] = {2.8 - core - core, 2.8 - core - weak, 2.8 - weak - weak};
    ASSERT_EQ(yard.count(SwingYard::INFILL), 3);
    for (int b = 0; b < 3; ++b)
    {
        SCOPED_TRACE(b);
        EXPECT_NEAR(yard.targets[static_cast<std::size_t>(yard.target_of(SwingYard::INFILL, b))]->w,
                    widths[b], 1e-12);
    }
}

TEST(SwingYardSetUp, TargetOfGivesMinusOneForAPairThatDoesNotExist)
{
    SwingYard yard(1);
    // Job 1 lists its one bay first, so column i has id i + 1. Parts are not in the list and give
    // -1 as well. That value must not be passed on as a blow's id, where it would name part 0.
    EXPECT_EQ(yard.target_of(SwingYard::COLUMN, 0), 1);
    EXPECT_EQ(yard.target_of(SwingYard::COLUMN, 3), 4);
    EXPECT_EQ(yard.target_of(SwingYard::COLUMN, 4), -1);
    EXPECT_EQ(yard.target_of(SwingYard::INFILL, 1), -1);
    EXPECT_EQ(yard.target_of(SwingYard::PART, 0), -1);
    EXPECT_EQ(yard.target_of(SwingYard::COLUMN, -1), -1);
}

TEST(SwingYardSetUp, EveryCampaignJobStartsLockedAtItsRestAndStaysThere)
{
    SwingYard yard(1);
    for (std::int64_t job = 1; job <= 35; ++job)
    {
        SCOPED_TRACE(job);
        // The fresh yard shows what the constructor gives; the one restarted through all 35 jobs
        // shows that nothing from the job before is left in it. The second of steps must not let
        // the ball sag from its lock.
        SwingYard fresh(job);
        EXPECT_TRUE(fresh.swing->locked);
        EXPECT_EQ(fresh.swing->theta, REST);
        yard.restart(job);
        EXPECT_EQ(yard.job, job);
        EXPECT_TRUE(yard.swing->locked);
        EXPECT_EQ(yard.swing->theta, REST);
        for (int i = 0; i < 60; ++i)
        {
            yard.advance(STEP);
        }
        EXPECT_TRUE(yard.swing->locked);
        EXPECT_EQ(yard.swing->theta, REST);
        EXPECT_FALSE(yard.swing->holding);
    }
}

TEST(SwingYardSetUp, RestartWithNoArgumentsKeepsTheJobAndStandsEverythingUp)
{
    SwingYard yard(3);
    yard.touch(true);
    yard.drag(Vec2{300.0, 0.0});
    for (int i = 0; i < 30; ++i)
    {
        yard.advance(STEP);
    }
    yard.strike(1);
    ASSERT_NE(yard.slew, 0.0);
    yard.restart();
    EXPECT_EQ(yard.job, 3);
    EXPECT_EQ(yard.standing(SwingYard::COLUMN), yard.count(SwingYard::COLUMN));
    EXPECT_EQ(yard.standing(SwingYard::INFILL), yard.count(SwingYard::INFILL));
    EXPECT_EQ(yard.slew, 0.0);
    EXPECT_EQ(yard.slew_target, 0.0);
    EXPECT_EQ(yard.slew_rate, 0.0);
    EXPECT_FALSE(yard.thumb_down);
    EXPECT_EQ(yard.time, 0.0);
    EXPECT_TRUE(yard.events.empty());
    EXPECT_EQ(yard.swing->theta, REST);
    EXPECT_TRUE(yard.swing->locked);
}

TEST(SwingYardSetUp, AnOldTargetKeepsItsOwnStatePastARestart)
{
    SwingYard yard(1);
    const SwingYard::TargetPtr old = yard.targets[1];
    yard.strike(1);
    ASSERT_TRUE(old->down);
    yard.restart();
    EXPECT_TRUE(old->down);
    // The kept pointer holds the old target alive, so a new one cannot reuse its address. The
    // restart must build new targets and not stand the old ones up, or whoever holds one would see
    // it change.
    EXPECT_NE(yard.targets[1], old);
    EXPECT_FALSE(yard.targets[1]->down);
}

// [SECTION] Rungs

TEST(SwingYardRungs, AFittedLoadoutChangesTheBallTheWayItsWordsSay)
{
    const SwingYard bare(1);
    // The second argument is the cable length, with 0 for none given, and the pairs are part name
    // and rung. The length here therefore comes from the cable's rung.
    const SwingYard fitted(1, 0.0,
                           {{"cable", 3}, {"ball", 3}, {"counterweight", 2}, {"winch", 2}, {"pear", 2}});
    EXPECT_GT(fitted.swing->length, bare.swing->length);
    EXPECT_EQ(fitted.swing->length, Tuning::cable_at(3));
    EXPECT_GT(fitted.swing->mass, bare.swing->mass);
    EXPECT_GT(fitted.swing->counterweight, bare.swing->counterweight);
    // Rung 2 is a counterweight of 18 t, held as its weight: 18 * 1000 * 9.81 = 176580 N.
    EXPECT_DOUBLE_EQ(fitted.swing->counterweight, 18.0 * 1000.0 * 9.81);
    EXPECT_LT(fitted.swing->rock, bare.swing->rock);
    EXPECT_GT(fitted.swing->winch_speed, bare.swing->winch_speed);
    EXPECT_GT(fitted.swing->return_gain, bare.swing->return_gain);
    EXPECT_LT(fitted.swing->soft_loss, bare.swing->soft_loss);
    EXPECT_GT(fitted.swing->hard_loss, bare.swing->hard_loss);
    // Refitted: the ball hangs at its rest, still and locked, whatever the cable.
    EXPECT_EQ(fitted.swing->theta, REST);
    EXPECT_TRUE(fitted.swing->locked);
    EXPECT_EQ(fitted.swing->tip_height, HaulPendulum::TIP_HEIGHT);
    EXPECT_EQ(fitted.rung("ball"), 3);
    EXPECT_EQ(fitted.rung("lamp"), 0);
}

TEST(SwingYardRungs, OnlyACableEntryOverridesTheCableGiven)
{
    struct Case
    {
        const char* name;
        double cable;
        SwingYard::Loadout owned;
        double length;
    };
    // What counts is whether there is a cable entry, not its rung: even rung 0 replaces the 4.4
    // given. Without an entry the given length is used if it is finite and above zero, and the
    // default cable otherwise.
    const Case cases[] = {
        {"no cable given, no entry", 0.0, {}, HaulPendulum::CABLE_LENGTH},
        {"cable given, no entry", 4.4, {{"ball", 1}}, 4.4},
        {"cable given, rung 0 entry", 4.4, {{"cable", 0}}, Tuning::cable_at(0)},
        {"cable given, rung 2 entry", 4.4, {{"cable", 2}}, Tuning::cable_at(2)},
        {"negative cable ignored", -1.0, {}, HaulPendulum::CABLE_LENGTH},
        {"unreadable cable ignored", std::nan(""), {}, HaulPendulum::CABLE_LENGTH},
        {"endless cable ignored", HUGE_VAL, {}, HaulPendulum::CABLE_LENGTH},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ErrorCatcher catcher;
        const SwingYard yard(1, c.cable, c.owned);
        // An infinite length logs one error line, while zero, a negative and NaN fall back without
        // one. The catcher is made before the yard because the line comes from the constructor.
        EXPECT_EQ(catcher.errors.size(), std::isinf(c.cable) ? 1U : 0U);
        EXPECT_EQ(yard.swing->length, c.length);
        EXPECT_EQ(yard.swing->theta, REST);
    }
}

// [SECTION] Faces

TEST(SwingYardFaces, AtRestStraightAheadOnlyTheBayLiesAhead)
{
    SwingYard yard(1);
    yard.advance(STEP);
    ASSERT_EQ(yard.swing->faces.size(), 1U);
    const HaulPendulum::Face& face = yard.swing->faces[0];
    EXPECT_EQ(face.id, 0);
    EXPECT_TRUE(face.soft);
    EXPECT_EQ(face.strength, 2500.0);
    // The bay's front is the facade line; the ball's surface meets it 1.5 m beyond the tip.
    EXPECT_NEAR(face.x, Tuning::FACADE_Y - HaulPendulum::BALL_RADIUS - HaulPendulum::TIP_REACH, 1e-9);
    EXPECT_EQ(yard.aimed(), 0);
}

TEST(SwingYardFaces, FacesAreTheStandingTargetsAheadNearestFirst)
{
    SwingYard yard(1);
    // A line that crosses the bay and then the front right column.
    yard.slew = std::atan(1.1 / 7.96);
    // The slew is set by hand to about 7.9 degrees, and the target with it, so the step has no
    // turn to make and the faces are found on this line.
    yard.slew_target = yard.slew;
    yard.advance(STEP);
    const auto& faces = yard.swing->faces;
    ASSERT_EQ(faces.size(), 2U);
    EXPECT_EQ(faces[0].id, 0);
    EXPECT_EQ(faces[1].id, yard.target_of(SwingYard::COLUMN, 1));
    EXPECT_FALSE(faces[1].soft);
    for (const auto& face : faces)
    {
        const YardTarget& t = *yard.targets[static_cast<std::size_t>(face.id)];
        // reach_to() measures from the slew axis and a face from the tip, so the two differ by
        // TIP_REACH.
        EXPECT_DOUBLE_EQ(face.x, yard.reach_to(t) - HaulPendulum::TIP_REACH);
        EXPECT_EQ(face.strength, t.hp);
    }
    EXPECT_LT(faces[0].x, faces[1].x);

    // A dented column shows what it has left; a broken bay drops out.
    yard._on_struck(3.0, 500.0, false, faces[1].id);
    yard.strike(0);
    // The lists are rewritten at a step, so neither blow shows in them until now. The column went
    // from 8000 to 7500 and comes first once the bay is down.
    yard.advance(STEP);
    ASSERT_EQ(yard.swing->faces.size(), 1U);
    EXPECT_EQ(yard.swing->faces[0].id, yard.target_of(SwingYard::COLUMN, 1));
    EXPECT_EQ(yard.swing->faces[0].strength, 7500.0);
    EXPECT_EQ(yard.aimed(), yard.target_of(SwingYard::COLUMN, 1));
}

TEST(SwingYardFaces, TargetsOutOfTheArcBehindTheBallOrBelowItArePassedOver)
{
    struct Case
    {
        const char* name;
        double cable;
        double theta;      // NaN keeps the rest
        double tip_height; // 0 keeps the first luff position
        bool bay_listed;
    };
    const double keep = std::nan("");
    // The ball meets the bay 1.5 m beyond the tip. A 1.4 m cable cannot swing that far; a ball at
    // 4 * sin(theta) = 1.6 m is past it and one at 1.4 m is not. With the tip at 9 m the ball
    // would cross the face at 9 - sqrt(16 - 1.5 * 1.5), about 5.3 m up, over the bay.
    const Case cases[] = {
        {"at rest", 0.0, keep, 0.0, true},
        {"cable too short for the arc to get there", 1.4, keep, 0.0, false},
        {"ball already past the face", 0.0, std::asin(1.6 / 4.0), 0.0, false},
        {"ball just short of the face", 0.0, std::asin(1.4 / 4.0), 0.0, true},
        {"ball clears the bay's top", 0.0, keep, 9.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SwingYard yard(1, c.cable);
        if (!std::isnan(c.theta))
        {
            place_ball(yard, c.theta);
        }
        if (c.tip_height > 0.0)
        {
            yard.swing->tip_height = c.tip_height;
        }
        yard.advance(STEP);
        bool listed = false;
        for (const auto& face : yard.swing->faces)
        {
            listed = listed || face.id == 0;
        }
        EXPECT_EQ(listed, c.bay_listed);
    }
}

TEST(SwingYardFaces, ReachToMissesAFaceTurnedAwayOrPassedBeside)
{
    SwingYard yard(1);
    // A copy, so that shifting and turning it leaves the yard's own target as it was. A miss gives
    // NaN, which has to be tested with isnan because it equals nothing, itself included.
    YardTarget t = *yard.targets[0];
    EXPECT_NEAR(yard.reach_to(t), Tuning::FACADE_Y - HaulPendulum::BALL_RADIUS, 1e-9);
    // Beside the face by more than half its width and the graze allowance.
    t.x = t.w / 2.0 + HaulPendulum::BALL_RADIUS * SwingYard::GRAZE + 0.01;
    EXPECT_TRUE(std::isnan(yard.reach_to(t)));
    t.x = t.w / 2.0 + HaulPendulum::BALL_RADIUS * SwingYard::GRAZE - 0.01;
    EXPECT_FALSE(std::isnan(yard.reach_to(t)));
    // A face whose normal is more than about 78.5 degrees off the jib.
    t = *yard.targets[0];
    t.facing = 80.0 * DEG;
    EXPECT_TRUE(std::isnan(yard.reach_to(t)));
    // A slanted face is met farther out by the ball's surface.
    t.facing = 30.0 * DEG;
    // The ball's centre stops one radius short of the face along the normal, which is r / cos(30)
    // along the jib: 0.31 m becomes about 0.36 m.
    const double a = std::cos(30.0 * DEG);
    const double front = t.y * std::cos(t.facing) - t.d / 2.0;
    EXPECT_NEAR(yard.reach_to(t), (front + t.x * std::sin(t.facing)) / a - HaulPendulum::BALL_RADIUS / a,
                1e-9);
}

// [SECTION] Boxes

TEST(SwingYardBoxes, ABallAtRestIsHandedNoBoxes)
{
    SwingYard yard(1);
    yard.advance(STEP);
    EXPECT_TRUE(yard.swing->solids.empty());
    EXPECT_EQ(yard.swing->yaw, yard.slew);
}

TEST(SwingYardBoxes, TargetsComeFirstThenUnbrokenPartsWithinTheMargin)
{
    SwingYard yard(1);
    place_ball(yard, std::asin(1.5 / 4.0));
    yard.advance(STEP);
    // The centre the step starts from: 4 * sin(theta) = 1.5 m beyond the tip and 4 * cos(theta),
    // about 3.71 m, below it. The jib points straight ahead, so x is 0.
    const Vec3 c{0.0, HaulPendulum::TIP_REACH + 1.5,
                 HaulPendulum::TIP_HEIGHT - 4.0 * std::cos(std::asin(1.5 / 4.0))};
    // A listed box must hold the ball's centre once it is grown by this much on each side, so the
    // margin is counted from the ball's surface.
    const double grow = SwingYard::SOLID_MARGIN + HaulPendulum::BALL_RADIUS;
    const auto& boxes = yard.swing->solids;
    ASSERT_FALSE(boxes.empty());
    bool seen_part = false;
    int last_target = -1;
    // Target ids rise from 0 and part ids fall from -1, so these starting values let the first id
    // of each kind pass the strict comparisons. Part j has the id -1 - j: id -1 is part 0 and id
    // -3 is part 2.
    int last_part = 0;
    for (const auto& box : boxes)
    {
        EXPECT_TRUE(c.x >= box.lo.x - grow && c.x <= box.hi.x + grow);
        EXPECT_TRUE(c.y >= box.lo.y - grow && c.y <= box.hi.y + grow);
        EXPECT_TRUE(c.z >= box.lo.z - grow && c.z <= box.hi.z + grow);
        if (box.id >= 0)
        {
            EXPECT_FALSE(seen_part) << "a target after a part";
            EXPECT_GT(box.id, last_target);
            last_target = box.id;
            const YardTarget& t = *yard.targets[static_cast<std::size_t>(box.id)];
            EXPECT_EQ(box.lo, (Vec3{t.x - t.w / 2.0, t.y - t.d / 2.0, 0.0}));
            EXPECT_EQ(box.hi, (Vec3{t.x + t.w / 2.0, t.y + t.d / 2.0, t.h}));
            EXPECT_EQ(box.soft, t.kind == SwingYard::INFILL);
            EXPECT_EQ(box.strength, t.hp);
        }
        else
        {
            seen_part = true;
            EXPECT_LT(box.id, last_part);
            last_part = box.id;
            const PartRecord& p = yard.building->parts[static_cast<std::size_t>(-1 - box.id)];
            EXPECT_EQ(box.lo, (Vec3{p.x - p.w / 2.0, p.y - p.d / 2.0, p.z0}));
            EXPECT_EQ(box.hi, (Vec3{p.x + p.w / 2.0, p.y + p.d / 2.0, p.z1}));
            EXPECT_EQ(box.soft, p.soft);
            EXPECT_EQ(box.strength, p.hp);
        }
    }
    EXPECT_TRUE(seen_part);
    // Every target near the ball is listed: the bay and all four columns are within the margin.
    EXPECT_EQ(last_target, 4);

    // A part broken since is passed over; the others stay.
    const int first_part = -1 - boxes.back().id;
    // Taken now because boxes refers to the live list, which the next step rewrites.
    const std::size_t count = boxes.size();
    yard.building->parts[static_cast<std::size_t>(first_part)].broken = true;
    // The last step let the ball swing on, so it is put back: both lists must be made from the
    // same spot for their lengths to compare.
    place_ball(yard, std::asin(1.5 / 4.0));
    yard.advance(STEP);
    EXPECT_EQ(yard.swing->solids.size(), count - 1);
    for (const auto& box : yard.swing->solids)
    {
        EXPECT_NE(box.id, -1 - first_part);
    }
}

TEST(SwingYardBoxes, AFallenBuildingHandsTheBallNothing)
{
    SwingYard yard(1);
    bring_down(yard);
    ASSERT_TRUE(yard.building->fallen);
    // From this spot the standing building gave boxes, so the empty lists come from the fall and
    // not from the ball's place.
    place_ball(yard, std::asin(1.5 / 4.0));
    yard.advance(STEP);
    EXPECT_TRUE(yard.swing->solids.empty());
    EXPECT_TRUE(yard.swing->faces.empty());
    EXPECT_EQ(yard.aimed(), -1);
}

TEST(SwingYardBoxes, TheNextBuildingGetsItsOwnBoundsEvenWithTheSamePartCount)
{
    SwingYard yard(1);
    // At 45 degrees the ball is 4 * sin(45) = 2.83 m beyond the tip, about a metre past the facade
    // line at 1.81 m.
    place_ball(yard, 45.0 * DEG);
    yard.advance(STEP);
    const std::size_t parts_of_first = yard.building->parts.size();
    yard.restart(2);
    // With equal part counts, bounds kept from the first building could not be told stale by their
    // number. The restart itself must bring in the new ones.
    ASSERT_EQ(yard.building->parts.size(), parts_of_first);
    // Job 2's back left column is weak and slimmer, so the frame column over it is too.
    place_ball(yard, 45.0 * DEG);
    yard.advance(STEP);
    int frame_columns = 0;
    bool differs_from_first = false;
    const Building first = Building::for_job(1);
    for (const auto& box : yard.swing->solids)
    {
        if (box.id >= 0)
        {
            continue;
        }
        const auto j = static_cast<std::size_t>(-1 - box.id);
        const PartRecord& p = yard.building->parts[j];
        EXPECT_EQ(box.lo, (Vec3{p.x - p.w / 2.0, p.y - p.d / 2.0, p.z0}));
        EXPECT_EQ(box.hi, (Vec3{p.x + p.w / 2.0, p.y + p.d / 2.0, p.z1}));
        frame_columns += p.kind == BuildingParts::FRAME_COLUMN ? 1 : 0;
        differs_from_first = differs_from_first || !(first.parts[j] == p);
    }
    // Keeps the loop from passing on too little: it must have met a frame column and, below, a
    // part unlike job 1's, or old bounds would pass as well.
    EXPECT_GT(frame_columns, 0);
    EXPECT_TRUE(differs_from_first);
}

// [SECTION] Aim point

TEST(SwingYardAim, TheAimPointLiesOnTheTargetHeadingBelowTheTip)
{
    // Aim the thumb at every target's centre in turn; the point found lies on the jib's target heading.
    const SwingYard probe(3);
    for (const auto& target : probe.targets)
    {
        SCOPED_TRACE(target->index);
        SwingYard yard(3);
        const double deg = std::atan2(target->x, target->y) / DEG;
        yard.touch(true);
        // Turns the angle into pixels by the aim rule, 40 px and then 10 px a degree, so 5 degrees
        // to the left is -90 px. No step follows, so the slew is still 0 and the point has to come
        // from slew_target.
        yard.drag(Vec2{(deg >= 0.0 ? 1.0 : -1.0) * (SwingYard::DEAD_ZONE_PX + std::abs(deg) * 10.0), 0.0});
        const auto point = yard.aim_point();
        ASSERT_TRUE(point.has_value());
        // Compared with slew_target and not with the target's own angle, because the assist may
        // have moved the aim.
        EXPECT_NEAR(std::atan2(point->at.x, point->at.y), yard.slew_target, 1e-12);
        EXPECT_LT(point->height, HaulPendulum::TIP_HEIGHT);
        EXPECT_GT(point->at.y, Tuning::FACADE_Y - 1e-9);
        EXPECT_EQ(point->facing, 0.0);
    }
}

TEST(SwingYardAim, TheAimPointIsTheNearestStandingFace)
{
    SwingYard yard(1);
    auto point = yard.aim_point();
    ASSERT_TRUE(point.has_value());
    // Straight ahead the bay's front is met on the facade line, 1.81 m beyond the tip.
    EXPECT_NEAR(point->at.y, Tuning::FACADE_Y, 1e-9);
    const double e = Tuning::FACADE_Y - HaulPendulum::TIP_REACH;
    // The ball's path is a circle of 4 m round the tip. At e = 1.81 m out it is sqrt(16 - 3.28),
    // about 3.57 m, below the tip, so with the tip at 5.5 m the point lies about 1.93 m up.
    EXPECT_NEAR(point->height, HaulPendulum::TIP_HEIGHT - std::sqrt(16.0 - e * e), 1e-9);
    yard.strike(0);
    // With the bay gone the line runs on between the columns to nothing.
    EXPECT_FALSE(yard.aim_point().has_value());
}

TEST(SwingYardAim, NoAimPointOnceEveryTargetIsDown)
{
    SwingYard yard(1);
    bring_down(yard);
    EXPECT_FALSE(yard.aim_point().has_value());
    EXPECT_EQ(yard.standing(SwingYard::COLUMN), 0);
    EXPECT_EQ(yard.standing(SwingYard::INFILL), 0);
    EXPECT_EQ(yard.columns_broken(), 4);
}

// [SECTION] Routing and events

TEST(SwingYardRouting, StrikeBreaksAnUntouchedColumnOutrightAndReportsOneStrikeOnce)
{
    SwingYard yard(1);
    YardLog log(yard);
    const int id = yard.target_of(SwingYard::COLUMN, 0);
    yard.strike(id);
    // A strike() carries speed 0, which is why the line reads 0.00 and the push below is zero. The
    // report comes before the struck signal, so a listener to struck finds the yard's events up to
    // date.
    EXPECT_EQ(log.events, (std::vector<std::string>{"reported one_strike", "struck column 0 0.00 broke"}));
    const YardTarget& t = *yard.targets[static_cast<std::size_t>(id)];
    EXPECT_TRUE(t.down);
    EXPECT_EQ(t.hp, 0.0);
    EXPECT_EQ(t.push, Vec2{});
    EXPECT_EQ(t.down_at, 0.0);
    EXPECT_TRUE(yard.building->columns[0].broken);
    // This column breaks untouched as well, but one_strike is reported once a job.
    yard.strike(yard.target_of(SwingYard::COLUMN, 1));
    EXPECT_EQ(log.count_of("reported one_strike"), 1);
    EXPECT_EQ(yard.events, (std::vector<std::string>{"one_strike"}));
}

TEST(SwingYardRouting, AColumnDentedBeforeItBreaksEarnsNoOneStrike)
{
    SwingYard yard(1);
    YardLog log(yard);
    const int id = yard.target_of(SwingYard::COLUMN, 0);
    yard._on_struck(3.0, 100.0, false, id);
    // The second argument comes off the strength, 8000 - 100 = 7900, and the target and the
    // building's column must agree on what is left.
    EXPECT_EQ(yard.targets[static_cast<std::size_t>(id)]->hp, 7900.0);
    EXPECT_EQ(yard.building->columns[0].hp, 7900.0);
    EXPECT_FALSE(yard.targets[static_cast<std::size_t>(id)]->down);
    yard.strike(id);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"struck column 0 3.00 held", "struck column 0 0.00 broke"}));
    EXPECT_TRUE(yard.events.empty());
}

TEST(SwingYardRouting, BackFirstOnlyWhileNoFrontColumnIsBroken)
{
    {
        SwingYard yard(1);
        YardLog log(yard);
        yard.strike(yard.target_of(SwingYard::COLUMN, 2)); // back left, row 1
        // Breaking a back column may bring down frame parts over it. Those lines are taken out to
        // leave the order of the reports.
        std::erase_if(log.events, [](const std::string& e) { return e.starts_with("cascaded"); });
        EXPECT_EQ(log.events, (std::vector<std::string>{"reported one_strike", "reported back_first",
                                                        "struck column 2 0.00 broke"}));
    }
    {
        SwingYard yard(1);
        // Once a front column is broken a back one no longer earns back_first, and this first
        // break has already used up one_strike.
        yard.strike(yard.target_of(SwingYard::COLUMN, 0)); // front left
        yard.strike(yard.target_of(SwingYard::COLUMN, 3)); // then back right
        EXPECT_EQ(yard.events, (std::vector<std::string>{"one_strike"}));
    }
}

TEST(SwingYardRouting, ABreakingBlowKnocksTheTargetDownWithAPushAlongTheJib)
{
    SwingYard yard(1);
    yard.slew = 0.1;
    yard.time = 2.5;
    yard._on_struck(5.0, 2500.0, true, 0);
    const YardTarget& t = *yard.targets[0];
    EXPECT_TRUE(t.down);
    EXPECT_EQ(t.hp, 0.0);
    EXPECT_EQ(t.down_at, 2.5);
    // The push is 0.6 of the blow's speed along the jib's heading: for speed 5 at 0.1 rad that is
    // 3 * sin(0.1), about 0.30, sideways and 3 * cos(0.1), about 2.99, outward.
    EXPECT_DOUBLE_EQ(t.push.x, std::sin(0.1) * 5.0 * 0.6);
    EXPECT_DOUBLE_EQ(t.push.y, std::cos(0.1) * 5.0 * 0.6);
    EXPECT_TRUE(yard.building->infill[0].broken);
}

TEST(SwingYardRouting, APartBlowGoesToThePartAndChangesNoTarget)
{
    SwingYard yard(1);
    YardLog log(yard);
    // The list holds pointers, so the targets themselves are copied; copied pointers would lead to
    // the changed targets and hide a change.
    const std::vector<YardTarget> before = [&]
    {
        std::vector<YardTarget> out;
        for (const auto& t : yard.targets)
        {
            out.push_back(*t);
        }
        return out;
    }();
    const double hp = yard.building->parts[0].hp;
    // Id -1 is part 0, while id 1 in the second knock is column 0, which follows the bay in the
    // list. That knock is reported but must leave the column as it was.
    yard._on_struck(3.0, 100.0, false, -1);
    EXPECT_EQ(yard.building->parts[0].hp, hp - 100.0);
    yard._on_knocked(1.5, -1);
    yard._on_knocked(1.0, 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"struck part 0 3.00 held", "knocked part 0 1.50",
                                                    "knocked column 0 1.00"}));
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(*yard.targets[i], before[i]);
    }
}

TEST(SwingYardRouting, IdsThatNameNothingAreLoggedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        int call; // 0 strike, 1 _on_struck, 2 _on_knocked
        int id;
    };
    const int parts = static_cast<int>(Building::for_job(1).parts.size());
    // Job 1 has targets 0 to 4, and n parts have the ids -1 to -n, so 5 and -1 - n are the first
    // past either end. For the lowest int, -1 - id is INT_MAX and still fits, so it has to fail on
    // range like the others.
    const Case cases[] = {
        {"strike of the -1 of target_of", 0, -1},
        {"strike past the list", 0, 5},
        {"blow past the list", 1, 5},
        {"blow past the last part", 1, -1 - parts},
        {"blow of the lowest id", 1, INT_MIN},
        {"knock past the list", 2, 99},
        {"knock past the last part", 2, -1 - parts},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ErrorCatcher catcher;
        SwingYard yard(1);
        YardLog log(yard);
        if (c.call == 0)
        {
            yard.strike(c.id);
        }
        else if (c.call == 1)
        {
            // So large a breaking blow would show on whatever it reached, which gives the
            // comparison with a fresh building its force.
            yard._on_struck(5.0, 1e9, true, c.id);
        }
        else
        {
            yard._on_knocked(1.0, c.id);
        }
        EXPECT_EQ(catcher.errors.size(), 1U);
        EXPECT_TRUE(log.events.empty());
        const Building fresh = Building::for_job(1);
        EXPECT_EQ(yard.building->columns, fresh.columns);
        EXPECT_EQ(yard.building->infill, fresh.infill);
        EXPECT_EQ(yard.building->parts, fresh.parts);
        EXPECT_EQ(yard.standing(SwingYard::COLUMN), 4);
    }
}

TEST(SwingYardRouting, AFellingBlowReportsInTheOrderCascadePancakeFellEventsStruck)
{
    SwingYard yard(1);
    // Let the first break bring it down, so that blow is untouched, behind the front row and felling.
    yard.building->spec.holds_at = 0.9;
    YardLog log(yard);
    bool fallen_at_struck = false;
    const Connection look =
        yard.struck.connect([&](int, int, double, bool) { fallen_at_struck = yard.building->fallen; });
    // How many parts cascade is not fixed here, so their lines are taken from the building's own
    // signal. What the test pins down is the order of the lines that follow them.
    std::vector<std::string> cascades;
    const Connection tally =
        yard.building->cascaded.connect([&](std::int64_t index, std::int64_t chain)
                                        { cascades.push_back(YardLog::cascade_line(index, chain)); });
    yard.strike(yard.target_of(SwingYard::COLUMN, 2));
    ASSERT_TRUE(yard.building->fallen);
    std::vector<std::string> expected = cascades;
    if (yard.building->fall.kind == Building::PANCAKE)
    {
        expected.emplace_back("reported pancake");
        expected.emplace_back("fell pancake");
    }
    else
    {
        expected.emplace_back("fell topple");
    }
    expected.emplace_back("reported one_strike");
    expected.emplace_back("reported back_first");
    expected.emplace_back("struck column 2 0.00 broke");
    EXPECT_EQ(log.events, expected);
    EXPECT_TRUE(fallen_at_struck);
    // Every target is down from the fall, the struck one with its own push.
    EXPECT_EQ(yard.standing(SwingYard::COLUMN), 0);
    EXPECT_EQ(yard.standing(SwingYard::INFILL), 0);
    // The fall puts down every target, but just the column that was struck counts as broken.
    EXPECT_EQ(yard.columns_broken(), 1);
}

TEST(SwingYardRouting, ListenersMayTakeTheThumbAwayButNotRestartTheYard)
{
    ErrorCatcher catcher;
    SwingYard yard(1);
    const Building* building = yard.building.get();
    const HaulPendulum* swing = yard.swing.get();
    int calls = 0;
    const Connection take = yard.fell.connect(
        [&](const FallRecord&)
        {
            yard.touch(false);
            yard.drop_line();
        });
    const Connection bad = yard.struck.connect(
        [&](int, int, double, bool)
        {
            ++calls;
            yard.restart(5);
        });
    yard.touch(true);
    bring_down(yard);
    // Job 1 takes four strikes to fall. Each one calls the listener, and each refused restart logs
    // one line.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(catcher.errors.size(), 4U);
    EXPECT_EQ(yard.job, 1);
    EXPECT_EQ(yard.building.get(), building);
    EXPECT_EQ(yard.swing.get(), swing);
    EXPECT_FALSE(yard.thumb_down);
    EXPECT_TRUE(yard.building->fallen);
}

TEST(SwingYardRouting, AListenerCannotStepTheYardInsideItsOwnStep)
{
    ErrorCatcher catcher;
    SwingYard yard(1);
    const Connection nested = yard.struck.connect([&](int, int, double, bool) { yard.advance(STEP); });
    // A thrown ball is used and not strike(), because struck then comes from inside advance(),
    // with a step still under way.
    yard.touch(true);
    yard.lift();
    for (int i = 0; i < 120 && catcher.errors.empty(); ++i)
    {
        yard.advance(STEP);
    }
    ASSERT_EQ(catcher.errors.size(), 1U);
    // The nested step was skipped: the clock holds whole steps only.
    EXPECT_NEAR(yard.time / STEP, std::round(yard.time / STEP), 1e-9);
}

TEST(SwingYardRouting, EventsAreForgottenAtRestartAndTheSignalsStayConnected)
{
    SwingYard yard(1);
    YardLog log(yard);
    yard.strike(1);
    yard.restart();
    EXPECT_TRUE(yard.events.empty());
    // The log stays connected across the restart, so the second report also shows that one_strike
    // can be earned again.
    yard.strike(1);
    EXPECT_EQ(log.count_of("reported one_strike"), 2);
}

// [SECTION] Luff

TEST(SwingYardLuff, WithoutTheJibPartTheJibCannotLuff)
{
    SwingYard yard(1);
    EXPECT_FALSE(yard.can_luff());
    EXPECT_FALSE(yard.cycle_luff());
    EXPECT_EQ(yard.swing->tip_height, HaulPendulum::TIP_HEIGHT);
    EXPECT_EQ(yard.luff, 0);
}

TEST(SwingYardLuff, JibRungTwoCyclesThroughItsThreeTipHeights)
{
    SwingYard yard(1, 0.0, {{"jib", 2}});
    ASSERT_TRUE(yard.can_luff());
    // The jib starts at the lowest height, 5.5 m, so the first call goes to 6.2, the next to 6.9,
    // and the third wraps round to 5.5 and luff 0.
    const double heights[] = {6.2, 6.9, 5.5};
    for (const double h : heights)
    {
        EXPECT_TRUE(yard.cycle_luff());
        EXPECT_NEAR(yard.swing->tip_height, h, 1e-12);
    }
    EXPECT_EQ(yard.luff, 0);
    // The ball keeps its angle as the tip goes up.
    EXPECT_EQ(yard.swing->theta, REST);
}

TEST(SwingYardLuff, NoLuffWithTheThumbDownTheBallAwayOrTheBuildingDown)
{
    {
        SwingYard yard(1, 0.0, {{"jib", 1}});
        yard.touch(true);
        EXPECT_FALSE(yard.can_luff());
        EXPECT_FALSE(yard.cycle_luff());
        yard.touch(false);
        EXPECT_TRUE(yard.can_luff());
    }
    {
        SwingYard yard(1, 0.0, {{"jib", 1}});
        place_ball(yard, 0.0);
        EXPECT_FALSE(yard.can_luff());
    }
    {
        SwingYard yard(1, 0.0, {{"jib", 1}});
        bring_down(yard);
        EXPECT_FALSE(yard.cycle_luff());
        EXPECT_EQ(yard.swing->tip_height, HaulPendulum::TIP_HEIGHT);
    }
}

// [SECTION] Step and settle timing

TEST(SwingYardStep, ANonPositiveStepDoesNothingAtAll)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{300.0, 0.0});
    // None of these steps may move either clock or the jib, even with a thumb asking for a turn.
    // NaN fails every ordered comparison, so a test for dt <= 0 alone would let it through.
    for (const double dt : {0.0, -1.0, std::nan(""), HUGE_VAL})
    {
        SCOPED_TRACE(dt);
        ErrorCatcher catcher;
        yard.advance(dt);
        EXPECT_EQ(yard.time, 0.0);
        EXPECT_EQ(yard.slew, 0.0);
        EXPECT_EQ(yard.swing->time, 0.0);
        // Only an endless step is a caller's fault worth a line; a zero or negative one is ordinary.
        EXPECT_EQ(catcher.errors.size(), std::isinf(dt) ? 1U : 0U);
    }
    // The yard steps on as before.
    yard.advance(STEP);
    EXPECT_EQ(yard.time, STEP);
    EXPECT_GT(yard.slew, 0.0);
    EXPECT_TRUE(std::isfinite(yard.slew));
}

TEST(SwingYardStep, TheYardClockSumsTheStepsAndThePendulumGetsTheJibTurn)
{
    SwingYard yard(1);
    yard.touch(true);
    // The thumb asks for some 36 degrees, and ten steps at the top rate cover at most 7.5. The jib
    // is therefore still turning at the end, and the rates compared are not just two zeros.
    yard.drag(Vec2{400.0, 0.0});
    for (int i = 0; i < 10; ++i)
    {
        yard.advance(STEP);
        // After the step the pendulum holds the end rate and no ramp.
        EXPECT_EQ(yard.swing->slew_rate, yard.slew_rate);
        EXPECT_EQ(yard.swing->slew_accel, 0.0);
        EXPECT_EQ(yard.swing->yaw, yard.slew);
    }
    EXPECT_NEAR(yard.time, 10.0 * STEP, 1e-12);
    EXPECT_GT(yard.slew_rate, 0.0);
}

TEST(SwingYardStep, JobOnePlayedByStrikesGivesItsWholeSignalLogAndScores)
{
    SwingYard yard(1);
    YardLog log(yard);
    const int strike_after[] = {10, 20, 30, 40};
    int next = 0;
    int steps = 0;
    while (!yard.is_cleared && steps < 600)
    {
        // The strike follows the step, so its lines carry that step's number: the first blow is
        // logged at 10.
        log.step();
        ++steps;
        if (next < 4 && steps == strike_after[next])
        {
            yard.strike(yard.target_of(SwingYard::COLUMN, next));
            ++next;
        }
    }
    ASSERT_TRUE(yard.is_cleared);
    // The fall clock runs from the first step after the felling blow, and the landing step's dt counts.
    int landing = 40;
    double clock = 0.0;
    while (clock < Tuning::FALL_PANCAKE_SECONDS)
    {
        // Adds STEP again and again instead of dividing, so the rounding is that of a clock that
        // grows by steps and the landing does not come out one step off.
        clock += STEP;
        ++landing;
    }
    // The frame columns over the two back columns rest on them alone, so each back break fells one.
    const Building& b = *yard.building;
    ASSERT_EQ(b.parts[22].kind, BuildingParts::FRAME_COLUMN);
    ASSERT_EQ(b.parts[22].x, b.columns[2].x);
    ASSERT_EQ(b.parts[23].kind, BuildingParts::FRAME_COLUMN);
    ASSERT_EQ(b.parts[23].x, b.columns[3].x);
    // No back_first appears, as both front columns go before a back one. Cleared comes 71 steps
    // after the landing, whose own step counts as the first, so the settling takes 72 steps or 1.2
    // s.
    std::vector<std::string> expected = {"10: reported one_strike",
                                         "10: struck column 0 0.00 broke",
                                         "20: struck column 1 0.00 broke",
                                         "30: cascaded 22 chain 1",
                                         "30: struck column 2 0.00 broke",
                                         "40: cascaded 23 chain 1",
                                         "40: reported pancake",
                                         "40: fell pancake",
                                         "40: struck column 3 0.00 broke",
                                         YardLog::text("%d: landed", landing),
                                         YardLog::text("%d: cleared", landing + 71)};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(log.step_of("cleared"), landing + 71);
    EXPECT_EQ(b.best_chain, 1);

    // Strikes throw no ball, so the score is made with 0 swings. The salvage is the job's own
    // share plus one for the best chain, which is 1 here; together they come to 90 on a pay of
    // 600.
    const ScoreRecord s = Job::score(1, *yard.building, yard.swing->swings, yard.parts);
    EXPECT_EQ(s.verdict, "DOWN");
    EXPECT_EQ(s.stars, 3);
    EXPECT_EQ(s.pay, 600);
    EXPECT_EQ(s.docked, 0);
    EXPECT_EQ(s.salvage,
              Tuning::salvage_from_job(600, 0) + Tuning::cascade_salvage(600, yard.building->best_chain));
    EXPECT_EQ(s.salvage, 90);
    EXPECT_TRUE(s.in_lot);
    EXPECT_TRUE(s.neighbours.empty());
    EXPECT_EQ(s.pillars, 4);
}

TEST(SwingYardStep, ClearedComesOnceOnTheSeventySecondStepFromTheLanding)
{
    for (const std::int64_t job : {1, 5, 35})
    {
        SCOPED_TRACE(job);
        SwingYard yard(job);
        YardLog log(yard);
        // The building comes down before the first logged step, so the step numbers count from the
        // fall. Either kind of fall will do, but exactly one has to be reported.
        bring_down(yard);
        ASSERT_TRUE(yard.building->fallen);
        for (int i = 0; i < 400; ++i)
        {
            log.step();
        }
        EXPECT_EQ(log.count_of("landed"), 1);
        EXPECT_EQ(log.count_of("cleared"), 1);
        EXPECT_EQ(log.count_of("fell pancake") + log.count_of("fell topple"), 1);
        EXPECT_EQ(log.step_of("cleared"), log.step_of("landed") + 71);
        EXPECT_TRUE(yard.is_cleared);
    }
}

TEST(SwingYardStep, AThrownBallMeetsTheBayThroughTheListsAndTheBlowIsRouted)
{
    SwingYard yard(1);
    YardLog log(yard);
    yard.touch(true);
    yard.lift();
    ASSERT_FALSE(yard.swing->locked);
    ASSERT_EQ(yard.swing->swings, 1);
    bool bay_boxed = false;
    int steps = 0;
    // Steps until the first signal, with 3 s as the limit. The blow's speed is not pinned down, so
    // the line is checked by its start and by the word broke in it.
    while (log.events.empty() && steps < 180)
    {
        log.step();
        ++steps;
        // Until the blow, the bay is the first face ahead of the ball.
        EXPECT_TRUE(!log.events.empty() || yard.aimed() == 0);
        for (const auto& box : yard.swing->solids)
        {
            bay_boxed = bay_boxed || box.id == 0;
        }
    }
    ASSERT_FALSE(log.events.empty());
    const std::string& first = log.events.front();
    EXPECT_EQ(first.rfind("struck infill 0 ", 0), 0U) << first;
    EXPECT_NE(first.find("broke"), std::string::npos) << first;
    EXPECT_TRUE(bay_boxed || yard.targets[0]->down);
    EXPECT_TRUE(yard.targets[0]->down);
    // The push has to point away from the crane, as the ball meets the bay on its way out.
    EXPECT_GT(yard.targets[0]->push.y, 0.0);
    EXPECT_TRUE(yard.building->infill[0].broken);
}

} // namespace
} // namespace razebrook
