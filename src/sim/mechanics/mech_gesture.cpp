// The gesture recogniser: slops in dp, a smoothed velocity for swipes, and a tap never held back to wait for
// a second one.
#include "sim/mechanics/mech_gesture.h"

#include "sim/mechanics/mech.h"
#include "sim/mechanics/mech_read.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{
namespace
{
constexpr double AXIS_QUIET = 0.0001;
constexpr double MIN_HELD_S = 0.0001;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

double length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 minus(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
} // namespace

// A zero or negative density is raised to PX_PER_DP_MIN, so fling_speed_dps, which divides by it,
// never divides by zero.
MechGesture::MechGesture(double pixels_per_dp)
    : _px_per_dp(std::isfinite(pixels_per_dp) ? std::max(pixels_per_dp, PX_PER_DP_MIN) : PX_PER_DP_DEFAULT)
{
}

bool MechGesture::set_long_press(double seconds)
{
    if (!std::isfinite(seconds) || !(seconds > 0.0))
    {
        return false;
    }
    _long_press_s = seconds;
    return true;
}

// A begin while a touch is already down restarts it. The double-tap clock and the place of the
// last tap are left alone here, since end needs them to pair this touch with the one before.
void MechGesture::begin(Vec2 position)
{
    if (!finite(position))
    {
        return;
    }
    _down = true;
    _start = position;
    _last = position;
    _held = 0.0;
    _dragging = false;
    _long_fired = false;
    _velocity = {};
}

void MechGesture::move(Vec2 position)
{
    if (!_down || !finite(position))
    {
        return;
    }
    const Vec2 delta = minus(position, _last);
    _last = position;
    // Once set, the drag lasts until the touch ends, even if the finger returns inside the slop.
    // At 3 px per dp the slop is 48 px: from x 0 through 30 to 60, the second move emits
    // drag_started(0), then dragged(60) with a delta of 30, not 60.
    if (!_dragging && length(minus(position, _start)) > dp(DRAG_SLOP_DP))
    {
        _dragging = true;
        drag_started.emit(_start);
    }
    if (_dragging)
    {
        dragged.emit(position, delta);
    }
}

void MechGesture::end(Vec2 position)
{
    if (!_down || !finite(position))
    {
        return;
    }
    _down = false;
    _last = position;
    const double travel = length(minus(position, _start));
    if (_dragging)
    {
        // The finger is up, so the drag is over once it has been reported.
        _dragging = false;
        drag_ended.emit(position);
        test_swipe(position);
        return;
    }
    if (_long_fired)
    {
        return;
    }
    if (travel <= dp(TAP_SLOP_DP))
    {
        // The clock restarts when a tap ends, so the gap runs from release to release and includes
        // the second press. NEVER is infinity and fails the upper bound. A tap outside the window
        // or too far away is a plain tap and starts a new pair.
        const bool quick = _since_last_tap >= DOUBLE_TAP_MIN_S && _since_last_tap <= DOUBLE_TAP_S;
        if (quick && length(minus(position, _last_tap_at)) <= dp(DOUBLE_TAP_SLOP_DP))
        {
            // A third quick tap is a plain tap again.
            _since_last_tap = NEVER;
            double_tapped.emit(position);
            return;
        }
        _since_last_tap = 0.0;
        _last_tap_at = position;
        tapped.emit(position);
        return;
    }
    // Past the tap slop but short of a drag: only a swipe can come of it.
    test_swipe(position);
}

void MechGesture::test_swipe(Vec2 position)
{
    // Stored before the speed and direction tests, so last_swipe_vector also reports travel that
    // emitted no swipe.
    _last_swipe = minus(position, _start);
    const double speed = fling_speed_dps();
    if (!(speed >= MIN_FLING_DPS))
    {
        return;
    }
    const int direction = classify(_last_swipe);
    if (direction != DIR_NONE)
    {
        swiped.emit(direction, speed);
    }
}

void MechGesture::advance(double dt)
{
    const double step = step_dt(dt);
    // The gap of a double tap counts raw time, so a long frame counts in full.
    if (_since_last_tap != NEVER && std::isfinite(dt) && dt > 0.0)
    {
        _since_last_tap += dt;
    }
    if (!_down)
    {
        return;
    }
    _held += step;
    const Vec2 travel = drag_vector();
    const double over = std::max(_held, MIN_HELD_S);
    // The target is the mean velocity since begin, not the speed of the last move: 30 px in 0.1 s
    // aims at 300 px/s. Only advance updates it, so a touch that gets no frame between begin and
    // end has speed 0 and cannot swipe.
    _velocity = Mech::damp_v2(_velocity, {travel.x / over, travel.y / over}, VELOCITY_RATE, step);
    // Travel is the straight distance from the start, so a finger that strays past the tap slop
    // without starting a drag and comes back can still fire.
    if (!_dragging && !_long_fired && _held >= _long_press_s && length(travel) <= dp(TAP_SLOP_DP))
    {
        _long_fired = true;
        long_pressed.emit(_start);
    }
}

void MechGesture::cancel()
{
    _down = false;
    _dragging = false;
    _long_fired = false;
    // A tap made before the cancel must not pair with one made after it.
    _since_last_tap = NEVER;
    _velocity = {};
}

Vec2 MechGesture::drag_vector() const { return minus(_last, _start); }

double MechGesture::fling_speed_dps() const { return length(_velocity) / _px_per_dp; }

int MechGesture::classify(Vec2 v, double dominance)
{
    const double ax = std::abs(v.x);
    const double ay = std::abs(v.y);
    if (ax <= AXIS_QUIET && ay <= AXIS_QUIET)
    {
        return DIR_NONE;
    }
    // With a dominance of 1.5, {30, 10} is right because 30 > 15, while {30, 25} fails both tests
    // (30 > 37.5, 25 > 45) and gives none.
    if (ax > ay * dominance)
    {
        return v.x > 0.0 ? DIR_RIGHT : DIR_LEFT;
    }
    if (ay > ax * dominance)
    {
        return v.y > 0.0 ? DIR_DOWN : DIR_UP;
    }
    return DIR_NONE;
}

bool MechGesture::hits(const Rect& visual_rect, Vec2 point) const
{
    const double side = dp(MIN_TOUCH_TARGET_DP);
    // At 3 px per dp the least side is 144 px, so a 20 px wide rectangle at x 100 keeps its centre
    // at 110 and accepts x from 38 up to, but not including, 182.
    const double w = std::max(visual_rect.size.x, side);
    const double h = std::max(visual_rect.size.y, side);
    const double cx = visual_rect.position.x + visual_rect.size.x * 0.5;
    const double cy = visual_rect.position.y + visual_rect.size.y * 0.5;
    const double left = cx - w * 0.5;
    const double top = cy - h * 0.5;
    return point.x >= left && point.x < left + w && point.y >= top && point.y < top + h;
}

MechGesture::State MechGesture::state() const
{
    return State{_down, _dragging, snap(_held, 0.001), snap(length(drag_vector()), 0.1)};
}

} // namespace razebrook
