// The scroll container: its bar appears on overflow, the offset stays in range, the wheel and touch drags
// scroll it, focus is followed into view, and hidden rows can be neither hit nor seen.
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_container.h"
#include "ui_fixture.h"

namespace razebrook
{
namespace
{

class Scrolling : public test::UiFixture
{
  protected:
    Scrolling()
    {
        scroll = add_root(std::make_unique<ScrollContainer>("List"));
        scroll->set_rect(Rect2{{96, 300}, {888, 1000}});
        list = scroll->add_child(std::make_unique<VBoxContainer>("Rows"));
        list->set_separation(24);
        for (int i = 0; i < 12; ++i)
        {
            Button* b = list->add_child(std::make_unique<Button>("Card" + std::to_string(i), "Card"));
            b->set_custom_minimum_size({0, 240});
            cards.push_back(b);
        }
    }

    ScrollContainer* scroll = nullptr;
    VBoxContainer* list = nullptr;
    std::vector<Button*> cards;
    static constexpr int CONTENT_PX = 12 * 240 + 11 * 24;
};

TEST_F(Scrolling, OverflowShowsTheBarAndTheOffsetStaysInRange)
{
    layout();
    EXPECT_TRUE(scroll->v_scroll_bar()->is_visible());
    const float bar = scroll->v_scroll_bar()->size().x;
    EXPECT_EQ(list->size(), glm::vec2(888 - bar, CONTENT_PX));
    EXPECT_EQ(scroll->max_scroll_vertical(), CONTENT_PX - 1000);
    scroll->set_scroll_vertical(100000);
    EXPECT_EQ(scroll->scroll_vertical(), CONTENT_PX - 1000);
    scroll->set_scroll_vertical(-5);
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    scroll->set_scroll_vertical(500);
    layout();
    EXPECT_EQ(list->global_position().y, 300.0F - 500.0F);
    EXPECT_EQ(scroll->v_scroll_bar()->value(), 500.0F);
    // Fewer rows: no bar, nothing to scroll, and the offset comes back into range.
    for (std::size_t i = 2; i < cards.size(); ++i)
    {
        cards[i]->hide();
    }
    layout();
    EXPECT_FALSE(scroll->v_scroll_bar()->is_visible());
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    EXPECT_EQ(list->size().x, 888.0F);
}

TEST_F(Scrolling, TheWheelScrollsByASteadyStep)
{
    layout();
    send(InputEvent::mouse_wheel({500, 800}, {0, -2}));
    EXPECT_EQ(scroll->scroll_vertical(), static_cast<int>(2 * ScrollContainer::WHEEL_STEP_PX));
    send(InputEvent::mouse_wheel({500, 800}, {0, 5}));
    EXPECT_EQ(scroll->scroll_vertical(), 0);
}

TEST_F(Scrolling, TouchDragsThatReachTheListScrollItOneToOne)
{
    // Rows that let touches through: the list itself takes the drag.
    for (Button* b : cards)
    {
        b->set_mouse_filter(Control::MouseFilter::IGNORE);
    }
    layout();
    send(InputEvent::touch(0, {500, 1000}, true));
    send(InputEvent::drag(0, {500, 995}, {0, -5}));
    EXPECT_EQ(scroll->scroll_vertical(), 0); // inside the dead zone
    for (int y = 950; y >= 700; y -= 50)
    {
        send(InputEvent::drag(0, {500, static_cast<float>(y)}, {0, -50}));
    }
    send(InputEvent::touch(0, {500, 700}, false));
    EXPECT_EQ(scroll->scroll_vertical(), 300);
}

TEST_F(Scrolling, FocusIsFollowedIntoView)
{
    scroll->set_follow_focus(true);
    layout();
    cards[7]->grab_focus();
    layout();
    const Rect2 shown = cards[7]->global_rect();
    EXPECT_GE(shown.position.y, 300.0F);
    EXPECT_LE(shown.end().y, 1300.0F);
    EXPECT_EQ(shown.end().y, 1300.0F);
    cards[0]->grab_focus();
    layout();
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    // Without following, focus does not scroll.
    scroll->set_follow_focus(false);
    cards[11]->grab_focus();
    layout();
    EXPECT_EQ(scroll->scroll_vertical(), 0);
}

TEST_F(Scrolling, RowsScrolledOutCanNeitherBeHitNorSeen)
{
    layout();
    // Card 5 lies below the view; its place on the canvas is outside the list.
    ASSERT_GT(cards[5]->global_rect().position.y, 1300.0F);
    EXPECT_EQ(tree.root()->control_at(cards[5]->global_rect().center()), nullptr);
    // Drawing clips the rows to the list.
    bool clipped = false;
    for (const LayerDrawList& l : CanvasPainter::paint(*tree.root()))
    {
        for (const DrawClipPush* c : l.list.all_of<DrawClipPush>())
        {
            clipped = clipped || (c->position == glm::vec2(96, 300) && c->size == glm::vec2(888, 1000));
        }
    }
    EXPECT_TRUE(clipped);
}

TEST_F(Scrolling, DraggingTheBarsGrabberScrolls)
{
    layout();
    ScrollBar* bar = scroll->v_scroll_bar();
    const Rect2 g = bar->grabber_rect();
    const glm::vec2 at = bar->global_position() + g.center();
    send(InputEvent::mouse_button(MouseButton::LEFT, at, true));
    send(InputEvent::mouse_motion(at + glm::vec2(0, 100), {0, 100}, 1));
    send(InputEvent::mouse_button(MouseButton::LEFT, at + glm::vec2(0, 100), false));
    const float travel = bar->size().y - bar->theme_style("scroll").minimum_size().y - g.size.y;
    EXPECT_NEAR(scroll->scroll_vertical(), 100.0F / travel * static_cast<float>(CONTENT_PX - 1000), 1.0F);
}

} // namespace
} // namespace razebrook
