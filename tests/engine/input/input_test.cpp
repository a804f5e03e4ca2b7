// The input pipeline: stages and consumption, mouse filter and pointer capture, canvas layers, both
// emulation directions, injection into a viewport of another size, the action map and the back request.
#include "engine/engine_test_nodes.h"
#include "engine/input/input_map.h"
#include "engine/input/touch_index_map.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_layer.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

using test::Journal;
using test::make_journal;
using test::Probe;
using test::Recorder;

// Sends made-up events through a SceneTree and checks who receives them, in what order and in
// which coordinates. In the InputStages fixture a Recorder and a Probe write to one journal: an
// event passes the raw input hook, then the controls, then the unhandled stage, and a stage that
// sets handled keeps it from the later ones. send() pushes an event and runs a frame, so the
// checks after it see the finished result. The tests after the fixture's cover injection into a
// viewport, the timing of events pushed during physics, the key bindings and the numbering of
// fingers.
class InputStages : public ::testing::Test
{
  protected:
    InputStages()
    {
        tree.root()->set_size({1080, 2340});
        hook = tree.root()->add_child(std::make_unique<Recorder>("Hook", j));
        // The button covers 100 to 300 on both axes, so (150, 150) hits it and (900, 900) misses.
        button = tree.root()->add_child(std::make_unique<Probe>("Button", j, Rect2{{100, 100}, {200, 200}}));
        hook->on_input = [this](Recorder&, InputEvent& e)
        {
            j->push_back("raw");
            e.handled = raw_consumes;
        };
        hook->on_unhandled = [this](Recorder&, InputEvent& e)
        {
            // Takes everything that gets this far, so no event goes unclaimed unless a test
            // removes this handler.
            j->push_back("unhandled");
            e.handled = true;
        };
    }
    // The handlers reach the members through this. The tree is declared first and so destroyed
    // last, after the journal pointer; empty handlers cannot touch members that are already gone.
    ~InputStages() override
    {
        hook->on_input = nullptr;
        hook->on_unhandled = nullptr;
    }
    void send(const InputEvent& e)
    {
        tree.root()->push_input(e);
        tree.iterate(0.0);
    }

    SceneTree tree;
    Journal j = make_journal();
    // The tree owns both nodes; these pointers only look at them and are valid as long as the
    // nodes stay in it.
    Recorder* hook;
    Probe* button;
    bool raw_consumes = false;
};

TEST_F(InputStages, EachStageStopsTheEventForTheStagesAfterIt)
{
    // Without this a touch could also produce a mouse event, and the journal would hold entries
    // for both.
    tree.set_emulate_mouse_from_touch(false);
    struct Case
    {
        const char* name;
        bool raw_consumes;
        bool control_consumes;
        Control::MouseFilter filter;
        glm::vec2 at;
        std::vector<std::string> seen;
    };
    // In the last two rows the button is set to consume although it should not be reached. If it
    // were, it would swallow the event and "unhandled" would be missing from the journal.
    const Case cases[] = {
        {"the raw hook consumes", true, false, Control::MouseFilter::STOP, {150, 150}, {"raw"}},
        {"the control consumes", false, true, Control::MouseFilter::STOP, {150, 150}, {"raw", "gui Button"}},
        {"a stopping control ends it unconsumed",
         false,
         false,
         Control::MouseFilter::STOP,
         {150, 150},
         {"raw", "gui Button"}},
        {"a passing control lets it on",
         false,
         false,
         Control::MouseFilter::PASS,
         {150, 150},
         {"raw", "gui Button", "unhandled"}},
        {"an ignoring control never sees it",
         false,
         true,
         Control::MouseFilter::IGNORE,
         {150, 150},
         {"raw", "unhandled"}},
        {"a miss reaches the unhandled stage",
         false,
         true,
         Control::MouseFilter::STOP,
         {900, 900},
         {"raw", "unhandled"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same hook and button serve every row, so each row sets all three switches again.
        raw_consumes = c.raw_consumes;
        button->consume = c.control_consumes;
        button->set_mouse_filter(c.filter);
        j->clear();
        send(InputEvent::touch(0, c.at, true));
        // The release ends the pointer capture, so the next row's press is hit-tested afresh.
        send(InputEvent::touch(0, c.at, false));
        // The journal holds the press's entries followed by the release's, and both take the same
        // path, so the first half belongs to the press. In the passing row that is three of six
        // entries.
        std::vector<std::string> first(j->begin(), j->begin() + static_cast<std::ptrdiff_t>(j->size() / 2));
        EXPECT_EQ(first, c.seen);
    }
}

TEST_F(InputStages, ControlsGetLocalPositionsAndTheCanvasPositionTravelsAlong)
{
    send(InputEvent::touch(0, {130, 170}, true));
    ASSERT_FALSE(button->got.empty());
    // The button's corner is at (100, 100), so (130, 170) becomes (30, 70) for it, while
    // canvas_position keeps the original point.
    EXPECT_EQ(button->got.front().position, glm::vec2(30, 70));
    EXPECT_EQ(button->got.front().canvas_position, glm::vec2(130, 170));
}

TEST_F(InputStages, APressCapturesItsPointerUntilRelease)
{
    tree.set_emulate_mouse_from_touch(false);
    auto* other = tree.root()->add_child(std::make_unique<Probe>("Other", j, Rect2{{500, 100}, {200, 200}}));
    send(InputEvent::touch(0, {150, 150}, true));
    // The press has chosen the owner; the later events of this finger go there without another hit
    // test.
    EXPECT_EQ(tree.root()->pointer_owner(0), button);
    send(InputEvent::drag(0, {600, 150}, {450, 0})); // over the other control now
    send(InputEvent::touch(1, {600, 150}, true));    // a second finger is its own pointer
    send(InputEvent::touch(0, {600, 150}, false));
    EXPECT_EQ(tree.root()->pointer_owner(0), nullptr);
    // Press, drag and release of finger 0. Its drag and release happened above the other control
    // and still came here.
    ASSERT_EQ(button->got.size(), 3U);
    EXPECT_EQ(button->got[1].kind, InputKind::DRAG);
    // 600 - 100 = 500 and 150 - 100 = 50, well beyond the button's own 200 x 200.
    EXPECT_EQ(button->got[1].position, glm::vec2(500, 50)); // local to the capturing control, outside it
    EXPECT_EQ(button->got[2].kind, InputKind::TOUCH);
    ASSERT_EQ(other->got.size(), 1U);
    EXPECT_EQ(other->got[0].index, 1);
    // After the release, motion over the first control goes by hit-testing again.
    send(InputEvent::drag(1, {150, 150}, {0, 0}));
    // Finger 1 is still down, so its drag at (150, 150), above the button, still goes to the
    // control that took its press.
    EXPECT_EQ(tree.root()->pointer_owner(1), other);
    EXPECT_EQ(other->got.size(), 2U);
}

TEST_F(InputStages, UnhandledPassEventsBubbleToTheParentControl)
{
    tree.set_emulate_mouse_from_touch(false);
    // Inner sits at (10, 10) within the button, so it covers 110 to 160 on the canvas and the
    // touch at (120, 120) hits both, the child first.
    auto* inner = button->add_child(
        std::make_unique<Probe>("Inner", j, Rect2{{10, 10}, {50, 50}}, Control::MouseFilter::PASS));
    button->consume = true;
    // Drops the entries the hook wrote while the fixture was being set up.
    j->clear();
    send(InputEvent::touch(0, {120, 120}, true));
    // There is no "unhandled" entry, because the button consumed what its child had let pass.
    EXPECT_EQ(*j, (std::vector<std::string>{"raw", "gui Inner", "gui Button"}));
    EXPECT_EQ(tree.root()->pointer_owner(0), button); // the control that took it holds the pointer
    ASSERT_EQ(inner->got.size(), 1U);
    EXPECT_EQ(inner->got[0].position, glm::vec2(10, 10));
    // The position is worked out anew for each control on the way up: 120 - 110 = 10 for the
    // child, 120 - 100 = 20 for the button.
    EXPECT_EQ(button->got.back().position, glm::vec2(20, 20));
}

TEST_F(InputStages, HigherCanvasLayersAreHitFirstAndHiddenOnesNotAtAll)
{
    tree.set_emulate_mouse_from_touch(false);
    // Placed first among the root's children, the layer would lose by tree order alone; its
    // number, 10, is what puts it above the button.
    auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Sheet", 10), 0); // first in the tree
    auto* sheet = layer->add_child(std::make_unique<Probe>("Scrim", j, Rect2{{0, 0}, {1080, 2340}}));
    send(InputEvent::touch(0, {150, 150}, true));
    // Lets go of the finger, so the next press is not tied to the sheet by capture.
    send(InputEvent::touch(0, {150, 150}, false));
    EXPECT_EQ(sheet->got.size(), 2U);
    EXPECT_TRUE(button->got.empty());
    layer->set_visible(false);
    send(InputEvent::touch(0, {150, 150}, true));
    // The first press and release never reached the button, so this press is its only event.
    EXPECT_EQ(button->got.size(), 1U);
    EXPECT_EQ(tree.root()->control_at({150, 150}), button);
    // Now the layer is shown and only the control in it is hidden, which must take it out of hit
    // testing just as well.
    sheet->hide();
    layer->set_visible(true);
    EXPECT_EQ(tree.root()->control_at({150, 150}), button);
}

TEST_F(InputStages, ClippingControlsLimitHitsOnTheirContent)
{
    auto* list = tree.root()->add_child(std::make_unique<Probe>("List", j, Rect2{{0, 1000}, {500, 300}}));
    list->set_clip_contents(true);
    // In canvas terms the row spans y 1250 to 1450, but the list ends at 1300. A point at 1280 is
    // in both; 1350 is in the row alone.
    auto* row = list->add_child(std::make_unique<Probe>("Row", j, Rect2{{0, 250}, {500, 200}}));
    EXPECT_EQ(tree.root()->control_at({100, 1280}), row);
    EXPECT_EQ(tree.root()->control_at({100, 1350}), nullptr); // the row's part scrolled out of the list
}

TEST_F(InputStages, KeysGoToTheFocusedControl)
{
    button->set_focusable(true);
    button->consume = true;
    send(InputEvent::key_event(Key::ENTER, true));
    // Nothing has focus yet, so the key reaches no control, even though the button is ready to
    // consume it.
    EXPECT_TRUE(button->got.empty());
    button->grab_focus();
    EXPECT_TRUE(button->has_focus());
    send(InputEvent::key_event(Key::ENTER, true));
    // Exactly one event: the key sent before the focus was taken is not delivered late.
    ASSERT_EQ(button->got.size(), 1U);
    EXPECT_EQ(button->got[0].key, Key::ENTER);
    button->release_focus();
    EXPECT_EQ(tree.root()->focus_owner(), nullptr);
}

TEST_F(InputStages, EscapeThatNobodyHandlesIsTheBackRequest)
{
    // The fixture's handler would claim the key, and the back request is made only for an Escape
    // that no stage has handled.
    hook->on_unhandled = nullptr;
    send(InputEvent::key_event(Key::ESCAPE, true));
    ASSERT_FALSE(hook->notes.empty());
    EXPECT_EQ(hook->notes.back(), Notification::BACK_REQUEST);
    hook->notes.clear();
    // The raw hook now consumes the key at the first stage, so no notification may follow.
    raw_consumes = true;
    send(InputEvent::key_event(Key::ESCAPE, true));
    EXPECT_TRUE(hook->notes.empty());
}

TEST_F(InputStages, EmulationWorksBothWaysMarksWhatItMakesAndSwitchesAtRunTime)
{
    std::vector<InputEvent> heard;
    // Replaces the fixture's handler and leaves handled alone. It listens at the raw stage, where
    // originals and emulated copies both pass.
    hook->on_input = [&](Recorder&, InputEvent& e) { heard.push_back(e); };
    struct Case
    {
        const char* name;
        bool touch_from_mouse;
        bool mouse_from_touch;
        InputEvent sent;
        std::vector<InputKind> kinds;
        std::vector<bool> emulated;
    };
    // The rows share one tree and run in order. The first three make up one left-button gesture,
    // and the finger pressed in "first finger to mouse" is lifted in the last row.
    const Case cases[] = {
        {"mouse press to touch",
         true,
         false,
         InputEvent::mouse_button(MouseButton::LEFT, {50, 50}, true),
         {InputKind::MOUSE_BUTTON, InputKind::TOUCH},
         {false, true}},
        {"mouse motion while held to drag",
         true,
         false,
         InputEvent::mouse_motion({60, 50}, {10, 0}, 1),
         {InputKind::MOUSE_MOTION, InputKind::DRAG},
         {false, true}},
        {"mouse release to touch release",
         true,
         false,
         InputEvent::mouse_button(MouseButton::LEFT, {60, 50}, false),
         {InputKind::MOUSE_BUTTON, InputKind::TOUCH},
         {false, true}},
        {"motion without a button makes no drag",
         true,
         false,
         InputEvent::mouse_motion({70, 50}, {10, 0}),
         {InputKind::MOUSE_MOTION},
         {false}},
        {"right button makes no touch",
         true,
         false,
         InputEvent::mouse_button(MouseButton::RIGHT, {50, 50}, true),
         {InputKind::MOUSE_BUTTON},
         {false}},
        {"emulation off",
         false,
         false,
         InputEvent::mouse_button(MouseButton::LEFT, {50, 50}, true),
         {InputKind::MOUSE_BUTTON},
         {false}},
        {"first finger to mouse",
         false,
         true,
         InputEvent::touch(0, {50, 50}, true),
         {InputKind::TOUCH, InputKind::MOUSE_BUTTON},
         {false, true}},
        {"first finger's drag to motion",
         false,
         true,
         InputEvent::drag(0, {60, 50}, {10, 0}),
         {InputKind::DRAG, InputKind::MOUSE_MOTION},
         {false, true}},
        {"second finger makes no mouse",
         false,
         true,
         InputEvent::touch(1, {50, 50}, true),
         {InputKind::TOUCH},
         {false}},
        {"both on never loops",
         true,
         true,
         InputEvent::touch(0, {50, 50}, false),
         {InputKind::TOUCH, InputKind::MOUSE_BUTTON},
         {false, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both switches are set before each row on a tree that is already running, so a change has
        // to take effect for the very next event.
        tree.set_emulate_touch_from_mouse(c.touch_from_mouse);
        tree.set_emulate_mouse_from_touch(c.mouse_from_touch);
        heard.clear();
        send(c.sent);
        std::vector<InputKind> kinds;
        std::vector<bool> emulated;
        for (const InputEvent& e : heard)
        {
            kinds.push_back(e.kind);
            emulated.push_back(e.emulated);
        }
        EXPECT_EQ(kinds, c.kinds);
        // The original comes first with false and its copy second with true. With both directions
        // on there are still just two events, so an emulated mouse event is not turned back into a
        // touch.
        EXPECT_EQ(emulated, c.emulated);
    }
}

TEST(InputInjection, ReachesAViewportOfAnotherSizeInItsOwnCoordinates)
{
    SceneTree tree;
    tree.set_emulate_mouse_from_touch(false);
    tree.root()->set_size({1080, 2340});
    Journal j = make_journal();
    // Covers the whole window, so an event that leaked out of the nested viewport would be caught
    // here.
    auto* window_probe =
        tree.root()->add_child(std::make_unique<Probe>("WindowProbe", j, Rect2{{0, 0}, {1080, 2340}}));
    auto* vp = tree.root()->add_child(std::make_unique<Viewport>("Shot", glm::ivec2(540, 1170)));
    vp->set_content_scale({Viewport::BASE_WIDTH_PX, Viewport::BASE_HEIGHT_PX});
    // 540 / 1080 and 1170 / 2340 are both 0.5, so the nested canvas has the full size at half
    // scale and needs no bars.
    EXPECT_FLOAT_EQ(vp->final_scale(), 0.5F);
    EXPECT_EQ(vp->visible_rect().size, glm::vec2(1080, 2340));
    auto* zone = vp->add_child(std::make_unique<Probe>("Zone", j, Rect2{{500, 1100}, {80, 140}}));
    auto* hook = vp->add_child(std::make_unique<Recorder>("Hook", j));
    std::vector<InputEvent> raw;
    hook->on_input = [&](Recorder&, InputEvent& e) { raw.push_back(e); };

    vp->push_input(InputEvent::touch(0, {270, 585}, true));
    vp->push_input(InputEvent::drag(0, {280, 585}, {10, 0}));
    tree.iterate(0.0);
    ASSERT_EQ(zone->got.size(), 2U);
    // The point (270, 585) divided by 0.5 is (540, 1170) on the canvas; less the zone's corner at
    // (500, 1100), that leaves (40, 70).
    EXPECT_EQ(zone->got[0].position, glm::vec2(40, 70));
    EXPECT_EQ(zone->got[1].relative, glm::vec2(20, 0)); // canvas pixels, twice the viewport's
    ASSERT_EQ(raw.size(), 2U);
    // The raw hook gets canvas coordinates as well, so the conversion happens before the first
    // stage.
    EXPECT_EQ(raw[0].position, glm::vec2(540, 1170));
    EXPECT_TRUE(window_probe->got.empty()); // the window's own world never saw it

    // A letterboxed window: the canvas is centred and the bars take no part of it.
    vp->set_size({1000, 1000});
    // The smaller of the two ratios wins so that the whole canvas fits: 1000 / 2340 is about
    // 0.427, against 0.926 for the width.
    const float s = 1000.0F / 2340.0F;
    EXPECT_FLOAT_EQ(vp->final_scale(), s);
    // At that scale the canvas is about 461.5 wide, which leaves a bar of about 269.2 on each
    // side.
    EXPECT_NEAR(vp->canvas_offset().x, (1000.0F - 1080.0F * s) * 0.5F, 1e-3F);
    EXPECT_NEAR(glm::length(vp->to_canvas(vp->from_canvas({540, 1170})) - glm::vec2(540, 1170)), 0.0F, 1e-3F);
    // The handler refers to the local vector, which is destroyed before the tree because it was
    // declared after it.
    hook->on_input = nullptr;
}

TEST(InputInjection, EventsPushedDuringAPhysicsStepArriveUnderThatStepsFrameNumber)
{
    SceneTree tree;
    // With a fixed step, iterate(0.0) still advances the physics frames, so the six calls below go
    // past frame 3.
    tree.set_fixed_step(true);
    // Pushes one touch during physics frame 3 and notes the frame number under which it comes back
    // through the input hook.
    struct Driver : Node
    {
        Driver() : Node("Driver") {}
        std::vector<std::uint64_t> arrivals;
        void physics_process(double) override
        {
            if (tree()->physics_frames() == 3)
            {
                viewport()->push_input(InputEvent::touch(1, {10, 10}, true));
            }
        }
        void input_hook(InputEvent& e) override
        {
            // An emulated copy of the touch would add a second arrival, so only the original is
            // counted.
            if (!e.emulated)
            {
                arrivals.push_back(tree()->physics_frames());
            }
        }
    };
    auto* driver = tree.root()->add_child(std::make_unique<Driver>());
    for (int i = 0; i < 6; ++i)
    {
        tree.iterate(0.0);
    }
    // A single 3 means the event was delivered once, before the counter moved on; one held back
    // until the next step would show 4.
    EXPECT_EQ(driver->arrivals, (std::vector<std::uint64_t>{3}));
}

TEST(InputMap, BindsCancelDirectionsAndFocusMoves)
{
    // The bindings are static and outlive a test, so they are reset before the checks and again
    // after the extra binding below.
    InputMap::reset_to_defaults();
    struct Case
    {
        const char* name;
        InputEvent event;
        std::vector<Action> actions;
    };
    const Case cases[] = {
        {"escape", InputEvent::key_event(Key::ESCAPE, true), {Action::CANCEL}},
        {"back key", InputEvent::key_event(Key::BACK, true), {Action::CANCEL}},
        {"up", InputEvent::key_event(Key::UP, true), {Action::UP}},
        {"down", InputEvent::key_event(Key::DOWN, true), {Action::DOWN}},
        {"left", InputEvent::key_event(Key::LEFT, true), {Action::LEFT}},
        {"right", InputEvent::key_event(Key::RIGHT, true), {Action::RIGHT}},
        {"tab", InputEvent::key_event(Key::TAB, true), {Action::FOCUS_NEXT}},
        {"shift tab",
         InputEvent::key_event(Key::TAB, true, KeyMods{true, false, false}),
         {Action::FOCUS_PREV}},
        {"a letter", InputEvent::key_event(static_cast<Key>('a'), true), {}},
        {"a mouse press", InputEvent::mouse_button(MouseButton::LEFT, {0, 0}, true), {}},
    };
    // Each event is tried against this whole list, so a row also fails on an action too many:
    // shift with tab must give FOCUS_PREV and not FOCUS_NEXT as well.
    const Action all[] = {Action::CANCEL, Action::UP,         Action::DOWN,      Action::LEFT,
                          Action::RIGHT,  Action::FOCUS_NEXT, Action::FOCUS_PREV};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Action> found;
        for (Action a : all)
        {
            if (c.event.is_action_pressed(a))
            {
                found.push_back(a);
            }
        }
        EXPECT_EQ(found, c.actions);
    }
    InputEvent released = InputEvent::key_event(Key::ESCAPE, false);
    // A release still belongs to the action but must not count as a press, or one key stroke would
    // trigger it twice.
    EXPECT_FALSE(released.is_action_pressed(Action::CANCEL));
    EXPECT_TRUE(released.is_action_released(Action::CANCEL));
    // Binds a key that has no action by default, so the last check can show that the reset takes
    // it away again.
    InputMap::bind(Action::CANCEL, static_cast<Key>('q'));
    EXPECT_TRUE(InputEvent::key_event(static_cast<Key>('q'), true).is_action(Action::CANCEL));
    InputMap::reset_to_defaults();
    EXPECT_FALSE(InputEvent::key_event(static_cast<Key>('q'), true).is_action(Action::CANCEL));
}

TEST(TouchIndexMap, GivesEachFingerTheSmallestFreeIndexAndItsMovement)
{
    TouchIndexMap fingers;
    // The first argument is an arbitrary finger id; the index depends only on which numbers are
    // free, so 9001 gets 0 and 42 gets 1.
    EXPECT_EQ(fingers.press(9001, {0, 0}), 0);
    EXPECT_EQ(fingers.press(42, {5, 5}), 1);
    const auto moved = fingers.move(42, {8, 9});
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->index, 1);
    // Movement is measured from the finger's last known point: (8, 9) - (5, 5) = (3, 4).
    EXPECT_EQ(moved->relative, glm::vec2(3, 4));
    EXPECT_EQ(fingers.release(9001), 0);
    EXPECT_EQ(fingers.press(7, {0, 0}), 0); // the freed index is taken again
    // An id that was never pressed gives an empty result for both move and release, not a made-up
    // index.
    EXPECT_FALSE(fingers.move(12345, {0, 0}).has_value());
    EXPECT_FALSE(fingers.release(12345).has_value());
}

} // namespace
} // namespace razebrook
