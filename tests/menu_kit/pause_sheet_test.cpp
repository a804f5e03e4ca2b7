// The pause sheet: its buttons and their places, the pause and the heads-up layers through every way out,
// the settings sheet opened over it, back presses over that, and presses that arrive twice.
#include "engine/input/input_map.h"
#include "kit_fixture.h"
#include "menu_kit/pause_sheet.h"

#include <array>
#include <functional>

namespace razebrook
{
namespace
{

// Stands in for the game's settings sheet.
class StandInSettings : public Sheet
{
  public:
    // A title is all it needs: the tests look at its place in the stack, its look and its X.
    StandInSettings() { title_words = "Settings"; }
};

// Counts each signal of the pause sheet. Sheets slide here, as nothing makes them instant, so the
// tests run frames after opening and closing. Tests that loop over cases set the counters back
// themselves.
class PauseSheets : public test::KitFixture
{
  protected:
    // The cancel case presses Escape and relies on the default binding.
    PauseSheets() { InputMap::reset_to_defaults(); }

    // The options are set before the sheet opens, the signals are connected after it. The frames
    // at the end let the slide up finish, so a caller gets a sheet that is ready for taps.
    PauseSheet* open_pause(bool has_restart = true, bool with_factory = true)
    {
        auto made = std::make_unique<PauseSheet>();
        made->has_restart = has_restart;
        if (with_factory)
        {
            made->settings_sheet_factory = [this]
            {
                // Counted apart from settings_pressed, so a test can tell a reported press from a
                // sheet that was really made.
                ++settings_made;
                return std::make_unique<StandInSettings>();
            };
        }
        PauseSheet* pause = open(std::move(made));
        pause->keep(pause->resumed.connect([this] { ++resumed; }));
        pause->keep(pause->restart_pressed.connect([this] { ++restarts; }));
        pause->keep(pause->home_pressed.connect(
            [this]
            {
                ++homes;
                // The handler finds every sheet gone and the tree running.
                home_saw_open_sheet = Sheet::any_open();
                home_saw_pause = tree.is_paused();
            }));
        pause->keep(pause->settings_pressed.connect([this] { ++settings_pressed; }));
        frames(20);
        return pause;
    }
    Button* named(Sheet& sheet, const std::string& name) { return find<Button>(sheet, name); }

    int resumed = 0;
    int restarts = 0;
    int homes = 0;
    int settings_pressed = 0;
    int settings_made = 0;
    // Both start as true, the wrong answer, so a home handler that never ran cannot pass for one
    // that found the sheets gone and the tree running.
    bool home_saw_open_sheet = true;
    bool home_saw_pause = true;
};

// The names are compared as a whole list, so an extra button, a missing one or a changed order
// fails. The X counts as a button and comes last.
TEST_F(PauseSheets, HoldsExactlyResumeRestartSettingsHomeAndTheXWithResumeLargeAndLowInTheMiddle)
{
    struct Case
    {
        const char* name;
        bool has_restart;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {"with restart", true, {"Resume", "Restart", "Settings", "Home", "Close"}},
        {"without restart", false, {"Resume", "Settings", "Home", "Close"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PauseSheet* pause = open_pause(c.has_restart);
        std::vector<std::string> names;
        for (Button* b : buttons(*pause))
        {
            names.push_back(b->name());
        }
        EXPECT_EQ(names, c.buttons);
        EXPECT_EQ(pause->resume_button->text(), "Resume");
        EXPECT_EQ(pause->screen, "pause");
        EXPECT_EQ(pause->body()->get_node_as<Label>("Title")->text(), "Paused");
        layout();
        const Rect2 resume = pause->resume_button->global_rect();
        for (Button* b : buttons(*pause))
        {
            if (b != pause->resume_button)
            {
                // Compares areas, not widths or heights: Resume must cover at least twice the area
                // of any other button, the X included.
                EXPECT_GE(resume.size.x * resume.size.y, 2.0F * b->size().x * b->size().y) << b->name();
            }
        }
        const glm::vec2 middle = resume.position + resume.size * 0.5F;
        // The centre may be up to 54 px from the middle at 540, and must be at y 1404 or lower on
        // the screen, which is 0.6 of 2340.
        EXPECT_NEAR(middle.x, 540.0F, 54.0F);
        EXPECT_GE(middle.y, 0.6F * 2340.0F);
        Sheet::close_all();
        frames(1);
    }
}

// Each case opens a new pause sheet, leaves it one way and then meets the same checks. Resume,
// cancel and the X all send resumed once; Home sends home_pressed and no resumed.
TEST_F(PauseSheets, EveryWayOutRunsTheTreeAgainShowsTheLayersAndLeavesNoSheet)
{
    struct Case
    {
        const char* name;
        std::function<void(PauseSheet&)> leave;
        int resumed;
        int homes;
    };
    const Case cases[] = {
        {"Resume", [this](PauseSheet& p) { tap_on(*p.resume_button); }, 1, 0},
        {"the cancel action", [this](PauseSheet&) { key(Key::ESCAPE); }, 1, 0},
        {"the X", [this](PauseSheet& p) { tap_on(*p.close_button()); }, 1, 0},
        {"Settings, its X, then Home",
         [this](PauseSheet& p)
         {
             tap_on(*named(p, "Settings"));
             frames(20);
             // An ASSERT inside this lambda returns from the lambda alone; the checks after leave
             // still run.
             ASSERT_EQ(settings_made, 1);
             Sheet* settings = Sheet::top();
             ASSERT_NE(settings, &p);
             EXPECT_EQ(settings->look, p.look);
             EXPECT_EQ(visible_sheets(), 1);
             // The pause sheet stays in the stack under the settings sheet and is just hidden,
             // which is why its X can bring it back.
             EXPECT_FALSE(p.is_visible());
             tap_on(*settings->close_button());
             frames(20);
             EXPECT_TRUE(p.is_top());
             EXPECT_TRUE(p.is_visible_in_tree());
             EXPECT_TRUE(tree.is_paused()); // still paused under the settings sheet and after it
             EXPECT_FALSE(layers_shown());
             tap_on(*named(p, "Home"));
         },
         0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        resumed = homes = settings_made = 0;
        clock.step_msec(1000);
        PauseSheet* pause = open_pause();
        EXPECT_TRUE(tree.is_paused());
        EXPECT_FALSE(layers_shown());
        c.leave(*pause);
        // The slide down has to end before the stack and the menu_sheet group can be expected to
        // be empty.
        frames(20);
        EXPECT_EQ(resumed, c.resumed);
        EXPECT_EQ(homes, c.homes);
        EXPECT_FALSE(tree.is_paused());
        EXPECT_TRUE(layers_shown());
        EXPECT_FALSE(Sheet::any_open());
        EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
    }
    // Read after the loop: the last case is the one that goes home, and its handler wrote both
    // values.
    EXPECT_FALSE(home_saw_open_sheet);
    EXPECT_FALSE(home_saw_pause);
}

// The first request closes the settings sheet. The second comes before any frame has run and must
// not fall through to the pause sheet, or the game would resume although the player only meant to
// leave the settings.
TEST_F(PauseSheets, TwoBackRequestsInOneFrameOverSettingsShowThePauseSheetAgain)
{
    PauseSheet* pause = open_pause();
    tap_on(*named(*pause, "Settings"));
    frames(20);
    tree.notify(Notification::BACK_REQUEST);
    tree.notify(Notification::BACK_REQUEST);
    frames(20);
    // Comparing the whole stack shows both that the settings sheet is gone and that the pause
    // sheet is the one left.
    EXPECT_EQ(Sheet::stack(), std::vector<Sheet*>{pause});
    EXPECT_TRUE(pause->is_visible_in_tree());
    EXPECT_EQ(resumed, 0);
    EXPECT_TRUE(tree.is_paused());
}

// With no factory there is nothing to open, so the pause sheet must neither hide nor close; the
// press is still reported for a game that handles it.
TEST_F(PauseSheets, WithoutAFactorySettingsOnlyReportsThePress)
{
    PauseSheet* pause = open_pause(true, false);
    tap_on(*named(*pause, "Settings"));
    frames(20);
    EXPECT_EQ(settings_pressed, 1);
    EXPECT_EQ(Sheet::stack(), std::vector<Sheet*>{pause});
    EXPECT_TRUE(pause->is_visible_in_tree());
}

// The first press decides. Whatever follows it, the same button or another, must send nothing, so
// each row of counts adds up to one.
TEST_F(PauseSheets, APressThatArrivesTwiceSendsItsSignalOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(PauseSheet&)> first;
        std::function<void(PauseSheet&)> second;
        std::array<int, 4> counts; // resumed, restarts, homes, settings presses
    };
    const auto resume = [this](PauseSheet& p) { tap_on(*p.resume_button); };
    const auto x = [this](PauseSheet& p) { tap_on(*p.close_button()); };
    const auto back = [](PauseSheet& p) { p.back(); };
    // Restart, Home and Settings are pressed directly, not tapped at a place on the screen, so the
    // second press reaches the button even if the sheet has moved.
    const auto restart = [this](PauseSheet& p) { named(p, "Restart")->press(); };
    const auto home = [this](PauseSheet& p) { named(p, "Home")->press(); };
    const auto settings = [this](PauseSheet& p) { named(p, "Settings")->press(); };
    const Case cases[] = {
        {"Resume twice", resume, resume, {1, 0, 0, 0}},
        {"the X twice", x, x, {1, 0, 0, 0}},
        {"back twice", back, back, {1, 0, 0, 0}},
        {"Resume then the X", resume, x, {1, 0, 0, 0}},
        {"Restart twice", restart, restart, {0, 1, 0, 0}},
        {"Home twice", home, home, {0, 0, 1, 0}},
        {"Home then Restart", home, restart, {0, 0, 1, 0}},
        {"Resume then Settings", resume, settings, {1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // settings_made is left out on purpose of the reset list below: it must stay 0 through the
        // whole table, as Settings comes only after Resume has already closed the sheet.
        resumed = restarts = homes = settings_pressed = 0;
        PauseSheet* pause = open_pause();
        c.first(*pause);
        c.second(*pause); // during the slide down, or on a sheet already closed
        frames(20);
        EXPECT_EQ((std::array<int, 4>{resumed, restarts, homes, settings_pressed}), c.counts);
        EXPECT_FALSE(Sheet::any_open());
        EXPECT_EQ(settings_made, 0);
        EXPECT_FALSE(tree.is_paused());
    }
}

} // namespace
} // namespace razebrook
