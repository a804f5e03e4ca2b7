// Stepping of tree timers: ticks in fixed-step mode, summed seconds otherwise.
#include "engine/scene_timer.h"

#include "engine/node.h"
#include "engine/scene_tree.h"

#include <algorithm>

namespace razebrook
{

// Counts time for an owner node and calls the callback once when the duration is reached. The
// result of step tells the caller whether the timer is still live. Negative durations become 0,
// which ends at the first step that counts.
SceneTimer::SceneTimer(Node* owner, double seconds, std::function<void()> on_timeout, bool physics)
    : _owner(owner), _duration(std::max(seconds, 0.0)), _on_timeout(std::move(on_timeout)), _physics(physics)
{
}

double SceneTimer::time_left_s() const { return _running ? std::max(_duration - _elapsed, 0.0) : 0.0; }

bool SceneTimer::step(double dt, bool fixed)
{
    if (!_running)
    {
        return false;
    }
    Node* owner = _owner.get();
    if (owner == nullptr)
    {
        _running = false; // its node is gone: no callback into it
        return false;
    }
    if (!owner->is_inside_tree() || !owner->can_process())
    {
        // The timer stays live but its time stands still while the owner is paused or outside the
        // tree.
        return true;
    }
    if (fixed)
    {
        ++_ticks;
        // Dividing a whole tick count avoids the rounding error that repeated adding of dt would
        // build up.
        _elapsed = static_cast<double>(_ticks) / SceneTree::PHYSICS_HZ;
    }
    else
    {
        _elapsed += dt;
    }
    if (_elapsed >= _duration)
    {
        // Cleared before the callback, so inside it time_left_s reads 0 and a nested step does
        // nothing.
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
