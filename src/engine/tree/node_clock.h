// The clock of a tree timer or tween, bound to a node: it moves only while its node may process (pause
// modes) and stops for good when its node is freed. In fixed-step mode it counts ticks, so 15 ticks make
// exactly 0.25 s.
#pragma once

#include "engine/tree/node_id.h"

#include <cstdint>

namespace razebrook
{

class Node;

class NodeClock
{
  public:
    enum class Step
    {
        MOVED,
        HELD,      // the node is out of the tree or may not process: the clock did not move
        NODE_GONE, // the node was freed: nothing may call into it
    };

    explicit NodeClock(Node* owner);

    // One step: `dt` seconds, or one tick of 1/60 s when `fixed`.
    [[nodiscard]] Step step(double dt, bool fixed);
    [[nodiscard]] bool owner_alive() const { return _owner.alive(); }
    // Seconds since the start or the last restart.
    [[nodiscard]] double elapsed_s() const { return _elapsed; }
    // Counts again from `elapsed_s` seconds, with no ticks.
    void restart(double elapsed_s)
    {
        _ticks = 0;
        _elapsed = elapsed_s;
    }

  private:
    NodeHandle<Node> _owner;
    std::int64_t _ticks = 0;
    double _elapsed = 0.0;
};

} // namespace razebrook
