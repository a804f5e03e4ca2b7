// Input forgiveness: coyote time after leaving a ledge, a press buffered until landing, the dt clamp, and
// the jump formulas at their edges.
#include "sim/mechanics/mech_forgiveness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// The default window is 0.1 s with its edge inside: two steps of 0.05 s still let the press
// through and three do not.
TEST(MechForgiveness, CoyoteTimeLetsOnePressThroughShortlyAfterLeavingTheLedge)
{
    struct Case
    {
        const char* name;
        int airborne_steps; // of 0.05 s before the press
        bool consumed;
    };
    const Case CASES[] = {
        {"pressed as the feet leave", 0, true},
        {"0.05 s later", 1, true},
        {"0.1 s later, the edge", 2, true},
        {"0.15 s later", 3, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechForgiveness f;
        // Both calls are needed. The window opens on the change from grounded to airborne, and the
        // object at the end that was never grounded gets no window at all.
        f.set_grounded(true);
        f.set_grounded(false);
        for (int i = 0; i < c.airborne_steps; ++i)
        {
            f.advance(0.05);
        }
        EXPECT_EQ(f.is_in_coyote(), c.consumed);
        f.press();
        EXPECT_EQ(f.try_consume(), c.consumed);
        // A second press in the same airborne spell never fires.
        f.press();
        EXPECT_FALSE(f.try_consume());
        EXPECT_FALSE(f.can_act());
        // A refused press is not used up. It stays buffered, so that it can still fire if a
        // landing follows soon enough.
        EXPECT_TRUE(f.has_buffered_press());
    }
    MechForgiveness never_grounded;
    never_grounded.set_grounded(false);
    never_grounded.press();
    EXPECT_FALSE(never_grounded.try_consume());
    EXPECT_FALSE(never_grounded.is_in_coyote());
}

// The default buffer is 0.12 s. Two steps make 0.10 s and still fire on landing, three make 0.15 s
// and the press has lapsed.
TEST(MechForgiveness, APressJustBeforeLandingFiresOnLanding)
{
    struct Case
    {
        const char* name;
        int steps_before_landing; // of 0.05 s
        bool consumed;
    };
    const Case CASES[] = {
        {"pressed on the landing frame", 0, true},
        {"one step before", 1, true},
        {"two steps before", 2, true},
        {"three steps before", 3, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechForgiveness f;
        f.press();
        for (int i = 0; i < c.steps_before_landing; ++i)
        {
            f.advance(0.05);
        }
        // Nothing has been grounded yet, so a buffered press alone does not allow the action.
        EXPECT_FALSE(f.can_act());
        f.set_grounded(true);
        EXPECT_EQ(f.try_consume(), c.consumed);
        // Holds for every case: the press was either spent by the line above or had already run
        // out, so one press cannot fire twice.
        EXPECT_FALSE(f.has_buffered_press());
        EXPECT_FALSE(f.try_consume());
    }
}

TEST(MechForgiveness, OneCallCountsAtMostFiveHundredthsOfASecond)
{
    MechForgiveness f;
    f.set_grounded(true);
    f.set_grounded(false);
    f.press();
    // A whole second counts as 0.05 s, so one long frame cannot eat either window by itself.
    f.advance(1.0);
    EXPECT_TRUE(f.is_in_coyote()); // 0.05 of 0.1
    EXPECT_TRUE(f.has_buffered_press());
    // Huge and infinite steps are cut to 0.05 s too and not ignored. With the first step the total
    // is 0.15 s, past both the 0.1 s and the 0.12 s window.
    f.advance(1e308);
    f.advance(INF);
    EXPECT_FALSE(f.is_in_coyote()); // 0.15
    EXPECT_FALSE(f.has_buffered_press());

    MechForgiveness still;
    still.set_grounded(true);
    still.set_grounded(false);
    still.press();
    for (int i = 0; i < 100; ++i)
    {
        // Steps that are NaN or negative count as no time, so even 100 rounds leave the coyote
        // window open and the press buffered.
        still.advance(NaN);
        still.advance(-1.0);
    }
    EXPECT_EQ(still.state(), (MechForgiveness::State{false, true, true, true}));
}

// Each window is clamped to 0..0.25 s, infinities included. Only NaN falls back to the defaults of
// 0.1 s and 0.12 s.
TEST(MechForgiveness, WindowsAreHeldToAQuarterSecond)
{
    EXPECT_EQ(MechForgiveness(-1.0, 9.0).coyote_time(), 0.0);
    EXPECT_EQ(MechForgiveness(-1.0, 9.0).buffer_time(), 0.25);
    EXPECT_EQ(MechForgiveness(NaN, NaN).coyote_time(), 0.1);
    EXPECT_EQ(MechForgiveness(NaN, NaN).buffer_time(), 0.12);
    EXPECT_EQ(MechForgiveness(INF, -INF).coyote_time(), 0.25);
    EXPECT_EQ(MechForgiveness(INF, -INF).buffer_time(), 0.0);
    // With no coyote time, only the ground allows the action.
    MechForgiveness strict(0.0, 0.12);
    strict.set_grounded(true);
    strict.set_grounded(false);
    // The short step puts the press past the window and not on its edge, which counts as inside in
    // the coyote table.
    strict.advance(0.01);
    strict.press();
    EXPECT_FALSE(strict.try_consume());
}

TEST(MechForgiveness, ClearAndResetForgetWhatTheyShould)
{
    MechForgiveness f;
    f.set_grounded(true);
    f.press();
    // Clearing drops the press but leaves the footing alone, so the action is still allowed. The
    // reset further down forgets both.
    f.clear();
    EXPECT_FALSE(f.try_consume());
    EXPECT_TRUE(f.can_act());
    f.press();
    f.reset();
    EXPECT_EQ(f.state(), (MechForgiveness::State{false, false, false, false}));
    // Landing again after a fall starts afresh.
    f.set_grounded(true);
    f.press();
    EXPECT_TRUE(f.try_consume());
    EXPECT_TRUE(f.grounded());
    // Consuming a press on the ground does not lift off by itself. The caller has to report
    // leaving the ground with set_grounded(false).
    EXPECT_TRUE(f.can_act());
}

TEST(MechForgiveness, JumpFormulasAtTheirEdges)
{
    EXPECT_EQ(MechForgiveness::cut_jump(-3.0), -3.0);
    // The default factor is 0.45, so 10 becomes 4.5. Only upward speed is cut, and the factor is
    // held to 0..1, with NaN giving the default.
    EXPECT_EQ(MechForgiveness::cut_jump(10.0), 4.5);
    EXPECT_EQ(MechForgiveness::cut_jump(0.0), 0.0);
    EXPECT_EQ(MechForgiveness::cut_jump(10.0, 2.0), 10.0);
    EXPECT_EQ(MechForgiveness::cut_jump(10.0, -1.0), 0.0);
    EXPECT_EQ(MechForgiveness::cut_jump(10.0, NaN), 4.5);
    // Gravity is 2h / t², here 4 / 0.25 = 16, and the launch speed is 2h / t, here 4 / 0.5 = 8.
    EXPECT_EQ(MechForgiveness::gravity_for(2.0, 0.5), 16.0);
    EXPECT_EQ(MechForgiveness::gravity_for(-2.0, 0.5), 0.0);
    EXPECT_EQ(MechForgiveness::jump_velocity_for(2.0, 0.5), 8.0);
    struct Case
    {
        const char* name;
        double apex;
    };
    // An apex time of zero or below is raised to 0.0001 s, which keeps both divisions finite.
    const Case SHORT_APEXES[] = {{"zero", 0.0}, {"negative", -1.0}, {"minus infinity", -INF}};
    for (const Case& c : SHORT_APEXES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(MechForgiveness::gravity_for(2.0, c.apex), 4.0 / (0.0001 * 0.0001));
        EXPECT_DOUBLE_EQ(MechForgiveness::jump_velocity_for(2.0, c.apex), 4.0 / 0.0001);
    }
    EXPECT_EQ(MechForgiveness::height_for(8.0, 16.0), 2.0);
    // Without a downward pull the jump never tops out, so the height is infinite.
    EXPECT_EQ(MechForgiveness::height_for(8.0, 0.0), INF);
    EXPECT_EQ(MechForgiveness::height_for(8.0, -1.0), INF);
    EXPECT_EQ(MechForgiveness::fall_gravity(16.0), 32.0);
    // The default multiplier is 2. One below 1 is raised to 1, so falling is never softer than
    // rising.
    EXPECT_EQ(MechForgiveness::fall_gravity(16.0, 0.5), 16.0);
    EXPECT_EQ(MechForgiveness::fall_gravity(16.0, NaN), 32.0);
    // A launch and its apex agree.
    const double g = MechForgiveness::gravity_for(3.0, 0.4);
    // Gravity is 6 / 0.16 = 37.5 and the launch speed 6 / 0.4 = 15, so the height comes back as
    // 225 / 75 = 3.
    EXPECT_NEAR(MechForgiveness::height_for(MechForgiveness::jump_velocity_for(3.0, 0.4), g), 3.0, 1e-12);
}

} // namespace
} // namespace razebrook
