// Stepping of the clock shared by tree timers and tweens: ticks in fixed-step mode, summed seconds otherwise.
#include "engine/tree/node_clock.h"

#include "engine/tree/node.h"
#include "engine/tree/scene_tree.h"

namespace razebrook
{

NodeClock::NodeClock(Node* owner) : _owner(owner) {}

NodeClock::Step NodeClock::step(double dt, bool fixed)
{
    Node* owner = _owner.get();
    if (owner == nullptr)
    {
        return Step::NODE_GONE;
    }
    if (!owner->is_inside_tree() || !owner->can_process())
    {
        return Step::HELD;
    }
    if (fixed)
    {
        ++_ticks;
        _elapsed = static_cast<double>(_ticks) / SceneTree::PHYSICS_HZ;
    }
    else
    {
        _elapsed += dt;
    }
    return Step::MOVED;
}

} // namespace razebrook
