// The ball's step: a split free step under gravity, slew, winch and drag; the brake's grip; the jib stop;
// contacts with faces and boxes; the draw-home; and the crane's tension, moment, tracks and rocking.
#include "sim/haul_pendulum.h"

#include "sim/mechanics/angles.h"
#include "sim/sim_log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace razebrook
{

namespace
{

constexpr double HAUL_FULL_RAD = Angles::rad(PendulumConstants::HAUL_FULL_DEG);
constexpr double JIB_STOP_RAD = Angles::rad(PendulumConstants::JIB_STOP_DEG);
// Far below any sideways angle play reaches; keeps the divisions by cos(phi) finite near +-90 degrees.
constexpr double COS_FLOOR = 1e-9;

// cos(phi) for use as a divisor: its magnitude floored at COS_FLOOR, its sign kept.
double divisor_cos(double c)
{
    if (std::abs(c) < COS_FLOOR)
    {
        return std::signbit(c) ? -COS_FLOOR : COS_FLOOR;
    }
    return c;
}

// A haul share with NaN read as no haul.
double clamp_share(double amount)
{
    if (!(amount > 0.0))
    {
        return 0.0;
    }
    return std::min(amount, 1.0);
}

Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 scale(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

HaulPendulum::HaulPendulum()
{
    // A ball hanging still loads the line with its weight alone. The moment is then the same
    // weight at TIP_REACH that _crane subtracts as its reference, so the rocking starts from a
    // target of zero.
    tension = mass * GRAVITY;
    moment = tension * TIP_REACH;
    // The last position is seeded from the real one, so the first advance measures the ball's
    // movement and not a jump from the origin.
    _prev = ball_offset();
    _prev_side = ball_side();
    // Connected before anyone else can connect, so the timer starts before other listeners run.
    _own_struck = struck.connect([cell = _since_hit](double, double, bool, int) { _first_blow(*cell); });
    _own_knocked = knocked.connect([cell = _since_hit](double, int) { _first_blow(*cell); });
}

// [SECTION] Commands

void HaulPendulum::refit()
{
    // Tension and moment are worked out again from the current mass. The lock, the return timer
    // and the crane's pitch are left as they were.
    theta = rest;
    omega = 0.0;
    phi = 0.0;
    phi_rate = 0.0;
    tension = mass * GRAVITY;
    moment = tension * TIP_REACH;
    // Putting the ball back at rest is a jump; without a fresh last position the next advance
    // would report it as a huge velocity.
    _prev = ball_offset();
    _prev_side = ball_side();
}

void HaulPendulum::hold(double amount)
{
    // The ease-in clock restarts only when a new hold begins, so a caller may change the haul
    // during a hold without the winch starting again from nothing.
    if (!holding)
    {
        holding = true;
        _held_for = 0.0;
    }
    if (std::isnan(amount))
    {
        SimLog::error(
            "HaulPendulum::hold got a haul that is not a number; the line is held without pulling.");
    }
    haul = clamp_share(amount);
    // A real pull frees a locked ball and cancels a return under way. A hold of zero leaves both
    // alone.
    if (haul > 0.0)
    {
        locked = false;
        locking = false;
        _flying = false;
        *_since_hit = -1.0;
    }
}

bool HaulPendulum::throw_ball()
{
    // Only a ball locked at home can be thrown. Marking it as flying lets _substep start the
    // return timer at the outer end of the swing even if nothing is hit.
    if (!locked)
    {
        return false;
    }
    locked = false;
    locking = false;
    *_since_hit = -1.0;
    _flying = true;
    swings += 1;
    return true;
}

void HaulPendulum::release()
{
    // The haul must be read before it is cleared below. A pull under a tenth counts as no swing
    // and does not mark the ball as flying.
    if (holding && haul >= 0.1)
    {
        swings += 1;
        _flying = true;
    }
    holding = false;
    haul = 0.0;
    line_force = 0.0;
    stalled = false;
    _gripped = false;
}

void HaulPendulum::advance(double dt)
{
    // Also refuses NaN; +inf is cut like any long frame.
    if (!(dt > 0.0))
    {
        if (std::isnan(dt))
        {
            SimLog::error("HaulPendulum::advance got a step that is not a number; the ball stays as it was.");
        }
        return;
    }
    dt = std::min(dt, MAX_DT);
    // The small allowance stops rounding from adding a sub-step: a ratio of 4.0000001 gives 4, not
    // 5. The floor of 1 covers steps so tiny that the allowance takes the ratio to zero or below.
    const int n = std::max(1, static_cast<int>(std::ceil(dt / SUBSTEP - 1e-6)));
    const double h = dt / static_cast<double>(n);
    for (int i = 0; i < n; ++i)
    {
        _substep(h);
        // The slew rate changes after the sub-step, so both halves of the split step see the same
        // rate.
        slew_rate += slew_accel * h;
    }
    const Vec2 offset = ball_offset();
    const double side = ball_side();
    // These are averages over the whole step in the crane's own frame, so slewing does not appear
    // in them. They divide by the shortened dt, the time that was really simulated.
    velocity = {(offset.x - _prev.x) / dt, (offset.y - _prev.y) / dt};
    side_velocity = (side - _prev_side) / dt;
    _prev = offset;
    _prev_side = side;
}

// [SECTION] Readings

Vec2 HaulPendulum::ball_offset() const
{
    const double c = _phi_trig.cos(phi);
    return {length * c * _theta_trig.sin(theta), -length * c * _theta_trig.cos(theta)};
}

double HaulPendulum::ball_side() const { return length * _phi_trig.sin(phi); }

double HaulPendulum::ball_height() const
{
    return tip_height - length * _phi_trig.cos(phi) * _theta_trig.cos(theta);
}

double HaulPendulum::ball_reach() const
{
    return TIP_REACH + length * _phi_trig.cos(phi) * _theta_trig.sin(theta);
}

Vec3 HaulPendulum::ball_world() const
{
    // At yaw 0 the jib points along +y and the ball's side along +x. (ux, uy) is the outward
    // direction and (rx, ry) the sideways one, turned a quarter from it.
    const double ux = _yaw_trig.sin(yaw);
    const double uy = _yaw_trig.cos(yaw);
    const double rx = _yaw_trig.cos(yaw);
    const double ry = -_yaw_trig.sin(yaw);
    const double reach = ball_reach();
    const double side = ball_side();
    return {ux * reach + rx * side, uy * reach + ry * side, ball_height()};
}

double HaulPendulum::speed() const
{
    // Sideways lean shrinks the circle that theta sweeps, hence cos(phi) on the swing part. Motion
    // from slewing is not included.
    const double c = _phi_trig.cos(phi);
    return length * std::sqrt(c * c * omega * omega + phi_rate * phi_rate);
}

double HaulPendulum::swing_speed() const { return std::abs(length * _phi_trig.cos(phi) * omega); }

double HaulPendulum::energy() const
{
    // Zero for a ball hanging plumb and still. The work and loss totals are all differences of
    // this value taken before and after a change, so a new force needs the same bookkeeping to
    // keep them in balance.
    const double c = _phi_trig.cos(phi);
    return mass * GRAVITY * length * (1.0 - c * _theta_trig.cos(theta)) +
           0.5 * mass * length * length * (c * c * omega * omega + phi_rate * phi_rate);
}

double HaulPendulum::pull_for(double amount) const
{
    // This is the level force that balances the ball at that share of the full haul angle: at half
    // haul it equals _load at theta = -HAUL_FULL_RAD / 2.
    return mass * GRAVITY * std::tan(HAUL_FULL_RAD * clamp_share(amount));
}

// [SECTION] Sub-step

void HaulPendulum::_substep(double h)
{
    time += h;

    if (locked)
    {
        // A locked ball skips gravity, slew and contacts. If its angles or rates have been changed
        // from outside, the lock opens and the same sub-step goes on as a free one.
        const double moved = std::abs(theta - rest) + std::abs(omega) + std::abs(phi) + std::abs(phi_rate);
        if (moved > 1e-9)
        {
            locked = false;
        }
        else
        {
            _crane(h);
            return;
        }
    }

    // When the brake lets go, _still_gripped returns false and the ball takes the free step at
    // once, without losing a sub-step.
    if (_gripped && _still_gripped(h))
    {
        _sway(h);
        _solids_meet();
        _crane(h);
        return;
    }

    // Free step: symmetric splitting over two half-steps.
    _gripped_this_step = false;
    // The second half repeats the first in reverse order around the move of the angles. Keep the
    // two mirrored: the symmetry is what holds the energy error of the split small.
    const double half = h / 2.0;
    _fall(half);
    _turn(half);
    const double pull1 = _line_and_air(half);
    theta += omega * h;
    phi += phi_rate * h;
    const double pull2 = _line_and_air(half);
    _turn(half);
    _fall(half);
    line_force = (pull1 + pull2) / 2.0;
    // The brake may bite midway, after which slew and gravity still push omega in the closing
    // half. That push is taken back here and booked to the line.
    if (_gripped_this_step)
    {
        const double before = energy();
        omega = 0.0;
        line_work += energy() - before;
    }

    // The crane comes last so that tension and moment are worked out from the angles and rates the
    // contacts leave behind.
    _jib_stop();
    _face();
    _solids_meet();
    _crane(h);

    // Return timer: a swing that met nothing starts it when it turns at its outer end.
    const bool running = *_since_hit >= 0.0;
    if (auto_return && _flying && !running && !holding && theta > 0.0 && omega <= 0.0)
    {
        *_since_hit = 0.0;
    }
    if (auto_return && *_since_hit >= 0.0 && !holding && !locked)
    {
        *_since_hit += h;
        // Reaching the delay starts the draw-home in this same sub-step. Holding the line stops
        // the count without clearing it, unless the haul is above zero.
        if (*_since_hit >= RETURN_DELAY)
        {
            locking = true;
        }
    }

    if (locking)
    {
        _draw_home(h);
    }

    // This counts sub-steps above the limit, not separate events, and does not slow the ball.
    if (speed() > BALL_MAX_SPEED)
    {
        alarms += 1;
    }
}

bool HaulPendulum::_still_gripped(double h)
{
    // _winch does not run while the brake holds, so the ease-in clock is moved on here.
    _held_for += h;
    const double full = _full_pull();
    const double load = _load();
    stalled = lifted;
    // The brake gives way in two cases: the ball pulls harder than it can hold, or the winch can
    // now outpull the ball and goes back to hauling. With the tracks lifted the winch cannot haul,
    // so the second case is ruled out.
    if (load > BRAKE_HOLD * full || (load < full && !stalled))
    {
        _gripped = false;
        return false;
    }
    // Only a contact of a gripped sub-step can have set the swing going; the brake takes that back.
    const double before = energy();
    omega = 0.0;
    line_work += energy() - before;
    line_force = std::max(load, 0.0);
    return true;
}

void HaulPendulum::_sway(double h)
{
    if (phi == 0.0 && phi_rate == 0.0 && slew_rate == 0.0 && slew_accel == 0.0)
    {
        return;
    }
    // The brake holds theta, so gravity's push on omega is taken back each time and does no work.
    const double half = h / 2.0;
    _fall(half);
    _turn(half);
    // Cleared before the drag, so _air sees only the sideways speed and books no loss for a swing
    // the brake prevents.
    omega = 0.0;
    _air(half);
    phi += phi_rate * h;
    _air(half);
    _turn(half);
    _fall(half);
    omega = 0.0;
}

// [SECTION] Forces

void HaulPendulum::_fall(double tau)
{
    const double c = _phi_trig.cos(phi);
    const double s = _phi_trig.sin(phi);
    const double cd = divisor_cos(c);
    const double k = GRAVITY / length;
    // Both accelerations are worked out before either rate changes, since each depends on the
    // other's rate. With phi at 0 they reduce to the plain pendulum, -k * sin(theta).
    const double theta_acc = -k * _theta_trig.sin(theta) / cd + 2.0 * (s / cd) * phi_rate * omega;
    const double phi_acc = -c * s * omega * omega - k * s * _theta_trig.cos(theta);
    omega += tau * theta_acc;
    phi_rate += tau * phi_acc;
}

void HaulPendulum::_turn(double tau)
{
    if (slew_rate == 0.0 && slew_accel == 0.0)
    {
        return;
    }
    const double w = slew_rate;
    const double a = slew_accel;
    const double c = _phi_trig.cos(phi);
    const double s = _phi_trig.sin(phi);
    const double sin_t = _theta_trig.sin(theta);
    const double cos_t = _theta_trig.cos(theta);
    const double r = TIP_REACH + length * c * sin_t;
    const double y = length * s;
    const double r_dot = length * (c * cos_t * omega - s * sin_t * phi_rate);
    const double y_dot = length * c * phi_rate;
    // The ball is followed in a frame that turns with the crane, so the turning appears as forces:
    // centrifugal, Coriolis and the one from a changing slew rate. For a plumb ball and a slew
    // just starting with a > 0, f_r is 0 and f_s is -a * TIP_REACH, so the ball lags to the
    // negative side.
    const double f_r = w * w * r + 2.0 * w * y_dot + a * y;
    const double f_s = w * w * y - 2.0 * w * r_dot - a * r;
    const double before = energy();
    omega += tau * f_r * cos_t / (length * divisor_cos(c));
    phi_rate += tau * (f_s * c - f_r * s * sin_t) / length;
    slew_work += energy() - before;
}

double HaulPendulum::_line_and_air(double tau)
{
    double pull = 0.0;
    if (holding)
    {
        const double before = energy();
        pull = _winch(tau);
        line_work += energy() - before;
    }
    _air(tau);
    return pull;
}

void HaulPendulum::_air(double tau)
{
    const double before = energy();
    // Dividing is the exact solution for drag that grows with the square of speed, so a long step
    // cannot reverse the ball. If DRAG_K * speed * tau is 1, the speed halves. Both rates shrink
    // alike, which keeps the direction of travel.
    const double d = 1.0 + DRAG_K * speed() * tau;
    omega /= d;
    phi_rate /= d;
    drag_loss += before - energy();
}

// The pull grows in a straight line from the start of the hold: half of WINCH_EASE_IN gives half
// the pull.
double HaulPendulum::_full_pull() const { return pull_for(haul) * std::min(1.0, _held_for / WINCH_EASE_IN); }

// The level force needed to keep the ball still at theta. It is positive when the ball is drawn
// toward the crane and negative when it hangs outward.
double HaulPendulum::_load() const { return -mass * GRAVITY * std::tan(theta); }

double HaulPendulum::_winch(double tau)
{
    _held_for += tau;
    const double full = _full_pull();
    const double cos_t = _theta_trig.cos(theta);
    const double vx = length * omega * cos_t * _phi_trig.cos(phi);
    // The lifted flag comes from the last _crane call, so raising the tracks cuts the winch from
    // the next sub-step on.
    stalled = lifted;

    // The brake bit in the first half-step. This half reports the load it carries, for the
    // averaged line force, and leaves the rates alone.
    if (_gripped_this_step)
    {
        return std::clamp(_load(), 0.0, BRAKE_HOLD * full);
    }

    double pull = 0.0;
    if (vx <= 0.0)
    {
        if (!stalled)
        {
            // With no winch speed the curve collapses to full pull at a standstill and none when moving.
            const double share = winch_speed > 0.0 ? 1.0 + vx / winch_speed : (vx < 0.0 ? 0.0 : 1.0);
            pull = full * std::max(0.0, share);
        }
    }
    else
    {
        // The ball is running outward. This is the force that would bring its level speed to zero
        // within tau; cos_t is squared because the pull acts on the swing, and the swing on the
        // level speed, through the same cosine.
        const double stop = vx * mass / (tau * cos_t * cos_t);
        // Three outcomes, weakest need first: the winch alone can turn the ball, the brake can
        // stop it and grips, or the brake slips and drags at its limit. A stalled winch falls
        // through to the brake.
        if (!stalled && stop < full)
        {
            pull = full;
        }
        else if (stop <= BRAKE_HOLD * full)
        {
            omega = 0.0;
            _gripped = true;
            _gripped_this_step = true;
            return stop;
        }
        else
        {
            pull = BRAKE_HOLD * full;
        }
    }

    // The level pull is split along the two angles. The sideways share vanishes when either angle
    // is zero.
    omega -= (pull / mass) * tau * cos_t / (length * divisor_cos(_phi_trig.cos(phi)));
    phi_rate += (pull / mass) * tau * _phi_trig.sin(phi) * _theta_trig.sin(theta) / length;
    return pull;
}

void HaulPendulum::_jib_stop()
{
    if (!(std::abs(theta) > JIB_STOP_RAD))
    {
        return;
    }
    const double before = energy();
    theta = theta > 0.0 ? JIB_STOP_RAD : -JIB_STOP_RAD;
    bool clang = false;
    double at_speed = 0.0;
    // Only a ball still moving into the stop bounces and clangs. One already swinging back is just
    // set on the limit.
    if (omega * theta > 0.0)
    {
        at_speed = speed();
        omega = -JIB_STOP_BOUNCE * omega;
        clangs += 1;
        clang = true;
    }
    other_loss += before - energy();
    // Listeners hear of it last, once angle, rate and loss agree with one another.
    if (clang)
    {
        clanged.emit(at_speed);
    }
}

void HaulPendulum::_draw_home(double h)
{
    const double g = return_gain;
    const double before = energy();
    // A damped spring toward rest. Scaling stiffness by g squared and damping by g makes the
    // return quicker without changing how much it overshoots.
    omega -= h * (LOCK_STIFFNESS * g * g * (theta - rest) + LOCK_DAMPING * g * omega);
    // Cancels gravity's pull at the rest angle, so the spring settles on rest itself and not
    // slightly below it.
    omega += h * (GRAVITY / length) * std::sin(rest);
    phi_rate -= h * (LOCK_STIFFNESS * g * g * phi + LOCK_DAMPING * g * phi_rate);
    const double cap = LOCK_MAX_RATE * g;
    omega = std::clamp(omega, -cap, cap);
    phi_rate = std::clamp(phi_rate, -cap, cap);
    _gripped = false;
    if (std::abs(theta - rest) < LOCK_HOME_ANGLE && std::abs(phi) < LOCK_HOME_ANGLE &&
        std::abs(omega) < LOCK_HOME_RATE && std::abs(phi_rate) < LOCK_HOME_RATE)
    {
        // The exact values matter: the locked branch of _substep adds up the drift from them and
        // would reopen the lock on any remainder above 1e-9.
        theta = rest;
        omega = 0.0;
        phi = 0.0;
        phi_rate = 0.0;
        locked = true;
        locking = false;
        _flying = false;
        *_since_hit = -1.0;
    }
    lock_work += energy() - before;
}

// [SECTION] Contacts

void HaulPendulum::_face()
{
    // Flat faces count only outside the solid world, and only for a ball swinging outward, so one
    // that has just rebounded is not hit again. Only the front of the list is tested, so it must
    // hold the next face in the ball's path.
    if (solid_world || faces.empty() || !(omega > 0.0))
    {
        return;
    }
    const double x = faces.front().x;
    const double c = _phi_trig.cos(phi);
    if (length * c * _theta_trig.sin(theta) < x)
    {
        return;
    }
    const double before = energy();
    const double cd = divisor_cos(c);
    // Sets the ball back on the face by solving x = length * cos(phi) * sin(theta) for theta. The
    // clamp keeps asin within its range.
    theta = std::asin(std::clamp(x / (length * cd), -1.0, 1.0));
    const double v = length * c * omega;
    const int id = faces.front().id;
    const bool soft = faces.front().soft;
    const double strength = faces.front().strength;

    if (v < KNOCK_SPEED)
    {
        omega = -REBOUND * omega;
        other_loss += before - energy();
        knocked.emit(v, id);
        return;
    }
    const double ke = 0.5 * mass * v * v;
    // A blow exactly equal to the strength does not break the face. When it breaks, the ball pays
    // the strength times the loss factor: with 500 J against 300 J and a factor of 1, it keeps 200
    // J.
    if (ke > strength)
    {
        // The record goes before anyone hears of the blow: listeners may touch the list.
        faces.erase(faces.begin());
        damage_dealt += strength;
        const double loss = std::min(ke, strength * (soft ? soft_loss : hard_loss));
        omega = std::sqrt(std::max(v * v - 2.0 * loss / mass, 0.0)) / (length * cd);
        other_loss += before - energy();
        struck.emit(v, strength, true, id);
        return;
    }
    // The face takes what the rebound does not give back, which for a rebound between 0 and 1 is
    // less than ke, so its strength stays above zero.
    const double taken = ke * (1.0 - REBOUND * REBOUND);
    faces.front().strength = strength - taken;
    damage_dealt += taken;
    omega = -omega * REBOUND / (soft ? 1.0 : hard_loss);
    other_loss += before - energy();
    struck.emit(v, taken, false, id);
}

void HaulPendulum::_solids_meet()
{
    // A ball being drawn home passes through the boxes; otherwise one in the way could keep it
    // from locking.
    if (!solid_world || solids.empty() || locking)
    {
        return;
    }
    // _meet returns true only when a box broke, and the ball then goes on into whatever lies
    // behind. At most four boxes can break in one sub-step.
    for (int pass = 0; pass < 4; ++pass)
    {
        const Vec3 c = ball_world();
        bool found = false;
        std::size_t best = 0;
        double best_depth = 0.0;
        Vec3 best_normal;
        for (std::size_t i = 0; i < solids.size(); ++i)
        {
            const Box& box = solids[i];
            // The point of the box nearest the ball's centre. It is the centre itself when that
            // lies inside, which gives a distance of zero and no direction to push along.
            const Vec3 q{std::clamp(c.x, box.lo.x, box.hi.x), std::clamp(c.y, box.lo.y, box.hi.y),
                         std::clamp(c.z, box.lo.z, box.hi.z)};
            const Vec3 d{c.x - q.x, c.y - q.y, c.z - q.z};
            const double dist = std::sqrt(dot(d, d));
            if (!(dist < BALL_RADIUS))
            {
                continue;
            }
            Vec3 normal;
            double depth = 0.0;
            if (dist > 1e-9)
            {
                normal = scale(d, 1.0 / dist);
                depth = BALL_RADIUS - dist;
            }
            else
            {
                // Inside the box: leave by the nearest face, the first in this order on a tie.
                const double gaps[6] = {c.x - box.lo.x, box.hi.x - c.x, c.y - box.lo.y,
                                        box.hi.y - c.y, c.z - box.lo.z, box.hi.z - c.z};
                static constexpr Vec3 OUTWARD[6] = {{-1.0, 0.0, 0.0}, {1.0, 0.0, 0.0},  {0.0, -1.0, 0.0},
                                                    {0.0, 1.0, 0.0},  {0.0, 0.0, -1.0}, {0.0, 0.0, 1.0}};
                std::size_t side = 0;
                for (std::size_t k = 1; k < 6; ++k)
                {
                    if (gaps[k] < gaps[side])
                    {
                        side = k;
                    }
                }
                normal = OUTWARD[side];
                depth = BALL_RADIUS + gaps[side];
            }
            // The deepest overlap is dealt with first; on a tie the earlier box in the list wins.
            if (!found || depth > best_depth)
            {
                found = true;
                best = i;
                best_depth = depth;
                best_normal = normal;
            }
        }
        if (!found || !_meet(best, best_normal, best_depth))
        {
            return;
        }
    }
}

bool HaulPendulum::_meet(std::size_t index, Vec3 n_w, double depth)
{
    const double ux = _yaw_trig.sin(yaw);
    const double uy = _yaw_trig.cos(yaw);
    const double rx = _yaw_trig.cos(yaw);
    const double ry = -_yaw_trig.sin(yaw);
    // The normal is turned from world axes into outward, sideways and up, the axes used by
    // _ball_velocity and _push_out.
    const Vec3 n{n_w.x * ux + n_w.y * uy, n_w.x * rx + n_w.y * ry, n_w.z};
    // The slew carries the ball along too, so a ball hanging still can strike a box when the crane
    // turns. This share counts toward the closing speed, but the change is made to the pendulum's
    // own velocity.
    const Vec3 carried{-slew_rate * ball_side(), slew_rate * ball_reach(), 0.0};
    Vec3 v = _ball_velocity();
    const double closing = -dot(add(v, carried), n);
    const double before = energy();

    if (!(closing > 0.0))
    {
        // Already leaving: only the overlap is taken away.
        _push_out(n, depth);
        other_loss += before - energy();
        return false;
    }

    // Copied before the erase below, which shifts the later boxes into this index.
    const int id = solids[index].id;
    const bool soft = solids[index].soft;
    const double strength = solids[index].strength;

    if (closing < KNOCK_SPEED)
    {
        // Adding the closing speed once stops the ball against the box; the extra REBOUND share
        // sends it back.
        v = add(v, scale(scale(n, closing), 1.0 + REBOUND));
        _set_ball_velocity(v);
        _push_out(n, depth);
        other_loss += before - energy();
        knocked.emit(closing, id);
        return false;
    }

    const double ke = 0.5 * mass * closing * closing;
    if (ke > strength)
    {
        // The record goes before anyone hears of the blow: listeners route it into the building.
        solids.erase(solids.begin() + static_cast<std::ptrdiff_t>(index));
        damage_dealt += strength;
        const double loss = std::min(ke, strength * (soft ? soft_loss : hard_loss));
        const double after = std::sqrt(std::max(closing * closing - 2.0 * loss / mass, 0.0));
        // Only the speed into the box drops, from closing to after; sliding along it is untouched.
        // There is no push-out, as the box is gone.
        v = add(v, scale(n, closing - after));
        _set_ball_velocity(v);
        other_loss += before - energy();
        struck.emit(closing, strength, true, id);
        return true;
    }

    const double taken = ke * (1.0 - REBOUND * REBOUND);
    solids[index].strength = strength - taken;
    damage_dealt += taken;
    v = add(v, scale(scale(n, closing), 1.0 + REBOUND / (soft ? 1.0 : hard_loss)));
    _set_ball_velocity(v);
    _push_out(n, depth);
    other_loss += before - energy();
    struck.emit(closing, taken, false, id);
    return false;
}

void HaulPendulum::_push_out(Vec3 n, double depth)
{
    const double c = _phi_trig.cos(phi);
    Vec3 p{length * c * _theta_trig.sin(theta), length * _phi_trig.sin(phi),
           -length * c * _theta_trig.cos(theta)};
    // The push may leave the ball off the cable's sphere, so it is scaled back to the cable
    // length. Some overlap can remain for the next sub-step.
    p = add(p, scale(n, depth));
    const double norm = std::sqrt(dot(p, p));
    if (norm > 0.0)
    {
        p = scale(p, length / norm);
    }
    phi = std::asin(std::clamp(p.y / length, -1.0, 1.0));
    theta = std::atan2(p.x, -p.z);
}

Vec3 HaulPendulum::_ball_velocity() const
{
    const double cp = _phi_trig.cos(phi);
    const double sp = _phi_trig.sin(phi);
    const double ct = _theta_trig.cos(theta);
    const double st = _theta_trig.sin(theta);
    const Vec3 swing = scale(Vec3{cp * ct, 0.0, cp * st}, omega * length);
    const Vec3 sway = scale(Vec3{-sp * st, cp, sp * ct}, phi_rate * length);
    return add(swing, sway);
}

void HaulPendulum::_set_ball_velocity(Vec3 v)
{
    const double cp = _phi_trig.cos(phi);
    const double sp = _phi_trig.sin(phi);
    const double ct = _theta_trig.cos(theta);
    const double st = _theta_trig.sin(theta);
    // With the cable flat sideways the swing direction vanishes, so the swing rate is kept.
    if (std::abs(cp) > 1e-6)
    {
        // The reverse of _ball_velocity. The swing direction has length cos(phi), hence the
        // division by its square. Any velocity along the cable is dropped, as the cable keeps its
        // length.
        omega = dot(v, Vec3{cp * ct, 0.0, cp * st}) / (length * cp * cp);
    }
    phi_rate = dot(v, Vec3{-sp * st, cp, sp * ct}) / length;
}

// [SECTION] Crane

void HaulPendulum::_crane(double h)
{
    const double c = _phi_trig.cos(phi);
    const double sin_t = _theta_trig.sin(theta);
    const double cos_t = _theta_trig.cos(theta);
    // The cable carries the pull that keeps the ball on its arc, the weight along the cable and
    // the haul line's share. That share adds tension when theta is negative.
    tension = mass * (length * (c * c * omega * omega + phi_rate * phi_rate) + GRAVITY * cos_t * c) -
              line_force * sin_t * c;
    moment = tension * (TIP_REACH * cos_t + tip_height * sin_t) + FAIRLEAD_HEIGHT * line_force;

    const double target =
        (moment - mass * GRAVITY * TIP_REACH) / (BALL_MASS * GRAVITY) * PITCH_DEG_PER_M * rock;
    const double wn = 2.0 * std::numbers::pi * ROCK_HZ;
    // The velocity is updated before the pitch that uses it; this order keeps the rocking spring
    // from gaining energy step by step.
    pitch_vel += (wn * wn * (target - pitch) - 2.0 * ROCK_ZETA * wn * pitch_vel) * h;
    pitch += pitch_vel * h;

    const bool now_lifted = moment > counterweight;
    // Listeners are told only when the state changes, not on every sub-step with the tracks up.
    if (now_lifted != lifted)
    {
        lifted = now_lifted;
        tracks_changed.emit(lifted);
    }
}

void HaulPendulum::_first_blow(double& since_hit)
{
    // A negative value means the timer is idle. Later blows leave a running timer alone, so a ball
    // knocking repeatedly against a wall does not put off its return.
    if (since_hit < 0.0)
    {
        since_hit = 0.0;
    }
}

} // namespace razebrook
