// The d-pad menu: focus wrapping, key repeat, variant edges, confirm on disabled rows, the empty menu and the
// validated restore.
#include "sim/mechanics/mech_menu.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// Every signal of a menu, as text in the order emitted.
struct Heard
{
    // The slots capture this, so a Heard must not be moved or copied while connected. Construct it
    // after any set-up whose signals should stay out of the log.
    explicit Heard(MechMenu& m)
        : focus(m.focus_changed.connect([this](std::int64_t row)
                                        { log.push_back("focus " + std::to_string(row)); })),
          variant(m.variant_changed.connect(
              [this](std::int64_t row, std::int64_t v)
              { log.push_back("variant " + std::to_string(row) + " " + std::to_string(v)); })),
          confirmed(m.confirmed.connect([this](const std::string& id, std::int64_t v)
                                        { log.push_back("confirmed " + id + " " + std::to_string(v)); })),
          closed(m.closed.connect([this] { log.push_back("closed"); }))
    {
    }
    // Comes before the connections, so it is ready when the first slot can run and is destroyed
    // after them.
    std::vector<std::string> log;
    Connection focus;
    Connection variant;
    Connection confirmed;
    Connection closed;
};

// One row for each kind the tests need: "a" with a single variant, "b" with three, and "c" with
// four but disabled and with a description. Focus starts at row 0.
MechMenu three_rows()
{
    MechMenu m;
    m.add_simple("a");
    m.add_simple("b", 3);
    m.add_simple("c", 4, false, "Locked for now");
    return m;
}

TEST(MechMenu, UpAndDownWrapOrHoldAtTheEnds)
{
    struct Case
    {
        const char* name;
        bool wrap;
        std::int64_t from;
        std::int64_t direction;
        std::int64_t focus;
        std::vector<std::string> log;
    };
    // A held end gives an empty log as well as an unchanged focus: a press that moves nothing must
    // not announce a move.
    const Case CASES[] = {
        {"down from the last row wraps to the first", true, 2, MechMenu::DIR_DOWN, 0, {"focus 0"}},
        {"up from the first row wraps to the last", true, 0, MechMenu::DIR_UP, 2, {"focus 2"}},
        {"down in the middle", true, 1, MechMenu::DIR_DOWN, 2, {"focus 2"}},
        {"down from the last row holds without wrapping", false, 2, MechMenu::DIR_DOWN, 2, {}},
        {"up from the first row holds without wrapping", false, 0, MechMenu::DIR_UP, 0, {}},
        {"up in the middle without wrapping", false, 1, MechMenu::DIR_UP, 0, {"focus 0"}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechMenu m = three_rows();
        m.wrap_rows = c.wrap;
        // Set before Heard connects, so placing the focus is not logged as part of the press.
        m.set_focus(c.from);
        Heard heard(m);
        m.press(c.direction);
        EXPECT_EQ(m.focus(), c.focus);
        EXPECT_EQ(heard.log, c.log);
    }
}

TEST(MechMenu, AHeldDirectionStepsOnThePressAtHalfASecondAndEveryTenthAfter)
{
    MechMenu m;
    // More rows than steps, so the focus does not wrap and its row number equals the number of
    // steps taken.
    for (int i = 0; i < 40; ++i)
    {
        m.add_simple("row" + std::to_string(i));
    }
    std::int64_t steps = 0;
    const Connection c = m.focus_changed.connect([&](std::int64_t) { ++steps; });
    m.press(MechMenu::DIR_DOWN);
    struct Mark
    {
        int ticks; // of 0.05 s
        std::int64_t steps;
    };
    // The marks lie midway between beats, so rounding in the summed steps cannot tip a result. At
    // 0.95 s the press and the repeats at 0.5, 0.6, 0.7, 0.8 and 0.9 s make 6.
    const Mark MARKS[] = {{9, 1}, {11, 2}, {13, 3}, {19, 6}};
    int ticks = 0;
    for (const Mark& mark : MARKS)
    {
        for (; ticks < mark.ticks; ++ticks)
        {
            m.advance(0.05);
        }
        SCOPED_TRACE("held " + std::to_string(mark.ticks * 0.05) + " s");
        EXPECT_EQ(steps, mark.steps);
        EXPECT_EQ(m.focus(), mark.steps);
    }
    // A frame longer than the step cap counts as the cap: 19 ticks and two capped frames are 1.05 s, due 6.
    m.advance(10.0);
    m.advance(10.0);
    // The press and six repeats, the last due at 1.0 s. Uncapped, the two frames of 10 s would
    // have brought far more.
    EXPECT_EQ(steps, 7);
    // Releasing ends the hold, so further time brings no steps.
    m.release();
    m.advance(0.05);
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(m.held(), MechMenu::DIR_NONE);
}

TEST(MechMenu, HeldAtSixtyFramesASecondRepeatsOnTheSameBeat)
{
    MechMenu m;
    for (int i = 0; i < 40; ++i)
    {
        m.add_simple("row" + std::to_string(i));
    }
    std::vector<int> frames;
    int frame = 0;
    // Reads frame by reference. It is still 0 when the press emits, so that step is recorded as
    // frame 0.
    const Connection c = m.focus_changed.connect([&](std::int64_t) { frames.push_back(frame); });
    m.press(MechMenu::DIR_DOWN);
    // Uses the outer counter and not a new one, because the slot records that variable.
    for (frame = 1; frame <= 57; ++frame) // 0.95 s
    {
        m.advance(1.0 / 60.0);
    }
    // The press, then 0.5 s (frame 30), 0.6, 0.7, 0.8 and 0.9 s, within a frame of each mark.
    ASSERT_EQ(frames.size(), 6U);
    const int EXPECTED[] = {0, 30, 36, 42, 48, 54};
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        // Sums of 1/60 are not exact, so a beat may fall one frame to either side.
        EXPECT_NEAR(frames[i], EXPECTED[i], 1) << "step " << i;
    }
}

// The slot calls press while advance is still in the middle of its repeat. The new direction must
// step at once and restart the delay, with nothing of the old hold carried on when the outer call
// returns.
TEST(MechMenu, AListenerThatPressesAnotherDirectionStartsAFreshHold)
{
    MechMenu m;
    for (int i = 0; i < 10; ++i)
    {
        m.add_simple("row" + std::to_string(i));
    }
    std::vector<std::int64_t> seen;
    const Connection c = m.focus_changed.connect(
        [&](std::int64_t row)
        {
            // Recorded before the nested press, which emits row 1 at once; the other way round the
            // log would read 1, 1, 2.
            seen.push_back(row);
            if (row == 2)
            {
                // The nested press lands on row 1, which does not meet this condition, so the
                // recursion ends there.
                m.press(MechMenu::DIR_UP);
            }
        });
    m.press(MechMenu::DIR_DOWN);
    for (int i = 0; i < 11; ++i) // 0.55 s: the first repeat reaches row 2, which turns the hold round
    {
        m.advance(0.05);
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 1}));
    for (int i = 0; i < 9; ++i) // the new hold is 0.45 s old: no repeat yet
    {
        m.advance(0.05);
    }
    EXPECT_EQ(seen.size(), 3U);
    EXPECT_EQ(m.held(), MechMenu::DIR_UP);
}

TEST(MechMenu, NonNumberTimeAndUnknownDirectionsStepNothing)
{
    MechMenu m = three_rows();
    Heard heard(m);
    m.press(MechMenu::DIR_DOWN);
    ASSERT_EQ(heard.log, std::vector<std::string>{"focus 1"});
    const double BAD[] = {std::numeric_limits<double>::quiet_NaN(), -1.0,
                          -std::numeric_limits<double>::infinity()};
    for (const double dt : BAD)
    {
        // A hundred calls per value would add up past the 0.5 s delay if even a small part of each
        // were counted; a NaN or a negative sum would upset the timer instead.
        for (int i = 0; i < 100; ++i)
        {
            m.advance(dt);
        }
    }
    EXPECT_EQ(heard.log.size(), 1U);
    // Infinity is a long frame: it counts as one capped step.
    m.advance(std::numeric_limits<double>::infinity());
    // The capped step is 0.05 s, a tenth of the first delay, so no repeat is due yet.
    EXPECT_EQ(heard.log.size(), 1U);

    // Down is still held at this point. An unknown direction ends that hold besides doing nothing
    // itself, which is why the 1.5 s that follow bring no step.
    m.press(9);
    m.press(-1);
    m.press(MechMenu::DIR_NONE);
    EXPECT_EQ(m.held(), MechMenu::DIR_NONE);
    for (int i = 0; i < 30; ++i)
    {
        m.advance(0.05);
    }
    EXPECT_EQ(heard.log.size(), 1U);
    EXPECT_EQ(m.focus(), 1);
}

// Left and right do not wrap, whatever the rows do: "b" has variants 0 to 2, and a press beyond
// either end changes and emits nothing.
TEST(MechMenu, VariantsStopAtTheirEdgesSilently)
{
    MechMenu m = three_rows();
    m.set_focus(1); // "b", 3 variants
    Heard heard(m);
    EXPECT_FALSE(m.can_go_left());
    EXPECT_TRUE(m.can_go_right());
    m.press(MechMenu::DIR_LEFT);
    EXPECT_TRUE(heard.log.empty());
    m.press(MechMenu::DIR_RIGHT);
    m.press(MechMenu::DIR_RIGHT);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"variant 1 1", "variant 1 2"}));
    EXPECT_FALSE(m.can_go_right());
    m.press(MechMenu::DIR_RIGHT);
    EXPECT_EQ(heard.log.size(), 2U);
    EXPECT_EQ(m.focused()->variant(), 2);

    // A row of one variant ignores left and right and shows no dots.
    m.set_focus(0);
    // Drops the "focus 0" that set_focus has just logged, so the list shows the presses alone.
    heard.log.clear();
    m.press(MechMenu::DIR_RIGHT);
    m.press(MechMenu::DIR_LEFT);
    EXPECT_TRUE(heard.log.empty());
    EXPECT_FALSE(m.show_dots());
    EXPECT_EQ(m.dots(), (std::array<std::int64_t, 2>{0, 0}));
}

// The pair is the number of variants, then the chosen one counted from 0: four variants and two
// presses to the right give {4, 2}.
TEST(MechMenu, DotsShowTheCountAndTheVariant)
{
    MechMenu m;
    m.add_simple("look", 4);
    m.press(MechMenu::DIR_RIGHT);
    m.press(MechMenu::DIR_RIGHT);
    EXPECT_TRUE(m.show_dots());
    EXPECT_EQ(m.dots(), (std::array<std::int64_t, 2>{4, 2}));
    EXPECT_TRUE(m.state().dots);
}

// Being disabled blocks confirm but not focus, so the player can still read the description. A
// refused confirm returns an empty id and emits nothing; an accepted one returns the id and emits
// it with the current variant.
TEST(MechMenu, ADisabledRowHoldsTheFocusButDoesNotConfirm)
{
    MechMenu m = three_rows();
    Heard heard(m);
    m.set_focus(2);
    EXPECT_EQ(m.focused()->id, "c");
    EXPECT_EQ(m.description(), "Locked for now");
    EXPECT_FALSE(m.can_confirm());
    EXPECT_EQ(m.confirm(), "");
    EXPECT_EQ(heard.log, std::vector<std::string>{"focus 2"});

    m.set_focus(1);
    m.press(MechMenu::DIR_RIGHT);
    EXPECT_EQ(m.confirm(), "b");
    m.close();
    EXPECT_EQ(heard.log,
              (std::vector<std::string>{"focus 2", "focus 1", "variant 1 1", "confirmed b 1", "closed"}));
}

// Of the four calls two move the focus. Row 0 is already focused, and 99 clamps to row 2, where
// the largest value had put it, so neither is announced.
TEST(MechMenu, SetFocusClampsAndEmitsOnlyOnAMove)
{
    MechMenu m = three_rows();
    Heard heard(m);
    m.set_focus(0);
    m.set_focus(std::numeric_limits<std::int64_t>::max());
    m.set_focus(99);
    m.set_focus(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(heard.log, (std::vector<std::string>{"focus 2", "focus 0"}));
}

// With no rows there is no last row to clamp or wrap to, and a wrap by remainder would divide by
// zero. The focus stays 0, focused() gives null, and holding a direction for 1.5 s steps nothing.
TEST(MechMenu, AnEmptyMenuDoesNothing)
{
    MechMenu m;
    Heard heard(m);
    EXPECT_EQ(m.focused(), nullptr);
    EXPECT_EQ(m.description(), "");
    for (const std::int64_t d :
         {MechMenu::DIR_UP, MechMenu::DIR_DOWN, MechMenu::DIR_LEFT, MechMenu::DIR_RIGHT})
    {
        m.press(d);
        for (int i = 0; i < 30; ++i)
        {
            m.advance(0.05);
        }
    }
    m.set_focus(3);
    EXPECT_EQ(m.focus(), 0);
    EXPECT_EQ(m.confirm(), "");
    EXPECT_FALSE(m.can_confirm());
    EXPECT_FALSE(m.can_go_left());
    EXPECT_FALSE(m.can_go_right());
    EXPECT_EQ(m.dots(), (std::array<std::int64_t, 2>{0, 0}));
    EXPECT_TRUE(heard.log.empty());
    EXPECT_EQ(m.state(), MechMenu::State{});
    // Data for other rows is accepted: the unknown id is skipped and focus 4 comes down to 0.
    EXPECT_TRUE(m.apply(MechValue::dict({{"focus", 4}, {"variants", MechValue::dict({{"a", 1}})}})));
    EXPECT_EQ(m.focus(), 0);
}

// A count below 1 is raised to 1, so variant 0 exists in every row.
TEST(MechMenu, ARowHasAtLeastOneVariant)
{
    const MechMenu::Row row("r", -5);
    EXPECT_EQ(row.variant_count(), 1);
    EXPECT_EQ(row.variant(), 0);
}

TEST(MechMenu, StateReadsTheFocusedRow)
{
    MechMenu m = three_rows();
    m.set_focus(1);
    // Variant 1 of three is the one from which both left and right are possible, so all four flags
    // read true.
    m.press(MechMenu::DIR_RIGHT);
    EXPECT_EQ(m.state(), (MechMenu::State{3, 1, "b", 1, true, true, true, true}));
}

TEST(MechMenu, ApplyClampsWhatItReadsAndRefusesWhatIsNoNumber)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double INF = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        MechValue data;
        bool ok;
        std::int64_t focus;   // after, when ok
        std::int64_t variant; // of "a" (1 before), when ok
    };
    // 1e30 does not fit a 64-bit integer, so it has to be clamped before conversion. It is
    // accepted as a finite number, while infinity, NaN, text and truth values are refused.
    // Fractions lose their tail: 0.9 becomes 0 and 1.7 becomes 1.
    const Case CASES[] = {
        {"focus and variant above their ranges",
         MechValue::dict({{"focus", 9}, {"variants", MechValue::dict({{"a", 7}})}}), true, 1, 2},
        {"1e30 focuses the last row", MechValue::dict({{"focus", 1e30}, {"variants", MechValue::dict({})}}),
         true, 1, 1},
        {"negatives clamp to 0",
         MechValue::dict({{"focus", -1e30}, {"variants", MechValue::dict({{"a", -3}})}}), true, 0, 0},
        {"fractions truncate", MechValue::dict({{"focus", 0.9}, {"variants", MechValue::dict({{"a", 1.7}})}}),
         true, 0, 1},
        {"unknown ids are skipped",
         MechValue::dict({{"focus", 1}, {"variants", MechValue::dict({{"zz", 0}})}}), true, 1, 1},
        {"no focus", MechValue::dict({{"variants", MechValue::dict({})}}), false, 0, 0},
        {"no variants", MechValue::dict({{"focus", 1}}), false, 0, 0},
        {"variants as a list", MechValue::dict({{"focus", 1}, {"variants", MechValue::list({1})}}), false, 0,
         0},
        {"focus as text", MechValue::dict({{"focus", "1"}, {"variants", MechValue::dict({})}}), false, 0, 0},
        {"focus NaN", MechValue::dict({{"focus", NaN}, {"variants", MechValue::dict({})}}), false, 0, 0},
        {"focus infinite", MechValue::dict({{"focus", INF}, {"variants", MechValue::dict({})}}), false, 0, 0},
        {"focus as a truth value", MechValue::dict({{"focus", true}, {"variants", MechValue::dict({})}}),
         false, 0, 0},
        {"a variant NaN", MechValue::dict({{"focus", 1}, {"variants", MechValue::dict({{"a", NaN}})}}), false,
         0, 0},
        {"a variant as text", MechValue::dict({{"focus", 1}, {"variants", MechValue::dict({{"a", "2"}})}}),
         false, 0, 0},
        {"a bad variant for an unknown id",
         MechValue::dict({{"focus", 1}, {"variants", MechValue::dict({{"a", 1}, {"zz", NaN}})}}), false, 0,
         0},
        {"no dictionary", MechValue(3), false, 0, 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        MechMenu m;
        m.add_simple("a", 3);
        m.add_simple("b");
        Heard heard(m);
        // Starting from variant 1 of 0..2, a clamp to either end shows as a change, and a row
        // absent from the data shows by staying at 1.
        m.press(MechMenu::DIR_RIGHT); // "a" at variant 1, focus 0
        heard.log.clear();
        const MechMenu::Dict before = m.to_dict();
        ASSERT_EQ(m.apply(c.data), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(m.focus(), c.focus);
            EXPECT_EQ(m.rows()[0].variant(), c.variant);
        }
        else
        {
            // Refusal leaves everything as it was. Several bad cases carry a valid focus of 1
            // beside the bad part, so a restore that wrote while still checking would be caught
            // here.
            EXPECT_EQ(m.to_dict(), before);
        }
        // Restoring is silent even when it moves the focus or a variant; listeners get no signal
        // from apply.
        EXPECT_TRUE(heard.log.empty());
    }
}

// "c" is disabled, yet its variant still goes to 3 and is saved. Variants are stored by row id and
// not by position, so the receiving menu needs rows with the same ids.
TEST(MechMenu, TheSavedFormRoundTrips)
{
    MechMenu m = three_rows();
    m.set_focus(2);
    m.press(MechMenu::DIR_RIGHT);
    m.press(MechMenu::DIR_RIGHT);
    m.press(MechMenu::DIR_RIGHT);
    const MechValue saved = m.to_dict().to_value();
    EXPECT_EQ(saved,
              MechValue::dict({{"focus", 2}, {"variants", MechValue::dict({{"a", 0}, {"b", 0}, {"c", 3}})}}));
    // Built anew with focus 0 and variants 0, so the match afterwards can come from the saved data
    // alone.
    MechMenu fresh = three_rows();
    ASSERT_TRUE(fresh.apply(saved));
    EXPECT_EQ(fresh.to_dict(), m.to_dict());
}

} // namespace
} // namespace razebrook
