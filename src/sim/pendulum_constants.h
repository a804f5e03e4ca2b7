// Constants of the ball on its cable, kept apart from the pendulum itself so that the tuning facade and
// others can read them without pulling the pendulum in.
#pragma once

namespace razebrook
{

struct PendulumConstants
{
    static constexpr double GRAVITY = 9.81;       // m/s^2
    static constexpr double CABLE_LENGTH = 4.0;   // m, default cable length
    static constexpr double BALL_MASS = 1000.0;   // kg; also the unit weight of the counterweight and rocking
    static constexpr double BALL_RADIUS = 0.31;   // m, the ball's collision radius
    static constexpr double HAUL_FULL_DEG = 50.0; // a full haul holds the ball this far back
    static constexpr double REST_DEG = 55.0;      // the owner's rest angle, pulled back
    static constexpr double WINCH_SPEED = 3.5;    // m/s, reeling-in speed at which the winch's pull fades out
    static constexpr double WINCH_EASE_IN = 0.15; // s, the pull ramps up over this after a hold begins
    static constexpr double BRAKE_HOLD = 1.3;     // the brake holds up to this times the winch's full pull
    static constexpr double DRAG_K = 0.0032;      // 1/m, quadratic air drag
    static constexpr double JIB_STOP_DEG = 75.0;  // the jib stop on both sides
    static constexpr double JIB_STOP_BOUNCE = 0.25; // share of the swing rate kept, reversed, at the stop
    static constexpr double KNOCK_SPEED = 2.0;      // m/s, closing speed below which a contact is a knock
    static constexpr double REBOUND = 0.15;         // restitution of a contact
    static constexpr double TIP_REACH = 6.0;        // m, slewing centre to jib tip, horizontally
    static constexpr double TIP_HEIGHT = 5.5;       // m, default tip height before luffing
    static constexpr double FAIRLEAD_HEIGHT = 1.2;  // m, where the haul line pulls on the crane
    static constexpr double COUNTERWEIGHT = 13.5;   // metres of a BALL_MASS ball's weight
    static constexpr double ROCK_HZ = 1.5;          // natural frequency of the body's rocking
    static constexpr double ROCK_ZETA = 0.25;       // damping ratio of the rocking
    static constexpr double PITCH_DEG_PER_M = 0.25; // degrees of body pitch per metre of extra moment
    static constexpr double BALL_MAX_SPEED = 12.0;  // m/s, the speed alarm
    static constexpr double LOCK_STIFFNESS = 12.0;  // 1/s^2, spring of the draw-home
    static constexpr double LOCK_DAMPING = 6.9;     // 1/s, just under critical (2 * sqrt(12) is 6.93)
    static constexpr double LOCK_MAX_RATE = 1.4;    // rad/s, the draw-home's cap on both angle rates
    static constexpr double LOCK_HOME_ANGLE =
        0.025;                                     // rad, closeness at which the draw-home snaps to the lock
    static constexpr double LOCK_HOME_RATE = 0.08; // rad/s, slowness at which the draw-home snaps to the lock
    static constexpr double RETURN_DELAY = 0.3;    // s from the first blow (or a miss) to the draw-home
    static constexpr double SUBSTEP = 1.0 / 480.0; // s, the longest sub-step
    static constexpr double MAX_DT = 0.05;         // s, the longest frame step; longer ones are cut to it
};

} // namespace razebrook
