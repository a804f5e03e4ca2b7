// The timing of a screen change behind a curtain: it covers, holds while the next screen gets ready, asks
// for a spinner or a progress bar only when the wait needs one, keeps a spinner up long enough to be read,
// and uncovers.
#pragma once

#include "sim/mechanics/mech_value.h"

#include <cstdint>

namespace razebrook
{

class MechScreen
{
  public:
    // Phases: no change running, covering, covered, uncovering.
    static constexpr std::int64_t IDLE = 0;
    static constexpr std::int64_t OUT = 1;
    static constexpr std::int64_t COVERED = 2;
    static constexpr std::int64_t IN = 3;
    // What the covered screen should show.
    static constexpr std::int64_t NOTHING = 0;
    static constexpr std::int64_t SPINNER = 1;
    static constexpr std::int64_t PROGRESS = 2;
    // Seconds: delays up to INSTANT read as instant; covered SPINNER_AT (or an expected wait that long) needs
    // a spinner and PROGRESS_AT a progress bar; a spinner once shown stays SPINNER_MIN_VISIBLE.
    static constexpr double INSTANT = 0.1;
    static constexpr double SPINNER_AT = 1.0;
    static constexpr double PROGRESS_AT = 10.0;
    static constexpr double SPINNER_MIN_VISIBLE = 0.5;
    // Curtain durations (s) for a local change, a screen change and a large change, and the longest allowed.
    static constexpr double LOCAL = 0.2;
    static constexpr double SCREEN = 0.3;
    static constexpr double LARGE = 0.4;
    static constexpr double DURATION_MAX = 0.4;
    // Covering takes this share of the duration.
    static constexpr double EXIT_RATIO = 0.85;

    // The saved form, {"enter", "exit"}.
    struct Dict
    {
        double enter = SCREEN;
        double exit = SCREEN * EXIT_RATIO;
        bool operator==(const Dict&) const = default;
        [[nodiscard]] MechValue to_value() const;
    };

    // Developer read-out.
    struct State
    {
        std::int64_t phase = IDLE;
        double curtain = 0.0;
        std::int64_t affordance = NOTHING;
        double covered_for = 0.0;
        double hold_remaining = 0.0;
        bool operator==(const State&) const = default;
    };

    MechScreen() = default;

    // Starts a change that uncovers in duration (s) and covers in duration * EXIT_RATIO. False and no change
    // while a change runs, or for a duration that is no finite number in (0, DURATION_MAX].
    bool begin(double duration = SCREEN);
    // The next screen is ready; belongs to the running change (begin clears it).
    void content_ready();
    // Moves the running change on by dt (s). Not clamped: a long frame advances the curtain by its whole
    // length. A dt of 0 or less, or no finite number, does nothing.
    void advance(double dt);

    [[nodiscard]] std::int64_t phase() const { return _phase; }
    [[nodiscard]] bool is_running() const { return _phase != IDLE; }
    [[nodiscard]] double enter_s() const { return _enter_s; }
    [[nodiscard]] double exit_s() const { return _exit_s; }
    // Seconds covered so far in this change.
    [[nodiscard]] double covered_for() const { return _covered_s; }
    // The cover, 0..1, eased in and out.
    [[nodiscard]] double curtain() const;
    // NOTHING, SPINNER or PROGRESS; NOTHING unless covered.
    [[nodiscard]] std::int64_t affordance() const;
    // No spinner has been shown, or it has been up SPINNER_MIN_VISIBLE.
    [[nodiscard]] bool can_uncover() const;
    // Seconds the shown spinner must still stay up; 0 when none was shown.
    [[nodiscard]] double hold_remaining() const;
    // True once per change, on the first call while covered: the moment to swap the screens.
    bool take_swap();

    // The bar's shown share for a real share of progress (clamped to 0..1): ahead early, easing into the end.
    [[nodiscard]] static double display_progress(double real_progress);
    [[nodiscard]] static bool needs_indicator(double expected_wait);
    [[nodiscard]] static bool reads_as_instant(double delay);

    [[nodiscard]] State state() const;

    [[nodiscard]] Dict to_dict() const { return Dict{_enter_s, _exit_s}; }
    // "enter" that is no finite number in (0, DURATION_MAX] (or missing) becomes SCREEN; "exit" that fails
    // the same test becomes enter * EXIT_RATIO. Then no change runs.
    void apply(const MechValue& data);

  private:
    void clear_change();

    double _enter_s = SCREEN;
    double _exit_s = SCREEN * EXIT_RATIO;
    std::int64_t _phase = IDLE;
    double _phase_s = 0.0;
    double _covered_s = 0.0;
    // Covered time at which the spinner was first shown; -1 when it has not been.
    double _spinner_at = -1.0;
    bool _ready = false;
    bool _swap_taken = false;
};

} // namespace razebrook
