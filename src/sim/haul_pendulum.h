// The demolition ball on its cable under the slewing jib: swing, haul line, brake, draw-home, contacts
// with faces and boxes, blows in joules, and the crane's tension, moment, tracks and rocking.
#pragma once

#include "sim/mechanics/signal.h"
#include "sim/mechanics/vec.h"
#include "sim/pendulum_constants.h"
#include "sim/sin_cos_memo.h"

#include <memory>
#include <vector>

namespace razebrook
{

class HaulPendulum : public PendulumConstants
{
  public:
    // A flat face across the swing plane (1-D mode); "x" already has the ball's radius taken off.
    struct Face
    {
        double x = 0.0;        // m beyond the jib tip, along the jib
        double strength = 0.0; // J left
        int id = 0;
        bool soft = false;
        bool operator==(const Face&) const = default;
    };

    // An axis-aligned box in plan x, plan y and height (yard mode).
    struct Box
    {
        Vec3 lo;
        Vec3 hi;
        double strength = 0.0; // J left
        int id = 0;
        bool soft = false;
        bool operator==(const Box&) const = default;
    };

    HaulPendulum();
    HaulPendulum(const HaulPendulum&) = delete;
    HaulPendulum& operator=(const HaulPendulum&) = delete;
    // Listeners travel with the signals, and the own listener's timer travels with them; a moved-from
    // pendulum may only be assigned to or destroyed.
    HaulPendulum(HaulPendulum&&) noexcept = default;
    HaulPendulum& operator=(HaulPendulum&&) noexcept = default;
    ~HaulPendulum() = default;

    // [SECTION] Commands
    // After the owner changes fittings: the ball hangs still at rest with the crane readings reset.
    void refit();
    // Holds the line, hauling with amount in 0..1; any pull ends a lock, a draw-home and the return timer.
    void hold(double amount);
    // Lets the ball go from the lock; false (and nothing changes) unless locked.
    bool throw_ball();
    // Frees the line; a haul of at least 0.1 counts as a swing.
    void release();
    // One frame of dt seconds, cut to MAX_DT and split into sub-steps of at most SUBSTEP.
    void advance(double dt);

    // [SECTION] Readings
    // Offset from the tip along the jib and upward, m.
    [[nodiscard]] Vec2 ball_offset() const;
    // Sideways offset from the tip, m.
    [[nodiscard]] double ball_side() const;
    // Height of the ball centre above the ground, m.
    [[nodiscard]] double ball_height() const;
    // Horizontal distance of the ball centre from the slewing centre along the jib, m.
    [[nodiscard]] double ball_reach() const;
    // Plan x, plan y and height of the ball centre, m.
    [[nodiscard]] Vec3 ball_world() const;
    // Speed relative to the tip, m/s.
    [[nodiscard]] double speed() const;
    // Speed of the in-plane swing alone, m/s.
    [[nodiscard]] double swing_speed() const;
    // Swing energy, J; zero when hanging still straight down.
    [[nodiscard]] double energy() const;
    // Horizontal pull, N, that holds the ball still at the angle of a haul of amount (0..1).
    [[nodiscard]] double pull_for(double amount) const;

    // Private state, readable for the owner's checks and the tests.
    [[nodiscard]] double since_hit() const { return *_since_hit; }
    [[nodiscard]] bool flying() const { return _flying; }
    [[nodiscard]] double held_for() const { return _held_for; }
    [[nodiscard]] bool gripped() const { return _gripped; }

    // [SECTION] Fittings, set by the owner before refit()
    double length = CABLE_LENGTH;
    double mass = BALL_MASS;
    double winch_speed = WINCH_SPEED;
    double return_gain = 1.0;
    double counterweight = COUNTERWEIGHT * BALL_MASS * GRAVITY; // N·m at which the tracks lift
    double tip_height = TIP_HEIGHT;
    double rock = 1.0;
    double soft_loss = 1.0;
    double hard_loss = 1.0;
    double rest = 0.0; // rad, the lock angle
    bool auto_return = true;
    bool solid_world = false;

    // [SECTION] State
    double theta = 0.0;    // rad, swing angle in the jib's plane, positive out toward the building
    double omega = 0.0;    // rad/s
    double phi = 0.0;      // rad, sideways angle, positive to the jib's right
    double phi_rate = 0.0; // rad/s

    // [SECTION] Steering, written by the owner every frame
    double slew_rate = 0.0;  // rad/s at the start of the frame
    double slew_accel = 0.0; // rad/s^2 over the frame
    double yaw = 0.0;        // rad, fixed during a frame
    std::vector<Face> faces; // nearest first
    std::vector<Box> solids;

    // [SECTION] Line and lock
    bool holding = false;
    double haul = 0.0;
    bool locking = false;
    bool locked = false;

    // [SECTION] Readings written by the step
    int swings = 0;
    double damage_dealt = 0.0; // J
    double tension = 0.0;      // N
    double line_force = 0.0;   // N
    double moment = 0.0;       // N·m
    bool lifted = false;
    bool stalled = false;
    double pitch = 0.0;     // degrees
    double pitch_vel = 0.0; // degrees/s
    int clangs = 0;
    int alarms = 0;
    // The energy ledger, J: work done on the ball, and losses taken out of it.
    double line_work = 0.0;
    double drag_loss = 0.0;
    double other_loss = 0.0;
    double slew_work = 0.0;
    double lock_work = 0.0;
    double time = 0.0;          // s
    Vec2 velocity;              // m/s, rate of ball_offset() over the last frame
    double side_velocity = 0.0; // m/s, rate of ball_side() over the last frame

    // [SECTION] Signals
    Signal<double, double, bool, int> struck; // speed m/s, damage J, broke, id
    Signal<double, int> knocked;              // speed m/s, id
    Signal<double> clanged;                   // speed m/s
    Signal<bool> tracks_changed;              // lifted

  private:
    void _substep(double h);
    bool _still_gripped(double h);
    void _sway(double h);
    void _fall(double tau);
    void _turn(double tau);
    double _line_and_air(double tau);
    void _air(double tau);
    double _winch(double tau);
    [[nodiscard]] double _load() const;
    [[nodiscard]] double _full_pull() const;
    void _jib_stop();
    void _draw_home(double h);
    void _face();
    void _solids_meet();
    bool _meet(std::size_t index, Vec3 n_w, double depth);
    void _push_out(Vec3 n, double depth);
    [[nodiscard]] Vec3 _ball_velocity() const;
    void _set_ball_velocity(Vec3 v);
    void _crane(double h);
    // The return-timer listener: starts the timer at 0 unless it is already running.
    static void _first_blow(double& since_hit);

    // Return timer, s; negative when not running. Shared with the own listener on struck and knocked.
    std::shared_ptr<double> _since_hit = std::make_shared<double>(-1.0);
    bool _flying = false;
    double _held_for = 0.0;
    bool _gripped = false;
    // The brake gripped in the free step of the current sub-step.
    bool _gripped_this_step = false;
    Vec2 _prev;
    double _prev_side = 0.0;
    Connection _own_struck;
    Connection _own_knocked;
    // The readings are const but share the sub-step's trigonometry.
    mutable SinCosMemo _phi_trig;
    mutable SinCosMemo _theta_trig;
    mutable SinCosMemo _yaw_trig;
};

} // namespace razebrook
