// A one-shot timer of the scene tree, bound to a node: it runs while its node may process (pause modes)
// and dies with its node. In fixed-step mode it counts ticks, so 15 ticks make exactly 0.25 s.
#pragma once

#include "engine/tree/node_clock.h"

#include <cstdint>
#include <functional>

namespace razebrook
{

class Node;

class SceneTimer
{
  public:
    SceneTimer(Node* owner, double seconds, std::function<void()> on_timeout, bool physics);

    [[nodiscard]] double duration_s() const { return _duration; }
    [[nodiscard]] double elapsed_s() const { return _clock.elapsed_s(); }
    [[nodiscard]] double time_left_s() const;
    // Running until it fired, was stopped or lost its node.
    [[nodiscard]] bool is_running() const { return _running; }
    void stop() { _running = false; }
    [[nodiscard]] bool physics() const { return _physics; }

    // One step: `dt` seconds, or one tick of 1/60 s when `fixed`. Fires the callback at most once.
    // Returns false once the timer is over.
    bool step(double dt, bool fixed);

  private:
    NodeClock _clock;
    double _duration;
    std::function<void()> _on_timeout;
    bool _physics;
    bool _running = true;
};

} // namespace razebrook
