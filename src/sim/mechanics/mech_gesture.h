// Turns one pointer's begin, move and end events, and a time step each frame, into taps, double taps, long
// presses, drags and swipes. Positions come in pixels; slops and speeds are in density-independent units
// (dp), so the feel is the same at any screen density. Screen y grows downward.
#pragma once

#include "sim/mechanics/signal.h"
#include "sim/mechanics/vec.h"

#include <limits>

namespace razebrook
{

class MechGesture
{
  public:
    static constexpr double TAP_SLOP_DP = 8.0;
    static constexpr double DRAG_SLOP_DP = 16.0;
    static constexpr double LONG_PRESS_S = 0.4;
    static constexpr double DOUBLE_TAP_S = 0.3;
    static constexpr double DOUBLE_TAP_MIN_S = 0.04;
    static constexpr double DOUBLE_TAP_SLOP_DP = 100.0;
    static constexpr double MIN_FLING_DPS = 50.0;
    static constexpr double MIN_TOUCH_TARGET_DP = 48.0;
    static constexpr double AXIS_DOMINANCE = 1.5;
    static constexpr double PX_PER_DP_DEFAULT = 3.0;
    static constexpr double PX_PER_DP_MIN = 0.0001;
    // Rate (1/s) at which the smoothed velocity follows the touch's mean velocity.
    static constexpr double VELOCITY_RATE = 12.0;

    static constexpr int DIR_NONE = 0;
    static constexpr int DIR_UP = 1;
    static constexpr int DIR_DOWN = 2;
    static constexpr int DIR_LEFT = 3;
    static constexpr int DIR_RIGHT = 4;

    // A rectangle in pixels: its top-left corner and its size.
    struct Rect
    {
        Vec2 position;
        Vec2 size;
        bool operator==(const Rect&) const = default;
    };

    // Developer read-out.
    struct State
    {
        bool down = false;
        bool dragging = false;
        double held = 0.0;   // to the nearest 0.001 s
        double travel = 0.0; // to the nearest 0.1 px
        bool operator==(const State&) const = default;
    };

    // Pixels per dp, at least PX_PER_DP_MIN; one that is not finite takes the default.
    explicit MechGesture(double pixels_per_dp = PX_PER_DP_DEFAULT);

    [[nodiscard]] double px_per_dp() const { return _px_per_dp; }
    // A length in dp, in pixels.
    [[nodiscard]] double dp(double value) const { return value * _px_per_dp; }
    // Sets the hold time of a long press; false and no change for one that is not finite and above 0.
    bool set_long_press(double seconds);
    [[nodiscard]] double long_press_s() const { return _long_press_s; }

    // Pointer events in pixels; a position that is not finite is ignored, and so are move and end while no
    // touch is down.
    void begin(Vec2 position);
    void move(Vec2 position);
    void end(Vec2 position);
    // One frame of dt seconds: the hold (through step_dt) and the double-tap clock (by the raw dt).
    void advance(double dt);
    // Drops the touch with no signal; the next end is ignored.
    void cancel();

    [[nodiscard]] bool is_down() const { return _down; }
    [[nodiscard]] bool is_dragging() const { return _dragging; }
    // The latest position less the start, in pixels.
    [[nodiscard]] Vec2 drag_vector() const;
    [[nodiscard]] Vec2 last_swipe_vector() const { return _last_swipe; }
    // The smoothed speed of the touch in dp per second.
    [[nodiscard]] double fling_speed_dps() const;

    // The direction of a travel vector: along the axis that outweighs the other by dominance, else none.
    static int classify(Vec2 v, double dominance = AXIS_DOMINANCE);
    // The visual rectangle grown about its centre to at least MIN_TOUCH_TARGET_DP a side contains point;
    // left and top edges are inside, right and bottom are not.
    [[nodiscard]] bool hits(const Rect& visual_rect, Vec2 point) const;

    [[nodiscard]] State state() const;

    Signal<Vec2> tapped;
    Signal<Vec2> double_tapped;
    Signal<Vec2> long_pressed;
    Signal<Vec2> drag_started;
    // (position, delta since the last move)
    Signal<Vec2, Vec2> dragged;
    Signal<Vec2> drag_ended;
    // (direction, speed in dp per second)
    Signal<int, double> swiped;

  private:
    void test_swipe(Vec2 position);

    static constexpr double NEVER = std::numeric_limits<double>::infinity();

    double _px_per_dp = PX_PER_DP_DEFAULT;
    double _long_press_s = LONG_PRESS_S;
    bool _down = false;
    Vec2 _start;
    Vec2 _last;
    double _held = 0.0;
    bool _dragging = false;
    bool _long_fired = false;
    double _since_last_tap = NEVER;
    Vec2 _last_tap_at;
    Vec2 _velocity;
    Vec2 _last_swipe;
};

} // namespace razebrook
