// The sheet stack: opening over and lifting, the heads-up layers, close_all, back presses from the phone and
// the keyboard with their debounce, focus, the X's place, the scrim and the panel, and the slides' timing,
// on a stepped clock and a fixed frame step.
#include "engine/app/engine_app.h"
#include "engine/input/input_map.h"
#include "engine/platform/os.h"
#include "engine/ui/ui_fixture.h"
#include "menu_kit/sheet.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// A sheet like the pause sheet: a primary button under a plain one, so the primary is not simply first.
class TestSheet : public Sheet
{
  public:
    explicit TestSheet(std::string words = "Paused")
    {
        title_words = std::move(words);
        // The name is taken from title_words because words has been moved from by then. Tests can
        // find a sheet by this name.
        set_name(title_words);
    }
    int builds = 0;
    int presses = 0;
    Button* plain = nullptr;
    Button* resume = nullptr;

  protected:
    void build_content(VBoxContainer& column) override
    {
        ++builds;
        plain = column.add_child(look->small("Settings"));
        resume = column.add_child(look->primary("Resume"));
        keep(resume->pressed.connect([this] { ++presses; }));
    }
};

// A sheet whose open does its own work first, as the kit's sheets do.
class CountingOpen : public TestSheet
{
  public:
    int own_opens = 0;
    // Counts calls through the virtual open, to show that the static Sheet::open goes through it.
    // The base call has to follow with done handed on, or the sheet would never be stacked and its
    // callback would be lost.
    void open(Done done = {}) override
    {
        ++own_opens;
        TestSheet::open(std::move(done));
    }
};

// The game's root as far as the back request goes: it acts only on presses the kit does not own.
class StandInRoot : public Control
{
  public:
    StandInRoot() : Control("Main") { set_mouse_filter(MouseFilter::IGNORE); }
    int acted = 0;

  protected:
    void on_notification(Notification what) override
    {
        // owns_back is asked at the moment the request arrives, which may be before or after a
        // sheet has taken the same press.
        if (what == Notification::BACK_REQUEST && !Sheet::owns_back())
        {
            ++acted;
        }
    }
};

// Puts sheets into a tree with one node for each of the three layer groups. Slides advance by
// frames of a fixed step, while the back debounce runs on the clock that tests step by hand, so
// the two can be moved apart.
class Sheets : public test::UiFixture
{
  protected:
    Sheets()
    {
        // The stack and the instant flag are static and outlive a test, so they are cleared here
        // and again in the destructor, whose body runs before the base fixture's own teardown.
        Sheet::reset_class_state();
        InputMap::reset_to_defaults();
        tree.set_fixed_step(true);
        hud = add_root(std::make_unique<ColorRect>("Hud"));
        hud->add_to_group("menu_hud");
        toast_layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Toasts", 5));
        toast_layer->add_to_group("menu_toast");
        hidden_banner = add_root(std::make_unique<ColorRect>("Banner"));
        hidden_banner->add_to_group("menu_banner");
        // Hidden by the game before any sheet opens, so the kit must leave it hidden when it
        // brings the layers back.
        hidden_banner->hide();
    }
    ~Sheets() override { Sheet::reset_class_state(); }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // With the fixed step on, the 0.0 is not used as the frame's length: each call is one
            // tick of 1/60 s.
            tree.iterate(0.0);
        }
    }
    TestSheet* open_sheet(const std::string& words = "Paused", Sheet::Done done = {})
    {
        return static_cast<TestSheet*>(
            Sheet::open(std::make_unique<TestSheet>(words), *layer, std::move(done)));
    }
    int visible_sheets()
    {
        int n = 0;
        for (Node* s : tree.nodes_in_group("menu_sheet"))
        {
            n += static_cast<CanvasItem*>(s)->is_visible_in_tree() ? 1 : 0;
        }
        return n;
    }
    // Not the opposite of layers_shown: with one layer shown and the other hidden both are false.
    bool layers_hidden() const { return !hud->is_visible() && !toast_layer->is_visible(); }
    bool layers_shown() const
    {
        return hud->is_visible() && toast_layer->is_visible() && !hidden_banner->is_visible();
    }
    glm::vec2 centre_of(const Control& c)
    {
        layout();
        return c.global_rect().position + c.size() * 0.5F;
    }

    StandInClock clock{0};
    ColorRect* hud = nullptr;
    CanvasLayer* toast_layer = nullptr;
    ColorRect* hidden_banner = nullptr;
};

TEST_F(Sheets, OpeningOverAnotherHidesItAndReopeningTheLowerLiftsIt)
{
    Sheet::set_instant(true);
    TestSheet* a = open_sheet("A");
    TestSheet* b = open_sheet("B");
    EXPECT_EQ(Sheet::stack(), (std::vector<Sheet*>{a, b}));
    EXPECT_FALSE(a->is_visible());
    EXPECT_TRUE(b->is_top());
    // Opening a sheet already on the stack moves it to the top: {a, b} becomes {b, a}, with no
    // second entry and no second build.
    a->open();
    EXPECT_EQ(Sheet::stack(), (std::vector<Sheet*>{b, a}));
    EXPECT_TRUE(a->is_visible());
    EXPECT_FALSE(b->is_visible());
    EXPECT_EQ(a->builds, 1);
    // Closing the lower one leaves the top one shown and on top, the layers still hidden.
    b->close();
    frames(1);
    EXPECT_EQ(Sheet::stack(), (std::vector<Sheet*>{a}));
    EXPECT_TRUE(a->is_visible());
    EXPECT_TRUE(layers_hidden());
}

TEST_F(Sheets, TheLayersHideWithTheFirstSheetAndComeBackWithTheLastSkippingOnesFreedMeanwhile)
{
    Sheet::set_instant(true);
    auto* second_hud = add_root(std::make_unique<ColorRect>("Hud2"));
    second_hud->add_to_group("menu_hud");
    TestSheet* a = open_sheet("A");
    EXPECT_TRUE(layers_hidden());
    EXPECT_FALSE(second_hud->is_visible());
    second_hud->queue_free();
    frames(1);
    // The layers are already hidden when B opens. Were the list of hidden layers taken afresh
    // here, hud would be missing from it and would stay hidden after the last close.
    TestSheet* b = open_sheet("B");
    b->close();
    EXPECT_TRUE(layers_hidden()); // one sheet is still open
    a->close();
    EXPECT_TRUE(layers_shown()); // the freed one is skipped; the banner the game had hidden stays hidden
    frames(1);
    EXPECT_FALSE(Sheet::any_open());
    EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
}

TEST_F(Sheets, SettingsOverPauseLeavesOneVisibleSheetAndItsXShowsPauseAgain)
{
    TestSheet* pause = open_sheet("Paused");
    // Twenty frames outlast either slide: 15 for the way in, 12 for the way out.
    frames(20);
    auto* settings = static_cast<TestSheet*>(pause->open_over(std::make_unique<TestSheet>("Settings")));
    ASSERT_NE(settings, nullptr);
    // The upper sheet is a sibling, not a child, so hiding the lower one does not hide it too.
    EXPECT_EQ(settings->parent(), pause->parent());
    EXPECT_EQ(settings->look, pause->look);
    frames(20);
    EXPECT_EQ(visible_sheets(), 1);
    EXPECT_TRUE(settings->is_top());
    tap(centre_of(*settings->close_button()));
    frames(20);
    EXPECT_TRUE(pause->is_top());
    EXPECT_TRUE(pause->is_visible_in_tree());
    EXPECT_EQ(visible_sheets(), 1);
    EXPECT_TRUE(layers_hidden());
    pause->close();
    frames(20);
    EXPECT_TRUE(layers_shown());
}

TEST_F(Sheets, CloseAllOnThreeClosesThemBottomFirstAtOnce)
{
    std::vector<std::string> closed;
    TestSheet* sheets[3] = {open_sheet("A"), open_sheet("B"), open_sheet("C")};
    frames(20);
    for (TestSheet* s : sheets)
    {
        s->keep(s->closed.connect([&closed, s] { closed.push_back(s->title_words); }));
    }
    const std::uint64_t tweens_before = tree.tween_count();
    Sheet::close_all();
    EXPECT_EQ(closed, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(Sheet::any_open());
    EXPECT_TRUE(layers_shown());
    EXPECT_LE(tree.tween_count(), tweens_before); // no slide started
    frames(1);
    EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
}

TEST_F(Sheets, TheKitOwnsTheBackPressFor250MsAfterASheetTookItEvenWithNoneLeft)
{
    TestSheet* sheet = open_sheet();
    frames(20);
    EXPECT_TRUE(Sheet::owns_back());
    tree.notify(Notification::BACK_REQUEST);
    EXPECT_TRUE(sheet->is_closing());
    // The sheet leaves the stack as its close begins, not when the slide ends. From here the
    // debounce alone makes owns_back true: still at 249 ms, no longer at 250.
    EXPECT_FALSE(Sheet::any_open());
    EXPECT_TRUE(Sheet::owns_back());
    clock.step_msec(249);
    EXPECT_TRUE(Sheet::owns_back());
    clock.step_msec(1);
    EXPECT_FALSE(Sheet::owns_back());
}

TEST_F(Sheets, OnePhoneBackPressClosesOneSheetHoweverItArrives)
{
    for (const bool instant : {false, true})
    {
        SCOPED_TRACE(instant ? "instant" : "sliding");
        Sheet::reset_class_state();
        Sheet::set_instant(instant);
        // Puts the previous pass's presses well past the 250 ms, so they cannot swallow the first
        // press of this one.
        clock.step_msec(1000);
        TestSheet* a = open_sheet("A");
        TestSheet* b = open_sheet("B");
        frames(20);
        // Android may deliver one press twice in a frame.
        tree.notify(Notification::BACK_REQUEST);
        // The clock has not moved, so this second request falls in the debounce. If it were taken,
        // A would close as well and the stack would be empty.
        tree.notify(Notification::BACK_REQUEST);
        frames(20);
        EXPECT_EQ(Sheet::stack(), (std::vector<Sheet*>{a}));
        // The platform's path: the back request at once and the back key as the cancel action.
        clock.step_msec(1000);
        TestSheet* c = open_sheet("C");
        frames(20);
        // One press arrives by two routes here, and the release follows a frame later; together
        // they may close C and nothing under it.
        EngineApp::push_device_key(tree, InputEvent::key_event(Key::BACK, true));
        frames(1);
        tree.root()->push_input(InputEvent::key_event(Key::BACK, false));
        frames(20);
        EXPECT_EQ(Sheet::stack(), (std::vector<Sheet*>{a}));
        EXPECT_TRUE(a->is_visible_in_tree());
        (void)b;
        (void)c;
        Sheet::close_all();
        frames(1);
    }
}

TEST_F(Sheets, ARootAskingOwnsBackNeverActsOnAPressASheetTookBeforeOrAfterIt)
{
    for (const bool root_first : {true, false})
    {
        SCOPED_TRACE(root_first ? "root before the sheet" : "root after the sheet");
        Sheet::reset_class_state();
        clock.step_msec(1000);
        StandInRoot* root = nullptr;
        Sheet* sheet = nullptr;
        // The two orders test different grounds for owns_back. A root that hears the request first
        // sees a sheet still open; one that hears it after the sheet finds the stack empty and is
        // held back by the debounce alone.
        if (root_first)
        {
            root = add_root(std::make_unique<StandInRoot>());
            sheet = Sheet::open(std::make_unique<TestSheet>(), *root);
        }
        else
        {
            sheet = open_sheet();
            root = add_root(std::make_unique<StandInRoot>());
        }
        frames(20);
        EngineApp::push_device_key(tree, InputEvent::key_event(Key::BACK, true));
        frames(20);
        EXPECT_EQ(root->acted, 0);
        EXPECT_FALSE(Sheet::any_open());
        EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
        (void)sheet;
        // Once the press is long over, the next one is the root's.
        clock.step_msec(300);
        EngineApp::push_device_key(tree, InputEvent::key_event(Key::BACK, true));
        frames(1);
        EXPECT_EQ(root->acted, 1);
        root->queue_free();
        frames(1);
    }
}

TEST_F(Sheets, AfterTheDebounceTheCancelKeyDoesWhatTheXDoes)
{
    Sheet::set_instant(true);
    TestSheet* a = open_sheet("A");
    TestSheet* b = open_sheet("B");
    key(Key::ESCAPE);
    EXPECT_EQ(Sheet::stack(), (std::vector<Sheet*>{a}));
    key(Key::ESCAPE); // too soon
    EXPECT_EQ(Sheet::stack(), (std::vector<Sheet*>{a}));
    // Exactly 250 ms is enough, as the window excludes its end.
    clock.step_msec(250);
    key(Key::ESCAPE);
    EXPECT_FALSE(Sheet::any_open());
    (void)b;
    // With no sheet, Escape is the desktop's back request again.
    struct Counter : Node
    {
        int backs = 0;
        void on_notification(Notification n) override { backs += n == Notification::BACK_REQUEST; }
    };
    auto* counter = tree.root()->add_child(std::make_unique<Counter>());
    // The clock still stands where the last sheet closed, so the debounce does not keep the
    // request from the nodes; a node that must not act on it has to ask owns_back.
    key(Key::ESCAPE);
    EXPECT_EQ(counter->backs, 1);
}

TEST_F(Sheets, NothingHasFocusAfterOpeningADirectionFocusesThePrimaryAndAReleaseDropsIt)
{
    Sheet::set_instant(true);
    TestSheet* sheet = open_sheet();
    frames(1);
    EXPECT_EQ(tree.root()->focus_owner(), nullptr);
    key(Key::DOWN);
    EXPECT_EQ(tree.root()->focus_owner(), sheet->resume);
    key(Key::DOWN); // with focus inside, directions move it the ordinary way
    EXPECT_NE(tree.root()->focus_owner(), nullptr);
    tap({540, 60}); // on the sheet, over nothing
    EXPECT_EQ(tree.root()->focus_owner(), nullptr);
    // A press held over some frames still presses its button when it lifts, and leaves no focus.
    const glm::vec2 at = centre_of(*sheet->resume);
    send(InputEvent::touch(0, at, true));
    frames(3);
    // The release has to press the button first and drop the focus after it; the three frames show
    // that a hold does not end the press early.
    send(InputEvent::touch(0, at, false));
    EXPECT_EQ(sheet->presses, 1);
    EXPECT_EQ(tree.root()->focus_owner(), nullptr);
}

TEST_F(Sheets, FocusFirstPrefersAVisiblePrimaryThenAnyControlAndNeverTheX)
{
    Sheet::set_instant(true);
    TestSheet* sheet = open_sheet();
    sheet->resume->hide();
    sheet->focus_first();
    EXPECT_EQ(tree.root()->focus_owner(), sheet->plain);
    sheet->plain->hide();
    // Cleared by hand so that the null below can come only from focus_first finding nothing. The X
    // is still visible at this point and must not be chosen.
    tree.root()->set_focus_owner(nullptr);
    sheet->focus_first();
    EXPECT_EQ(tree.root()->focus_owner(), nullptr);
    sheet->resume->show();
    sheet->focus_first();
    EXPECT_EQ(tree.root()->focus_owner(), sheet->resume);
}

TEST_F(Sheets, TheXSitsInTheTopRightCornerOfTallAndBottomSheetsAlike)
{
    Sheet::set_instant(true);
    for (const bool tall : {false, true})
    {
        SCOPED_TRACE(tall ? "tall" : "bottom");
        auto made = std::make_unique<TestSheet>();
        made->tall = tall;
        Sheet* sheet = Sheet::open(std::move(made), *layer);
        layout();
        const Rect2 x = sheet->close_button()->global_rect();
        EXPECT_EQ(x.position, glm::vec2(859, 120));
        // The box is 135 a side, so its centre is at (926.5, 187.5), inside both limits below.
        EXPECT_EQ(x.end(), glm::vec2(994, 255));
        EXPECT_GE(x.position.x + x.size.x * 0.5F, 918.0F);
        EXPECT_LE(x.position.y + x.size.y * 0.5F, 234.0F);
        EXPECT_TRUE(sheet->close_button()->is_in_group("menu_close"));
        sheet->close();
        frames(1);
    }
}

TEST_F(Sheets, TheScrimIsBlackAt80PercentAndTheBottomPanelEndsAtTheBottomEdgeAfterTheSlide)
{
    TestSheet* sheet = open_sheet();
    frames(20);
    layout();
    EXPECT_EQ(sheet->scrim()->color(), glm::vec4(0.0F, 0.0F, 0.0F, 0.8F));
    // The 80 percent is in the colour and the fade runs on modulate, so at rest modulate must be 1
    // or the scrim would be lighter than 0.8.
    EXPECT_EQ(sheet->scrim()->modulate().a, 1.0F);
    EXPECT_EQ(sheet->scrim()->global_rect().size, glm::vec2(1080, 2340));
    const Rect2 panel = sheet->panel()->global_rect();
    EXPECT_NEAR(panel.end().y, 2340.0F, 2.0F);
    EXPECT_EQ(panel.size.x, 1080.0F);
    EXPECT_LT(panel.position.y, 2340.0F - 400.0F);
    EXPECT_TRUE(sheet->is_in_group("menu_sheet"));
    auto* title = sheet->body()->get_node_as<Label>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->is_in_group("menu_title"));
    EXPECT_EQ(title->font_size(), 68);
    // A tall sheet's panel fills the screen from the top strip down.
    auto made = std::make_unique<TestSheet>("Tall");
    made->tall = true;
    Sheet* tall = Sheet::open(std::move(made), *layer);
    frames(20);
    layout();
    EXPECT_EQ(tall->panel()->global_rect().position.y, 104.0F);
    EXPECT_NEAR(tall->panel()->global_rect().end().y, 2340.0F, 2.0F);
    EXPECT_GE(tall->body()->get_node_as<Label>("Title")->size().y, 135.0F);
}

TEST_F(Sheets, TheSlideUpWaitsTwoFramesThenTakes14TicksAndTheSlideDown12)
{
    int opens_done = 0;
    bool opened_signal = false;
    auto made = std::make_unique<TestSheet>();
    made->keep(made->opened.connect([&] { opened_signal = true; }));
    TestSheet* sheet = static_cast<TestSheet*>(Sheet::open(std::move(made), *layer, [&] { ++opens_done; }));
    // opened fires inside open itself; the callback waits for the end of the slide.
    EXPECT_TRUE(opened_signal);
    // Transparent during the wait, so the panel is not seen at its resting place before the slide
    // starts.
    EXPECT_EQ(sheet->panel()->modulate().a, 0.0F);
    frames(1);
    EXPECT_EQ(sheet->panel()->modulate().a, 0.0F); // still waiting for the layout
    // The wait ends in this frame and the first tick runs in it too, so 14 ticks end on frame 15.
    // After 13 ticks 0.217 s have passed, short of 0.22.
    frames(1);
    layout();
    EXPECT_EQ(sheet->panel()->modulate().a, 1.0F);
    EXPECT_GT(sheet->panel()->global_rect().position.y, 2000.0F); // rising from below the screen
    EXPECT_LT(sheet->scrim()->modulate().a, 0.5F);                // fading in with it
    frames(12);
    EXPECT_EQ(opens_done, 0);
    frames(1); // tick 14: 0.233 s, the first at or past 0.22 s
    EXPECT_EQ(opens_done, 1);
    layout();
    EXPECT_NEAR(sheet->panel()->global_rect().end().y, 2340.0F, 2.0F);

    bool closed_signal = false;
    int closes_done = 0;
    sheet->keep(sheet->closed.connect([&] { closed_signal = true; }));
    sheet->close([&] { ++closes_done; });
    // The way out has no wait: 12 ticks make 0.2 s, and after 11 the sheet is still shown.
    frames(11);
    EXPECT_FALSE(closed_signal);
    EXPECT_TRUE(sheet->is_visible());
    frames(1);
    EXPECT_TRUE(closed_signal);
    EXPECT_EQ(closes_done, 1);
    EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
    EXPECT_TRUE(layers_shown());
}

TEST_F(Sheets, SlidesRunWhileTheTreeIsPaused)
{
    tree.set_paused(true);
    int opens_done = 0;
    TestSheet* sheet = open_sheet("Paused", [&] { ++opens_done; });
    // The same 15 frames as in a running tree; slides bound to the pause would not have moved at
    // all.
    frames(15);
    EXPECT_EQ(opens_done, 1);
    tap(centre_of(*sheet->resume));
    EXPECT_EQ(sheet->presses, 1);
    sheet->close();
    frames(12);
    EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
}

TEST_F(Sheets, TheContentIsBuiltOnceAtTheFirstBodyOrOpenAndLaterFieldsChangeNothing)
{
    Sheet::set_instant(true);
    auto made = std::make_unique<CountingOpen>();
    // body() builds the content while the sheet is in no tree yet. The open that follows must find
    // it built and leave it as it is, X and title included.
    VBoxContainer* column = made->body();
    EXPECT_EQ(made->builds, 1);
    ASSERT_NE(made->look, nullptr); // a default look, made at the build
    made->title_words = "Changed later";
    made->has_close = false;
    Sheet* sheet = Sheet::open(std::move(made), *layer);
    auto* counting = static_cast<CountingOpen*>(sheet);
    EXPECT_EQ(counting->own_opens, 1);
    EXPECT_EQ(counting->builds, 1);
    EXPECT_EQ(sheet->body(), column);
    EXPECT_NE(sheet->close_button(), nullptr);
    EXPECT_EQ(column->get_node_as<Label>("Title")->text(), "Paused");
    // A sub-sheet from a factory, opened over this one, shares its look.
    const Sheet::Factory factory = [] { return std::make_unique<TestSheet>("Sub"); };
    Sheet* sub = sheet->open_over(factory());
    EXPECT_EQ(sub->look, sheet->look);
    EXPECT_TRUE(sub->is_top());
}

TEST_F(Sheets, ASheetClosedByItsOwnOpenedSignalStillSlidesAwayAndGoes)
{
    auto made = std::make_unique<TestSheet>();
    TestSheet* raw = made.get();
    // raw is captured because made is emptied by the move into open; the sheet itself stays at the
    // same address.
    made->keep(made->opened.connect([raw] { raw->close(); }));
    int opens_done = 0;
    Sheet::open(std::move(made), *layer, [&] { ++opens_done; });
    // The close comes before the slide up has started, so the open is over at once and its
    // callback runs before Sheet::open returns.
    EXPECT_EQ(opens_done, 1);
    EXPECT_FALSE(Sheet::any_open());
    frames(20);
    EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
    EXPECT_TRUE(layers_shown());
}

TEST_F(Sheets, ASheetReplacingAnotherShowsItsScrimAtOnce)
{
    open_sheet("A");
    frames(20);
    TestSheet* b = open_sheet("B");
    frames(3);
    // A scrim fading in would still be partly transparent after 3 of the 15 frames. As A is hidden
    // at once, that would let the bare screen flash up between the two.
    EXPECT_EQ(b->scrim()->modulate().a, 1.0F);
}

TEST_F(Sheets, WithInstantOnACloseEndsInTheSameFrame)
{
    Sheet::set_instant(true);
    TestSheet* sheet = open_sheet();
    EXPECT_EQ(sheet->panel()->modulate().a, 1.0F);
    bool closed = false;
    sheet->keep(sheet->closed.connect([&] { closed = true; }));
    sheet->close();
    // No frame has been run in this test, so each of these states comes from the calls themselves.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(sheet->is_visible());
    EXPECT_TRUE(layers_shown());
}

TEST_F(Sheets, ALateSlideOutNeverShowsTheLayersANewerSheetHid)
{
    TestSheet* a = open_sheet("A");
    frames(20);
    a->close();
    // Three of the 12 ticks are done, so A ends 9 frames later, with B open. That end has to look
    // at the stack before it shows the layers.
    frames(3);
    TestSheet* b = open_sheet("B");
    frames(20); // a's slide down ends meanwhile
    EXPECT_TRUE(layers_hidden());
    EXPECT_TRUE(b->is_visible_in_tree());
    b->close();
    frames(20);
    EXPECT_TRUE(layers_shown());
}

TEST_F(Sheets, ASheetFreedOrTakenOutDuringItsWaitIsDroppedAndNothingCallsIntoIt)
{
    int opens_done = 0;
    TestSheet* freed = open_sheet("Freed", [&] { ++opens_done; });
    // One frame in, the sheet is in its two-frame wait, with a step still due that must not reach
    // a freed sheet.
    frames(1);
    freed->queue_free();
    frames(5);
    EXPECT_FALSE(Sheet::any_open());
    // A freed sheet's callback is dropped, while a sheet that is taken out alive or closed during
    // the wait still gets it, once. opens_done counts on through the test: 0, 1, 2, 3.
    EXPECT_EQ(opens_done, 0);

    TestSheet* taken = open_sheet("Taken", [&] { ++opens_done; });
    frames(1);
    // remove_child hands the ownership to held, so taken stays valid until the reset below.
    std::unique_ptr<Node> held = layer->remove_child(taken);
    frames(5);
    EXPECT_EQ(opens_done, 1); // its open is over, cut short
    EXPECT_EQ(taken->panel()->modulate().a, 0.0F);
    EXPECT_FALSE(Sheet::any_open());
    held.reset();

    // A close during the wait cuts the slide short too.
    TestSheet* closing = open_sheet("Closing", [&] { ++opens_done; });
    closing->close();
    EXPECT_EQ(opens_done, 2);
    frames(20);
    EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
    // And so does closing everything.
    open_sheet("Waiting", [&] { ++opens_done; });
    frames(1);
    Sheet::close_all();
    EXPECT_EQ(opens_done, 3);
    frames(20);
    EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
    EXPECT_TRUE(layers_shown());
}

TEST_F(Sheets, SheetsOutsideTheTreeStillCountWhileAParentHoldsThem)
{
    // Opened with a parent that is not in the tree: added to it once, on top, closable.
    Control outside("Outside");
    auto made = std::make_unique<TestSheet>();
    TestSheet* sheet = static_cast<TestSheet*>(Sheet::open(std::move(made), outside));
    EXPECT_EQ(sheet->parent(), &outside);
    EXPECT_EQ(outside.child_count(), 1U);
    EXPECT_TRUE(Sheet::any_open());
    // Opening again finds a parent already there, so the sheet is not added a second time and
    // keeps its one place on the stack.
    sheet->open();
    EXPECT_EQ(outside.child_count(), 1U);
    EXPECT_EQ(Sheet::stack().size(), 1U);
    sheet->close();
    // No frame is run: a sheet outside the tree gets none, so it has to leave the stack within the
    // call.
    EXPECT_FALSE(Sheet::any_open());

    // A sheet the game placed itself, then opened with no argument.
    auto* placed = layer->add_child(std::make_unique<TestSheet>("Placed"));
    EXPECT_EQ(placed->builds, 1); // built on entering the tree
    placed->open();
    EXPECT_TRUE(placed->is_top());
    EXPECT_EQ(placed->builds, 1);
    // A closed sheet kept alive can open again.
    placed->free_on_close = false;
    Sheet::set_instant(true);
    placed->close();
    frames(1);
    ASSERT_EQ(layer->find_child("Placed"), placed);
    placed->open();
    EXPECT_TRUE(placed->is_top());
    EXPECT_FALSE(placed->is_closing());
    // A close on a sheet outside the tree with no parent does nothing.
    TestSheet loose("Loose");
    bool done = false;
    // With no parent there is nothing to close: the callback still runs, at once, and the sheet is
    // not marked as closing.
    loose.close([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(loose.is_closing());
}

} // namespace
} // namespace razebrook
