// Press routing through nested controls: mouse filters, nested buttons, pointer capture, disabled buttons,
// toggles and the hover and pressed draw states.
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

#include <cstdio>
#include <string>

namespace razebrook
{
namespace
{

// Sends presses, drags and keys at small control trees and checks which button hears them, in what
// order, and how it looks afterwards. Each test gets a fresh pair of nested buttons whose pressed
// signals raise two counters. The outer button covers x 100 to 700 and y 100 to 400; the inner
// one, placed relative to it, covers x 150 to 350 and y 150 to 285. So (200, 200) lies in both and
// (600, 350) only in the outer. Counts add up through a test unless it resets them.
class PressRouting : public test::UiFixture
{
  protected:
    PressRouting()
    {
        outer = add_root(std::make_unique<Button>("Outer", "Card"));
        outer->set_rect(Rect2{{100, 100}, {600, 300}});
        inner = outer->add_child(std::make_unique<Button>("Inner", "Go"));
        inner->set_rect(Rect2{{50, 50}, {200, 135}});
        keep(outer->pressed.connect([this] { ++outer_presses; }));
        keep(inner->pressed.connect([this] { ++inner_presses; }));
    }
    // Stores the connection in the fixture, so it lasts through the whole test body that relies on
    // its handler.
    void keep(Connection c) { connections.push_back(std::move(c)); }

    Button* outer = nullptr;
    Button* inner = nullptr;
    int outer_presses = 0;
    int inner_presses = 0;
    std::vector<Connection> connections;
};

TEST_F(PressRouting, APressOnAnInnerButtonDoesNotPressTheOuterOne)
{
    struct Case
    {
        const char* name;
        Control::MouseFilter inner_filter;
        int inner;
        int outer;
    };
    const Case cases[] = {
        {"stop", Control::MouseFilter::STOP, 1, 0},
        {"pass: the inner button handles it", Control::MouseFilter::PASS, 1, 0},
        {"ignore: the outer button gets it", Control::MouseFilter::IGNORE, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        inner_presses = outer_presses = 0;
        inner->set_mouse_filter(c.inner_filter);
        tap({200, 200});
        EXPECT_EQ(inner_presses, c.inner);
        EXPECT_EQ(outer_presses, c.outer);
    }
    // This point lies in the outer button only. The last case left outer_presses at 1, so one more
    // press makes 2.
    tap({600, 350});
    EXPECT_EQ(outer_presses, 2);
}

// The glyph covers x 400 to 600 and y 150 to 350 on the canvas, clear of the inner button. It
// makes no use of a press itself: PASS hands the tap up to the outer button, STOP ends it at the
// glyph, so the count stays at 1.
TEST_F(PressRouting, PassLetsWhatAControlLeavesReachItsParent)
{
    auto* decoration = outer->add_child(std::make_unique<ColorRect>("Glyph"));
    decoration->set_rect(Rect2{{300, 50}, {200, 200}});
    decoration->set_mouse_filter(Control::MouseFilter::PASS);
    tap({500, 250});
    EXPECT_EQ(outer_presses, 1);
    decoration->set_mouse_filter(Control::MouseFilter::STOP);
    tap({500, 250});
    EXPECT_EQ(outer_presses, 1);
}

TEST_F(PressRouting, TheCapturingButtonGetsTheReleaseWhereverItLands)
{
    // Pressed on the inner button, released outside it: nothing is pressed, not even the outer button.
    send(InputEvent::mouse_button(MouseButton::LEFT, {200, 200}, true));
    EXPECT_TRUE(inner->is_pressing());
    EXPECT_EQ(tree.root()->pointer_owner(InputEvent::MOUSE_POINTER), inner);
    // (650, 380) is outside the inner button but inside the outer one, so a release routed by
    // position would press the outer button.
    send(InputEvent::mouse_motion({650, 380}, {450, 180}, 1));
    EXPECT_EQ(inner->draw_state(), BaseButton::DrawState::NORMAL);
    send(InputEvent::mouse_button(MouseButton::LEFT, {650, 380}, false));
    EXPECT_EQ(inner_presses, 0);
    EXPECT_EQ(outer_presses, 0);
    // Moved out and back before the release: pressed.
    send(InputEvent::mouse_button(MouseButton::LEFT, {200, 200}, true));
    send(InputEvent::mouse_motion({650, 380}, {450, 180}, 1));
    send(InputEvent::mouse_motion({210, 210}, {-440, -170}, 1));
    EXPECT_EQ(inner->draw_state(), BaseButton::DrawState::HOVER_PRESSED);
    send(InputEvent::mouse_button(MouseButton::LEFT, {210, 210}, false));
    EXPECT_EQ(inner_presses, 1);
    EXPECT_EQ(tree.root()->pointer_owner(InputEvent::MOUSE_POINTER), nullptr);
}

TEST_F(PressRouting, ADisabledButtonStopsThePressAndDoesNothing)
{
    inner->set_disabled(true);
    // A disabled button is still hit: the tap ends at it and does not fall through, as it would
    // with the IGNORE filter.
    tap({200, 200});
    EXPECT_EQ(inner_presses, 0);
    EXPECT_EQ(outer_presses, 0);
    EXPECT_EQ(inner->draw_state(), BaseButton::DrawState::DISABLED);
    EXPECT_EQ(inner->current_style(), inner->style("disabled"));
    inner->grab_focus();
    key(Key::ENTER);
    EXPECT_EQ(inner_presses, 0);
    inner->set_disabled(false);
    tap({200, 200});
    EXPECT_EQ(inner_presses, 1);
}

// The button could see both the touch and the mouse press made from it; handling both would count
// 2 after the first tap.
TEST_F(PressRouting, AFingerTapPressesOnceThroughItsEmulatedMousePress)
{
    tap({200, 200});
    EXPECT_EQ(inner_presses, 1);
    click({200, 200});
    EXPECT_EQ(inner_presses, 2);
}

// A spans 800 to 1000 and B 850 to 1050 on both axes, so (900, 900) lies in both. At equal z the
// later sibling wins, a higher z index beats that, and a hidden control is passed over despite its
// z.
TEST_F(PressRouting, HitsFollowZOrderThenTreeOrder)
{
    auto* a = add_root(std::make_unique<Button>("A", "A"));
    a->set_rect(Rect2{{800, 800}, {200, 200}});
    auto* b = add_root(std::make_unique<Button>("B", "B"));
    b->set_rect(Rect2{{850, 850}, {200, 200}});
    layout();
    EXPECT_EQ(tree.root()->control_at({900, 900}), b);
    a->set_z_index(1);
    EXPECT_EQ(tree.root()->control_at({900, 900}), a);
    a->hide();
    EXPECT_EQ(tree.root()->control_at({900, 900}), b);
}

TEST_F(PressRouting, ToggleButtonsFlipBeforeTheyReportThePress)
{
    auto* sw = add_root(std::make_unique<CheckButton>("Switch"));
    sw->set_rect(Rect2{{100, 1000}, {300, 135}});
    std::vector<std::string> events;
    keep(sw->toggled.connect([&](bool on) { events.push_back(on ? "on" : "off"); }));
    // Reading is_pressed() inside the handler records what a listener sees, so the list proves
    // both the signal order and that the flip came first.
    keep(sw->pressed.connect([&] { events.push_back(sw->is_pressed() ? "pressed on" : "pressed off"); }));
    tap({200, 1050});
    tap({200, 1050});
    EXPECT_EQ(events, (std::vector<std::string>{"on", "pressed on", "off", "pressed off"}));
    EXPECT_EQ(sw->switch_icon_name(), "unchecked");
    sw->set_pressed(true);
    sw->set_disabled(true);
    EXPECT_EQ(sw->switch_icon_name(), "checked_disabled");
}

TEST_F(PressRouting, SlidersFollowTheDragInSteps)
{
    auto* slider = add_root(std::make_unique<HSlider>("Music"));
    slider->set_range(0.0, 1.0, 0.05);
    slider->set_rect(Rect2{{100, 1500}, {416, 135}});
    std::vector<double> values;
    keep(slider->value_changed.connect([&](double v) { values.push_back(v); }));
    // The grabber's centre travels from half its width inside the left edge to half its width
    // inside the right one. A quarter of that travel is 0.25, five steps of 0.05.
    const float half = slider->grabber_size().x / 2.0F;
    // A press a quarter along the travel, then a drag to the end and beyond.
    send(InputEvent::mouse_button(MouseButton::LEFT, {100 + half + (416 - 2 * half) * 0.25F, 1560}, true));
    send(InputEvent::mouse_motion({900, 1560}, {600, 0}, 1));
    send(InputEvent::mouse_button(MouseButton::LEFT, {900, 1560}, false));
    // Two values for three events: the release reports no change of its own.
    ASSERT_EQ(values.size(), 2U);
    EXPECT_DOUBLE_EQ(values[0], 0.25);
    EXPECT_DOUBLE_EQ(values[1], 1.0);
    EXPECT_TRUE(slider->has_focus());
    key(Key::LEFT);
    EXPECT_DOUBLE_EQ(slider->value(), 0.95);
    // Steps land on the decimal values themselves (7 steps of 0.05 read back as 0.35, not
    // 0.35000000000000003).
    for (int i = 0; i <= 20; ++i)
    {
        char decimal[8];
        std::snprintf(decimal, sizeof decimal, "%.2f", 0.05 * i);
        // The extra 0.01 is under half a step and must be rounded away: at i = 7, 0.36 becomes
        // 0.35. At i = 20 the input 1.01 is also past the range and comes back as 1.0.
        slider->set_value(0.05 * i + 0.01);
        EXPECT_EQ(slider->value(), std::stod(decimal)) << decimal;
    }
    slider->set_editable(false);
    EXPECT_EQ(slider->grabber_icon_name(), "grabber_disabled");
}

} // namespace
} // namespace razebrook
