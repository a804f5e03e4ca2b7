// Keyboard and d-pad focus: next and previous in tree order, directions to the nearest control ahead, keys
// pressing the focused button, and the focus ring drawn outside the control.
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_painter.h"
#include "ui_fixture.h"

namespace razebrook
{
namespace
{

// Builds one wide button above a row of three. The row needs 3 * 270 + 2 * 24 = 858 of the 880
// available, so its middle button lies roughly under the centre of the wide one, which the
// direction test depends on.
class Focus : public test::UiFixture
{
  protected:
    Focus()
    {
        auto* column = add_root(std::make_unique<VBoxContainer>("Column"));
        column->set_rect(Rect2{{100, 400}, {880, 1000}});
        column->set_separation(24);
        resume = column->add_child(std::make_unique<Button>("Resume", "Resume"));
        resume->set_custom_minimum_size({0, 202});
        auto* row = column->add_child(std::make_unique<HBoxContainer>("Row"));
        row->set_separation(24);
        for (const char* name : {"Restart", "Settings", "Home"})
        {
            Button* b = row->add_child(std::make_unique<Button>(name, name));
            b->set_custom_minimum_size({270, 135});
            small.push_back(b);
        }
    }

    Button* resume = nullptr;
    // Left to right, which is also tree order. The tree owns the buttons; these are plain pointers
    // to them.
    std::vector<Button*> small;
};

TEST_F(Focus, NextAndPreviousWalkTheTreeOrderAndWrap)
{
    resume->grab_focus();
    // Starting from the wide button, four presses visit the row and come back round to it. TAB
    // with the first modifier set goes backwards, so from the first control it wraps to the last.
    const std::vector<Control*> order{small[0], small[1], small[2], resume};
    for (Control* want : order)
    {
        key(Key::TAB);
        EXPECT_EQ(tree.root()->focus_owner(), want) << want->name();
    }
    key(Key::TAB, KeyMods{true, false, false});
    EXPECT_EQ(tree.root()->focus_owner(), small[2]);
}

TEST_F(Focus, DirectionsMoveToTheNearestControlAhead)
{
    resume->grab_focus();
    // Straight below the wide button's centre is the middle one.
    key(Key::DOWN);
    EXPECT_EQ(tree.root()->focus_owner(), small[1]);
    key(Key::LEFT);
    EXPECT_EQ(tree.root()->focus_owner(), small[0]);
    // Three presses for two moves: from the left button to the middle, then to the right, and the
    // third finds nothing ahead.
    key(Key::RIGHT);
    key(Key::RIGHT);
    key(Key::RIGHT); // nothing further right: focus stays
    EXPECT_EQ(tree.root()->focus_owner(), small[2]);
    // The wide button's centre is off to the left of this one, yet it is still the nearest control
    // above.
    key(Key::UP);
    EXPECT_EQ(tree.root()->focus_owner(), resume);
}

TEST_F(Focus, HiddenAndUnfocusableControlsAreSkipped)
{
    small[0]->hide();
    small[1]->set_focusable(false);
    resume->grab_focus();
    key(Key::TAB);
    EXPECT_EQ(tree.root()->focus_owner(), small[2]);
    // Asking for focus on a control that cannot take it changes nothing, so the previous owner
    // keeps it.
    small[1]->grab_focus();
    EXPECT_EQ(tree.root()->focus_owner(), small[2]);
}

TEST_F(Focus, EnterAndSpacePressTheFocusedButton)
{
    int presses = 0;
    Connection c = small[1]->pressed.connect([&] { ++presses; });
    small[1]->grab_focus();
    key(Key::ENTER);
    key(Key::SPACE);
    // One press for each key, so holding down and letting go must not count twice.
    EXPECT_EQ(presses, 2);
}

TEST_F(Focus, TheFocusRingIsDrawnOutsideTheFocusedButton)
{
    StyleBox ring = StyleBox::flat(glm::vec4(0.0F));
    ring.draw_center = false;
    ring.border_width = Sides::all(6.0F);
    ring.border_color = glm::vec4(0.95F, 0.76F, 0.31F, 1.0F);
    ring.expand_margin = Sides::all(6.0F);
    ring.corner_radius = Corners::all(45.0F);
    resume->add_theme_style_override("focus", ring);
    // Finds the ring by its border, since the buttons' own boxes are rectangles too. The matches
    // are copied because the lists they point into are gone when the loop ends.
    const auto rings = [&]
    {
        std::vector<DrawRect> found;
        for (const LayerDrawList& l : CanvasPainter::paint(*tree.root()))
        {
            for (const DrawRect* r : l.list.all_of<DrawRect>())
            {
                if (r->border == ring.border_width && r->border_color == ring.border_color)
                {
                    found.push_back(*r);
                }
            }
        }
        return found;
    };
    EXPECT_TRUE(rings().empty());
    resume->grab_focus();
    const std::vector<DrawRect> drawn = rings();
    ASSERT_EQ(drawn.size(), 1U);
    // Positions are local to the button, so a margin of 6 moves the corner to (-6, -6) and adds 12
    // to each dimension. The button's own size is not changed by it.
    EXPECT_EQ(drawn[0].drawn_position(), glm::vec2(-6, -6));
    EXPECT_EQ(drawn[0].drawn_size(), resume->size() + glm::vec2(12, 12));
    EXPECT_EQ(drawn[0].fill.a, 0.0F);
}

TEST_F(Focus, APressGivesAFocusableButtonFocus)
{
    // The button has no final rectangle until layout has run, and the tap is aimed at its centre.
    layout();
    tap(small[2]->global_rect().center());
    EXPECT_EQ(tree.root()->focus_owner(), small[2]);
}

} // namespace
} // namespace razebrook
