// The operator's side of the swing yard: touch, drag and lift of the thumb, the pixel mappings, the aim
// assist, the slew controller with its pending throw, and the trim window of a rested haul.
#include "sim/mechanics/angles.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{

namespace
{
} // namespace

// [SECTION] Thumb

void SwingYard::_reset_trim()
{
    trimming = false;
    _trim_spent = false;
    trim_left = 0.0;
    _still = 0.0;
    // The pendulum angle at the moment of touch or lift is the zero from which _step_trim measures
    // how far the ball has been hauled; theta falls as the haul rises, hence _theta0 - theta
    // there.
    _theta0 = swing->theta;
    _raw = Vec2{};
    _still_at = Vec2{};
    _from = Vec2{};
    _raw0 = Vec2{};
    _gain = 1.0;
}

// Starts a new straight piece of the drag mapping at the thumb's present effective position, so a
// change of gain never makes the haul or the aim jump; only movement after this call is scaled by
// the new gain.
void SwingYard::_rebase(double gain)
{
    _from = thumb;
    _raw0 = _raw;
    _gain = gain;
}

void SwingYard::touch(bool down)
{
    // A repeated call with the same state must not reset the trail, the trim window or the heading
    // at touch in the middle of a drag.
    if (down == thumb_down)
    {
        return;
    }
    if (down)
    {
        throw_pending = false;
    }
    thumb_down = down;
    thumb = Vec2{};
    trail = Vec2{};
    _reset_trim();
    if (down)
    {
        _slew_at_touch = slew;
        // Without this the jib would go on chasing the target of the previous touch until the
        // first drag arrives.
        slew_target = slew;
        return;
    }
    swing->locking = false;
    swing->release();
}

void SwingYard::drag(Vec2 offset)
{
    if (!thumb_down)
    {
        return;
    }
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
    {
        // A broken offset would stay in the trail for the rest of the touch.
        return;
    }
    const double reach = DEAD_ZONE_PX + SLEW_FULL_PX;
    // The trail takes up travel past the ends so that turning back answers at once. With a reach
    // of 460 px, an offset of 500 sets the trail to 40 and counts as 460; moving back to 490 then
    // counts as 450. Downward travel past 540 px works the same way, while upward travel is not
    // trailed.
    trail.x = std::clamp(trail.x, offset.x - reach, offset.x + reach);
    trail.y = std::max(trail.y, offset.y - HAUL_FULL_PX);
    offset = Vec2{offset.x - trail.x, offset.y - trail.y};

    // Stillness is measured from an anchor, not from the previous drag, so a slow creep adds up
    // and restarts the count too.
    if (std::hypot(offset.x - _still_at.x, offset.y - _still_at.y) > Tuning::TRIM_STILL_PX)
    {
        _still = 0.0;
        _still_at = offset;
    }
    _raw = offset;
    thumb = Vec2{_from.x + (offset.x - _raw0.x) * _gain, _from.y + (offset.y - _raw0.y) * _gain};

    const double pull = haul_for(thumb.y);
    // A line already held also takes a pull of zero, so easing the thumb back into the dead zone
    // lowers the haul to nothing.
    if (pull > 0.0 || swing->holding)
    {
        swing->hold(pull);
    }

    const double aim = aim_for(thumb.x);
    double want = _slew_at_touch + aim;
    // Inside the dead zone the heading at touch stays exact; the assist would otherwise turn the
    // jib under a thumb that only hauls.
    if (aim != 0.0)
    {
        want = _assisted(want);
    }
    const double limit = Angles::rad(SLEW_MAX_DEG);
    slew_target = std::clamp(want, -limit, limit);
}

void SwingYard::lift()
{
    if (!thumb_down)
    {
        return;
    }
    thumb_down = false;
    thumb = Vec2{};
    trail = Vec2{};
    _reset_trim();
    HaulPendulum& p = *swing;
    p.locking = false;
    if (p.haul == 0.0)
    {
        // A line held at zero haul is dropped so that a locked ball can still be thrown.
        p.release();
    }
    // The throw waits for the jib to reach its target heading; _turn lets it go or drops it.
    if (p.locked && !building->fallen && std::abs(slew_target - slew) > AIM_ARRIVED)
    {
        throw_pending = true;
        return;
    }
    let_go();
}

void SwingYard::let_go()
{
    HaulPendulum& p = *swing;
    if (p.holding)
    {
        p.release();
    }
    else if (p.locked && !building->fallen)
    {
        p.throw_ball();
    }
}

void SwingYard::drop_line()
{
    // The thumb stays down, so a later drag out of the dead zone takes the line up again.
    if (swing->holding)
    {
        swing->release();
    }
}

bool SwingYard::held() const { return thumb_down || swing->holding; }

bool SwingYard::can_release() const
{
    const HaulPendulum& p = *swing;
    return !building->fallen && (p.locked || (p.holding && p.haul > 0.0));
}

double SwingYard::haul_for(double down_px)
{
    // For example, 290 px gives (290 - 40) / 500 = 0.5.
    return std::clamp((down_px - DEAD_ZONE_PX) / (HAUL_FULL_PX - DEAD_ZONE_PX), 0.0, 1.0);
}

double SwingYard::aim_for(double across_px)
{
    const double sign = across_px > 0.0 ? 1.0 : (across_px < 0.0 ? -1.0 : 0.0);
    return Angles::rad(sign * SLEW_MAX_DEG * std::max(std::abs(across_px) - DEAD_ZONE_PX, 0.0) /
                       SLEW_FULL_PX);
}

double SwingYard::time_scale() const { return trimming && trim_slows ? Tuning::TRIM_TIME_SCALE : 1.0; }

// [SECTION] Aim assist

bool SwingYard::_hidden(const YardTarget& t) const
{
    const double bearing = std::atan2(t.x, t.y);
    for (const auto& ptr : targets)
    {
        const YardTarget& b = *ptr;
        if (&b == &t || b.down || !(b.y < t.y))
        {
            continue;
        }
        // The bearing line is followed to b's depth: for t at (4, 20) and b at depth 10 it passes
        // x = 2, which must lie within half b's width of b.x.
        if (std::abs(b.y * std::tan(bearing) - b.x) < b.w / 2.0)
        {
            return true;
        }
    }
    return false;
}

double SwingYard::_assisted(double angle) const
{
    double result = angle;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& ptr : targets)
    {
        const YardTarget& t = *ptr;
        if (t.down || _hidden(t))
        {
            continue;
        }
        const double centre = std::atan2(t.x, t.y);
        const double zone = std::atan2(t.w * ASSIST_SHARE, std::hypot(t.x, t.y));
        const double off = angle - centre;
        if (std::abs(off) < zone && std::abs(off) < best)
        {
            best = std::abs(off);
            // The offset shrinks with its square: half a zone off centre becomes a quarter, while
            // at the zone's edge it is unchanged, so the aim does not jump on entering. The strict
            // test above keeps zone above zero here.
            result = centre + off * std::abs(off) / zone;
        }
    }
    return result;
}

// [SECTION] Slew controller

void SwingYard::_turn(double dt)
{
    const double top = Angles::rad(SLEW_RATE_DEG);
    const double accel = Angles::rad(SLEW_ACCEL_DEG);
    const double before = slew_rate;
    HaulPendulum& p = *swing;
    double want = 0.0;
    if ((thumb_down || throw_pending) && p.locked)
    {
        const double err = slew_target - slew;
        // This is the highest rate that can still be braked to rest within the remaining error. At
        // 5 degrees the gain asks for 40 deg/s but braking allows about 34.6; at 1 degree the
        // gain's 8 deg/s is the lower.
        const double brake = std::sqrt(2.0 * accel * std::abs(err));
        want = std::clamp(std::clamp(err * SLEW_GAIN, -top, top), -brake, brake);
    }
    const double step = accel * dt;
    slew_rate += std::clamp(want - slew_rate, -step, step);
    // The mean of the old and new rate keeps the heading in step with constant acceleration
    // whatever the step size.
    slew += (before + slew_rate) / 2.0 * dt;
    const double limit = Angles::rad(SLEW_MAX_DEG);
    if (std::abs(slew) >= limit)
    {
        slew = std::copysign(limit, slew);
        slew_rate = 0.0;
    }
    if (!throw_pending)
    {
        return;
    }
    if (building->fallen || !p.locked)
    {
        throw_pending = false;
    }
    else if (std::abs(slew_target - slew) <= AIM_ARRIVED &&
             std::abs(slew_rate) < Angles::rad(THROW_SETTLED_DEG))
    {
        throw_pending = false;
        let_go();
    }
}

// [SECTION] Trim window

void SwingYard::_step_trim(double dt)
{
    if (!thumb_down)
    {
        return;
    }
    if (trimming)
    {
        trim_left -= dt;
        if (trim_left <= 0.0)
        {
            trimming = false;
            trim_left = 0.0;
            // Back to plain gain from where the thumb stands, keeping the fine adjustment made
            // during the window.
            _rebase(1.0);
        }
        return;
    }
    const HaulPendulum& p = *swing;
    const bool resting = !_trim_spent && p.holding && p.haul >= TRIM_HAUL_MIN &&
                         p.speed() <= Tuning::TRIM_REST_SPEED && _theta0 - p.theta >= Tuning::TRIM_HAULED_RAD;
    if (!resting)
    {
        _still = 0.0;
        return;
    }
    _still += dt;
    if (_still >= Tuning::TRIM_STILL_S)
    {
        trimming = true;
        // One window per touch; only _reset_trim clears this.
        _trim_spent = true;
        trim_left = Tuning::TRIM_MAX_S;
        _rebase(Tuning::TRIM_GAIN);
    }
}

} // namespace razebrook
