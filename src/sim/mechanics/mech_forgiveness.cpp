// Coyote time, the input buffer and the jump formulas.
#include "sim/mechanics/mech_forgiveness.h"

#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{
namespace
{
// Tracks two clocks, time since ground contact and time since the last press, with infinity
// marking a clock as spent. The owner reports contact and presses, advances time, and calls
// try_consume to fire an action when both clocks lie within their windows. The static jump
// formulas use none of this state. NaN is tested here because clamp would let it through.
double window(double seconds, double fallback)
{
    return std::isnan(seconds) ? fallback : std::clamp(seconds, 0.0, MechForgiveness::WINDOW_MAX);
}

double apex(double time_to_apex)
{
    return std::isnan(time_to_apex) ? time_to_apex : std::max(time_to_apex, MechForgiveness::MIN_APEX_S);
}

double height(double h) { return std::isnan(h) ? h : std::max(h, 0.0); }
} // namespace

// Both clocks begin spent and off the ground, so nothing can fire before ground contact is
// reported.
MechForgiveness::MechForgiveness(double coyote, double buffer)
    : _coyote_time(window(coyote, COYOTE_DEFAULT)), _buffer_time(window(buffer, BUFFER_DEFAULT))
{
}

void MechForgiveness::advance(double dt)
{
    // A single call ages the clocks by at most Mech::MAX_DT, so a long frame cannot use up a whole
    // default window.
    const double step = step_dt(dt);
    if (!_grounded && _since_grounded != SPENT)
    {
        _since_grounded += step;
    }
    if (_since_pressed != SPENT)
    {
        _since_pressed += step;
    }
}

void MechForgiveness::set_grounded(bool grounded)
{
    // Landing restarts the clock, and so does leaving the ground; a fall that goes on changes nothing.
    if (grounded || _grounded)
    {
        _since_grounded = 0.0;
    }
    // Must come after the test above, which needs the previous contact to recognise leaving the
    // ground.
    _grounded = grounded;
}

// A second press restarts the window instead of queueing another action.
void MechForgiveness::press() { _since_pressed = 0.0; }

void MechForgiveness::clear() { _since_pressed = SPENT; }

void MechForgiveness::reset()
{
    _since_grounded = SPENT;
    _since_pressed = SPENT;
    _grounded = false;
}

bool MechForgiveness::try_consume()
{
    // A spent press is infinite and the window at most WINDOW_MAX, so this comparison also rejects
    // the absence of a press.
    if (!(_since_pressed <= _buffer_time) || !can_act())
    {
        return false;
    }
    // Neither the press nor the coyote time can serve twice.
    _since_pressed = SPENT;
    _since_grounded = SPENT;
    return true;
}

bool MechForgiveness::can_act() const
{
    return _grounded || (_since_grounded != SPENT && _since_grounded <= _coyote_time);
}

bool MechForgiveness::has_buffered_press() const
{
    return _since_pressed != SPENT && _since_pressed <= _buffer_time;
}

bool MechForgiveness::is_in_coyote() const { return !_grounded && _since_grounded <= _coyote_time; }

MechForgiveness::State MechForgiveness::state() const
{
    return State{_grounded, is_in_coyote(), has_buffered_press(), can_act()};
}

double MechForgiveness::gravity_for(double height_m, double time_to_apex)
{
    const double t = apex(time_to_apex);
    // For height 2 and apex time 0.5 this gives 16; jump_velocity_for gives 8, and height_for(8,
    // 16) returns 2 again.
    return 2.0 * height(height_m) / (t * t);
}

double MechForgiveness::jump_velocity_for(double height_m, double time_to_apex)
{
    return 2.0 * height(height_m) / apex(time_to_apex);
}

double MechForgiveness::height_for(double velocity, double gravity)
{
    if (gravity <= 0.0)
    {
        return std::numeric_limits<double>::infinity();
    }
    return velocity * velocity / (2.0 * gravity);
}

double MechForgiveness::fall_gravity(double rise_gravity, double multiplier)
{
    const double m = std::isnan(multiplier) ? FALL_MULTIPLIER_DEFAULT : std::max(multiplier, 1.0);
    return rise_gravity * m;
}

double MechForgiveness::cut_jump(double velocity_up, double ratio)
{
    // Positive is upward; scaling a falling speed would slow the fall.
    if (velocity_up <= 0.0)
    {
        return velocity_up;
    }
    const double r = std::isnan(ratio) ? CUT_RATIO_DEFAULT : std::clamp(ratio, 0.0, 1.0);
    // At the default ratio, 8 becomes 3.6.
    return velocity_up * r;
}

} // namespace razebrook
