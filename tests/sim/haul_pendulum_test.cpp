// Tests of the ball on its cable: the step, the line and brake, the draw-home, the ledger, contacts and
// blows, the crane readings, and a pinned scripted run.
#include "sim/haul_pendulum.h"
#include "sim/mechanics/angles.h"
#include "sim/sim_log.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace razebrook
{
namespace
{

// One frame at sixty per second is eight sub-steps of 1/480 s. Tests that need to see single
// sub-steps pass HaulPendulum::SUBSTEP instead.
constexpr double FRAME = 1.0 / 60.0;
constexpr double DEG = Angles::RAD_PER_DEG;

using Face = HaulPendulum::Face;
using Box = HaulPendulum::Box;

// A bare pendulum for probes: hanging straight down, no draw-home.
HaulPendulum bare()
{
    HaulPendulum p;
    p.auto_return = false;
    return p;
}

// The pendulum as the yard sets it up: locked 55 degrees back.
HaulPendulum yard_ball()
{
    HaulPendulum p;
    p.rest = -HaulPendulum::REST_DEG * DEG;
    p.locked = true;
    p.refit();
    return p;
}

// Advances by whole steps: run(p, 8.0) makes 480 calls. The division is rounded to the nearest
// integer and not cut off, because 1/60 has no exact binary value and a quotient just under 480
// would lose a frame. Keep dt at or below MAX_DT, since advance shortens longer steps and less
// time would pass than asked for.
void run(HaulPendulum& p, double seconds, double dt = FRAME)
{
    const int frames = static_cast<int>(std::llround(seconds / dt));
    for (int i = 0; i < frames; ++i)
    {
        p.advance(dt);
    }
}

// Start energy plus the booked work less the booked losses.
double ledger(const HaulPendulum& p, double start)
{
    // The three work terms are signed: a line that brakes the ball going out books negative
    // line_work, and a draw-home that slows it books negative lock_work. Tests compare the sum
    // with p.energy(), so a force that moves energy without booking it shows up as a gap between
    // the two.
    return start + p.line_work + p.lock_work + p.slew_work - p.drag_loss - p.other_loss;
}

// Every field a step can change, for "nothing happened" and determinism checks.
std::vector<double> fields(const HaulPendulum& p)
{
    // Flags become 0 or 1 and counts become doubles, so that one vector comparison covers the
    // whole state. A new state field must be added here, or the no-change and determinism tests
    // will not see it. The order matters too: scripted_run feeds these values to its hash one
    // after another, so adding or moving an entry changes the pinned figure.
    return {p.theta,
            p.omega,
            p.phi,
            p.phi_rate,
            p.slew_rate,
            p.time,
            p.tension,
            p.line_force,
            p.moment,
            p.pitch,
            p.pitch_vel,
            p.damage_dealt,
            p.line_work,
            p.drag_loss,
            p.other_loss,
            p.slew_work,
            p.lock_work,
            p.velocity.x,
            p.velocity.y,
            p.side_velocity,
            p.since_hit(),
            p.held_for(),
            static_cast<double>(p.swings),
            static_cast<double>(p.clangs),
            static_cast<double>(p.alarms),
            p.locked ? 1.0 : 0.0,
            p.locking ? 1.0 : 0.0,
            p.lifted ? 1.0 : 0.0,
            p.stalled ? 1.0 : 0.0,
            p.gripped() ? 1.0 : 0.0,
            p.flying() ? 1.0 : 0.0,
            static_cast<double>(p.faces.size()),
            static_cast<double>(p.solids.size())};
}

// Works through fields(), so a quantity missing from that list is not checked for infinity or NaN
// either.
bool all_finite(const HaulPendulum& p)
{
    for (double v : fields(p))
    {
        if (!std::isfinite(v))
        {
            return false;
        }
    }
    return true;
}

// How far the ball's sphere reaches into a box, m; zero or less when clear of it.
double depth_into(const HaulPendulum& p, const Box& box)
{
    // Clamping the ball's centre to the box gives the nearest point of the box. With the centre
    // 0.25 m in front of a side, the sphere of radius 0.31 m reaches 0.06 m in; at 0.40 m away the
    // result is -0.09, which means clear.
    const Vec3 c = p.ball_world();
    const double qx = std::clamp(c.x, box.lo.x, box.hi.x);
    const double qy = std::clamp(c.y, box.lo.y, box.hi.y);
    const double qz = std::clamp(c.z, box.lo.z, box.hi.z);
    const double dist = std::hypot(c.x - qx, c.y - qy, c.z - qz);
    if (dist > 0.0)
    {
        return HaulPendulum::BALL_RADIUS - dist;
    }
    // With the centre inside, the clamped point is the centre itself and the distance is zero, so
    // depth is the radius plus the way to the nearest side. A centre 0.02 m inside gives 0.33 m.
    // Both branches meet at 0.31 m on the surface, so the measure has no jump there.
    const double gap = std::min(
        {c.x - box.lo.x, box.hi.x - c.x, c.y - box.lo.y, box.hi.y - c.y, c.z - box.lo.z, box.hi.z - c.z});
    return HaulPendulum::BALL_RADIUS + gap;
}

// Records every signal in order, with the pendulum's clock at the time.
struct Recorder
{
    // One record serves the four signals. Values that a signal does not carry keep zero or false;
    // for tracks_changed the flag holds whether the tracks are up, and for struck whether the
    // thing broke.
    struct Event
    {
        std::string name;
        double speed = 0.0;
        double damage = 0.0;
        bool flag = false;
        int id = 0;
        double time = 0.0;
    };
    std::vector<Event> events;
    // These hold the listeners' connections. The last one stays unconnected unless the tracks are
    // asked for, so tests that count events see no tracks_changed among them by default.
    Connection a, b, c, d;

    // The tracks' signal only when asked: most probes care about the ball alone.
    explicit Recorder(HaulPendulum& p, bool tracks = false)
    {
        // The listeners capture this recorder and the pendulum by address. Neither may be moved
        // while connected, and a test creates its recorder only after the pendulum has reached its
        // final place.
        a = p.struck.connect(
            [this, &p](double s, double dmg, bool broke, int id) {
                events.push_back({"struck", s, dmg, broke, id, p.time});
            });
        b = p.knocked.connect(
            [this, &p](double s, int id) {
                events.push_back({"knocked", s, 0, false, id, p.time});
            });
        c = p.clanged.connect(
            [this, &p](double s) {
                events.push_back({"clanged", s, 0, false, 0, p.time});
            });
        if (tracks)
        {
            d = p.tracks_changed.connect(
                [this, &p](bool up) {
                    events.push_back({"tracks_changed", 0, 0, up, 0, p.time});
                });
        }
    }
    [[nodiscard]] int count(const std::string& name) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.name == name; }));
    }
};

// A tall wall across the jib (yaw 0) whose near side stands `ahead` metres beyond the tip.
Box wall_ahead(double ahead, double strength, int id = 7, bool soft = false)
{
    // The distance is to the wall's near side, but the ball touches it a radius sooner: with ahead
    // at 1.0 the side is at y 7.0 and contact comes with the centre at about 6.69. Faces differ,
    // since they are met by the centre itself.
    const double y = HaulPendulum::TIP_REACH + ahead;
    return Box{{-5.0, y, 0.0}, {5.0, y + 0.3, 20.0}, strength, id, soft};
}

} // namespace

// [SECTION] Constants

TEST(HaulPendulum, ConstantsHoldTheirFigures)
{
    // The comparison is exact, so a retuned constant must be changed here as well. Several later
    // tests work with bounds that follow from these figures, such as the hanging moment of 1000 x
    // 9.81 x 6 = 58860.
    struct Case
    {
        const char* name;
        double value;
        double expected;
    };
    const Case cases[] = {
        {"GRAVITY", HaulPendulum::GRAVITY, 9.81},
        {"CABLE_LENGTH", HaulPendulum::CABLE_LENGTH, 4.0},
        {"BALL_MASS", HaulPendulum::BALL_MASS, 1000.0},
        {"BALL_RADIUS", HaulPendulum::BALL_RADIUS, 0.31},
        {"HAUL_FULL_DEG", HaulPendulum::HAUL_FULL_DEG, 50.0},
        {"REST_DEG", HaulPendulum::REST_DEG, 55.0},
        {"WINCH_SPEED", HaulPendulum::WINCH_SPEED, 3.5},
        {"WINCH_EASE_IN", HaulPendulum::WINCH_EASE_IN, 0.15},
        {"BRAKE_HOLD", HaulPendulum::BRAKE_HOLD, 1.3},
        {"DRAG_K", HaulPendulum::DRAG_K, 0.0032},
        {"JIB_STOP_DEG", HaulPendulum::JIB_STOP_DEG, 75.0},
        {"JIB_STOP_BOUNCE", HaulPendulum::JIB_STOP_BOUNCE, 0.25},
        {"KNOCK_SPEED", HaulPendulum::KNOCK_SPEED, 2.0},
        {"REBOUND", HaulPendulum::REBOUND, 0.15},
        {"TIP_REACH", HaulPendulum::TIP_REACH, 6.0},
        {"TIP_HEIGHT", HaulPendulum::TIP_HEIGHT, 5.5},
        {"FAIRLEAD_HEIGHT", HaulPendulum::FAIRLEAD_HEIGHT, 1.2},
        {"COUNTERWEIGHT", HaulPendulum::COUNTERWEIGHT, 13.5},
        {"ROCK_HZ", HaulPendulum::ROCK_HZ, 1.5},
        {"ROCK_ZETA", HaulPendulum::ROCK_ZETA, 0.25},
        {"PITCH_DEG_PER_M", HaulPendulum::PITCH_DEG_PER_M, 0.25},
        {"BALL_MAX_SPEED", HaulPendulum::BALL_MAX_SPEED, 12.0},
        {"LOCK_STIFFNESS", HaulPendulum::LOCK_STIFFNESS, 12.0},
        {"LOCK_DAMPING", HaulPendulum::LOCK_DAMPING, 6.9},
        {"LOCK_MAX_RATE", HaulPendulum::LOCK_MAX_RATE, 1.4},
        {"LOCK_HOME_ANGLE", HaulPendulum::LOCK_HOME_ANGLE, 0.025},
        {"LOCK_HOME_RATE", HaulPendulum::LOCK_HOME_RATE, 0.08},
        {"RETURN_DELAY", HaulPendulum::RETURN_DELAY, 0.3},
        {"SUBSTEP", HaulPendulum::SUBSTEP, 1.0 / 480.0},
        {"MAX_DT", HaulPendulum::MAX_DT, 0.05},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, c.expected);
    }
    // A fresh ball's fittings and readings.
    const HaulPendulum p;
    EXPECT_EQ(p.length, 4.0);
    EXPECT_EQ(p.mass, 1000.0);
    EXPECT_EQ(p.winch_speed, 3.5);
    EXPECT_EQ(p.return_gain, 1.0);
    EXPECT_EQ(p.tip_height, 5.5);
    EXPECT_EQ(p.rest, 0.0);
    EXPECT_TRUE(p.auto_return);
    EXPECT_FALSE(p.solid_world);
    EXPECT_FALSE(p.locked);
    // A negative value means that the return timer is not running. Zero or more is the time
    // counted since it started.
    EXPECT_EQ(p.since_hit(), -1.0);
}

// [SECTION] The frame step

TEST(HaulPendulum, FrameIsCutIntoSubStepsOfAtMostOneFourHundredEightiethSecond)
{
    // The number of sub-steps is the frame divided by 1/480 s, rounded up: 0.01 s is 4.8 of them
    // and gives 5. The float clock case needs a little slack in that rounding, because 1/60 as a
    // float is slightly larger than as a double and comes to just over 8; a plain round-up would
    // give 9.
    struct Case
    {
        const char* name;
        double dt;
        int substeps;
    };
    const Case cases[] = {
        {"one sub-step", 1.0 / 480.0, 1},
        {"tiny step", 1e-4, 1},
        {"two sub-steps", 1.0 / 240.0, 2},
        {"a hundredth", 0.01, 5},
        {"sixty per second", 1.0 / 60.0, 8},
        {"sixty per second from a float clock", static_cast<double>(1.0F / 60.0F), 8},
        {"thirty per second", 1.0 / 30.0, 16},
        {"the cap", 0.05, 24},
        {"a second, cut", 1.0, 24},
        {"infinity, cut", std::numeric_limits<double>::infinity(), 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Above the alarm speed for the whole frame, so every sub-step counts one alarm.
        HaulPendulum p = bare();
        // On a 4 m cable 4 rad/s is 16 m/s, above the limit of 12, and the ball turns only about
        // 0.2 rad in the longest frame, so it stays clear of the jib stop. The alarm count thus
        // shows how many sub-steps ran, which has no reading of its own.
        p.omega = 4.0;
        p.slew_accel = 2.0;
        p.advance(c.dt);
        EXPECT_EQ(p.alarms, c.substeps);
        EXPECT_NEAR(p.time, std::min(c.dt, HaulPendulum::MAX_DT), 1e-15);
        // The slew rate ramps across the frame.
        EXPECT_NEAR(p.slew_rate, 2.0 * std::min(c.dt, HaulPendulum::MAX_DT), 1e-12);
    }
}

// A step that is not positive is ignored silently, while NaN is ignored and also logged as one
// programming error. Both must leave each listed field exactly as it was.
TEST(HaulPendulum, StepOfZeroNegativeOrNotANumberChangesNothing)
{
    struct Case
    {
        const char* name;
        double dt;
        int errors; // programming errors logged
    };
    const Case cases[] = {
        {"zero", 0.0, 0},
        {"negative zero", -0.0, 0},
        {"negative", -1.0, 0},
        {"minus infinity", -std::numeric_limits<double>::infinity(), 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int errors = 0;
        // The sink is shared by the whole process and captures a local counter by reference. It
        // has to be put back before the loop body ends, or later log calls would write to a
        // counter that no longer exists.
        SimLog::Sink old = SimLog::set_sink([&](SimLog::Level level, std::string_view)
                                            { errors += level == SimLog::Level::ERROR ? 1 : 0; });
        HaulPendulum p = yard_ball();
        // The ball is set in motion and the jib is given a rate and an acceleration, so that a
        // step which integrated even a little would change some field. A ball at rest could hide
        // it.
        p.throw_ball();
        p.advance(0.2);
        p.slew_rate = 0.4;
        p.slew_accel = 1.0;
        const std::vector<double> before = fields(p);
        p.advance(c.dt);
        EXPECT_EQ(fields(p), before);
        EXPECT_EQ(errors, c.errors);
        SimLog::set_sink(std::move(old));
    }
}

// The cut to MAX_DT applies to infinity too, and the two runs must agree exactly, not just
// closely. Time therefore advances by 0.05 s and stays finite.
TEST(HaulPendulum, InfiniteStepIsTheLongestFrame)
{
    HaulPendulum a = yard_ball();
    HaulPendulum b = yard_ball();
    a.throw_ball();
    b.throw_ball();
    a.advance(std::numeric_limits<double>::infinity());
    b.advance(HaulPendulum::MAX_DT);
    EXPECT_EQ(fields(a), fields(b));
}

TEST(HaulPendulum, BallStaysOneCableFromTheTipAndVelocityIsTheFramesChange)
{
    HaulPendulum p = bare();
    p.length = 4.5;
    // refit comes after the new length so that the stored position, from which the next frame's
    // velocity is measured, belongs to a 4.5 m cable.
    p.refit();
    p.theta = 0.9;
    p.phi = 0.4;
    p.phi_rate = -0.6;
    // The first frame's velocity is measured from where refit put the ball.
    p.advance(FRAME);
    for (int i = 0; i < 600; ++i)
    {
        p.slew_rate = 0.5 * std::sin(0.01 * i);
        p.slew_accel = 0.2;
        p.yaw += p.slew_rate * FRAME;
        // Mixing 1/60 s with 0.031 s checks that the velocity is divided by the present frame's
        // time. It also gives frames of 8 and 15 sub-steps, as 0.031 x 480 is 14.88.
        const double dt = (i % 3 == 0) ? FRAME : 0.031;
        const Vec2 before = p.ball_offset();
        const double side_before = p.ball_side();
        p.advance(dt);
        const Vec2 after = p.ball_offset();
        const double side = p.ball_side();
        // The plan offset along the jib, the height and the sideways offset are the three legs
        // from tip to ball, so their combined length must stay one cable. The velocity checks
        // below are exact, because the reading is the frame's displacement over its time and not
        // the speed at the last sub-step.
        ASSERT_NEAR(std::hypot(after.x, after.y, side), p.length, 1e-5);
        ASSERT_EQ(p.velocity.x, (after.x - before.x) / dt);
        ASSERT_EQ(p.velocity.y, (after.y - before.y) / dt);
        ASSERT_EQ(p.side_velocity, (side - side_before) / dt);
    }
}

// The swing is kept to 5 degrees because a pendulum's period grows with its amplitude; at this
// size the growth is far below the one percent allowed. For a 4 m cable the expected period is 2
// pi sqrt(4 / 9.81), about 4.01 s.
TEST(HaulPendulum, SmallSwingKeepsThePendulumPeriod)
{
    for (double length : {3.0, 4.0, 6.0})
    {
        SCOPED_TRACE(length);
        HaulPendulum p = bare();
        p.length = length;
        p.refit();
        p.theta = 5.0 * DEG;
        // Times at which theta crosses zero going inward, interpolated within a sub-step.
        std::vector<double> crossings;
        double last = p.theta;
        const double dt = HaulPendulum::SUBSTEP;
        // Four crossings take a little over three periods, about 16 s for the longest cable, so
        // the cap of 20 s is reached only when the ball fails to swing.
        for (int i = 0; i < 480 * 20 && crossings.size() < 4; ++i)
        {
            p.advance(dt);
            if (last > 0.0 && p.theta <= 0.0)
            {
                // The angle is taken as linear within the sub-step. If it went from 0.002 to
                // -0.001, the fraction is -0.001 / -0.003, so the crossing lay a third of a
                // sub-step before the present time.
                crossings.push_back(p.time - dt * p.theta / (p.theta - last));
            }
            last = p.theta;
        }
        ASSERT_EQ(crossings.size(), 4U);
        // Only inward crossings are collected, so neighbouring ones are a full period apart, and
        // four of them span three periods.
        const double period = (crossings[3] - crossings[0]) / 3.0;
        const double expected = 2.0 * std::numbers::pi * std::sqrt(length / HaulPendulum::GRAVITY);
        EXPECT_NEAR(period / expected, 1.0, 0.01);
    }
}

// [SECTION] Line, winch and brake

TEST(HaulPendulum, HeldBallSettlesOnTheLineAndStaysDeadStill)
{
    // A full haul asks for 50 degrees back and a half haul for 25. The ball may stop slightly
    // short of that mark or hang up to 10 degrees beyond it.
    for (double haul : {1.0, 0.5})
    {
        SCOPED_TRACE(haul);
        HaulPendulum p = bare();
        p.hold(haul);
        run(p, 8.0);
        const double theta = p.theta;
        const double mark = -HaulPendulum::HAUL_FULL_DEG * DEG * haul;
        for (int i = 0; i < 240; ++i)
        {
            p.advance(FRAME);
            // Equality is exact because a gripped ball is held fast, not left to tremble around a
            // balance of forces. Even a tiny drift over these four seconds would fail.
            ASSERT_EQ(p.theta, theta);
            ASSERT_EQ(p.omega, 0.0);
        }
        EXPECT_TRUE(p.gripped());
        EXPECT_LE(p.theta, mark + 0.02);
        EXPECT_GT(p.theta, mark - 10.0 * DEG);
        EXPECT_GT(p.line_force, 0.0);
    }
}

// Two balls start a single sub-step from the same state, one on a held line and one free. The line
// may slow outward motion or pull inward, but the held ball must not leave faster outward than the
// free one, and the line's force must not drop below zero.
TEST(HaulPendulum, HoldNeverPushesTheBallOutwardAndNeverPushesOnTheLine)
{
    // Outward speed of the ball along the jib from the swing, m/s; only outward motion counts.
    const auto outward = [](const HaulPendulum& p)
    { return std::max(0.0, p.length * p.omega * std::cos(p.theta) * std::cos(p.phi)); };
    int cases = 0;
    for (int deg = -60; deg <= 60; deg += 10)
    {
        for (double rate = -1.4; rate <= 1.4 + 1e-9; rate += 0.35)
        {
            // The added 1e-9 lets the last rate through when repeated additions of 0.35 end a hair
            // above 1.4. The count after the loops, 13 angles x 9 rates x 3 hauls x 2 = 702, fails
            // if a value is lost to rounding.
            for (double haul : {0.0, 0.3, 1.0})
            {
                for (bool eased : {false, true})
                {
                    SCOPED_TRACE(std::to_string(deg) + " deg, " + std::to_string(rate) + " rad/s, haul " +
                                 std::to_string(haul) + (eased ? ", eased in" : ""));
                    HaulPendulum held = bare();
                    held.hold(haul);
                    if (eased)
                    {
                        // Reel in from hanging straight down until the ease-in is over; no grip can start.
                        while (held.held_for() < HaulPendulum::WINCH_EASE_IN + 0.01)
                        {
                            // Angle and rate are put back to zero before each sub-step while the
                            // time held goes on counting. The ball thus gets past the 0.15 s
                            // ease-in without the line drawing it away from the bottom.
                            held.theta = 0.0;
                            held.omega = 0.0;
                            held.advance(HaulPendulum::SUBSTEP);
                        }
                        ASSERT_FALSE(held.gripped());
                    }
                    HaulPendulum free = bare();
                    for (HaulPendulum* p : {&held, &free})
                    {
                        p->theta = deg * DEG;
                        p->omega = rate;
                        p->phi = 0.1;
                        p->phi_rate = 0.0;
                        p->advance(HaulPendulum::SUBSTEP);
                    }
                    EXPECT_LE(outward(held), outward(free) + 1e-12);
                    EXPECT_GE(held.line_force, 0.0);
                    ++cases;
                }
            }
        }
    }
    EXPECT_EQ(cases, 13 * 9 * 3 * 2);
}

namespace
{

// Peaks of theta beyond the tip, one per outward swing, over `seconds`; pumps the line if asked.
struct SwingLog
{
    // A peak is booked when the swing rate turns from positive to zero or negative while the ball
    // is beyond the tip. A turn at the back, on the crane's side, is left out, so the list has one
    // entry per outward swing.
    std::vector<double> peaks;
    double most = 0.0; // largest |theta|
    double top_speed = 0.0;
};

SwingLog swing_out(HaulPendulum& p, double seconds, bool pump)
{
    SwingLog log;
    // The rate is remembered across steps, so a turn is seen in the sub-step where it happens. A
    // bounce off the jib stop also turns the rate and therefore counts as a peak.
    double last_omega = p.omega;
    const double dt = HaulPendulum::SUBSTEP;
    const int steps = static_cast<int>(std::llround(seconds / dt));
    for (int i = 0; i < steps; ++i)
    {
        if (pump)
        {
            // Haul on the way in, let go where the ball turns at the back.
            if (!p.holding && p.omega < 0.0)
            {
                p.hold(1.0);
            }
            else if (p.holding && p.omega >= 0.0)
            {
                p.release();
            }
        }
        p.advance(dt);
        if (last_omega > 0.0 && p.omega <= 0.0 && p.theta > 0.0)
        {
            log.peaks.push_back(p.theta);
        }
        last_omega = p.omega;
        log.most = std::max(log.most, std::abs(p.theta));
        log.top_speed = std::max(log.top_speed, p.speed());
    }
    return log;
}

} // namespace

// Both balls start 30 degrees out. The pumped one must gain 3 degrees from its first peak to its
// second and beat the free one's second by 5, so a line that merely cancels drag is not enough.
TEST(HaulPendulum, PumpingTheLineSwingsHigher)
{
    HaulPendulum pumped = bare();
    HaulPendulum alone = bare();
    pumped.theta = alone.theta = 30.0 * DEG;
    const SwingLog a = swing_out(pumped, 15.0, true);
    const SwingLog b = swing_out(alone, 15.0, false);
    ASSERT_GE(a.peaks.size(), 2U);
    ASSERT_GE(b.peaks.size(), 2U);
    EXPECT_GE(a.peaks[1], a.peaks[0] + 3.0 * DEG);
    EXPECT_GE(a.peaks[1], b.peaks[1] + 5.0 * DEG);
    EXPECT_GT(pumped.line_work, 0.0);
}

TEST(HaulPendulum, MinuteOfPumpingReachesTheJibStopButNeverPassesIt)
{
    HaulPendulum p = bare();
    p.theta = 30.0 * DEG;
    const SwingLog log = swing_out(p, 60.0, true);
    EXPECT_GT(p.clangs, 0);
    EXPECT_LE(log.most, HaulPendulum::JIB_STOP_DEG * DEG + 1e-9);
    EXPECT_EQ(p.alarms, 0);
    EXPECT_LT(log.top_speed, HaulPendulum::BALL_MAX_SPEED);
}

// A free swing from the same 50 degrees gives the peak to compare with; taking hold past the tip
// must stop the ball at least 15 degrees short of it.
TEST(HaulPendulum, HoldOnTheWayOutStopsTheBallShortAndRestsItOnTheLine)
{
    HaulPendulum held = bare();
    HaulPendulum free = bare();
    held.theta = free.theta = -HaulPendulum::HAUL_FULL_DEG * DEG;
    const SwingLog f = swing_out(free, 3.0, false);
    ASSERT_FALSE(f.peaks.empty());

    double peak = held.theta;
    double last_work = 0.0;
    bool turned = false;
    for (int i = 0; i < 480 * 10; ++i)
    {
        // Holding starts only once the ball is beyond the tip and still going out, so the line
        // meets it as a brake.
        if (!held.holding && held.theta > 0.0 && held.omega > 0.0)
        {
            held.hold(1.0);
        }
        held.advance(HaulPendulum::SUBSTEP);
        peak = std::max(peak, held.theta);
        if (held.holding && !turned)
        {
            if (held.omega <= 0.0)
            {
                turned = true;
            }
            else
            {
                // While the ball moves out the line pulls against it, so its booked work may fall
                // or stay level but not rise. The check ends once the ball has turned, since
                // reeling it in then adds work.
                EXPECT_LE(held.line_work, last_work);
            }
        }
        last_work = held.line_work;
    }
    EXPECT_TRUE(turned);
    EXPECT_LE(peak, f.peaks[0] - 15.0 * DEG);
    EXPECT_EQ(held.omega, 0.0);
    EXPECT_LT(held.theta, 0.0);
    EXPECT_TRUE(held.gripped());
}

// With the counterweight at zero any moment lifts the tracks. One frame is run first, so that the
// lift is already in force when the line is held and no pull gets booked before the stall.
TEST(HaulPendulum, StalledWinchPullsNothingWhileTheBallComesIn)
{
    HaulPendulum p = bare();
    p.counterweight = 0.0; // the tracks lift at once
    p.theta = 0.6;
    p.advance(FRAME);
    ASSERT_TRUE(p.lifted);
    ASSERT_LT(p.omega, 0.0);
    p.hold(1.0);
    // The stall is checked while the ball comes in, for at most 20 frames, and each frame must
    // show neither force nor work.
    for (int i = 0; i < 20 && p.omega < 0.0; ++i)
    {
        p.advance(FRAME);
        EXPECT_TRUE(p.stalled);
        EXPECT_EQ(p.line_force, 0.0);
        EXPECT_EQ(p.line_work, 0.0);
    }
}

// A winch without speed is an edge of the force law. Each reading must stay finite and the line
// must still only pull, even with the ball starting half a radian out.
TEST(HaulPendulum, ZeroWinchSpeedStaysFinite)
{
    HaulPendulum p = bare();
    p.winch_speed = 0.0;
    p.theta = 0.5;
    p.hold(1.0);
    run(p, 3.0);
    EXPECT_TRUE(all_finite(p));
    EXPECT_GE(p.line_force, 0.0);
}

// Checks that the sub-step in which the grip ends also moves the ball. The haul of 0.2 asks for
// just 10 degrees back, so the ball resting near 50 is let out at once; a step spent on dropping
// the grip alone would leave angle and rate unchanged.
TEST(HaulPendulum, GripEndedByTheGripTestLeavesTheFreeStepUngripped)
{
    HaulPendulum p = bare();
    p.hold(1.0);
    run(p, 8.0);
    ASSERT_TRUE(p.gripped());
    // A weaker haul no longer holds the load: the grip test ends the grip and the winch pays out.
    p.hold(0.2);
    const double theta = p.theta;
    p.advance(HaulPendulum::SUBSTEP);
    EXPECT_FALSE(p.gripped());
    EXPECT_GT(p.theta, theta);
    EXPECT_GT(p.omega, 0.0);
}

// [SECTION] Energy ledger

TEST(HaulPendulum, ReleasedBallLosesItsSwingOnlyToDrag)
{
    // Eight seconds of holding bring the ball to rest at the back, and the books are read after
    // the release. From then on the energy lost must match the drag booked within half a percent.
    HaulPendulum p = bare();
    p.hold(1.0);
    run(p, 8.0);
    p.release();
    const double line_work = p.line_work;
    const double start = p.energy();
    const double drag0 = p.drag_loss;
    double most_rise = -1e300;
    for (int i = 0; i < 30 * 60; ++i)
    {
        const double e = p.energy();
        p.advance(FRAME);
        most_rise = std::max(most_rise, p.energy() - e);
    }
    EXPECT_LT(p.energy(), 0.8 * start);
    EXPECT_NEAR(start - p.energy(), p.drag_loss - drag0, 0.005 * start);
    // A line that has been let go books no more work, so its total stays exactly the same. No
    // draw-home interferes, as bare() turns the automatic return off.
    EXPECT_EQ(p.line_work, line_work);
    EXPECT_EQ(p.other_loss, 0.0);
    // No single frame may add more than 0.002 of the weight times the cable, 78.48 J here. That
    // limits the error of the integration without demanding a strict fall in each frame.
    EXPECT_LE(most_rise, 0.002 * HaulPendulum::BALL_MASS * HaulPendulum::GRAVITY * p.length);
}

// The jib stands still, so slew_work must be exactly zero: a sideways swing must not be mistaken
// for work done by the turning jib. The last two seconds check that some sway is left, as a run
// that had died out would prove little.
TEST(HaulPendulum, SidewaysSwayLosesOnlyDragAndBooksNoSlewWork)
{
    HaulPendulum p = bare();
    p.phi = 0.5;
    p.theta = 0.3;
    const double start = p.energy();
    run(p, 28.0);
    double sway = 0.0;
    for (int i = 0; i < 120; ++i)
    {
        p.advance(FRAME);
        sway = std::max(sway, std::abs(p.phi));
    }
    EXPECT_NEAR(start - p.energy(), p.drag_loss, 0.005 * start);
    EXPECT_EQ(p.slew_work, 0.0);
    EXPECT_GT(sway, 0.2);
}

// A light hold of 0.3 adds line work to a mostly sideways swing. What the line gives or takes must
// be booked in line_work and must not leak into the slew or other terms.
TEST(HaulPendulum, SwayHeldOnTheLineLosesOnlyDragAndLineWork)
{
    HaulPendulum p = bare();
    p.phi = 0.5;
    p.theta = 0.3;
    p.hold(0.3);
    const double start = p.energy();
    run(p, 30.0);
    EXPECT_NEAR(p.energy(), start + p.line_work - p.drag_loss, 0.01 * start);
    EXPECT_EQ(p.slew_work, 0.0);
    EXPECT_EQ(p.other_loss, 0.0);
}

TEST(HaulPendulum, LedgerBalancesInEveryScenario)
{
    // Each scenario sets up its ball, then acts on it before each frame. The setup runs before the
    // starting energy is read, so a speed given there counts as energy the ball already had and
    // not as work.
    struct Case
    {
        const char* name;
        std::function<void(HaulPendulum&)> setup;
        std::function<void(HaulPendulum&, int)> frame; // before each frame's step
        double seconds;
    };
    const auto no_op = [](HaulPendulum&, int) {};
    const Case cases[] = {
        {"hauling", [](HaulPendulum& p) { p.theta = 0.4; },
         [](HaulPendulum& p, int i)
         {
             if (i == 30)
             {
                 p.hold(1.0);
             }
             if (i == 400)
             {
                 p.release();
             }
         },
         12.0},
        {"pumping", [](HaulPendulum& p) { p.theta = 0.5; },
         [](HaulPendulum& p, int)
         {
             if (!p.holding && p.omega < 0.0)
             {
                 p.hold(1.0);
             }
             else if (p.holding && p.omega >= 0.0)
             {
                 p.release();
             }
         },
         40.0},
        {"draw-home", [](HaulPendulum& p) { p.theta = 0.9; },
         [](HaulPendulum& p, int i)
         {
             if (i == 20)
             {
                 p.rest = -HaulPendulum::REST_DEG * DEG;
                 p.locking = true;
             }
         },
         4.0},
        {"jib stop", [](HaulPendulum& p) { p.omega = 3.0; }, no_op, 10.0},
        {"contacts",
         [](HaulPendulum& p)
         {
             p.solid_world = true;
             // 2.5 rad/s on 4 m is 10 m/s, or 50 kJ for the 1000 kg ball, so the nearer wall of
             // 3000 J breaks and the one behind stands. The sideways rate makes both contacts
             // slanted, and each kind of loss has to be booked.
             p.omega = 2.5;
             p.phi_rate = 0.7;
             p.solids = {wall_ahead(1.0, 3000.0, 1), wall_ahead(1.5, 1e12, 2)};
         },
         no_op, 10.0},
        {"faces",
         [](HaulPendulum& p)
         {
             p.omega = 2.5;
             p.faces = {Face{1.0, 2000.0, 1, true}, Face{1.4, 1e12, 2, false}};
         },
         no_op, 10.0},
        {"sway",
         [](HaulPendulum& p)
         {
             p.phi = 0.6;
             p.theta = -0.2;
         },
         no_op, 20.0},
        {"slewing", [](HaulPendulum& p) { p.theta = 0.3; },
         [](HaulPendulum& p, int i)
         {
             const double rate = 0.8 * std::sin(0.02 * i);
             p.slew_rate = rate;
             p.slew_accel = 0.3 * std::cos(0.02 * i);
         },
         20.0},
        {"gripped sway",
         [](HaulPendulum& p)
         {
             p.phi = 0.4;
             p.hold(1.0);
         },
         [](HaulPendulum& p, int) { p.slew_rate = 0.3; }, 15.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HaulPendulum p = bare();
        c.setup(p);
        const double start = p.energy();
        double most = start;
        double worst = 0.0;
        const int frames = static_cast<int>(c.seconds * 60.0);
        for (int i = 0; i < frames; ++i)
        {
            c.frame(p, i);
            p.advance(FRAME);
            most = std::max(most, p.energy());
            // The gap is taken after each frame and the largest is kept, so two booking errors
            // that cancel by the end are still caught. The limit is half a percent of the greatest
            // energy seen.
            worst = std::max(worst, std::abs(p.energy() - ledger(p, start)));
        }
        EXPECT_LE(worst, 0.005 * most);
    }
}

// [SECTION] Slewing frame

TEST(HaulPendulum, LockedBallTurnsRigidlyWithTheJib)
{
    HaulPendulum p = yard_ball();
    const double max_slew = 42.0 * DEG;
    const double rate = 1.2;
    double yaw = 0.0;
    // Out to one end, across to the other and back, ramping the rate at each turn.
    for (double target : {max_slew, -max_slew, 0.0})
    {
        // The direction follows from where the target lies, and each leg ends at the first yaw
        // past it, at most 0.02 rad over. The jib's rate jumps at each turn, which would shake a
        // ball that was free.
        const double dir = target > yaw ? 1.0 : -1.0;
        while ((target - yaw) * dir > 0.0)
        {
            p.yaw = yaw;
            p.slew_rate = dir * rate;
            p.slew_accel = -dir * 2.0;
            p.advance(FRAME);
            yaw += dir * rate * FRAME;
            ASSERT_TRUE(p.locked);
            // Exact equality shows that a locked ball is not integrated at all: neither slew rate
            // nor acceleration may leave even a rounding error in its angles or rates.
            ASSERT_EQ(p.theta, p.rest);
            ASSERT_EQ(p.phi, 0.0);
            ASSERT_EQ(p.omega, 0.0);
            ASSERT_EQ(p.phi_rate, 0.0);
        }
    }
}

// At 45 degrees per second the tip's outward pull is 0.785 squared x 6, about 3.7 m/s2, over a
// third of gravity. The ball swings about its new balance, so the mean over ten seconds is tested
// and not one reading. The jib has to supply that energy, hence the positive slew_work.
TEST(HaulPendulum, FreeBallUnderASteadilySlewingJibIsThrownOutward)
{
    HaulPendulum p = bare();
    p.slew_rate = 45.0 * DEG;
    double sum = 0.0;
    const int frames = 600;
    for (int i = 0; i < frames; ++i)
    {
        p.yaw += p.slew_rate * FRAME;
        p.advance(FRAME);
        sum += p.ball_offset().x;
    }
    EXPECT_GT(sum / frames, 0.3);
    EXPECT_GT(p.slew_work, 0.0);
}

// [SECTION] Modes, draw-home and the return timer

TEST(HaulPendulum, ModeCommandsFollowTheirTable)
{
    // Each case starts from the locked yard ball and states the modes it must end in. A throw
    // works from the lock alone, and a hold of zero or NaN does not open it.
    struct Case
    {
        const char* name;
        std::function<void(HaulPendulum&)> act;
        bool result; // what throw_ball returned, when called
        int swings;
        bool locked;
        bool flying;
    };
    const Case cases[] = {
        {"throw from the lock", [](HaulPendulum& p) { EXPECT_TRUE(p.throw_ball()); }, true, 1, false, true},
        {"throw when unlocked",
         [](HaulPendulum& p)
         {
             p.locked = false;
             EXPECT_FALSE(p.throw_ball());
         },
         false, 0, false, false},
        {"throw twice",
         [](HaulPendulum& p)
         {
             EXPECT_TRUE(p.throw_ball());
             EXPECT_FALSE(p.throw_ball());
         },
         true, 1, false, true},
        {"hold of nothing keeps the lock", [](HaulPendulum& p) { p.hold(0.0); }, false, 0, true, false},
        {"hold of not a number keeps the lock",
         [](HaulPendulum& p) { p.hold(std::numeric_limits<double>::quiet_NaN()); }, false, 0, true, false},
        {"hold ends the lock", [](HaulPendulum& p) { p.hold(0.5); }, false, 0, false, false},
        {"tiny haul released",
         [](HaulPendulum& p)
         {
             // A release counts as a swing from a haul of 0.1 upward: 0.09 leaves the count at
             // zero and the ball not flying, while exactly 0.1 gives one swing.
             p.hold(0.09);
             p.release();
         },
         false, 0, false, false},
        {"haul of a tenth released",
         [](HaulPendulum& p)
         {
             p.hold(0.1);
             p.release();
         },
         false, 1, false, true},
        {"release without a hold", [](HaulPendulum& p) { p.release(); }, false, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HaulPendulum p = yard_ball();
        c.act(p);
        EXPECT_EQ(p.swings, c.swings);
        EXPECT_EQ(p.locked, c.locked);
        EXPECT_EQ(p.flying(), c.flying);
        // A ball held with a real haul must not be locked at the same time. Holding with a haul of
        // zero is allowed in the lock, which is why the haul is part of the test.
        EXPECT_FALSE(p.holding && p.haul > 0.0 && p.locked);
    }
}

// Hauls are clamped to between 0 and 1, so 3.0 becomes 1 and -2.0 becomes 0. A new hold on a line
// already held changes the haul but not the time held; only after a release does the ease-in start
// again from zero.
TEST(HaulPendulum, HoldClampsItsHaulAndKeepsItsEaseIn)
{
    HaulPendulum p = bare();
    p.hold(3.0);
    EXPECT_EQ(p.haul, 1.0);
    p.advance(0.05);
    const double held = p.held_for();
    EXPECT_GT(held, 0.0);
    p.hold(-2.0);
    EXPECT_EQ(p.haul, 0.0);
    EXPECT_EQ(p.held_for(), held);
    p.release();
    EXPECT_FALSE(p.holding);
    EXPECT_EQ(p.line_force, 0.0);
    p.hold(0.5);
    EXPECT_EQ(p.held_for(), 0.0);
}

// Mass and length are changed in mid-swing, then refit brings the ball to rest and derives tension
// and moment from the new mass: 1500 x 9.81 = 14715 N, times 6 m. The swing count and the crane's
// pitch survive.
TEST(HaulPendulum, RefitPutsTheBallAtRestAndKeepsTheRecord)
{
    HaulPendulum p = yard_ball();
    p.throw_ball();
    run(p, 1.0);
    p.pitch = 0.3;
    p.mass = 1500.0;
    p.length = 4.8;
    p.refit();
    EXPECT_EQ(p.theta, p.rest);
    EXPECT_EQ(p.omega, 0.0);
    EXPECT_EQ(p.tension, 1500.0 * HaulPendulum::GRAVITY);
    EXPECT_EQ(p.moment, p.tension * HaulPendulum::TIP_REACH);
    EXPECT_EQ(p.swings, 1);
    EXPECT_EQ(p.pitch, 0.3);
    // The next frame's velocity is measured from the refitted position.
    p.locked = true;
    p.advance(FRAME);
    EXPECT_EQ(p.velocity.x, 0.0);
    EXPECT_EQ(p.velocity.y, 0.0);
}

TEST(HaulPendulum, DrawHomeInMidSwingLocksWithinASecond)
{
    // Released from 30 degrees out and told to come home as it passes under the tip.
    HaulPendulum p = bare();
    p.theta = 30.0 * DEG;
    p.phi = 0.05;
    const double start = p.energy();
    double most = start;
    // A bare pendulum rests straight down, so the draw-home begins with the ball passing its home
    // at speed. It has to be braked and caught, not just pulled in.
    while (p.theta > 0.0)
    {
        p.advance(FRAME);
    }
    p.locking = true;
    int frames = 0;
    while (!p.locked && frames < 60)
    {
        p.advance(FRAME);
        most = std::max(most, p.energy());
        ++frames;
    }
    EXPECT_TRUE(p.locked);
    EXPECT_LE(frames, 60);
    EXPECT_FALSE(p.locking);
    EXPECT_EQ(p.theta, p.rest);
    EXPECT_EQ(p.phi, 0.0);
    EXPECT_LT(p.since_hit(), 0.0);
    // The draw-home takes energy out of the moving ball, so its work is negative, and the ledger
    // must balance with it. The timer stays unset because no blow or throw started it.
    EXPECT_LT(p.lock_work, 0.0);
    EXPECT_NEAR(p.energy(), ledger(p, start), 0.005 * most);
}

// A throw without a blow must still start the return timer, or the ball would swing on unlocked.
// The loop notes that the timer ran, so a lock reached without it also fails; 600 frames allow ten
// seconds.
TEST(HaulPendulum, ThrownBallThatMeetsNothingIsDrawnHomeAndLocked)
{
    HaulPendulum p = yard_ball();
    ASSERT_TRUE(p.throw_ball());
    bool timer_ran = false;
    int frames = 0;
    while (!p.locked && frames < 600)
    {
        p.advance(FRAME);
        timer_ran = timer_ran || p.since_hit() >= 0.0;
        ++frames;
    }
    EXPECT_TRUE(timer_ran);
    EXPECT_TRUE(p.locked);
    EXPECT_EQ(p.theta, p.rest);
    EXPECT_FALSE(p.flying());
    EXPECT_EQ(p.swings, 1);
}

TEST(HaulPendulum, ReturnTimerWaitsForAFreeLineAndAutoReturn)
{
    {
        HaulPendulum p = yard_ball();
        // With the automatic return off, a thrown ball keeps swinging: after four seconds it is
        // neither being drawn home nor locked.
        p.auto_return = false;
        p.throw_ball();
        run(p, 4.0);
        EXPECT_FALSE(p.locking);
        EXPECT_FALSE(p.locked);
    }
    {
        // A hold of nothing keeps the line held: the timer stands still.
        HaulPendulum p = yard_ball();
        p.throw_ball();
        run(p, 1.0);
        // A draw-home from the first second is cancelled, so that the last check sees only one
        // started while the line was held.
        p.locking = false;
        p.hold(0.0);
        const double timer = p.since_hit();
        run(p, 1.0);
        EXPECT_EQ(p.since_hit(), timer);
        EXPECT_FALSE(p.locking);
    }
}

TEST(HaulPendulum, BlowIsFollowedByTheDrawHomeIntoTheLock)
{
    // From the rest at -55 degrees into a face 1.5 m out: the 0.3 s delay and the draw-home's rate cap
    // bring the ball home a little under two seconds after the blow.
    HaulPendulum p = yard_ball();
    p.faces = {Face{1.5, 1e12, 3, false}};
    Recorder rec(p);
    p.throw_ball();
    double blow_at = -1.0;
    double locked_at = -1.0;
    for (int i = 0; i < 600 && locked_at < 0.0; ++i)
    {
        p.advance(FRAME);
        if (blow_at < 0.0 && rec.count("struck") > 0)
        {
            // The blow is timed by the clock at its sub-step. The end of the frame would be up to
            // 1/60 s late.
            blow_at = rec.events.front().time;
        }
        if (blow_at >= 0.0 && p.locked)
        {
            locked_at = p.time;
        }
    }
    ASSERT_GE(blow_at, 0.0);
    ASSERT_GE(locked_at, 0.0);
    EXPECT_EQ(p.theta, p.rest);
    EXPECT_EQ(p.omega, 0.0);
    // The face lies asin(1.5 / 4), about 22 degrees, out. The 77 degrees home are 1.34 rad, which
    // takes 0.96 s at the cap of 1.4 rad/s, and with the delay of 0.3 s about 1.26 s. The ball
    // already drifts in during the delay, which shortens this a little.
    EXPECT_GT(locked_at - blow_at, 1.2);
    EXPECT_LT(locked_at - blow_at, 2.5);
}

// The hold begins within the delay after the blow. Four seconds are far longer than delay and
// draw-home together, so a timer that ran on under a held line would have locked the ball.
TEST(HaulPendulum, HoldAfterTheBlowKeepsTheBallFromLocking)
{
    HaulPendulum p = yard_ball();
    p.faces = {Face{1.5, 1e12, 3, false}};
    Recorder rec(p);
    p.throw_ball();
    // The time limit ends the loop if the ball should miss; the count checked afterwards then
    // reports it.
    while (rec.count("struck") == 0 && p.time < 5.0)
    {
        p.advance(FRAME);
    }
    ASSERT_EQ(rec.count("struck"), 1);
    p.hold(0.5);
    run(p, 4.0);
    EXPECT_FALSE(p.locked);
    EXPECT_FALSE(p.locking);
}

// [SECTION] Faces and blows

TEST(HaulPendulum, BlowsAreAccountedInJoules)
{
    // The same table covers both modes, faces and boxes. At 2 rad/s the 1200 kg ball moves at
    // about 8 m/s and carries 38400 J, more than 2000 and less than 1e6; at 0.4 rad/s its 1.6 m/s
    // is below the knock limit of 2.
    struct Case
    {
        const char* name;
        bool solid;
        double strength;
        bool soft;
        double hard_loss;
        double soft_loss;
        double omega;
        const char* signal;
        bool broke;
    };
    const Case cases[] = {
        {"face stands", false, 1e6, false, 1.0, 1.0, 2.0, "struck", false},
        {"face stands, hard pear", false, 1e6, false, 1.25, 1.0, 2.0, "struck", false},
        {"face stands, soft", false, 1e6, true, 1.25, 0.6, 2.0, "struck", false},
        {"face breaks", false, 2000.0, false, 1.0, 1.0, 2.0, "struck", true},
        {"face breaks, soft pear", false, 2000.0, true, 1.25, 0.6, 2.0, "struck", true},
        {"face breaks, hard pear", false, 2000.0, false, 1.25, 0.6, 2.0, "struck", true},
        {"face of no strength", false, 0.0, false, 1.0, 1.0, 2.0, "struck", true},
        {"face knocked", false, 2000.0, false, 1.0, 1.0, 0.4, "knocked", false},
        {"box stands", true, 1e6, false, 1.0, 1.0, 2.0, "struck", false},
        {"box stands, hard pear", true, 1e6, false, 1.25, 1.0, 2.0, "struck", false},
        {"box stands, soft", true, 1e6, true, 1.25, 0.6, 2.0, "struck", false},
        {"box breaks", true, 2000.0, false, 1.0, 1.0, 2.0, "struck", true},
        {"box breaks, soft pear", true, 2000.0, true, 1.25, 0.6, 2.0, "struck", true},
        {"box of no strength", true, 0.0, false, 1.0, 1.0, 2.0, "struck", true},
        {"box knocked", true, 2000.0, false, 1.0, 1.0, 0.4, "knocked", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HaulPendulum p = bare();
        p.hard_loss = c.hard_loss;
        p.soft_loss = c.soft_loss;
        p.solid_world = c.solid;
        p.mass = 1200.0;
        p.omega = c.omega;
        // The ball meets what stands 0.5 m beyond the tip within a few sub-steps.
        p.theta = std::asin(0.48 / p.length);
        if (c.solid)
        {
            // A box is met by the ball's surface, so the centre starts a radius and another
            // centimetre short of it. A face is met by the centre, which starts 0.02 m short.
            p.theta = std::asin((0.5 - HaulPendulum::BALL_RADIUS - 0.01) / p.length);
            p.solids = {wall_ahead(0.5, c.strength, 4, c.soft)};
        }
        else
        {
            p.faces = {Face{0.5, c.strength, 4, c.soft}};
        }
        Recorder rec(p);
        int steps = 0;
        // Stops at the first event, so the ball's rate is read right after the contact, before
        // gravity changes it much. The cap of 48 sub-steps is a tenth of a second.
        while (rec.events.empty() && steps < 48)
        {
            p.advance(HaulPendulum::SUBSTEP);
            ++steps;
        }
        ASSERT_EQ(rec.events.size(), 1U);
        const Recorder::Event& e = rec.events.front();
        EXPECT_EQ(e.name, c.signal);
        EXPECT_EQ(e.id, 4);
        const double v = e.speed;
        const double ke = 0.5 * p.mass * v * v;
        // A strength of -1 stands for a thing that has left its list. No case has a negative
        // strength, so the marker cannot be mistaken for what a standing one has left.
        const double left = c.solid ? (p.solids.empty() ? -1.0 : p.solids.front().strength)
                                    : (p.faces.empty() ? -1.0 : p.faces.front().strength);
        if (std::string(c.signal) == "knocked")
        {
            EXPECT_LT(v, HaulPendulum::KNOCK_SPEED);
            EXPECT_GT(v, 0.0);
            // Below the knock limit the ball bounces without doing damage, so the strength must
            // stay as it was and not merely be close to it.
            EXPECT_EQ(p.damage_dealt, 0.0);
            EXPECT_EQ(left, c.strength);
            EXPECT_LT(p.omega, 0.0);
            EXPECT_NEAR(-p.omega * p.length * std::cos(p.theta), v * HaulPendulum::REBOUND, 1e-2 * v);
        }
        else if (c.broke)
        {
            EXPECT_TRUE(e.flag);
            // A breaking blow books exactly the strength that was left, whatever the pear's loss
            // factor is. The factor changes only how much the ball is slowed.
            EXPECT_EQ(e.damage, c.strength);
            EXPECT_EQ(p.damage_dealt, c.strength);
            EXPECT_EQ(left, -1.0);
            // The ball goes on through, slowed by the pear's share of the strength.
            const double loss = std::min(ke, c.strength * (c.soft ? c.soft_loss : c.hard_loss));
            const double after = std::sqrt(std::max(v * v - 2.0 * loss / p.mass, 0.0));
            EXPECT_GT(p.omega, 0.0);
            EXPECT_NEAR(p.omega * p.length * std::cos(p.theta), after, 2e-2 * v);
        }
        else
        {
            EXPECT_FALSE(e.flag);
            // The ball returns with 0.15 of its speed, thus 0.0225 of its energy, and the rest,
            // 0.9775, is taken from the strength. Of 38400 J that is 37536 J.
            const double taken = ke * (1.0 - HaulPendulum::REBOUND * HaulPendulum::REBOUND);
            EXPECT_DOUBLE_EQ(e.damage, taken);
            EXPECT_NEAR(e.damage / ke, 0.9775, 1e-12);
            EXPECT_DOUBLE_EQ(left, c.strength - taken);
            EXPECT_DOUBLE_EQ(p.damage_dealt, taken);
            // On a hard thing the pear's factor also damps the bounce, 0.15 / 1.25 = 0.12, while
            // soft ones keep 0.15. The damage booked still uses the plain figure, so the pear
            // changes the bounce but not the dent.
            const double bounce = HaulPendulum::REBOUND / (c.soft ? 1.0 : c.hard_loss);
            EXPECT_LT(p.omega, 0.0);
            EXPECT_NEAR(-p.omega * p.length * std::cos(p.theta), v * bounce, 1e-2 * v);
        }
    }
}

TEST(HaulPendulum, BlowBreaksOnlyWithMoreEnergyThanTheStrengthLeft)
{
    for (bool solid : {false, true})
    {
        SCOPED_TRACE(solid ? "box" : "face");
        // The blow's speed does not depend on the strength, so a first run finds its energy exactly.
        const auto blow = [solid](double strength)
        {
            HaulPendulum p = bare();
            p.solid_world = solid;
            p.omega = 2.5;
            if (solid)
            {
                p.solids = {wall_ahead(0.8, strength, 3)};
            }
            else
            {
                p.faces = {Face{0.5, strength, 3}};
            }
            Recorder rec(p);
            run(p, 1.0);
            EXPECT_FALSE(rec.events.empty());
            return rec.events.empty() ? Recorder::Event{} : rec.events.front();
        };
        // A wall far too strong to break gives the speed, and from it the energy to the last bit.
        // The runs are repeatable, so that energy can then be used as a strength.
        const Recorder::Event probe = blow(1e12);
        ASSERT_EQ(probe.name, "struck");
        const double ke = 0.5 * HaulPendulum::BALL_MASS * probe.speed * probe.speed;
        // Energy equal to the strength leaves the thing standing; a strength one representable
        // number lower breaks. The comparison is therefore strict, and the pair pins it without a
        // tolerance.
        const Recorder::Event equal = blow(ke);
        EXPECT_EQ(equal.speed, probe.speed);
        EXPECT_FALSE(equal.flag);
        const Recorder::Event under = blow(std::nextafter(ke, 0.0));
        EXPECT_TRUE(under.flag);
        EXPECT_EQ(under.damage, std::nextafter(ke, 0.0));
    }
}

TEST(HaulPendulum, FaceRecordDefaultsToIdZeroAndHard)
{
    // The last two members are left out on purpose here, so their defaults are what gets tested.
    const Face f{1.0, 100.0};
    EXPECT_EQ(f.id, 0);
    EXPECT_FALSE(f.soft);
}

// solid_world decides which of the two lists the ball meets. Each ball gets only the wrong list,
// holding something of 1 J that would break at a touch, so a list still of size one proves it was
// ignored. Clangs are allowed, as 3 rad/s carries the ball to the jib stop.
TEST(HaulPendulum, YardModeIgnoresFacesAndFaceModeIgnoresBoxes)
{
    HaulPendulum faces_only = bare();
    faces_only.omega = 3.0;
    faces_only.solids = {wall_ahead(0.5, 1.0)};
    HaulPendulum boxes_only = bare();
    boxes_only.solid_world = true;
    boxes_only.omega = 3.0;
    boxes_only.faces = {Face{0.5, 1.0}};
    Recorder a(faces_only);
    Recorder b(boxes_only);
    run(faces_only, 2.0);
    run(boxes_only, 2.0);
    EXPECT_TRUE(a.events.empty() || a.count("clanged") == static_cast<int>(a.events.size()));
    EXPECT_TRUE(b.events.empty() || b.count("clanged") == static_cast<int>(b.events.size()));
    EXPECT_EQ(faces_only.solids.size(), 1U);
    EXPECT_EQ(boxes_only.faces.size(), 1U);
}

TEST(HaulPendulum, StrongFaceStandsAndLaterStrikesAddLittle)
{
    // The first blow of a ball released from a full haul into a face 1.5 m out.
    double first = 0.0;
    {
        HaulPendulum p = bare();
        p.faces = {Face{1.5, 1e12, 1, false}};
        p.hold(1.0);
        run(p, 8.0);
        p.release();
        Recorder rec(p);
        run(p, 3.0);
        ASSERT_GE(rec.count("struck"), 1);
        EXPECT_FALSE(rec.events.front().flag);
        // The energy of one full-haul blow is measured against a face that stands, and then serves
        // as the unit for the strengths below.
        first = rec.events.front().damage;
    }
    ASSERT_GT(first, 0.0);
    {
        HaulPendulum p = bare();
        // The face can take three such blows. Left to swing on for two minutes after one release,
        // the ball returns with so little speed that all its later strikes add under a tenth of
        // the first.
        p.faces = {Face{1.5, 3.0 * first, 1, false}};
        p.hold(1.0);
        run(p, 8.0);
        p.release();
        run(p, 120.0);
        ASSERT_EQ(p.faces.size(), 1U);
        EXPECT_LT(p.damage_dealt - first, 0.1 * first);
    }
    {
        // Uses the default pendulum, with the automatic return on. Fresh hauls bring the face down
        // within four cycles, and the damage adds up to its strength: dents book what they take
        // and the breaking blow books the remainder.
        HaulPendulum p;
        p.faces = {Face{1.5, 3.0 * first, 1, false}};
        for (int cycle = 0; cycle < 4; ++cycle)
        {
            p.hold(1.0);
            run(p, 8.0);
            p.release();
            run(p, 3.0);
        }
        EXPECT_TRUE(p.faces.empty());
        EXPECT_EQ(p.swings, 4);
        EXPECT_NEAR(p.damage_dealt, 3.0 * first, 1e-6 * first);
    }
}

// [SECTION] Boxes

TEST(HaulPendulum, SquareHitOnAnUnbreakableWallStaysShallow)
{
    HaulPendulum p = bare();
    p.solid_world = true;
    p.omega = 3.0;
    p.solids = {wall_ahead(1.0, 1e12)};
    Recorder rec(p);
    double deepest = 0.0;
    for (int i = 0; i < 480 * 3; ++i)
    {
        p.advance(HaulPendulum::SUBSTEP);
        deepest = std::max(deepest, depth_into(p, p.solids.front()));
    }
    // At 3 rad/s the ball moves 12 m/s, 0.025 m per sub-step, so the limit is about two sub-steps
    // of travel.
    EXPECT_LE(deepest, 0.05);
    EXPECT_GE(rec.count("struck") + rec.count("knocked"), 1);
    EXPECT_EQ(rec.events.front().name, "struck");
    ASSERT_EQ(p.solids.size(), 1U);
    EXPECT_GT(p.solids.front().strength, 0.0);
    EXPECT_GT(p.other_loss, 0.0);
}

TEST(HaulPendulum, SlantedHitSlidesAlongTheWall)
{
    HaulPendulum p = bare();
    p.solid_world = true;
    p.omega = 2.0;
    // Equal rates along and across the jib bring the ball to the wall at a slant. The contact
    // should take away the motion into the wall and leave the motion along it, so the ball must
    // move on by more than 0.2 m.
    p.phi_rate = 2.0;
    p.solids = {wall_ahead(1.0, 1e12)};
    Recorder rec(p);
    double deepest = 0.0;
    double x_at_contact = 0.0;
    double slid = 0.0;
    for (int i = 0; i < 480 * 2; ++i)
    {
        p.advance(HaulPendulum::SUBSTEP);
        deepest = std::max(deepest, depth_into(p, p.solids.front()));
        if (rec.events.empty())
        {
            // Keeps updating until the first event, so it ends as the position one sub-step before
            // the contact. The slide is then measured for one second only.
            x_at_contact = p.ball_world().x;
        }
        else if (p.time - rec.events.front().time <= 1.0)
        {
            slid = std::max(slid, std::abs(p.ball_world().x - x_at_contact));
        }
    }
    ASSERT_FALSE(rec.events.empty());
    EXPECT_GT(slid, 0.2);
    EXPECT_LE(deepest, 0.05);
}

TEST(HaulPendulum, TurningJibDoesNotCarryTheBallIntoAWallBesideIt)
{
    for (double rate : {0.3, 0.8, 1.5})
    {
        SCOPED_TRACE(rate);
        HaulPendulum p = bare();
        p.solid_world = true;
        // A wall just to the right of the ball, which hangs under the tip at (0, 6).
        const Box wall{{HaulPendulum::BALL_RADIUS + 0.02, 4.0, 0.0}, {1.5, 8.0, 20.0}, 1e12, 2, false};
        p.solids = {wall};
        double yaw = 0.0;
        double deepest = 0.0;
        // Turning by 0.1 rad moves the tip 0.6 m sideways, far more than the 0.02 m gap. At 1.5
        // rad/s the tip covers about 0.15 m per frame, so the ball has to be held back by the wall
        // within the frame, not after it.
        while (yaw < 0.1)
        {
            p.yaw = yaw;
            p.slew_rate = rate;
            p.slew_accel = 0.0;
            p.advance(FRAME);
            deepest = std::max(deepest, depth_into(p, wall));
            yaw += rate * FRAME;
        }
        // The jib stops; the ball settles against the wall.
        p.slew_rate = 0.0;
        for (int i = 0; i < 60; ++i)
        {
            p.advance(FRAME);
            deepest = std::max(deepest, depth_into(p, wall));
        }
        EXPECT_LE(deepest, 0.06);
    }
}

TEST(HaulPendulum, BallBreaksThroughAWeakWallAndMeetsWhatStandsBehind)
{
    HaulPendulum p = bare();
    p.solid_world = true;
    p.omega = 3.0;
    const Box column{{-0.25, 6.0 + 0.9, 0.0}, {0.25, 6.0 + 1.4, 20.0}, 1e6, 9, false};
    // The column stands behind the weak wall but comes first in the list. The ball must meet the
    // wall first all the same, so the order of blows has to follow from distance and not from the
    // place in the list.
    p.solids = {column, wall_ahead(0.6, 800.0, 5, true)};
    Recorder rec(p);
    run(p, 2.0);
    ASSERT_GE(rec.events.size(), 2U);
    EXPECT_EQ(rec.events[0].name, "struck");
    EXPECT_EQ(rec.events[0].id, 5);
    EXPECT_TRUE(rec.events[0].flag);
    EXPECT_EQ(rec.events[1].id, 9);
    ASSERT_EQ(p.solids.size(), 1U);
    EXPECT_EQ(p.solids.front().id, 9);
}

TEST(HaulPendulum, BallInsideABoxLeavesByTheNearestFace)
{
    struct Case
    {
        // Each gap pair puts one side of the box nearest to the centre, and the ball must come out
        // there. Ties go to plan x before plan y and to the lower side before the upper. The two
        // height cases hang the ball 0.5 rad out, because straight under the tip it has no way to
        // move up or down.
        const char* name;
        double theta;
        Vec3 lo_gap; // distance from the ball centre down to the box's lower corner on each axis
        Vec3 hi_gap; // and up to its upper corner
        int axis;    // 0 plan x, 1 plan y, 2 height
        double sign;
    };
    const Case cases[] = {
        // Gaps in powers of two, so that ties are exact around the centre at (0, 6, 1.5).
        {"left", 0.0, {0.0625, 0.25, 0.375}, {0.25, 0.25, 0.375}, 0, -1.0},
        {"right", 0.0, {0.25, 0.25, 0.375}, {0.0625, 0.25, 0.375}, 0, 1.0},
        {"near", 0.0, {0.25, 0.0625, 0.375}, {0.25, 0.25, 0.375}, 1, -1.0},
        {"far", 0.0, {0.25, 0.25, 0.375}, {0.25, 0.0625, 0.375}, 1, 1.0},
        {"below", 0.5, {0.25, 0.25, 0.0625}, {0.25, 0.25, 0.375}, 2, -1.0},
        {"above", 0.5, {0.25, 0.25, 0.375}, {0.25, 0.25, 0.0625}, 2, 1.0},
        {"tie on x goes left", 0.0, {0.125, 0.25, 0.375}, {0.125, 0.25, 0.375}, 0, -1.0},
        {"tie of all goes left", 0.0, {0.125, 0.125, 0.125}, {0.125, 0.125, 0.125}, 0, -1.0},
        {"tie of near and far goes near", 0.0, {0.25, 0.125, 0.375}, {0.25, 0.125, 0.375}, 1, -1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HaulPendulum p = bare();
        p.solid_world = true;
        p.theta = c.theta;
        const Vec3 at = p.ball_world();
        const Box box{{at.x - c.lo_gap.x, at.y - c.lo_gap.y, at.z - c.lo_gap.z},
                      {at.x + c.hi_gap.x, at.y + c.hi_gap.y, at.z + c.hi_gap.z},
                      1e12,
                      1,
                      false};
        p.solids = {box};
        Recorder rec(p);
        // The first sub-step only: gravity barely moves a ball at rest.
        HaulPendulum probe = bare();
        probe.theta = c.theta;
        probe.advance(HaulPendulum::SUBSTEP);
        p.advance(HaulPendulum::SUBSTEP);
        const Vec3 free = probe.ball_world();
        const Vec3 now = p.ball_world();
        // The free ball's position is subtracted, which leaves only the push out of the box and
        // removes the little that gravity moved the ball.
        const double moved[3] = {now.x - free.x, now.y - free.y, now.z - free.z};
        EXPECT_GT(moved[c.axis] * c.sign, 0.01);
        for (int k = 0; k < 3; ++k)
        {
            // Skipped for height, as the ball has to follow its arc: at 0.5 rad a rise of 1 cm
            // brings about 1.8 cm of outward motion, so the height is not the largest part.
            if (k != c.axis && c.axis != 2)
            {
                EXPECT_LT(std::abs(moved[k]), std::abs(moved[c.axis]));
            }
        }
        // Leaving the box is no blow; a ball already falling may knock its floor or roof.
        EXPECT_EQ(rec.count("struck"), 0);
    }
}

TEST(HaulPendulum, BallDrawnHomePassesThroughBoxes)
{
    // A box between the ball, swinging out, and its rest 55 degrees back.
    HaulPendulum p = bare();
    p.solid_world = true;
    p.rest = -HaulPendulum::REST_DEG * DEG;
    p.theta = 0.3;
    p.omega = 0.5;
    const Box block{{-1.0, 4.0, 0.0}, {1.0, 6.5, 1.7}, 5000.0, 8, false};
    p.solids = {block};
    p.locking = true;
    Recorder rec(p);
    double deepest = 0.0;
    while (!p.locked && p.time < 3.0)
    {
        p.advance(FRAME);
        deepest = std::max(deepest, depth_into(p, block));
    }
    EXPECT_TRUE(p.locked);
    // Proves that the way home really led through the box. Without it, the checks for no events
    // and an unchanged box would also pass for a ball that missed.
    EXPECT_GT(deepest, 0.0);
    EXPECT_TRUE(rec.events.empty());
    ASSERT_EQ(p.solids.size(), 1U);
    EXPECT_EQ(p.solids.front(), block);
}

TEST(HaulPendulum, BrokenBoxLeavesTheListBeforeListenersHearOfIt)
{
    HaulPendulum p = bare();
    p.solid_world = true;
    p.omega = 3.0;
    p.solids = {wall_ahead(0.6, 500.0, 5, true), wall_ahead(3.0, 500.0, 6, true)};
    std::vector<std::size_t> sizes;
    Connection link = p.struck.connect(
        [&](double, double, bool broke, int id)
        {
            // One of two walls is left when the listener runs, so the broken one was removed
            // before the signal. The step must not rely on its place in the list afterwards, since
            // the listener empties it here.
            sizes.push_back(p.solids.size());
            for (const Box& b : p.solids)
            {
                EXPECT_NE(b.id, id);
            }
            EXPECT_TRUE(broke);
            // A listener may rebuild the list in the middle of the step.
            p.solids.clear();
        });
    run(p, 1.0);
    ASSERT_EQ(sizes.size(), 1U);
    EXPECT_EQ(sizes[0], 1U);
}

// Full swings from the lock into the job buildings, as the yard hands the ball its boxes every frame.
TEST(HaulPendulum, FullSwingsIntoJobBuildingsNeverSinkFarIntoAStandingPart)
{
    constexpr double MOST_INSIDE_M = 0.08;
    // How far the ball is inside the deepest standing part or target of the yard's building, m.
    const auto inside = [](const SwingYard& yard)
    {
        double deepest = 0.0;
        // Parts store their centre, width and depth, so half of each is taken off and added to get
        // the corners. Broken parts and fallen targets are passed over, as the ball may go through
        // them.
        for (const PartRecord& part : yard.building->parts)
        {
            if (!part.broken)
            {
                const Box box{{part.x - part.w / 2.0, part.y - part.d / 2.0, part.z0},
                              {part.x + part.w / 2.0, part.y + part.d / 2.0, part.z1}};
                deepest = std::max(deepest, depth_into(*yard.swing, box));
            }
        }
        for (const SwingYard::TargetPtr& t : yard.targets)
        {
            if (!t->down)
            {
                const Box box{{t->x - t->w / 2.0, t->y - t->d / 2.0, 0.0},
                              {t->x + t->w / 2.0, t->y + t->d / 2.0, t->h}};
                deepest = std::max(deepest, depth_into(*yard.swing, box));
            }
        }
        return deepest;
    };
    for (const std::int64_t job : {1, 3, 9})
    {
        int contacts = 0;
        for (int bearing = -30; bearing <= 30; bearing += 3)
        {
            SCOPED_TRACE(testing::Message() << "job " << job << ", bearing " << bearing << " deg");
            SwingYard yard(job, Tuning::cable_for(job));
            // Setting the target along with the slew keeps the jib at this bearing, so the 21
            // bearings are tested without its turning.
            yard.slew = yard.slew_target = bearing * DEG;
            Connection blows = yard.swing->struck.connect([&](double, double, bool, int) { ++contacts; });
            Connection knocks = yard.swing->knocked.connect([&](double, int) { ++contacts; });
            double deepest = 0.0;
            // Swing after swing from the lock, each into what the ones before left standing.
            for (int swing = 0; swing < 4 && !yard.building->fallen; ++swing)
            {
                ASSERT_TRUE(yard.swing->throw_ball());
                // Each throw gets up to eight seconds to come home, since the next one works only
                // from the lock. A fallen building ends the measuring at once.
                for (int frame = 0; frame < 480 && !yard.swing->locked; ++frame)
                {
                    yard.advance(FRAME);
                    if (yard.building->fallen)
                    {
                        break;
                    }
                    deepest = std::max(deepest, inside(yard));
                }
                ASSERT_TRUE(yard.swing->locked || yard.building->fallen);
            }
            EXPECT_LE(deepest, MOST_INSIDE_M);
        }
        // Guards the test itself: if the ball mostly missed, its depth would stay low and prove
        // nothing.
        EXPECT_GT(contacts, 20) << "job " << job;
    }
}

// [SECTION] Signals

TEST(HaulPendulum, OwnReturnTimerListenerRunsFirst)
{
    HaulPendulum p = yard_ball();
    p.faces = {Face{1.5, 1e12, 3, false}};
    std::vector<double> timer_at_blow;
    // The pendulum's own listener has to run before this one. If it ran later, the timer would
    // still read -1 at the first blow instead of 0.
    Connection link =
        p.struck.connect([&](double, double, bool, int) { timer_at_blow.push_back(p.since_hit()); });
    p.throw_ball();
    run(p, 1.5);
    ASSERT_FALSE(timer_at_blow.empty());
    EXPECT_EQ(timer_at_blow.front(), 0.0);
}

// The pendulum listens to its own struck signal, so moving it has to carry that listener to the
// new object. Both ways, construction and assignment, are tested: a listener left with the old
// address would not start this ball's timer, and no draw-home would follow.
TEST(HaulPendulum, OwnListenerFollowsAMovedPendulum)
{
    HaulPendulum a = yard_ball();
    HaulPendulum moved = std::move(a);
    HaulPendulum assigned = bare();
    assigned = yard_ball();
    for (HaulPendulum* p : {&moved, &assigned})
    {
        p->faces = {Face{1.5, 1e12, 3, false}};
        std::vector<double> timer_at_blow;
        Connection link =
            p->struck.connect([&](double, double, bool, int) { timer_at_blow.push_back(p->since_hit()); });
        p->throw_ball();
        run(*p, 2.0);
        ASSERT_FALSE(timer_at_blow.empty());
        EXPECT_EQ(timer_at_blow.front(), 0.0);
        EXPECT_TRUE(p->locking);
    }
}

TEST(HaulPendulum, SignalsOfOneSubStepComeInOrder)
{
    // The jib stop, then what the ball meets, then tracks that lift at once, all in one sub-step.
    {
        // A face on the crane's side that the ball stands at when the stop puts it back.
        HaulPendulum p = bare();
        // A hugely negative counterweight is below any moment, so the tracks lift in the first
        // sub-step.
        p.counterweight = -1e9;
        p.theta = -74.99 * DEG;
        // In one sub-step the ball would turn 0.18 degrees, past the stop 0.01 degrees away. The
        // stop returns a quarter of its 6 m/s, and 1.5 m/s is under the knock limit of 2, hence a
        // knock and not a blow.
        p.omega = -1.5;
        p.faces = {Face{p.length * std::sin(-HaulPendulum::JIB_STOP_DEG * DEG), 1e12, 2, false}};
        Recorder rec(p, true);
        p.advance(HaulPendulum::SUBSTEP);
        ASSERT_EQ(rec.events.size(), 3U);
        EXPECT_EQ(rec.events[0].name, "clanged");
        EXPECT_EQ(rec.events[1].name, "knocked");
        EXPECT_EQ(rec.events[2].name, "tracks_changed");
        EXPECT_TRUE(rec.events[2].flag);
        EXPECT_NEAR(rec.events[0].speed, 1.5 * p.length, 0.05 * 1.5 * p.length);
        EXPECT_EQ(p.clangs, 1);
    }
    {
        // Out at the stop and bounced back down, through a thin weak slab onto a strong block below it.
        HaulPendulum p = bare();
        p.solid_world = true;
        p.counterweight = -1e9;
        p.theta = 74.99 * DEG;
        // Here the stop is met at 12 m/s and the ball leaves it at about 3, enough for a blow. Its
        // 4500 J break the slab of 10 J, and it goes on to the block in the same sub-step.
        p.omega = 3.0;
        const double reach = HaulPendulum::TIP_REACH + p.length * std::sin(HaulPendulum::JIB_STOP_DEG * DEG);
        const double height = p.tip_height - p.length * std::cos(HaulPendulum::JIB_STOP_DEG * DEG);
        // The ball at the stop already reaches 0.11 m below the slab's top and 0.06 m below the
        // block's. The slab must be met first although it comes second in the list.
        p.solids = {Box{{-1.0, reach - 1.0, height - 0.6}, {1.0, reach + 1.0, height - 0.25}, 1e12, 6, false},
                    Box{{-1.0, reach - 1.0, height - 0.25}, {1.0, reach + 1.0, height - 0.2}, 10.0, 5, true}};
        Recorder rec(p, true);
        p.advance(HaulPendulum::SUBSTEP);
        ASSERT_EQ(rec.events.size(), 4U);
        EXPECT_EQ(rec.events[0].name, "clanged");
        EXPECT_EQ(rec.events[1].name, "struck");
        EXPECT_EQ(rec.events[1].id, 5);
        EXPECT_TRUE(rec.events[1].flag);
        EXPECT_EQ(rec.events[2].id, 6);
        EXPECT_EQ(rec.events[3].name, "tracks_changed");
        for (const Recorder::Event& e : rec.events)
        {
            // The clock moves once per sub-step, so equal times show that the four signals belong
            // to the same one.
            EXPECT_EQ(e.time, rec.events[0].time);
        }
    }
}

TEST(HaulPendulum, JibStopBouncesTheBallBack)
{
    HaulPendulum p = bare();
    // 3 rad/s gives 72000 J, and climbing to 75 degrees takes about 29100 J, so the ball is sure
    // to reach the stop. What the bounce takes away is booked in other_loss.
    p.omega = 3.0;
    Recorder rec(p);
    double most = 0.0;
    for (int i = 0; i < 120; ++i)
    {
        p.advance(FRAME);
        most = std::max(most, std::abs(p.theta));
    }
    EXPECT_GE(p.clangs, 1);
    EXPECT_EQ(rec.count("clanged"), p.clangs);
    EXPECT_LE(most, HaulPendulum::JIB_STOP_DEG * DEG + 1e-12);
    EXPECT_GT(p.other_loss, 0.0);
    EXPECT_LT(p.since_hit(), 0.0); // a clang starts no return timer
}

// [SECTION] Crane

TEST(HaulPendulum, HangingBallGivesItsWeightTimesTheReach)
{
    HaulPendulum p = bare();
    EXPECT_EQ(p.tension, HaulPendulum::BALL_MASS * HaulPendulum::GRAVITY);
    // The weight of 9810 N times the 6 m reach gives 58860, and times the counterweight's 13.5 m
    // it gives 132435. The moment must grow to 2.25 times that of a hanging ball before the tracks
    // lift.
    EXPECT_EQ(p.moment, 58860.0);
    EXPECT_EQ(p.counterweight, 132435.0);
    p.advance(FRAME);
    EXPECT_DOUBLE_EQ(p.moment, 58860.0);
    EXPECT_FALSE(p.lifted);
    EXPECT_NEAR(p.pitch, 0.0, 1e-12);
}

TEST(HaulPendulum, ThrownHeavierBallLiftsTheTracks)
{
    struct Case
    {
        double mass;
        bool lifts;
    };
    for (const Case c : {Case{1000.0, false}, Case{1100.0, true}})
    {
        SCOPED_TRACE(c.mass);
        HaulPendulum p = yard_ball();
        p.auto_return = false;
        // refit has to follow the new mass, as it works out the tension and moment at rest. A
        // tenth more mass is enough to turn a throw that keeps the tracks down into one that lifts
        // them.
        p.mass = c.mass;
        p.refit();
        Recorder rec(p, true);
        p.throw_ball();
        run(p, 8.0);
        EXPECT_EQ(rec.count("tracks_changed") > 0, c.lifts);
    }
}

TEST(HaulPendulum, TracksChangeExactlyWhenTheMomentPassesTheCounterweight)
{
    struct Case
    {
        const char* name;
        double counterweight_scale;
        bool pump;
        bool lifts;
    };
    const Case cases[] = {
        {"one haul and release", 1.0, false, false},
        {"pumping", 1.0, true, true},
        {"pumping against twice the counterweight", 2.0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HaulPendulum p = bare();
        p.counterweight *= c.counterweight_scale;
        std::vector<bool> agreed;
        Connection link =
            p.tracks_changed.connect([&](bool up) { agreed.push_back(up == (p.moment > p.counterweight)); });
        std::vector<bool> states;
        Connection link2 = p.tracks_changed.connect([&](bool up) { states.push_back(up); });
        p.hold(1.0);
        run(p, 8.0);
        p.release();
        if (c.pump)
        {
            swing_out(p, 20.0, true);
        }
        else
        {
            run(p, 10.0);
        }
        EXPECT_EQ(!states.empty(), c.lifts);
        EXPECT_TRUE(std::all_of(agreed.begin(), agreed.end(), [](bool b) { return b; }));
        for (std::size_t i = 0; i < states.size(); ++i)
        {
            EXPECT_EQ(states[i], i % 2 == 0); // up, down, up, ...
        }
        if (c.lifts)
        {
            EXPECT_GE(states.size(), 2U); // they come back down
        }
    }
}

// Two equal swings differ only in their rock factor. The crane must pitch with the load's extra
// moment, and the smaller factor must give a smaller greatest pitch.
TEST(HaulPendulum, CraneBodyRocksTowardTheExtraMoment)
{
    HaulPendulum p = bare();
    p.theta = 0.6;
    p.rock = 1.0;
    HaulPendulum soft = bare();
    soft.theta = 0.6;
    soft.rock = 0.6;
    double most = 0.0;
    double most_soft = 0.0;
    for (int i = 0; i < 180; ++i)
    {
        p.advance(FRAME);
        soft.advance(FRAME);
        most = std::max(most, std::abs(p.pitch));
        most_soft = std::max(most_soft, std::abs(soft.pitch));
    }
    EXPECT_GT(most, 0.0);
    EXPECT_LT(most_soft, most);
}

// [SECTION] Hostile input

TEST(HaulPendulum, SidewaysAngleNearAQuarterTurnStaysFinite)
{
    const double quarter = std::numbers::pi / 2.0;
    // At a quarter turn cos(phi) is zero, so a division by it would blow up. The small offsets of
    // 1e-9 to 1e-12 put the ball just short of that point and just past it, where such a term is
    // huge and not infinite.
    for (double phi : {quarter, -quarter, quarter - 1e-10, -quarter + 1e-12, quarter + 1e-9})
    {
        for (bool held : {false, true})
        {
            SCOPED_TRACE(std::to_string(phi) + (held ? " held" : ""));
            HaulPendulum p = bare();
            p.solid_world = true;
            p.solids = {wall_ahead(1.0, 5000.0)};
            p.theta = 0.3;
            p.omega = 1.0;
            p.phi = phi;
            p.phi_rate = 0.5;
            if (held)
            {
                p.hold(1.0);
            }
            for (int i = 0; i < 300; ++i)
            {
                p.slew_rate = 1.0;
                p.slew_accel = -0.5;
                p.yaw += FRAME;
                p.advance(FRAME);
                // Checked in each frame, so the message names the first one that goes wrong
                // instead of only the end of the run.
                ASSERT_TRUE(all_finite(p)) << "frame " << i;
            }
            EXPECT_TRUE(std::isfinite(p.energy()));
        }
    }
}

TEST(HaulPendulum, FaceModeNearAQuarterTurnStaysFinite)
{
    HaulPendulum p = bare();
    p.faces = {Face{0.2, 1e9, 1, false}};
    p.theta = 0.3;
    p.omega = 2.0;
    // The same edge in the other mode, where faces are compared with the ball's reach along the
    // jib, which shrinks to almost nothing here.
    p.phi = std::numbers::pi / 2.0;
    for (int i = 0; i < 300; ++i)
    {
        p.advance(FRAME);
        ASSERT_TRUE(all_finite(p)) << "frame " << i;
    }
}

// [SECTION] Determinism

namespace
{

// Takes the value's eight bytes from the lowest up, mixing in each by exclusive or and then
// multiplying. It works on exact bits, so a change in the last place, or -0.0 instead of 0.0,
// gives another hash, and so does another order of the values.
std::uint64_t fnv(std::uint64_t h, double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
    {
        h ^= (bits >> (8 * i)) & 0xffU;
        h *= 1099511628211ULL;
    }
    return h;
}

// The counts go along with the hash, so a failing run can be told from one that no longer reaches
// blows, breaks or locks.
struct Script
{
    std::uint64_t hash = 0;
    int blows = 0;
    int breaks = 0;
    int knocks = 0;
    int locks = 0;
    int track_changes = 0;
    int swings = 0;
};

// Twenty seconds of a yard-style job: throws, a slewing jib, holds, boxes that dent and break.
Script scripted_run()
{
    Script out;
    HaulPendulum p = yard_ball();
    p.solid_world = true;
    p.mass = 1100.0;
    p.length = 4.4;
    p.return_gain = 1.25;
    p.hard_loss = 1.1;
    p.soft_loss = 0.8;
    p.refit();
    // The owner's copy of the boxes, which outlives the pendulum's list. The ids must differ from
    // each other, because damage is matched back by id after each frame.
    std::vector<Box> world = {wall_ahead(1.5, 12000.0, 0, true),
                              Box{{-0.25, 8.2, 0.0}, {0.25, 8.7, 3.2}, 20000.0, 1, false},
                              Box{{0.9, 8.2, 0.0}, {1.4, 8.7, 3.2}, 8000.0, 2, false},
                              Box{{-2.4, 5.0, 0.0}, {-1.1, 9.0, 2.6}, 1e9, 4, false},
                              Box{{-3.0, 8.4, 3.2}, {3.0, 8.6, 6.4}, 1500.0, -3, true}};
    std::uint64_t h = 1469598103934665603ULL;
    Connection a = p.struck.connect(
        [&](double s, double d, bool broke, int id)
        {
            // Signals go into the same hash as the fields, in the order they arrive. A changed
            // order of events thus shows even where the end state is the same.
            h = fnv(fnv(fnv(h, s), d), broke ? 1.0 : 0.0);
            h = fnv(h, id);
            out.blows += 1;
            out.breaks += broke ? 1 : 0;
        });
    Connection b = p.knocked.connect(
        [&](double s, int id)
        {
            h = fnv(fnv(h, s), id);
            out.knocks += 1;
        });
    Connection c = p.clanged.connect([&](double s) { h = fnv(h, s); });
    Connection d = p.tracks_changed.connect(
        [&](bool up)
        {
            h = fnv(h, up ? 1.0 : 0.0);
            out.track_changes += 1;
        });
    double slew = 0.0;
    double rate = 0.0;
    for (int i = 0; i < 20 * 60; ++i)
    {
        const double t = i * FRAME;
        const double want = 0.35 * std::sin(0.4 * t);
        // The jib follows a slow sine: the wanted rate is three times the remaining angle, held
        // within 0.6 rad/s. An error of 0.1 rad gives 0.3 rad/s, and beyond 0.2 rad the limit
        // applies.
        const double next = std::clamp((want - slew) * 3.0, -0.6, 0.6);
        p.slew_rate = rate;
        // Chosen so that the rate ramps from the old value to the new one over exactly this frame,
        // as rate + accel x FRAME is next.
        p.slew_accel = (next - rate) / FRAME;
        p.yaw = slew;
        p.solids.clear();
        for (const Box& box : world)
        {
            p.solids.push_back(box);
        }
        // Throws come at frames 10, 250, 490, 730 and 970, and one that finds the ball unlocked
        // does nothing. The holds start at 200, 600 and 1000 and end one second later, so the two
        // patterns overlap differently each time.
        if (i % 240 == 10)
        {
            p.throw_ball();
        }
        if (i % 400 == 200)
        {
            p.hold(0.6);
        }
        if (i % 400 == 260)
        {
            p.release();
        }
        const bool was_locked = p.locked;
        p.advance(FRAME);
        out.locks += (!was_locked && p.locked) ? 1 : 0;
        // The owner keeps what the ball did to its records for the next frame.
        std::vector<Box> kept;
        // A box the pendulum still lists is copied with the strength it has left; one it no longer
        // lists has broken and is dropped. The outer loop keeps the world's own order.
        for (const Box& box : world)
        {
            for (const Box& left : p.solids)
            {
                if (left.id == box.id)
                {
                    kept.push_back(left);
                }
            }
        }
        world = kept;
        // The ramp's end value is set directly, so that its rounding does not build up from frame
        // to frame, and the acceleration is cleared before the fields are hashed.
        p.slew_rate = next;
        p.slew_accel = 0.0;
        rate = next;
        slew += rate * FRAME;
        for (double v : fields(p))
        {
            h = fnv(h, v);
        }
    }
    out.hash = h;
    out.swings = p.swings;
    return out;
}

} // namespace

TEST(HaulPendulum, ScriptedRunMatchesItsPinnedHash)
{
    // Two runs in one process must agree before the pinned figure is looked at, which tells state
    // leaking between runs from a change in behaviour.
    const Script first = scripted_run();
    const Script second = scripted_run();
    EXPECT_EQ(second.hash, first.hash);
    // The script must keep exercising blows, breaks, knocks, locks and the tracks.
    EXPECT_GT(first.blows, 0);
    EXPECT_GT(first.breaks, 0);
    EXPECT_GT(first.knocks, 0);
    EXPECT_GT(first.locks, 0);
    EXPECT_GT(first.track_changes, 0);
    EXPECT_GT(first.swings, 1);
    // Any change to the motion, the constants, the signals or the list in fields() alters this
    // figure, as does a different rounding. Update it only when such a change is intended and the
    // counts above still hold.
    EXPECT_EQ(first.hash, 7804652434372010079ULL) << std::hex << first.hash;
}

} // namespace razebrook
