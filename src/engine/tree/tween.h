// A tween of the scene tree, bound to a node: steps of value tracks, pauses and callbacks, run one after
// another (or side by side). It follows its node's pause mode and dies with its node without calling it.
// In fixed-step mode it counts ticks, so values at exact boundary frames are exact.
#pragma once

#include "engine/tree/node_clock.h"
#include "sim/mechanics/signal.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace razebrook
{

class Node;

class Tween
{
  public:
    enum class Ease
    {
        LINEAR,
        IN_QUAD,
        OUT_QUAD,
        IN_CUBIC,
        OUT_CUBIC,
        IN_OUT_CUBIC,
    };

    Tween(Node* owner, bool physics);

    // The eased share of a step at `t` in 0..1 (clamped).
    [[nodiscard]] static double ease(Ease curve, double t);

    // Moves a value from `from` to `to` over `seconds`, handing each new value to `apply`.
    Tween& tween_value(double from, double to, double seconds, Ease curve, std::function<void(double)> apply);
    Tween& tween_interval(double seconds);
    Tween& tween_callback(std::function<void()> call);
    // The next step runs alongside the one before it.
    Tween& parallel();
    // Every following step runs alongside the one before it.
    Tween& set_parallel(bool all);

    void kill() { _running = false; }
    [[nodiscard]] bool is_running() const { return _running; }
    [[nodiscard]] bool physics() const { return _physics; }
    // Seconds since the current step group began.
    [[nodiscard]] double group_elapsed_s() const { return _clock.elapsed_s(); }

    // One step: `dt` seconds, or one tick of 1/60 s when `fixed`. Returns false once the tween is over.
    bool step(double dt, bool fixed);

    // Emitted once when the last step ends (not when killed or when its node goes).
    Signal<> finished;

  private:
    struct Track
    {
        double from = 0.0;
        double to = 0.0;
        double seconds = 0.0;
        Ease curve = Ease::LINEAR;
        std::function<void(double)> apply;
        std::function<void()> call;
        bool done = false;
    };
    struct Group
    {
        std::vector<Track> tracks;
        [[nodiscard]] double seconds() const;
    };

    void add(Track track);
    // Applies the current group at `_elapsed`; true when the group is over.
    bool run_group();

    NodeClock _clock;
    bool _physics;
    bool _running = true;
    bool _next_parallel = false;
    bool _all_parallel = false;
    std::vector<Group> _groups;
    std::size_t _current = 0;
};

} // namespace razebrook
