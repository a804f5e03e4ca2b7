// Two platforming allowances: coyote time lets an action be taken shortly after leaving the ground, and the
// input buffer keeps a press alive for a moment so it fires once the action becomes possible. Also the
// formulas of jump design. Times in seconds.
#pragma once

#include <limits>

namespace razebrook
{

class MechForgiveness
{
  public:
    static constexpr double COYOTE_DEFAULT = 0.1;
    static constexpr double BUFFER_DEFAULT = 0.12;
    static constexpr double WINDOW_MAX = 0.25;
    static constexpr double FALL_MULTIPLIER_DEFAULT = 2.0;
    static constexpr double CUT_RATIO_DEFAULT = 0.45;
    static constexpr double MIN_APEX_S = 0.0001;

    // Developer read-out.
    struct State
    {
        bool grounded = false;
        bool coyote = false;
        bool buffered = false;
        bool can_act = false;
        bool operator==(const State&) const = default;
    };

    // Each window is clamped to 0..WINDOW_MAX; one that is NaN takes its default.
    explicit MechForgiveness(double coyote = COYOTE_DEFAULT, double buffer = BUFFER_DEFAULT);

    [[nodiscard]] double coyote_time() const { return _coyote_time; }
    [[nodiscard]] double buffer_time() const { return _buffer_time; }

    // Both clocks grow by dt through step_dt (0..Mech::MAX_DT, NaN as 0); a spent clock stays spent.
    void advance(double dt);
    // Touching the ground, or leaving it (which starts the coyote time), restarts the ground clock.
    void set_grounded(bool grounded);
    [[nodiscard]] bool grounded() const { return _grounded; }
    // A press starts the buffer; clear() forgets it; reset() forgets both clocks and leaves the ground.
    void press();
    void clear();
    void reset();
    // Fires a live press when the action is allowed, spending the press and the coyote time; false and no
    // change otherwise.
    bool try_consume();
    // Grounded, or within the coyote time of leaving the ground.
    [[nodiscard]] bool can_act() const;
    [[nodiscard]] bool has_buffered_press() const;
    [[nodiscard]] bool is_in_coyote() const;
    [[nodiscard]] State state() const;

    // [SECTION] Jump design: apex times below MIN_APEX_S count as MIN_APEX_S, heights below 0 as 0.
    // Rise gravity that reaches height at time_to_apex.
    static double gravity_for(double height, double time_to_apex);
    // Launch speed that reaches height at time_to_apex.
    static double jump_velocity_for(double height, double time_to_apex);
    // Apex height of a launch; infinity for gravity of 0 or less.
    static double height_for(double velocity, double gravity);
    // Gravity while falling: rise gravity times the multiplier, at least 1 (NaN takes the default).
    static double fall_gravity(double rise_gravity, double multiplier = FALL_MULTIPLIER_DEFAULT);
    // Speed left when the jump is let go early: unchanged when already falling, else times ratio clamped to
    // 0..1 (NaN takes the default).
    static double cut_jump(double velocity_up, double ratio = CUT_RATIO_DEFAULT);

  private:
    static constexpr double SPENT = std::numeric_limits<double>::infinity();

    double _coyote_time = COYOTE_DEFAULT;
    double _buffer_time = BUFFER_DEFAULT;
    double _since_grounded = SPENT;
    double _since_pressed = SPENT;
    bool _grounded = false;
};

} // namespace razebrook
