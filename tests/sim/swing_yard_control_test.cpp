// Tests of the operator's control of the swing yard: thumb mappings, the slew controller, aim assist, the
// pending throw and the trim window.
#include "sim/mechanics/angles.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

constexpr double STEP = 1.0 / 60.0;
constexpr double DEG = Angles::RAD_PER_DEG;

void run(SwingYard& yard, double seconds)
{
    // Rounds to the nearest whole step, since seconds / STEP may land a hair under a whole number
    // and a plain cast would then lose a step: 0.2 s gives 12 steps and 3.0 s gives 180.
    const int steps = static_cast<int>(std::llround(seconds / STEP));
    for (int i = 0; i < steps; ++i)
    {
        yard.advance(STEP);
    }
}

// The sideways offset, px, that aims the thumb at an angle in radians from the slew at the touch.
double px_for(double angle)
{
    // Inverts the aim mapping, 40 px of dead zone and then 10 px for each degree: -26 degrees
    // gives 40 + 260 px, and copysign makes that -300.
    const double deg = std::abs(angle) / DEG;
    return std::copysign(SwingYard::DEAD_ZONE_PX + deg * SwingYard::SLEW_FULL_PX / SwingYard::SLEW_MAX_DEG,
                         angle);
}

// A yard whose ball rests hanging straight down, so a haul pulls it back from where it hung.
void hang_straight(SwingYard& yard)
{
    // The yard starts with its ball drawn back at -55 degrees, so the rest is moved to the
    // vertical before refit() runs.
    yard.swing->rest = 0.0;
    yard.swing->refit();
    yard.swing->locked = true;
}

// [SECTION] Pixel mappings

TEST(SwingYardMapping, HaulAndAimFollowTheirPixelRules)
{
    struct Case
    {
        double px;
        double haul;
        double aim_deg;
    };
    // Both rules take off the 40 px dead zone first. Haul then runs to 1 over the next 500 px, so
    // 290 px gives 250 / 500 = 0.5, and negative offsets haul nothing. Aim gives a degree for each
    // 10 px on either side and has no limit here, so 900 px gives 86 degrees; the 42 degree limit
    // comes in with drag().
    const Case cases[] = {
        {-300.0, 0.0, -26.0}, {0.0, 0.0, 0.0},      {40.0, 0.0, 0.0},    {41.0, 0.002, 0.1},
        {200.0, 0.32, 16.0},  {290.0, 0.5, 25.0},   {460.0, 0.84, 42.0}, {540.0, 1.0, 50.0},
        {900.0, 1.0, 86.0},   {-460.0, 0.0, -42.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.px);
        EXPECT_NEAR(SwingYard::haul_for(c.px), c.haul, 1e-12);
        EXPECT_NEAR(SwingYard::aim_for(c.px), c.aim_deg * DEG, 1e-12);
    }
}

// A sideways stray of 35 px is inside the 40 px dead zone, so the aim stays at exactly zero while
// the haul runs to its end. The three seconds would show a jib that creeps.
TEST(SwingYardMapping, ACrookedFullHaulLeavesTheJibStraight)
{
    for (const double crooked : {-35.0, 35.0})
    {
        SCOPED_TRACE(crooked);
        SwingYard yard(1);
        yard.touch(true);
        yard.drag(Vec2{crooked, SwingYard::HAUL_FULL_PX});
        run(yard, 3.0);
        EXPECT_EQ(yard.slew, 0.0);
        EXPECT_EQ(yard.slew_target, 0.0);
        EXPECT_NEAR(yard.swing->haul, 1.0, 1e-6);
        EXPECT_TRUE(yard.swing->holding);
    }
}

// Aim and haul work from the drag offset less the trail. At 900 px each way the useful travel ends
// at 460 px sideways and 540 px down, so the trail takes up 440 and 360. Backing off to 840 then
// gives 400 and 480 at once, which is 36 degrees and a haul of 0.88.
TEST(SwingYardMapping, TheTrailAbsorbsTravelPastTheEndsSoBackingOffActsAtOnce)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{900.0, 900.0});
    EXPECT_EQ(yard.swing->haul, 1.0);
    EXPECT_NEAR(yard.slew_target, 42.0 * DEG, 1e-12);
    EXPECT_EQ(yard.trail, (Vec2{440.0, 360.0}));
    EXPECT_EQ(yard.thumb, (Vec2{460.0, 540.0}));
    const double target = yard.slew_target;
    yard.drag(Vec2{840.0, 840.0});
    EXPECT_LT(yard.slew_target, target);
    EXPECT_LT(yard.swing->haul, 1.0);
    EXPECT_EQ(yard.thumb, (Vec2{400.0, 480.0}));
    // Dragging up never moves the trail.
    yard.drag(Vec2{840.0, 0.0});
    EXPECT_EQ(yard.trail.y, 360.0);
    // A new touch starts with no trail. With the old 360 px still taken off, 41 px would count as
    // upward and haul nothing; instead it is 1 px past the dead zone and hauls 0.002.
    yard.touch(false);
    yard.touch(true);
    yard.drag(Vec2{0.0, 41.0});
    EXPECT_LT(yard.swing->haul, 0.01);
    EXPECT_GT(yard.swing->haul, 0.0);
}

// The dead zone applies to each axis by itself: this offset is 50 px long, yet neither 30 nor 40
// px passes the 40 px limit, so neither rule acts.
TEST(SwingYardMapping, ADragInTheDeadZoneNeverTakesTheLine)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{30.0, 40.0});
    EXPECT_FALSE(yard.swing->holding);
    EXPECT_TRUE(yard.swing->locked);
    EXPECT_EQ(yard.slew_target, 0.0);
}

TEST(SwingYardMapping, ABrokenOffsetIsIgnored)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{200.0, 0.0});
    const double target = yard.slew_target;
    // One unreadable component spoils the whole offset. The second drag has a plain 0 for x, and
    // still the target keeps the value from the 200 px drag instead of going back to straight
    // ahead.
    yard.drag(Vec2{std::numeric_limits<double>::quiet_NaN(), 0.0});
    yard.drag(Vec2{0.0, std::numeric_limits<double>::infinity()});
    EXPECT_EQ(yard.slew_target, target);
    EXPECT_EQ(yard.trail, Vec2{});
    EXPECT_FALSE(yard.swing->holding);
}

// [SECTION] Slew controller

TEST(SwingYardSlew, ADragTurnsTheJibAndTheBallToThatSide)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{240.0, 0.0});
    run(yard, 1.5);
    EXPECT_GT(yard.slew, 0.0);
    EXPECT_GT(yard.tip().x, 0.0);
    EXPECT_GT(yard.ball().x, 0.0);
    yard.drag(Vec2{-240.0, 0.0});
    run(yard, 2.0);
    EXPECT_LT(yard.slew, 0.0);
    EXPECT_LT(yard.ball().x, 0.0);
    EXPECT_TRUE(yard.swing->locked);
}

TEST(SwingYardSlew, ATakenThumbBrakesTheJibToAStop)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{400.0, 0.0});
    run(yard, 0.1);
    EXPECT_GT(yard.slew, 0.0);
    EXPECT_LT(yard.slew, yard.slew_target);
    const double where = yard.slew;
    const double rate = yard.slew_rate;
    yard.touch(false);
    run(yard, 1.0);
    EXPECT_EQ(yard.slew_rate, 0.0);
    // The jib brakes at 120 degrees/s2, so from a rate v it runs on for v * v / 240 degrees; even
    // the top rate of 45 stops within about 8.4 degrees.
    EXPECT_LE(yard.slew - where, rate * rate / (2.0 * 120.0 * DEG) + 1e-9);
    const double stopped = yard.slew;
    // With no thumb down a drag has no effect, and the touch that follows must not bring it back:
    // the jib holds within a degree of where it stopped.
    yard.drag(Vec2{-400.0, 0.0});
    run(yard, 0.5);
    EXPECT_EQ(yard.slew, stopped);
    yard.touch(true);
    run(yard, 1.0);
    EXPECT_LT(std::abs(yard.slew - stopped), 1.0 * DEG);
}

TEST(SwingYardSlew, AFullDragTurnsNoFasterThanTheTopRateAndStopsAtTheLimit)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{460.0, 0.0});
    // Measures the turn from the change in angle as well, which would catch a jump in slew that
    // slew_rate does not report. The top rate allows 0.75 degrees a step.
    double fastest = 0.0;
    for (int i = 0; i < 240; ++i)
    {
        const double before = yard.slew;
        yard.advance(STEP);
        fastest = std::max(fastest, std::abs(yard.slew - before) / STEP);
        EXPECT_LE(std::abs(yard.slew_rate), 45.0 * DEG + 1e-12);
        EXPECT_LE(std::abs(yard.slew), 42.0 * DEG);
    }
    EXPECT_LE(fastest, 45.0 * DEG + 1e-12);
    EXPECT_NEAR(yard.slew, 42.0 * DEG, 1.0 * DEG);
}

TEST(SwingYardSlew, TheJibTurnsOnlyWhileTheBallIsLocked)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.lift(); // throws straight ahead
    ASSERT_FALSE(yard.swing->locked);
    yard.touch(true);
    yard.drag(Vec2{300.0, 0.0});
    double turned_at = -1.0;
    // The lock is read before the step, so even the step in which the ball locks must leave the
    // jib alone. The loop ends at the first turn or after 10 s.
    for (int i = 0; i < 600 && turned_at < 0.0; ++i)
    {
        const bool locked = yard.swing->locked;
        yard.advance(STEP);
        if (!locked)
        {
            ASSERT_EQ(yard.slew, 0.0) << "turned while the ball was off its lock";
        }
        if (yard.slew != 0.0)
        {
            turned_at = yard.time;
        }
    }
    EXPECT_GT(turned_at, 0.0);
    EXPECT_TRUE(yard.swing->locked);
}

// [SECTION] Aim assist

TEST(SwingYardAssist, TheBayDrawsTheAimTowardItsCentreInsideItsZone)
{
    SwingYard yard(1);
    const YardTarget& bay = *yard.targets[0];
    const double centre = std::atan2(bay.x, bay.y);
    // Half the zone's width is the angle that ASSIST_SHARE of the target's width makes at the slew
    // axis. Inside it the offset from the centre is scaled by its own share of the zone, so 0.3
    // becomes 0.3 * 0.3 = 0.09 and 0.99 becomes 0.9801. The pull fades out toward the edge, and
    // 1.5 is left as it is.
    const double zone = std::atan2(bay.w * SwingYard::ASSIST_SHARE, std::hypot(bay.x, bay.y));
    struct Case
    {
        double share; // of the zone, off the centre
        double want;  // share of the zone the target lands at
        double tolerance;
    };
    const Case cases[] = {{0.3, 0.09, 1e-9},      {-0.3, -0.09, 1e-9}, {0.99, 0.9801, 1e-4},
                          {-0.99, -0.9801, 1e-4}, {1.5, 1.5, 1e-12},   {-1.5, -1.5, 1e-12}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.share);
        yard.touch(true);
        // No step is run in this test, so the slew stays at 0 and each touch measures its angle
        // from straight ahead.
        yard.drag(Vec2{px_for(centre + c.share * zone), 0.0});
        EXPECT_NEAR(yard.slew_target, centre + c.want * zone, c.tolerance);
        if (std::abs(c.share) < 0.5)
        {
            EXPECT_LT(std::abs(yard.slew_target - centre), 0.15 * zone);
        }
        yard.touch(false);
    }
}

TEST(SwingYardAssist, TargetsBehindAStandingTargetAreHiddenAndGiveNoAssist)
{
    {
        // Job 1's back columns stand behind the bay; the front ones beside it.
        SwingYard yard(1);
        const int back = yard.target_of(SwingYard::COLUMN, 3);
        const int front = yard.target_of(SwingYard::COLUMN, 1);
        EXPECT_TRUE(yard._hidden(*yard.targets[static_cast<std::size_t>(back)]));
        EXPECT_FALSE(yard._hidden(*yard.targets[static_cast<std::size_t>(front)]));
        yard.strike(0);
        EXPECT_FALSE(yard._hidden(*yard.targets[static_cast<std::size_t>(back)]));
    }
    // A narrow target nearer the street hides a wide one; an aim outside the narrow zone stays as it is.
    SwingYard yard(1);
    yard.targets.clear();
    const auto add = [&](double x, double y, double w)
    {
        auto t = std::make_shared<YardTarget>();
        t->kind = SwingYard::COLUMN;
        t->x = x;
        t->y = y;
        t->w = w;
        t->d = 0.5;
        t->h = 3.2;
        yard.targets.push_back(t);
    };
    add(0.0, 8.0, 0.6);
    add(0.2, 10.0, 3.0);
    // This aim is outside the narrow target's zone, about 1.4 degrees, but inside the wide one's,
    // about 5.7 degrees round a centre at 1.15. While the wide one is hidden nothing acts; once
    // the narrow one is down the aim goes to 1.15 + 1.35 * 1.35 / 5.7, about 1.47 degrees.
    const double aim = 2.5 * DEG;
    ASSERT_TRUE(yard._hidden(*yard.targets[1]));
    EXPECT_EQ(yard._assisted(aim), aim);
    yard.targets[0]->down = true;
    ASSERT_FALSE(yard._hidden(*yard.targets[1]));
    const double centre = std::atan2(0.2, 10.0);
    const double zone = std::atan2(1.0, std::hypot(0.2, 10.0));
    EXPECT_NEAR(yard._assisted(aim), centre + (aim - centre) * std::abs(aim - centre) / zone, 1e-15);
}

TEST(SwingYardAssist, OfTwoZonesTheNearerCentreWins)
{
    SwingYard yard(1);
    // Two overlapping test targets straight ahead, the second nearer the aim.
    yard.targets.resize(0);
    for (const double x : {0.0, 0.3})
    {
        auto t = std::make_shared<YardTarget>();
        t->kind = SwingYard::COLUMN;
        t->x = x;
        t->y = 10.0;
        t->w = 3.0;
        t->d = 0.5;
        t->h = 3.2;
        yard.targets.push_back(t);
    }
    // The nearer one stands behind nothing: both lie at the same depth.
    const double aim = std::atan2(0.25, 10.0);
    const double centre = std::atan2(0.3, 10.0);
    const double zone = std::atan2(1.0, std::hypot(0.3, 10.0));
    // The aim, about 1.43 degrees, is inside both zones. The second centre, at 1.72, is 0.29 away,
    // so the result is about 1.70; taking the first in the list would give about 0.36. The product
    // with std::abs keeps the offset's sign.
    const double off = aim - centre;
    EXPECT_NEAR(yard._assisted(aim), centre + off * std::abs(off) / zone, 1e-15);
}

// [SECTION] Throws

TEST(SwingYardThrow, ATapOnTargetThrowsAtOnce)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.lift();
    EXPECT_FALSE(yard.swing->locked);
    EXPECT_EQ(yard.swing->swings, 1);
    EXPECT_FALSE(yard.throw_pending);
    EXPECT_FALSE(yard.thumb_down);
}

TEST(SwingYardThrow, ALiftBeforeTheJibArrivesWaitsForIt)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{440.0, 0.0});
    ASSERT_NEAR(yard.slew_target, 40.0 * DEG, 1e-12);
    run(yard, 0.2);
    yard.lift();
    EXPECT_TRUE(yard.throw_pending);
    EXPECT_TRUE(yard.swing->locked);
    EXPECT_EQ(yard.swing->swings, 0);
    // NaN stands for not thrown yet, because any angle could be a real one. The heading is read
    // after the step that freed the ball, and may be off by 0.02 rad, about 1.1 degrees.
    double thrown_at = std::nan("");
    for (int i = 0; i < 300 && std::isnan(thrown_at); ++i)
    {
        yard.advance(STEP);
        if (!yard.swing->locked)
        {
            thrown_at = yard.slew;
        }
    }
    ASSERT_FALSE(std::isnan(thrown_at));
    EXPECT_NEAR(thrown_at, 40.0 * DEG, 0.02);
    EXPECT_FALSE(yard.throw_pending);
    EXPECT_EQ(yard.swing->swings, 1);
}

TEST(SwingYardThrow, APendingThrowIsDroppedByATouchOrTheFall)
{
    {
        SwingYard yard(1);
        yard.touch(true);
        yard.drag(Vec2{440.0, 0.0});
        yard.lift();
        ASSERT_TRUE(yard.throw_pending);
        yard.touch(true);
        EXPECT_FALSE(yard.throw_pending);
        run(yard, 3.0);
        EXPECT_TRUE(yard.swing->locked);
        EXPECT_EQ(yard.swing->swings, 0);
    }
    {
        SwingYard yard(1);
        yard.touch(true);
        yard.drag(Vec2{440.0, 0.0});
        yard.lift();
        ASSERT_TRUE(yard.throw_pending);
        for (int i = 0; i < 4; ++i)
        {
            yard.strike(yard.target_of(SwingYard::COLUMN, i));
        }
        ASSERT_TRUE(yard.building->fallen);
        // The strikes come from outside a step, so the pending throw is checked after the next
        // step and not straight after the fall.
        yard.advance(STEP);
        EXPECT_FALSE(yard.throw_pending);
        run(yard, 3.0);
        EXPECT_EQ(yard.swing->swings, 0);
        EXPECT_TRUE(yard.swing->locked);
    }
}

TEST(SwingYardThrow, ALiftWhileTheBallIsOutChangesNothingButTheThumb)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.lift();
    run(yard, 0.2);
    yard.touch(true);
    // This drag asks for about 16 degrees. The lift while the ball is out must discard that aim,
    // as the jib still stands at exactly 0 once the ball is home and locked.
    yard.drag(Vec2{200.0, 0.0});
    yard.lift();
    EXPECT_FALSE(yard.throw_pending);
    EXPECT_EQ(yard.swing->swings, 1);
    run(yard, 6.0);
    EXPECT_TRUE(yard.swing->locked);
    EXPECT_EQ(yard.slew, 0.0);
    EXPECT_EQ(yard.swing->swings, 1);
}

TEST(SwingYardThrow, ATouchWhileTheBallComesHomeTurnsOnceItLocksAndItsLiftThrowsAgain)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.lift();
    run(yard, 0.5);
    ASSERT_FALSE(yard.swing->locked);
    yard.touch(true);
    yard.drag(Vec2{140.0, 0.0});
    // Holds the first step that ended locked. The loop then runs some 2 s more to give the jib
    // time to turn toward the thumb.
    int locked_step = -1;
    for (int i = 0; i < 600; ++i)
    {
        const bool was_locked = yard.swing->locked;
        const double before = yard.slew;
        yard.advance(STEP);
        if (!was_locked)
        {
            ASSERT_EQ(yard.slew, before);
        }
        if (yard.swing->locked && locked_step < 0)
        {
            locked_step = i;
        }
        if (locked_step >= 0 && i > locked_step + 120)
        {
            break;
        }
    }
    ASSERT_GE(locked_step, 0);
    EXPECT_GT(yard.slew, 0.0);
    // The throw may come at once or wait for the jib to arrive, so the count is read 2 s later.
    yard.lift();
    run(yard, 2.0);
    EXPECT_EQ(yard.swing->swings, 2);
}

TEST(SwingYardThrow, LetGoReleasesAHeldLineAsASwing)
{
    SwingYard yard(1);
    hang_straight(yard);
    yard.touch(true);
    yard.drag(Vec2{0.0, 300.0});
    run(yard, 1.0);
    ASSERT_TRUE(yard.swing->holding);
    EXPECT_TRUE(yard.can_release());
    EXPECT_TRUE(yard.held());
    yard.lift();
    EXPECT_FALSE(yard.swing->holding);
    EXPECT_EQ(yard.swing->swings, 1);
    EXPECT_FALSE(yard.held());
}

TEST(SwingYardThrow, ALiftWithAZeroHaulDropsTheLineSoTheLockedBallIsThrown)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{0.0, 300.0});
    yard.drag(Vec2{0.0, 0.0}); // back in the dead zone: the line is held at 0
    ASSERT_TRUE(yard.swing->holding);
    ASSERT_EQ(yard.swing->haul, 0.0);
    yard.lift();
    EXPECT_FALSE(yard.swing->holding);
}

TEST(SwingYardThrow, DropLineReleasesWithoutAThrow)
{
    SwingYard yard(1);
    yard.drop_line();
    EXPECT_TRUE(yard.swing->locked);
    EXPECT_EQ(yard.swing->swings, 0);
    yard.touch(true);
    yard.drag(Vec2{0.0, 80.0}); // a haul under 0.1 counts no swing when let go
    ASSERT_TRUE(yard.swing->holding);
    yard.drop_line();
    EXPECT_FALSE(yard.swing->holding);
    EXPECT_EQ(yard.swing->swings, 0);
    // Dropping the line is not a lift: the thumb still counts as down.
    EXPECT_TRUE(yard.thumb_down);
}

// [SECTION] Trim window

TEST(SwingYardTrim, AHaulTakenAwaySoonOpensNoWindow)
{
    SwingYard yard(1);
    yard.touch(true);
    yard.drag(Vec2{0.0, 300.0});
    run(yard, 0.2);
    // The thumb leaves before the rest is long enough to open the window. The clock must then hold
    // all 12 + 120 steps, 2.2 s, which a slowed step would cut short.
    yard.touch(false);
    run(yard, 2.0);
    EXPECT_FALSE(yard.trimming);
    EXPECT_EQ(yard.time_scale(), 1.0);
    EXPECT_NEAR(yard.time, 2.2, 1e-9);
}

TEST(SwingYardTrim, ARestedHaulOpensTheWindowWhichSlowsTimeAndFinesTheThumb)
{
    for (const bool slows : {true, false})
    {
        SCOPED_TRACE(slows);
        SwingYard yard(1);
        yard.trim_slows = slows;
        hang_straight(yard);
        yard.touch(true);
        yard.drag(Vec2{0.0, 300.0});
        for (int i = 0; i < 150; ++i) // 2.5 s of steps
        {
            yard.advance(STEP);
        }
        ASSERT_TRUE(yard.trimming);
        EXPECT_EQ(yard.time_scale(), slows ? Tuning::TRIM_TIME_SCALE : 1.0);
        const double haul = yard.swing->haul;
        const Vec2 thumb = yard.thumb;
        yard.drag(Vec2{0.0, 400.0});
        // In the window the thumb counts for a quarter: 100 px more of drag moves it 25 px, and
        // 200 px sideways moves it 50. This holds with trim_slows off as well, so fine control
        // does not depend on the slowed clock.
        EXPECT_NEAR(yard.thumb.y - thumb.y, 25.0, 1e-9);
        EXPECT_GT(yard.swing->haul, haul);
        yard.drag(Vec2{200.0, 400.0});
        EXPECT_NEAR(yard.thumb.x - thumb.x, 50.0, 1e-9);
    }
}

TEST(SwingYardTrim, TheWindowClosesByItselfAndDoesNotOpenAgainThisTouch)
{
    SwingYard yard(1);
    hang_straight(yard);
    yard.touch(true);
    yard.drag(Vec2{0.0, 300.0});
    int guard = 0;
    while (!yard.trimming && guard++ < 600)
    {
        yard.advance(STEP);
    }
    ASSERT_TRUE(yard.trimming);
    const double clock = yard.time;
    // Sums the steps as given, while yard.time gets the slowed ones. The window's length is in
    // given time, to within one step. The guard runs on through both loops, so a window that never
    // closes fails the test instead of hanging it.
    double unscaled = 0.0;
    while (yard.trimming && guard++ < 1200)
    {
        yard.advance(STEP);
        unscaled += STEP;
    }
    EXPECT_FALSE(yard.trimming);
    EXPECT_NEAR(unscaled, Tuning::TRIM_MAX_S, STEP + 1e-9);
    EXPECT_EQ(yard.time_scale(), 1.0);
    EXPECT_LT(yard.time - clock, unscaled);
    const Vec2 thumb = yard.thumb;
    yard.drag(Vec2{0.0, 400.0});
    // With the window shut the thumb moves pixel for pixel again. A move this long also starts a
    // new rest, and even so the window must not open again.
    EXPECT_NEAR(yard.thumb.y - thumb.y, 100.0, 1e-9);
    for (int i = 0; i < 60; ++i)
    {
        yard.advance(STEP);
        EXPECT_FALSE(yard.trimming);
    }
}

TEST(SwingYardTrim, ARestartWithAThrowPendingOrTheWindowOpenStartsClean)
{
    {
        SwingYard yard(1);
        yard.touch(true);
        yard.drag(Vec2{440.0, 0.0});
        yard.lift();
        ASSERT_TRUE(yard.throw_pending);
        // A target of 40 degrees is still waiting here. The restart must clear it along with the
        // throw, or the jib would turn in the 2 s that follow.
        yard.restart();
        EXPECT_FALSE(yard.throw_pending);
        run(yard, 2.0);
        EXPECT_TRUE(yard.swing->locked);
        EXPECT_EQ(yard.swing->swings, 0);
        EXPECT_EQ(yard.slew, 0.0);
    }
    {
        SwingYard yard(1);
        hang_straight(yard);
        yard.touch(true);
        yard.drag(Vec2{0.0, 300.0});
        int guard = 0;
        while (!yard.trimming && guard++ < 600)
        {
            yard.advance(STEP);
        }
        ASSERT_TRUE(yard.trimming);
        yard.restart();
        EXPECT_FALSE(yard.trimming);
        EXPECT_EQ(yard.time_scale(), 1.0);
        EXPECT_TRUE(yard.swing->locked);
        EXPECT_FALSE(yard.swing->holding);
        EXPECT_FALSE(yard.throw_pending);
        // A second of steps must add a whole second, so no slowing may be left over from the
        // window.
        run(yard, 1.0);
        EXPECT_NEAR(yard.time, 1.0, 1e-9);
    }
}

TEST(SwingYardTrim, MovementOfMoreThanEightPixelsRestartsTheRest)
{
    SwingYard yard(1);
    hang_straight(yard);
    yard.touch(true);
    double y = 300.0;
    yard.drag(Vec2{0.0, y});
    // A thumb that keeps creeping 9 px every 0.2 s never rests long enough.
    for (int i = 0; i < 150; ++i)
    {
        if (i % 12 == 0)
        {
            // Nine pixels is just over the limit, so each move starts the rest again. Thirteen
            // moves take y from 300 to 417 px, short of the 540 px where the trail would begin,
            // and the 150 steps are as many as opened the window for a resting thumb.
            y += 9.0;
            yard.drag(Vec2{0.0, y});
        }
        yard.advance(STEP);
        ASSERT_FALSE(yard.trimming);
    }
}

} // namespace
} // namespace razebrook
