// Drag scrolling of a list of cards in a sheet, from synthetic touch and mouse events: drags scroll and
// press nothing, taps that wobble press once, rows added later, disabled and toggle buttons, the wheel and
// the right button, a second finger, and the slop over screen densities and scales.
#include "engine/ui/scroll_bar.h"
#include "engine/ui/ui_fixture.h"
#include "menu_kit/drag_scroll.h"
#include "menu_kit/sheet.h"

#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

// A list that notes what reaches its own handling.
class NotingList : public ScrollContainer
{
  public:
    NotingList() : ScrollContainer("List") {}
    std::vector<InputEvent> own;

  protected:
    // Records the event before the base class handles it, then passes it on, so the list still
    // scrolls by wheel as a plain ScrollContainer would.
    void gui_input(InputEvent& event) override
    {
        own.push_back(event);
        ScrollContainer::gui_input(event);
    }
};

class ListSheet : public Sheet
{
  public:
    ListSheet()
    {
        tall = true;
        title_words = "Ledger";
    }
    NotingList* list = nullptr;
    VBoxContainer* rows = nullptr;
    std::vector<Button*> cards;
    // One counter for each card made in build_content; the size has to match that loop's 12, as
    // the handlers index without a bounds check.
    std::vector<int> presses = std::vector<int>(12, 0);

  protected:
    void build_content(VBoxContainer& column) override
    {
        list = column.add_child(std::make_unique<NotingList>());
        list->set_v_size_flags(SIZE_EXPAND_FILL);
        rows = list->add_child(std::make_unique<VBoxContainer>("Rows"));
        rows->set_separation(MenuTheme::GAP_PX);
        for (int i = 0; i < 12; ++i)
        {
            Button* card = rows->add_child(look->card(300.0F));
            // The index is captured by value, since the loop variable is gone by the time a card
            // is pressed.
            card->keep(card->pressed.connect([this, i] { ++presses[static_cast<std::size_t>(i)]; }));
            cards.push_back(card);
        }
        // Attached last, with all 12 cards already in place, so this covers rows that exist
        // beforehand. Rows that come after attaching have their own test below.
        DragScroll::attach(*list);
    }
};

class DragScrolls : public test::UiFixture
{
  protected:
    // Sheet keeps class-wide state, so it is reset before the sheet opens and again in the
    // destructor. Opening instantly and laying out at once gives the cards their final rectangles
    // before a test aims at them.
    DragScrolls()
    {
        Sheet::reset_class_state();
        Sheet::set_instant(true);
        sheet = static_cast<ListSheet*>(Sheet::open(std::make_unique<ListSheet>(), *layer));
        layout();
    }
    ~DragScrolls() override { Sheet::reset_class_state(); }

    // Lays out first, because a scroll or an added row since the last layout would leave the
    // rectangle out of date.
    glm::vec2 centre(const Control& c)
    {
        layout();
        return c.global_rect().position + c.size() * 0.5F;
    }
    // A press, motion through `path` and a release at its last point, by finger or by mouse.
    void gesture(bool touch, glm::vec2 from, const std::vector<glm::vec2>& path)
    {
        send(touch ? InputEvent::touch(0, from, true)
                   : InputEvent::mouse_button(MouseButton::LEFT, from, true));
        // Each motion carries its step from the previous point, not from the press. With an empty
        // path `last` stays at `from`, which makes the gesture a plain tap.
        glm::vec2 last = from;
        for (glm::vec2 p : path)
        {
            send(touch ? InputEvent::drag(0, p, p - last) : InputEvent::mouse_motion(p, p - last, 1U));
            last = p;
        }
        send(touch ? InputEvent::touch(0, last, false)
                   : InputEvent::mouse_button(MouseButton::LEFT, last, false));
    }
    int total_presses() const
    {
        int n = 0;
        for (int p : sheet->presses)
        {
            n += p;
        }
        return n;
    }

    ListSheet* sheet = nullptr;
};

TEST_F(DragScrolls, ADragOf300PxUpScrollsTheListAndPressesNothingByTouchOrMouse)
{
    for (const bool touch : {true, false})
    {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        // The touch pass leaves the list scrolled, so the mouse pass has to start again from the
        // top.
        sheet->list->set_scroll_vertical(0);
        layout();
        // With less than 300 px of range the list would stop at its end, and the distance check
        // below would measure the content and not the drag.
        ASSERT_GT(sheet->list->max_scroll_vertical(), 300);
        const glm::vec2 from = centre(*sheet->cards[1]);
        std::vector<glm::vec2> path;
        for (int step = 1; step <= 6; ++step)
        {
            path.push_back(from - glm::vec2(0.0F, 50.0F * static_cast<float>(step)));
        }
        gesture(touch, from, path);
        // The finger travels 6 steps of 50 px, 300 in all; the bound leaves 50 px of slack for
        // what the start of the drag may use up.
        EXPECT_GE(sheet->list->scroll_vertical(), 250);
        EXPECT_EQ(total_presses(), 0);
        // The press tints the card, so white here shows that turning into a drag took the tint off
        // again.
        EXPECT_EQ(sheet->cards[1]->self_modulate(), glm::vec4(1.0F));
    }
}

TEST_F(DragScrolls, ATapThatWobblesUnderTheSlopPressesTheCardOnceByTouchOrMouse)
{
    for (const bool touch : {true, false})
    {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        // Zeroed for each pass, so that the mouse's press is not added to the touch's.
        sheet->presses.assign(12, 0);
        const glm::vec2 at = centre(*sheet->cards[2]);
        send(touch ? InputEvent::touch(0, at, true) : InputEvent::mouse_button(MouseButton::LEFT, at, true));
        // The only pressed look is the tint; the card itself never gets the pointer.
        EXPECT_EQ(sheet->cards[2]->self_modulate(), DragScroll::PRESSED_TINT);
        EXPECT_FALSE(sheet->cards[2]->is_pressing());
        // 3.6 px from the press. Both points stay under 14 px, the smallest slop there is, so the
        // outcome does not hang on the screen's density.
        const glm::vec2 mid = at + glm::vec2(3.0F, 2.0F);
        const glm::vec2 end = at + glm::vec2(6.0F, 5.0F); // 7.8 px from the press
        send(touch ? InputEvent::drag(0, mid, mid - at) : InputEvent::mouse_motion(mid, mid - at, 1U));
        send(touch ? InputEvent::drag(0, end, end - mid) : InputEvent::mouse_motion(end, end - mid, 1U));
        send(touch ? InputEvent::touch(0, end, false)
                   : InputEvent::mouse_button(MouseButton::LEFT, end, false));
        EXPECT_EQ(sheet->presses[2], 1);
        EXPECT_EQ(total_presses(), 1);
        EXPECT_EQ(sheet->list->scroll_vertical(), 0);
        EXPECT_EQ(sheet->cards[2]->self_modulate(), glm::vec4(1.0F));
    }
}

TEST_F(DragScrolls, AReleaseBeyondTheSlopWithNoMotionIsADragAndAPressOnNoButtonCanStillScroll)
{
    const glm::vec2 at = centre(*sheet->cards[1]);
    // No path, so this is a press and release on the same spot: one press on card 1, the only one
    // in this test.
    gesture(true, at, {});
    EXPECT_EQ(sheet->presses[1], 1);
    send(InputEvent::touch(0, at, true));
    // No motion comes in between, so the release itself has to be measured against the slop. The
    // whole 100 px is scrolled, with no slop taken off.
    send(InputEvent::touch(0, at - glm::vec2(0.0F, 100.0F), false));
    EXPECT_EQ(sheet->presses[1], 1);
    EXPECT_EQ(sheet->list->scroll_vertical(), 100);
    // Between two cards: the gap holds no button.
    const float gap_y = sheet->cards[3]->global_rect().position.y - MenuTheme::GAP_PX * 0.5F;
    const glm::vec2 gap(540.0F, gap_y);
    EXPECT_EQ(sheet->list->meta_object<DragScroll>(DragScroll::META_KEY)->button_at(gap), nullptr);
    // The list already stands at 100, and 80 more makes the 180 below. A gesture needs no button
    // under it to scroll.
    gesture(true, gap, {gap - glm::vec2(0.0F, 80.0F)});
    EXPECT_EQ(sheet->list->scroll_vertical(), 180);
    EXPECT_EQ(total_presses(), 1);
    // Drags far past either end stop at the ends; a point that is no number moves nothing.
    gesture(true, at, {at + glm::vec2(0.0F, 1e30F)});
    EXPECT_EQ(sheet->list->scroll_vertical(), 0);
    gesture(true, at, {at - glm::vec2(0.0F, 1e30F)});
    EXPECT_EQ(sheet->list->scroll_vertical(), sheet->list->max_scroll_vertical());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with every number, so a lone "further than the slop" test would take this
    // for a tap. The gesture also releases at the NaN point, and the press count must still be 1.
    gesture(true, at, {glm::vec2(nan, nan)});
    EXPECT_EQ(sheet->list->scroll_vertical(), sheet->list->max_scroll_vertical());
    EXPECT_EQ(total_presses(), 1);
}

TEST_F(DragScrolls, AttachingTwiceGivesTheSameObjectAndOnlyAttachedListsSaySo)
{
    // The list holds its DragScroll as a meta object under META_KEY, which is how it can be found
    // again from the list alone.
    DragScroll* first = sheet->list->meta_object<DragScroll>(DragScroll::META_KEY);
    ASSERT_NE(first, nullptr);
    // A second object would handle every gesture twice, so attach has to return the one already
    // there.
    EXPECT_EQ(DragScroll::attach(*sheet->list), first);
    EXPECT_TRUE(DragScroll::attached(sheet->list));
    EXPECT_FALSE(DragScroll::attached(nullptr));
    ScrollContainer bare;
    EXPECT_FALSE(DragScroll::attached(&bare));
    EXPECT_EQ(first->scroll, sheet->list);
}

TEST_F(DragScrolls, RowsAddedLaterInTheTreeOrBeforeItIgnoreThePointer)
{
    for (Button* card : sheet->cards)
    {
        // Ignoring the pointer lets a touch on a card fall through to the list, which then decides
        // between a tap and a drag.
        EXPECT_EQ(card->mouse_filter(), Control::MouseFilter::IGNORE);
    }
    // The scroll bar is part of the list but no row, and it has to keep receiving the pointer to
    // be dragged itself.
    EXPECT_NE(sheet->list->v_scroll_bar()->mouse_filter(), Control::MouseFilter::IGNORE);
    Button* late = sheet->rows->add_child(MenuTheme().row_button("Late", ">"));
    EXPECT_EQ(late->mouse_filter(), Control::MouseFilter::IGNORE);
    // The filter has to reach the whole subtree: a child that still took the pointer would keep
    // touches from the list even though its button ignores them.
    EXPECT_EQ(late->get_node_as<Control>("Words")->mouse_filter(), Control::MouseFilter::IGNORE);
    // A list made and given rows before it enters the tree.
    auto list = std::make_unique<ScrollContainer>("Outside");
    auto* rows = list->add_child(std::make_unique<VBoxContainer>("Rows"));
    DragScroll::attach(*list);
    // Added after attaching but outside the tree. Its filter is checked only once the list has
    // entered the tree; `rows`, there when attach ran, is covered straight away.
    Button* before = rows->add_child(MenuTheme().card(200.0F));
    EXPECT_EQ(rows->mouse_filter(), Control::MouseFilter::IGNORE);
    auto* placed = add_root(std::move(list));
    EXPECT_EQ(before->mouse_filter(), Control::MouseFilter::IGNORE);
    // Added with the list in the tree, so it is covered at once, with no need to enter again.
    Button* after = rows->add_child(MenuTheme().card(200.0F));
    EXPECT_EQ(after->mouse_filter(), Control::MouseFilter::IGNORE);
    // Out of the tree the list stops listening; back in, it covers what was added meanwhile.
    std::unique_ptr<Node> held = layer->remove_child(placed);
    // `held` owns the detached list, so `rows` stays valid here. The new button keeps its default
    // STOP, as nothing is listening.
    Button* away = rows->add_child(std::make_unique<Button>("Away"));
    EXPECT_EQ(away->mouse_filter(), Control::MouseFilter::STOP);
    layer->add_child(std::move(held));
    EXPECT_EQ(away->mouse_filter(), Control::MouseFilter::IGNORE);
    // Taps on a row reach the list, not the row.
    EXPECT_EQ(tree.root()->control_at(centre(*sheet->cards[0])), sheet->list);
}

TEST_F(DragScrolls, ADisabledButtonIsNeverTintedNorPressedAndOneDisabledWhileHeldIsNotPressed)
{
    Button* card = sheet->cards[1];
    // Disabled before the press, so no tint may appear and the release has nothing to press.
    card->set_disabled(true);
    const glm::vec2 at = centre(*card);
    send(InputEvent::touch(0, at, true));
    EXPECT_EQ(card->self_modulate(), glm::vec4(1.0F));
    send(InputEvent::touch(0, at, false));
    EXPECT_EQ(sheet->presses[1], 0);
    card->set_disabled(false);
    send(InputEvent::touch(0, at, true));
    EXPECT_EQ(card->self_modulate(), DragScroll::PRESSED_TINT);
    // Disabled between press and release: the button was fit to be pressed when the finger landed,
    // so its state has to be looked at again at the release.
    card->set_disabled(true);
    send(InputEvent::touch(0, at, false));
    EXPECT_EQ(sheet->presses[1], 0);
    EXPECT_EQ(card->self_modulate(), glm::vec4(1.0F)); // whitened all the same
}

TEST_F(DragScrolls, AToggleFlipsBeforeItsPressedSignal)
{
    Button* card = sheet->cards[0];
    card->set_toggle_mode(true);
    bool on_at_press = false;
    int downs = 0;
    // Reads the state from inside the handler: a flip made after the signal would leave
    // is_pressed() true at the end but on_at_press false.
    card->keep(card->pressed.connect([&] { on_at_press = card->is_pressed(); }));
    card->keep(card->button_down.connect([&] { ++downs; }));
    tap(centre(*card));
    EXPECT_TRUE(on_at_press);
    EXPECT_TRUE(card->is_pressed());
    EXPECT_EQ(downs, 0); // nothing but the flip and `pressed`
    // A tap through the list must not move the keyboard focus to the card either.
    EXPECT_EQ(tree.root()->focus_owner(), nullptr);
}

TEST_F(DragScrolls, TheWheelAndTheRightButtonReachTheListsOwnHandling)
{
    // Drops whatever arrived before, so that the counts below cover just the events sent here.
    sheet->list->own.clear();
    const glm::vec2 at = centre(*sheet->cards[1]);
    send(InputEvent::mouse_wheel(at, glm::vec2(0.0F, -1.0F)));
    // One wheel notch of -1 scrolls down by one step.
    EXPECT_EQ(sheet->list->scroll_vertical(), static_cast<int>(ScrollContainer::WHEEL_STEP_PX));
    send(InputEvent::mouse_button(MouseButton::RIGHT, at, true));
    EXPECT_EQ(sheet->cards[1]->self_modulate(), glm::vec4(1.0F)); // no gesture began
    send(InputEvent::mouse_button(MouseButton::RIGHT, at, false));
    int wheels = 0;
    int rights = 0;
    for (const InputEvent& e : sheet->list->own)
    {
        wheels += e.kind == InputKind::MOUSE_WHEEL ? 1 : 0;
        rights += e.kind == InputKind::MOUSE_BUTTON && e.button == MouseButton::RIGHT ? 1 : 0;
    }
    EXPECT_EQ(wheels, 1);
    // The press and the release each count once.
    EXPECT_EQ(rights, 2);
    // A left press or a touch never reaches it: the gesture takes them.
    sheet->list->own.clear();
    tap(at);
    EXPECT_TRUE(sheet->list->own.empty());
    // Still the one wheel step from above, which makes that step 60 px; the tap scrolled nothing.
    EXPECT_EQ(sheet->list->scroll_vertical(), 60);
}

TEST_F(DragScrolls, ASecondFingerStartsAgainAndLetsTheFirstButtonGo)
{
    Button* first = sheet->cards[1];
    Button* second = sheet->cards[2];
    send(InputEvent::touch(0, centre(*first), true));
    // The second touch begins a new gesture on card 2 while finger 0 is still down, so card 1 can
    // no longer be pressed.
    send(InputEvent::touch(1, centre(*second), true));
    EXPECT_EQ(first->self_modulate(), DragScroll::PRESSED_TINT); // keeps its tint until the release
    EXPECT_EQ(second->self_modulate(), DragScroll::PRESSED_TINT);
    send(InputEvent::touch(1, centre(*second), false));
    EXPECT_EQ(sheet->presses[1], 0);
    EXPECT_EQ(sheet->presses[2], 1);
    // Finger 1's release clears the tint of both cards, including the one whose gesture was
    // dropped.
    EXPECT_EQ(first->self_modulate(), glm::vec4(1.0F));
    EXPECT_EQ(second->self_modulate(), glm::vec4(1.0F));
    // Finger 0 lifts on card 1 with no gesture left to end, so the total stays at 1.
    send(InputEvent::touch(0, centre(*first), false));
    EXPECT_EQ(total_presses(), 1);
}

TEST_F(DragScrolls, TheButtonUnderAPointIsTheDeepestEnabledVisibleOne)
{
    DragScroll* drag = sheet->list->meta_object<DragScroll>(DragScroll::META_KEY);
    Button* card = sheet->cards[0];
    auto* inner = card->add_child(std::make_unique<Button>("Inner"));
    // Inner covers x 10 to 110 and Over x 60 to 160, so they overlap from 60 to 110. The point at
    // x 30 is in Inner alone, x 80 in both, and x 500 in neither, which leaves the card.
    inner->set_rect(Rect2{{10, 10}, {100, 100}});
    auto* over = card->add_child(std::make_unique<Button>("Over"));
    over->set_rect(Rect2{{60, 10}, {100, 100}});
    layout();
    const glm::vec2 origin = card->global_position();
    EXPECT_EQ(drag->button_at(origin + glm::vec2(30, 50)), inner);
    EXPECT_EQ(drag->button_at(origin + glm::vec2(80, 50)), over); // the later sibling draws on top
    EXPECT_EQ(drag->button_at(origin + glm::vec2(500, 200)), card);
    // A disabled button is passed over and does not block: the point at x 80 falls through to
    // Inner below it.
    over->set_disabled(true);
    EXPECT_EQ(drag->button_at(origin + glm::vec2(80, 50)), inner);
    // With Inner hidden, x 30 falls back to the card that contains it.
    inner->hide();
    EXPECT_EQ(drag->button_at(origin + glm::vec2(30, 50)), card);
    EXPECT_EQ(drag->button_at(glm::vec2(540, 20)), nullptr); // outside the list
}

TEST(DragScrollSlop, TheSlopIsEightDpInCanvasPixelsAndNeverUnder14)
{
    // The expected slop is 8 * dpi / 160 divided by the canvas scale, window_width / 1080, and at
    // least 14. A 480-dpi phone at half scale gives 8 * 3 / 0.5 = 48; 420 dpi at twice the canvas
    // gives 21 / 2 = 10.5, raised to 14. A missing or negative dpi gives 22.5, whatever the scale.
    struct Case
    {
        const char* name;
        std::optional<float> dpi;
        int window_width; // the 1080-wide canvas shown across this many pixels
        // Zero leaves the figure to be worked out from the screen; a set value replaces it, so 3
        // gives 8 * 3 = 24 where 420 dpi would give 21.
        float px_per_dp;
        bool in_tree;
        float slop;
    };
    const Case cases[] = {
        {"no dpi from the screen", std::nullopt, 1080, 0.0F, true, 22.5F},
        {"no dpi at half scale", std::nullopt, 540, 0.0F, true, 22.5F},
        {"a 420-dpi phone at full size", 420.0F, 1080, 0.0F, true, 21.0F},
        {"a 480-dpi phone at half scale", 480.0F, 540, 0.0F, true, 48.0F},
        {"a 420-dpi screen at twice the canvas", 420.0F, 2160, 0.0F, true, 14.0F},
        {"a 160-dpi screen", 160.0F, 1080, 0.0F, true, 14.0F},
        {"a nonsense dpi", -5.0F, 1080, 0.0F, true, 22.5F},
        {"the list's own figure wins", 420.0F, 1080, 3.0F, true, 24.0F},
        {"outside the tree the scale is 1", 480.0F, 540, 0.0F, false, 24.0F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneTree tree;
        // 13/6 is the canvas's own shape, 2340 to 1080, so the scale is the same both ways: 540
        // wide gives 1170 high, a scale of one half.
        tree.root()->set_size({c.window_width, c.window_width * 13 / 6});
        tree.root()->set_content_scale({1080.0F, 2340.0F});
        tree.root()->set_dpi(c.dpi);
        auto* list = tree.root()->add_child(std::make_unique<ScrollContainer>());
        DragScroll* drag = DragScroll::attach(*list);
        // Set after attaching, so drag_start has to read it when called and not keep a value from
        // attach.
        drag->px_per_dp = c.px_per_dp;
        std::unique_ptr<Node> held;
        if (!c.in_tree)
        {
            // Keeps the list, and with it `drag`, alive outside the tree. The window is at half
            // scale, yet the slop is 24 and not 48, as no scale applies there.
            held = tree.root()->remove_child(list);
        }
        EXPECT_NEAR(drag->drag_start(), c.slop, 1e-4F);
    }
}

} // namespace
} // namespace razebrook
