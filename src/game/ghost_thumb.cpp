// The ghost thumb's loop: fade in, press, slide, hold, lift and rest, three seconds a slide.
#include "game/ghost_thumb.h"

#include "sim/swing_yard.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace razebrook
{

namespace
{
// Where a slide ends, counted from the cue's start.
constexpr double SLIDE_END_S =
    GhostThumb::TURN_DELAY + GhostThumb::FADE_IN + GhostThumb::PRESS + GhostThumb::DRAG;
// Where the hold ends and the lift begins, counted from the loop's start.
constexpr double HOLD_END_S = GhostThumb::FADE_IN + GhostThumb::PRESS + GhostThumb::DRAG + GhostThumb::HOLD;

double unit(double x) { return std::clamp(x, 0.0, 1.0); }

// Time since the latest slide end, or nothing before the first one. The first end falls at 1.85 s,
// so a clock of 1.9 gives 0.05, and 4.9 gives 0.05 again one 3 s cycle later.
std::optional<double> slide_phase(double clock)
{
    if (clock < SLIDE_END_S)
    {
        return std::nullopt;
    }
    return std::fmod(clock - SLIDE_END_S, GhostThumb::CYCLE);
}
} // namespace

void GhostThumb::reset()
{
    cue = NONE;
    clock = 0.0;
    demos = 0;
    turn_done = false;
}

void GhostThumb::_set(Cue to)
{
    // step calls this every teaching tick, so the clock restarts only on a real change; otherwise
    // the loop would stay at its beginning.
    if (to != cue)
    {
        cue = to;
        clock = 0.0;
    }
}

void GhostThumb::step(double dt, const SwingYard& yard, bool teaching)
{
    if (!teaching)
    {
        _set(NONE);
        return;
    }
    if (yard.swing->swings > 0)
    {
        turn_done = true;
    }
    if (turn_done || yard.thumb_down || !yard.swing->locked)
    {
        _set(NONE);
        if (turn_done)
        {
            return;
        }
    }
    else
    {
        _set(TURN);
    }
    // Read after the cue is settled, so a cue that has just turned on is measured from clock 0.
    const std::optional<double> before = slide_phase(clock);
    clock += dt;
    if (cue == TURN)
    {
        const std::optional<double> after = slide_phase(clock);
        // A slide has ended when the phase first appears (clock 1.8 to 1.9) or wraps round (2.95
        // to 0.05). One tick adds at most one demo, however long dt is.
        if (after && (!before || *after < *before))
        {
            ++demos;
        }
    }
}

GhostThumb::Pose GhostThumb::pose() const
{
    Pose p;
    if (cue != TURN || clock <= TURN_DELAY)
    {
        return p;
    }
    const double t = std::fmod(clock - TURN_DELAY, CYCLE);
    p.alpha = unit(t / FADE_IN);
    p.pressed = unit((t - FADE_IN) / PRESS);
    const double d = unit((t - FADE_IN - PRESS) / DRAG);
    // Eases in and out: a quarter of the way through the drag the thumb has moved about 47 of 300
    // px, halfway 150.
    p.offset = {SLIDE_PX * d * d * (3.0 - 2.0 * d), 0.0};
    // Lift and press fade together: t = 2.3 gives 0.5 for both. From 2.45 to the cycle's end alpha
    // is 0, which hides the jump back to the landing point.
    if (t > HOLD_END_S)
    {
        p.alpha = unit(1.0 - (t - HOLD_END_S) / FADE_OUT);
        p.pressed = p.alpha;
    }
    p.words = std::string(TURN_WORDS);
    p.visible = p.alpha > 0.0;
    return p;
}

} // namespace razebrook
