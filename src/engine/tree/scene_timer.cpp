// Stepping of tree timers: the callback fires once the node clock reaches the duration.
#include "engine/tree/scene_timer.h"

#include <algorithm>

namespace razebrook
{

SceneTimer::SceneTimer(Node* owner, double seconds, std::function<void()> on_timeout, bool physics)
    : _clock(owner), _duration(std::max(seconds, 0.0)), _on_timeout(std::move(on_timeout)), _physics(physics)
{
}

double SceneTimer::time_left_s() const
{
    return _running ? std::max(_duration - _clock.elapsed_s(), 0.0) : 0.0;
}

bool SceneTimer::step(double dt, bool fixed)
{
    if (!_running)
    {
        return false;
    }
    const NodeClock::Step moved = _clock.step(dt, fixed);
    if (moved == NodeClock::Step::NODE_GONE)
    {
        _running = false; // its node is gone: no callback into it
        return false;
    }
    if (moved == NodeClock::Step::HELD)
    {
        return true;
    }
    if (_clock.elapsed_s() >= _duration)
    {
        _running = false;
        if (_on_timeout)
        {
            _on_timeout();
        }
        return false;
    }
    return true;
}

} // namespace razebrook
