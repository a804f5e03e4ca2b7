// The shell in the whole game: the back table, how the screens lead to one another (the stack after each
// step), a tap during the flight, and a headless walk from the start screen through a job and back.
#include "engine/ui/button.h"
#include "game/main.h"
#include "game/shell.h"
#include "main_run_fixture.h"
#include "menu_kit/pause_sheet.h"
#include "menu_kit/result_card.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using Stack = std::vector<std::string>;

class ShellFlow : public test::RunRoot
{
  protected:
    ShellFlow() : RunRoot("shell_flow_tests") {}

    Shell* shell() const { return root->shell(); }
    [[nodiscard]] Stack stack() const { return root->screens.names(); }

    template <typename T> T* find(const std::string& name) const
    {
        T* found = nullptr;
        shell()->walk(
            [&](Node& n)
            {
                if (n.name() == name && n.is_inside_tree())
                {
                    found = dynamic_cast<T*>(&n);
                }
                return found == nullptr;
            });
        return found;
    }
    // A finger's tap on the centre of a control.
    void tap_on(const Control& c)
    {
        Control::layout_tree(*tree->root());
        const Rect2 r = c.global_rect();
        tap(window(glm::dvec2(r.position + r.size * 0.5F)));
        frames(1);
    }
    void tap_named(const std::string& name)
    {
        auto* b = find<Button>(name);
        ASSERT_NE(b, nullptr) << name;
        tap_on(*b);
    }
    void back()
    {
        tree->notify(Notification::BACK_REQUEST);
        frames(1);
    }
    // Play lands: the flight over, nothing open.
    void into_play()
    {
        ASSERT_TRUE(frames_until([this] { return !root->in_flight() && root->screens.is_empty(); }, 400));
    }
    // The job brought down and the closing beat over: the result card on top.
    void to_the_result()
    {
        strike_columns();
        ASSERT_TRUE(frames_until([this] { return root->screens.top() == "result"; }, 1200));
        frames(30); // the card slides up
    }
    void open_pause()
    {
        root->pause_button()->press();
        frames(20);
    }

    [[nodiscard]] int undrawn() const { return count_of("paused behind nothing"); }
};

// [SECTION] Back

TEST_F(ShellFlow, BackOnALoneTitleQuitsAndKeepsItAndBackFromSettingsPopsToTheTitle)
{
    start_on_title();
    frames(2);
    back();
    EXPECT_TRUE(tree->quit_requested());
    EXPECT_EQ(stack(), Stack{"title"});

    start_on_title();
    frames(2);
    tap_named("Settings");
    EXPECT_EQ(stack(), (Stack{"title", "settings"}));
    back();
    EXPECT_FALSE(tree->quit_requested());
    EXPECT_EQ(stack(), Stack{"title"});
    EXPECT_TRUE(shell()->panel(Shell::TITLE)->is_visible());
}

// [SECTION] How the screens lead to one another

TEST_F(ShellFlow, EachStepLeavesTheStackThePartSays)
{
    enum class From
    {
        BOOT,
        TITLE,
        NEW_TITLE, // a career that has not seen the intro
        INTRO,
        PLAY,
        PAUSE,
        RESULT,
    };
    struct Row
    {
        const char* name;
        From from;
        std::function<void()> act;
        Stack after;
        bool flight = false; // the flight in runs afterwards
    };
    const auto press = [this](const char* name) { return [this, name] { tap_named(name); }; };
    const auto on_card = [this](const char* name)
    {
        return [this, name]
        {
            auto* card = dynamic_cast<ResultCard*>(shell()->sheet_for("result"));
            ASSERT_NE(card, nullptr);
            card->finish_count();
            tap_named(name);
            frames(30);
        };
    };
    const std::vector<Row> rows = {
        {"a player's start", From::BOOT, [] {}, {"title"}},
        {"title, Play, intro not seen", From::NEW_TITLE, press("Play"), {"title", "intro"}},
        {"title, Play, intro seen", From::TITLE, press("Play"), {}, true},
        {"title, Map", From::TITLE, press("Map"), {"title", "map"}},
        {"title, Yard", From::TITLE, press("Yard"), {"title", "yard"}},
        {"title, Settings", From::TITLE, press("Settings"), {"title", "settings"}},
        {"title, back", From::TITLE, [this] { back(); }, {"title"}},
        {"intro, Skip", From::INTRO, press("IntroSkip"), {}, true},
        {"intro, its last line ends", From::INTRO, [this] { frames(16 * 60); }, {}, true},
        {"intro, back", From::INTRO, [this] { back(); }, {"title"}},
        {"play, the pause button", From::PLAY, [this] { open_pause(); }, {"pause"}},
        {"play, focus lost",
         From::PLAY,
         [this]
         {
             tree->notify(Notification::APP_FOCUS_OUT);
             frames(1);
         },
         {"pause"}},
        {"pause, Resume", From::PAUSE, press("Resume"), {}},
        {"pause, X", From::PAUSE, press("Close"), {}},
        {"pause, back", From::PAUSE, [this] { back(); }, {}},
        {"pause, Restart job", From::PAUSE, press("Restart"), {}, true},
        {"pause, Home", From::PAUSE, press("Home"), {"title"}},
        {"play, the closing interlude ends", From::PLAY, [this] { to_the_result(); }, {"result"}},
        {"result, Next job", From::RESULT, on_card("Next"), {}, true},
        {"result, Home", From::RESULT, on_card("Home"), {"title"}},
        {"result, back",
         From::RESULT,
         [this]
         {
             back();
             frames(30);
         },
         {"title"}},
        {"result, Yard", From::RESULT, on_card("Extra"), {"result", "yard"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        start();
        // A fresh career after the boot's load, since the rows share one user folder.
        root->state = SaveState();
        root->state.intro_seen = row.from != From::NEW_TITLE && row.from != From::INTRO;
        root->state.discover_upgrade("cable"); // the Yard button shows
        root->choose_job(1);
        root->shell()->sync();
        frames(2);
        switch (row.from)
        {
        case From::INTRO:
            tap_named("Play");
            frames(30); // past the skip guard
            break;
        case From::PLAY:
        case From::PAUSE:
        case From::RESULT:
            tap_named("Play");
            into_play();
            if (row.from == From::PAUSE)
            {
                open_pause();
            }
            if (row.from == From::RESULT)
            {
                to_the_result();
            }
            break;
        default:
            break;
        }
        row.act();
        frames(20); // slides and fades
        EXPECT_EQ(stack(), row.after);
        if (row.flight)
        {
            ASSERT_TRUE(frames_until([this] { return root->in_flight(); }, 60));
        }
        else
        {
            frames(40);
            EXPECT_FALSE(root->in_flight());
        }
    }
}

// [SECTION] The flight

TEST_F(ShellFlow, ATapDuringTheFlightLandsItAndOpensNoPause)
{
    start_on_title();
    frames(2);
    tap_named("Play");
    ASSERT_TRUE(root->in_flight());
    frames(21); // past the guard
    Control::layout_tree(*tree->root());
    const Rect2 pause = root->pause_button()->global_rect();
    tap(window(glm::dvec2(pause.position + pause.size * 0.5F)));
    frames(3);
    EXPECT_FALSE(root->in_flight());
    EXPECT_TRUE(root->screens.is_empty());
    EXPECT_EQ(shell()->sheet_for("pause"), nullptr);
    EXPECT_FALSE(Sheet::any_open());
}

// [SECTION] A whole walk

TEST_F(ShellFlow, AWalkFromTheTitleThroughJobOneAndBackToTheTitleShowsEveryScreen)
{
    start();
    frames(2);
    ASSERT_EQ(stack(), Stack{"title"});
    tap_named("Play");
    ASSERT_EQ(stack(), (Stack{"title", "intro"}));
    frames(30);
    tap_named("IntroSkip");
    EXPECT_TRUE(root->state.intro_seen);
    into_play();

    BotMemory mem;
    ASSERT_TRUE(frames_until(
        [&]
        {
            root->_bot_step("operator", mem);
            return root->screens.top() == "result";
        },
        Main::DEV_GUARD_STEPS * 6));
    frames(40);
    auto* card = dynamic_cast<ResultCard*>(shell()->sheet_for("result"));
    ASSERT_NE(card, nullptr);
    auto* stars = find<Shell::StarRow>("Stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->stars, root->last_score().stars);
    // The clear's events found parts before the card was made (a clean first job finds several), so its
    // extra button goes to the yard; with none found it would be the ledger.
    ASSERT_GT(root->state.progress->found_count(), 0);
    EXPECT_EQ(card->extra_words, "Yard");
    EXPECT_EQ(card->title_words, "Job 1 down");
    card->finish_count();
    tap_on(*card->primary_button);
    ASSERT_TRUE(frames_until([this] { return root->in_flight(); }, 60));
    EXPECT_EQ(root->yard->swing ? root->yard->swing->swings : 0, 0);
    into_play();

    open_pause();
    ASSERT_NE(shell()->sheet_for("pause"), nullptr);
    tap_named("Resume");
    frames(20);
    EXPECT_TRUE(root->screens.is_empty());
    open_pause();
    tap_named("Home");
    frames(20);
    EXPECT_EQ(stack(), Stack{"title"});
    EXPECT_TRUE(shell()->panel(Shell::TITLE)->is_visible());
    EXPECT_EQ(undrawn(), 0);
}

} // namespace
} // namespace razebrook
