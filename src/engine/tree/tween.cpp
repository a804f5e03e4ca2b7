// Step groups of a tween: each group's tracks run side by side; the next group starts when the longest
// track of the current one ends, carrying the leftover time in variable-step mode.
#include "engine/tree/tween.h"

#include <algorithm>

namespace razebrook
{

Tween::Tween(Node* owner, bool physics) : _clock(owner), _physics(physics) {}

double Tween::ease(Ease curve, double t)
{
    const double x = std::clamp(t, 0.0, 1.0);
    switch (curve)
    {
    case Ease::LINEAR:
        return x;
    case Ease::IN_QUAD:
        return x * x;
    case Ease::OUT_QUAD:
        return 1.0 - (1.0 - x) * (1.0 - x);
    case Ease::IN_CUBIC:
        return x * x * x;
    case Ease::OUT_CUBIC:
    {
        const double u = 1.0 - x;
        return 1.0 - u * u * u;
    }
    // The two halves meet at x = 0.5, where both formulas give 0.5. At x = 0.75, u is 0.5 and the
    // result is 1 - 0.125 / 2 = 0.9375.
    case Ease::IN_OUT_CUBIC:
    {
        if (x < 0.5)
        {
            return 4.0 * x * x * x;
        }
        const double u = 2.0 - 2.0 * x;
        return 1.0 - u * u * u / 2.0;
    }
    }
    return x;
}

double Tween::Group::seconds() const
{
    // A group of callbacks alone lasts 0 seconds, so it ends in the same step that starts it.
    double longest = 0.0;
    for (const Track& t : tracks)
    {
        longest = std::max(longest, t.seconds);
    }
    return longest;
}

void Tween::add(Track track)
{
    // The first track opens a group even after parallel(). The one-shot flag is cleared below, so
    // adding A, then parallel() and B, then C gives the groups {A, B} and {C}.
    if (_groups.empty() || !(_next_parallel || _all_parallel))
    {
        _groups.emplace_back();
    }
    _groups.back().tracks.push_back(std::move(track));
    _next_parallel = false;
}

Tween& Tween::tween_value(double from, double to, double seconds, Ease curve,
                          std::function<void(double)> apply)
{
    Track t;
    t.from = from;
    t.to = to;
    // A negative duration becomes 0, which run_group() treats as complete at once: it applies `to`
    // on its first pass.
    t.seconds = std::max(seconds, 0.0);
    t.curve = curve;
    t.apply = std::move(apply);
    add(std::move(t));
    return *this;
}

Tween& Tween::tween_interval(double seconds)
{
    Track t;
    t.seconds = std::max(seconds, 0.0);
    add(std::move(t));
    return *this;
}

Tween& Tween::tween_callback(std::function<void()> call)
{
    Track t;
    t.call = std::move(call);
    add(std::move(t));
    return *this;
}

Tween& Tween::parallel()
{
    _next_parallel = true;
    return *this;
}

Tween& Tween::set_parallel(bool all)
{
    _all_parallel = all;
    return *this;
}

bool Tween::run_group()
{
    Group& group = _groups[_current];
    for (std::size_t i = 0; i < group.tracks.size(); ++i)
    {
        Track& track = group.tracks[i];
        if (track.done)
        {
            continue;
        }
        if (track.call)
        {
            // A callback fires on the group's first pass, not after the longer tracks beside it.
            track.done = true;
            track.call();
        }
        else if (track.apply)
        {
            // A zero duration is caught before the division. Moving 0 to 10 over 2 s, LINEAR, at
            // 0.5 s elapsed gives share 0.25 and value 2.5; at share 1 the exact `to` is handed
            // over, free of rounding.
            const double share =
                track.seconds <= 0.0 ? 1.0 : std::min(_clock.elapsed_s() / track.seconds, 1.0);
            track.done = share >= 1.0;
            track.apply(track.done ? track.to
                                   : track.from + (track.to - track.from) * ease(track.curve, share));
        }
        else
        {
            track.done = _clock.elapsed_s() >= track.seconds;
        }
        // The callback just run may have freed the owner or killed the tween, so this is tested
        // after every track. step() repeats the test to tell this false from a group that is still
        // running.
        if (!_clock.owner_alive() || !_running)
        {
            return false;
        }
    }
    return _clock.elapsed_s() >= group.seconds();
}

bool Tween::step(double dt, bool fixed)
{
    if (!_running)
    {
        return false;
    }
    const NodeClock::Step moved = _clock.step(dt, fixed);
    if (moved == NodeClock::Step::NODE_GONE)
    {
        _running = false; // its node is gone: nothing may call into it
        return false;
    }
    if (moved == NodeClock::Step::HELD)
    {
        return true;
    }
    // One step can pass through several groups. With groups of 0.1 s and 0.5 s, a variable step of
    // 0.25 s ends the first and runs the second at 0.15 s.
    while (_current < _groups.size())
    {
        const bool over = run_group();
        if (!_clock.owner_alive() || !_running)
        {
            _running = false;
            return false;
        }
        if (!over)
        {
            return true;
        }
        const double leftover = fixed ? 0.0 : std::max(_clock.elapsed_s() - _groups[_current].seconds(), 0.0);
        ++_current;
        _clock.restart(leftover);
    }
    // Cleared before the signal, so handlers already see is_running() as false. A tween with no
    // groups comes straight here.
    _running = false;
    finished.emit();
    return false;
}

} // namespace razebrook
