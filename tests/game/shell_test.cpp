// The shell over a recording root: the stack's sync, its panels and their places, the Yard button's gold
// dot, tap wiring, sheets opened and closed by the stack, names nothing draws, the pause sheet's wiring and
// the star row's corners.
#include "engine/draw/font.h"
#include "engine/platform/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "face_check.h"
#include "game/main.h"
#include "game/shell.h"
#include "game/ui_theme.h"
#include "menu_kit/kit_fixture.h"
#include "menu_kit/pause_sheet.h"
#include "menu_kit/result_card.h"
#include "shell_fixture.h"
#include "sim/job.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// The cast to unsigned char is needed because toupper is undefined for a negative char, which the
// bytes of the middle dot can be. In the C locale those bytes come back unchanged.
std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

// Drives the shell through the stack of a recording root. A test changes the root's state or its
// names, calls sync(), or open() and close(), which also act on the shell, then runs frames for
// the slides and fades. It checks the panels, the sheets and the calls that the root wrote down.
class ShellScreens : public test::ShellFixture
{
  protected:
    // A result card made from `record` and slid up, the shell started first when it is not yet.
    ResultCard* open_card(const ResultWords& record)
    {
        // The record has to be in the root before the card is opened, because the card takes its
        // words from there when it is made.
        root.result = record;
        root.screens.clear();
        // start() adds a new Shell each time, so a test that opens several cards in a loop must
        // start it only once.
        if (shell == nullptr)
        {
            start();
        }
        // With the stack cleared above, this lets the shell drop the former card, so that open()
        // makes a new one from the new record.
        shell->sync();
        shell->open("result");
        frames(20);
        return dynamic_cast<ResultCard*>(shell->sheet_for("result"));
    }
    Rect2 rect_of(const Control& c)
    {
        layout();
        return c.global_rect();
    }
};

// [SECTION] The stack

TEST_F(ShellScreens, BlocksExactlyWhileTheStackHoldsAName)
{
    start();
    EXPECT_FALSE(shell->blocking());
    EXPECT_TRUE(root.play_controls);
    // The screen names are string views, which don't turn into a std::string by themselves, hence
    // the explicit one.
    shell->open(std::string(Shell::SETTINGS));
    EXPECT_TRUE(shell->blocking());
    EXPECT_FALSE(root.play_controls);
    shell->close(); // one back press pops the last name
    EXPECT_FALSE(shell->blocking());
    EXPECT_TRUE(root.play_controls);
}

TEST_F(ShellScreens, ShowsThePanelOnTopAloneAndHidesItUnderASheetOrDuringTheFlight)
{
    start({"title"});
    Control* title = shell->panel(Shell::TITLE);
    Control* intro = shell->panel(Shell::INTRO);
    EXPECT_TRUE(title->is_visible());
    EXPECT_FALSE(intro->is_visible());
    shell->open("pause");
    EXPECT_FALSE(title->is_visible()); // a panel under a sheet is hidden
    // The stack is changed behind the shell's back from here on, so nothing on screen follows
    // until sync() is called.
    root.screens.clear();
    root.screens.push("title");
    root.screens.push("intro");
    shell->sync();
    EXPECT_FALSE(title->is_visible());
    EXPECT_TRUE(intro->is_visible());
    EXPECT_FALSE(root.play_controls);
    // With no name left on the stack, the flight and the closing beat are each tried alone. Either
    // one must be enough to keep the play controls hidden, and they return only when both are
    // over.
    root.screens.clear();
    root.flight = true;
    shell->sync();
    EXPECT_FALSE(root.play_controls); // the flight keeps the controls hidden
    root.flight = false;
    root.closing_beat = true;
    shell->sync();
    EXPECT_FALSE(root.play_controls);
    root.closing_beat = false;
    shell->sync();
    EXPECT_TRUE(root.play_controls);
}

TEST_F(ShellScreens, APanelThatComesOnTopFadesInOverAQuarterSecond)
{
    start();
    shell->open("title");
    Control* title = shell->panel(Shell::TITLE);
    // No frame has run since open(), so this is the very start of the fade.
    EXPECT_FLOAT_EQ(title->modulate().a, 0.0F);
    // At 60 frames a second 8 frames are 0.13 s of the 0.25 s fade, a little over half. The 10
    // that follow bring it to 0.3 s, past the end.
    frames(8); // about half the fade
    EXPECT_GT(title->modulate().a, 0.3F);
    EXPECT_LT(title->modulate().a, 0.7F);
    frames(10);
    EXPECT_FLOAT_EQ(title->modulate().a, 1.0F);
}

TEST_F(ShellScreens, EveryScreenNameIsExactlyOneOfAPanelAndASheet)
{
    for (std::string_view name : {Shell::TITLE, Shell::INTRO, Shell::RESULT, Shell::PAUSE, Shell::SETTINGS,
                                  Shell::YARD, Shell::LEDGER, Shell::MAP})
    {
        const bool panel = std::find(Shell::PANELS.begin(), Shell::PANELS.end(), name) != Shell::PANELS.end();
        const bool sheet = std::find(Shell::SHEETS.begin(), Shell::SHEETS.end(), name) != Shell::SHEETS.end();
        // Comparing two bools for inequality is an exclusive or: a name in both lists fails, and
        // so does a name in neither.
        EXPECT_NE(panel, sheet) << name;
    }
    EXPECT_TRUE(Shell::is_live("yard"));
    EXPECT_FALSE(Shell::is_live("pause"));
}

TEST_F(ShellScreens, ANameNothingDrawsIsLoggedOnceAndOneBackPressLeavesIt)
{
    start({"title"});
    for (const char* name : {"nowhere", "elsewhere"})
    {
        SCOPED_TRACE(name);
        // The second round opens the same name again and still expects a count of one, so the log
        // line comes once per name and not once per opening. The extra sync() and the frames give
        // a repeated line the chance to appear.
        for (int i = 0; i < 2; ++i)
        {
            shell->open(name);
            shell->sync();
            frames(3);
            EXPECT_EQ(logged(std::string("'") + name + "' is on the screen stack"), 1);
            shell->close();
            EXPECT_EQ(root.screens.names(), std::vector<std::string>{"title"});
            EXPECT_TRUE(shell->panel(Shell::TITLE)->is_visible());
        }
    }
    // One line for each of the two names, over four openings.
    EXPECT_EQ(logged("paused behind nothing"), 2);
}

// [SECTION] Sheets

TEST_F(ShellScreens, AnOpenedSheetShowsAndAfterTheStackIsClearedSlidesAwayWithin400Ms)
{
    start();
    shell->open("pause");
    frames(4);
    Sheet* pause = shell->sheet_for("pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->is_visible_in_tree());
    // The kit may free the sheet once it has slid out, which would leave a plain pointer dangling.
    // The handle can still be asked whether the node lives.
    const NodeHandle<Sheet> held(pause);
    root.screens.clear();
    shell->sync();
    ASSERT_TRUE(held.alive());
    EXPECT_TRUE(held->is_visible_in_tree()); // it slides out as the kit closes it
    // The shell lets go of the sheet as soon as its name is off the stack, even though the sheet
    // is still on screen sliding away.
    EXPECT_EQ(shell->sheet_for("pause"), nullptr);
    // 24 frames at 60 a second are the 400 ms of the test's name.
    frames(24);
    // Either ending is accepted, freed or only hidden. alive() has to be asked first, since the
    // node can't be reached once it is gone.
    EXPECT_FALSE(held.alive() && held->is_visible_in_tree());
    EXPECT_TRUE(root.screens.is_empty());
}

TEST_F(ShellScreens, TheSheetsXPopsItsNameAndADeeperNameKeepsItsSheet)
{
    start();
    shell->open("pause");
    frames(20);
    Sheet* pause = shell->sheet_for("pause");
    ASSERT_NE(pause, nullptr);
    // The sheet has had 20 frames to slide in, so the button is at rest when it is tapped. The X
    // has to take the name off the root's stack and not merely close the sheet, or the game would
    // stay blocked behind nothing.
    tap_on(*pause->close_button());
    frames(20);
    EXPECT_TRUE(root.screens.is_empty());
    EXPECT_EQ(shell->sheet_for("pause"), nullptr);
    EXPECT_TRUE(root.play_controls);
}

TEST_F(ShellScreens, ThePauseSheetReadsResumeRestartJobSettingsHome)
{
    start();
    shell->open("pause");
    frames(20);
    Sheet* pause = shell->sheet_for("pause");
    ASSERT_NE(pause, nullptr);
    std::vector<std::string> words;
    for (Button* b : buttons(*pause))
    {
        auto* button = dynamic_cast<Button*>(b);
        // The X is left out because only the sheet's rows are compared.
        if (button != nullptr && b != pause->close_button())
        {
            // Raised to capitals so that the test holds whichever case the button keeps its text
            // in.
            words.push_back(upper(button->text()));
        }
    }
    EXPECT_EQ(words, (std::vector<std::string>{"RESUME", "RESTART JOB", "SETTINGS", "HOME"}));
    // An open pause sheet does not pause the node tree itself, so nodes go on being stepped behind
    // it.
    EXPECT_FALSE(tree.is_paused());
}

TEST_F(ShellScreens, ThePauseSheetsRestartAndHomeLeaveTheSiteThenFlyOrGoToTheTitle)
{
    struct Case
    {
        const char* button;
        // The whole list is compared, order included: Restart must leave the site before the
        // flight begins, and Resume must ask nothing of the root.
        std::vector<std::string> calls;
        std::vector<std::string> stack;
    };
    const Case cases[] = {
        {"Restart", {"abandon_site", "begin_flight"}, {}},
        {"Home", {"abandon_site"}, {"title"}},
        {"Resume", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        root.calls.clear();
        root.screens.clear();
        // All cases run over one shell. The calls and the stack are cleared at the top of each
        // round so that one case's leavings are not read as the next one's.
        if (shell == nullptr)
        {
            start();
        }
        shell->open("pause");
        frames(20);
        Sheet* pause = shell->sheet_for("pause");
        ASSERT_NE(pause, nullptr);
        tap_on(*find<Button>(*pause, c.button));
        frames(20);
        EXPECT_EQ(root.calls, c.calls);
        EXPECT_EQ(root.screens.names(), c.stack);
        EXPECT_EQ(shell->sheet_for("pause"), nullptr);
        EXPECT_FALSE(Sheet::any_open());
    }
}

// [SECTION] The result card

TEST_F(ShellScreens, ResultCardsAreMadeFromTheRecordsWords)
{
    // Each row pairs a record with what the card must show. The record's fields are, in order, the
    // title, whether the job was lost, the stars, the pay, the swings, a line of detail and the
    // news.
    struct Case
    {
        const char* name;
        ResultWords record;
        bool part_found;
        // What the card shows.
        const char* title;
        bool won;
        int stars; // -1: no star row
        std::vector<ResultCard::Figure> numbers;
        const char* why;
        const char* extra;
        const char* news; // the caption over the primary button, or none
    };
    // clang-format off
    const Case cases[] = {
        {"won", {"JOB 1 DOWN", false, 2, 1082, 4, "MILL ROW  ·  4 SWINGS, TARGET 5", ""}, false,
         "Job 1 down", true, 2, {{"Paid", 1082}, {"Swings", 4}}, "", "Ledger", nullptr},
        {"won with news and a part", {"JOB 2 DOWN", false, 3, 900, 6, "W", "RIVAL CREW: 7 SWINGS"}, true,
         "Job 2 down", true, 3, {{"Paid", 900}, {"Swings", 6}}, "", "Yard", "Rival crew: 7 swings"},
        {"no stars", {"JOB 3 DOWN", false, 0, 10, 9, "W", ""}, false,
         "Job 3 down", true, 0, {{"Paid", 10}, {"Swings", 9}}, "", "Ledger", nullptr},
        {"one star", {"JOB 3 DOWN", false, 1, 10, 9, "W", ""}, false,
         "Job 3 down", true, 1, {{"Paid", 10}, {"Swings", 9}}, "", "Ledger", nullptr},
        {"no keys", {}, false,
         "Job done", true, 0, {{"Paid", 0}, {"Swings", 0}}, "", "Ledger", nullptr},
        {"lost with news", {"BURIED", true, 0, 0, 7, "ON THE CRANE", "THE BACK COLUMNS HELD IT UP"}, false,
         "Buried", false, -1, {}, "The back columns held it up", "Ledger", nullptr},
        {"lost without news", {"BURIED", true, 0, 0, 7, "MILL ROW  ·  7 SWINGS, TARGET 5", ""}, false,
         "Buried", false, -1, {}, "MILL ROW  ·  7 SWINGS, TARGET 5", "Ledger", nullptr},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new career for each row, or the part found in the second one would turn the extra
        // button of every later row into Yard.
        root.state = SaveState();
        if (c.part_found)
        {
            ASSERT_TRUE(root.state.discover_upgrade("cable"));
        }
        ResultCard* card = open_card(c.record);
        ASSERT_NE(card, nullptr);
        // The records are in capitals and the card is not: "JOB 1 DOWN" becomes "Job 1 down". A
        // record with no title at all gives "Job done".
        EXPECT_EQ(card->title_words, c.title);
        EXPECT_EQ(card->won, c.won);
        EXPECT_EQ(card->words.at("next"), "Next job");
        EXPECT_EQ(card->numbers, c.numbers);
        // Empty on a win. On a loss it is the news when there is any, and otherwise the record's
        // detail line, as in the last two rows.
        EXPECT_EQ(card->why, c.why);
        EXPECT_EQ(card->extra_words, c.extra);
        EXPECT_NEAR(card->look->scrim.a, Shell::RESULT_SCRIM_ALPHA, 1e-6F);
        auto* stars = find<Shell::StarRow>(*card, "Stars");
        // A missing row counts as -1, which keeps a loss, with no star row, apart from a win with
        // no stars, which has a row showing 0.
        EXPECT_EQ(stars == nullptr ? -1 : stars->stars, c.stars);
        auto* news = find<Label>(*card, "News");
        // The caption must be there exactly when the row names one. A loss uses its news up as the
        // reason, so it has no caption even when the record carries news.
        ASSERT_EQ(news != nullptr, c.news != nullptr);
        if (news != nullptr)
        {
            EXPECT_EQ(upper(news->text()), upper(c.news));
            // Same parent and the index just before the button's, so nothing can stand between the
            // caption and the button.
            EXPECT_EQ(news->index_in_parent() + 1, card->primary_button->index_in_parent());
            EXPECT_EQ(news->parent(), card->primary_button->parent());
        }
        // The card is given time to slide away before the next row opens its own.
        root.screens.clear();
        shell->sync();
        frames(20);
    }
}

TEST_F(ShellScreens, NextAndRetryLeaveForTheNextFlightAndHomeAndBackForTheTitle)
{
    struct Case
    {
        const char* name;
        bool lost;
        const char* button; // none: the back request
        const char* call;
    };
    const Case cases[] = {
        {"next", false, "Next", "dismiss_result"},
        {"retry", true, "Retry", "dismiss_result"},
        {"home on a win", false, "Home", "dismiss_result(home)"},
        {"home on a loss", true, "Home", "dismiss_result(home)"},
        {"back", false, nullptr, "dismiss_result(home)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        root.calls.clear();
        ResultCard* card = open_card(ResultWords{"JOB 1 DOWN", c.lost, 2, 100, 3, "W", ""});
        ASSERT_NE(card, nullptr);
        card->finish_count();
        // A row without a button sends the back request to the tree instead, which must end the
        // same way as Home.
        if (c.button != nullptr)
        {
            tap_on(*find<Button>(*card, c.button));
        }
        else
        {
            tree.notify(Notification::BACK_REQUEST);
        }
        frames(20);
        // Exactly one call: a press that also reached the root through the closing of the sheet
        // would show up here as a second one.
        EXPECT_EQ(root.calls, std::vector<std::string>{c.call});
        EXPECT_TRUE(root.screens.is_empty());
        EXPECT_FALSE(Sheet::any_open());
    }
}

TEST_F(ShellScreens, ClosingWhatTheCardsExtraButtonOpenedShowsAFreshCardCountingAgain)
{
    root.result = ResultWords{"JOB 1 DOWN", false, 1, 500, 3, "W", ""};
    start({"result"});
    frames(20);
    auto* card = dynamic_cast<ResultCard*>(shell->sheet_for("result"));
    ASSERT_NE(card, nullptr);
    card->finish_count();
    // Held so that the first card can be shown to be gone, and not just hidden, once the ledger
    // has opened over it.
    const NodeHandle<Sheet> first(card);
    tap_on(*find<Button>(*card, "Extra"));
    frames(20);
    EXPECT_EQ(root.screens.names(), (std::vector<std::string>{"result", "ledger"}));
    // The name "result" is still on the stack at this point, but its card is not kept while it is
    // covered. The shell makes another when the name comes back on top.
    EXPECT_FALSE(first.alive());
    ASSERT_NE(shell->sheet_for("ledger"), nullptr);
    shell->close(); // one back press leaves the ledger
    // Kept short, because is_counting() below needs the new card's count to be still running.
    frames(16);
    auto* fresh = dynamic_cast<ResultCard*>(shell->sheet_for("result"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->is_visible_in_tree());
    // The first card's count was ended by hand, so a count in progress proves that this is a new
    // card and not the old one shown again.
    EXPECT_TRUE(fresh->is_counting());
    EXPECT_EQ(root.screens.names(), std::vector<std::string>{"result"});
}

// [SECTION] Taps

TEST_F(ShellScreens, EveryButtonOnBothPanelsIsWiredToTheTap)
{
    start({"title"});
    int wired = 0;
    for (std::string_view name : Shell::PANELS)
    {
        for (Button* b : buttons(*shell->panel(name)))
        {
            EXPECT_TRUE(b->has_meta("tapped")) << b->name();
            ++wired;
        }
    }
    // Guards against the loop passing because it found no buttons to look at.
    EXPECT_GT(wired, 3);
    // The mark alone doesn't prove that anything is connected, so one real tap must reach the
    // root, and only once.
    tap_on(*find<Button>(*shell, "Map"));
    EXPECT_EQ(root.taps, 1);
}

TEST_F(ShellScreens, AButtonAddedLaterUnderAWiredControlTapsExactlyOnce)
{
    start({"title"});
    shell->open("pause");
    frames(20);
    Sheet* pause = shell->sheet_for("pause");
    ASSERT_NE(pause, nullptr);
    // Both buttons are added after the shell has wired their surroundings, one inside an open
    // sheet and one on the start screen's own row.
    Button* late = pause->body()->add_child(std::make_unique<Button>("Late"));
    auto* row = find<HBoxContainer>(*shell, "Secondary");
    Button* later = row->add_child(std::make_unique<Button>("Later"));
    // The first sync() has to wire the new buttons and the second must leave them alone. Wired
    // twice, one press would count two taps.
    shell->sync();
    shell->sync();
    for (Button* b : {late, later})
    {
        SCOPED_TRACE(b->name());
        EXPECT_TRUE(b->has_meta("tapped"));
        const int before = root.taps;
        // Pressed directly, since the start screen is hidden under the pause sheet and a finger
        // could not reach the second button.
        b->press();
        EXPECT_EQ(root.taps, before + 1);
    }
}

// [SECTION] The start screen

TEST_F(ShellScreens, TheStartScreensPiecesStandWhereThePartPlacesThem)
{
    ASSERT_TRUE(root.state.discover_upgrade("cable")); // the Yard button shows
    start({"title"});
    struct Case
    {
        const char* name;
        Rect2 rect;
    };
    const Case cases[] = {
        {"TitleArt", {{0.0F, 210.0F}, {1080.0F, 600.0F}}},
        {"Play", {{140.0F, 1530.0F}, {800.0F, 210.0F}}},
        {"Words", {{40.0F, 1373.0F}, {1000.0F, 135.0F}}},
        {"Secondary", {{40.0F, 2055.0F}, {1000.0F, 135.0F}}},
        {"IntroLine", {{60.0F, 870.0F}, {960.0F, 600.0F}}},
        {"IntroSkip", {{240.0F, 1985.0F}, {600.0F, 135.0F}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The two intro pieces are measured while their panel is hidden, so its layout must
        // already hold before the intro is first shown. Play, for one, is centred: 140 + 800 + 140
        // makes the canvas width of 1080.
        const Rect2 r = rect_of(*find<Control>(*shell, c.name));
        EXPECT_NEAR(r.position.x, c.rect.position.x, 0.5F);
        EXPECT_NEAR(r.position.y, c.rect.position.y, 0.5F);
        EXPECT_NEAR(r.size.x, c.rect.size.x, 0.5F);
        EXPECT_NEAR(r.size.y, c.rect.size.y, 0.5F);
    }
    for (const char* name : {"Map", "Yard", "Settings"})
    {
        EXPECT_GE(rect_of(*find<Control>(*shell, name)).size.x, Shell::SMALL_MIN_WIDTH_PX) << name;
    }
    auto* words = find<Label>(*shell, "Words");
    EXPECT_EQ(words->mouse_filter(), Control::MouseFilter::IGNORE);
    EXPECT_TRUE(words->is_in_group("menu_status"));
    EXPECT_EQ(words->text(), "Job 1, Mill Row Works");
    EXPECT_EQ(buttons(*shell->panel(Shell::TITLE)).size(), 4U); // Play, Map, Yard, Settings: no Ledger
}

TEST_F(ShellScreens, TheYardButtonShowsWithAFoundPartAndWearsTheGoldDotWhileARungIsAffordable)
{
    struct Case
    {
        const char* name;
        // `found` and `rich` are what the row sets up, `yard` and `dot` what must be seen. The
        // first row has the money but no part, so wealth alone brings up neither the button nor
        // the dot.
        bool found;
        bool rich;
        bool yard;
        bool dot;
    };
    const Case cases[] = {
        {"no part found", false, true, false, false},
        {"a part and no salvage", true, false, true, false},
        {"an affordable rung", true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        root.state = SaveState();
        if (c.found)
        {
            ASSERT_TRUE(root.state.discover_upgrade("cable"));
        }
        root.state.salvage = c.rich ? 1000000 : 0;
        if (shell == nullptr)
        {
            start({"title"});
        }
        // Synced twice so that a dot added on every sync would show in the count at the end.
        shell->sync();
        shell->sync();
        auto* yard = find<Button>(*shell, "Yard");
        EXPECT_EQ(yard->is_visible(), c.yard);
        auto* dot = find<Control>(*yard, "GoldDot");
        // The dot may not have been made yet, so a missing one counts as hidden.
        EXPECT_EQ(dot != nullptr && dot->is_visible(), c.dot);
        if (c.dot)
        {
            const Rect2 d = rect_of(*dot);
            const Rect2 y = rect_of(*yard);
            // The dot overhangs the button's top right corner by the same distance on both axes.
            // As y grows downwards, its top lies above the button's.
            EXPECT_NEAR(d.end().x, y.end().x + Shell::GOLD_DOT_OUT_PX, 0.5F);
            EXPECT_NEAR(d.position.y, y.position.y - Shell::GOLD_DOT_OUT_PX, 0.5F);
            EXPECT_NEAR(d.size.x, Shell::GOLD_DOT_PX, 0.5F);
            // The dot lies over the button's corner, so it must not take the taps meant for the
            // button.
            EXPECT_EQ(dot->mouse_filter(), Control::MouseFilter::IGNORE);
        }
    }
    int dots = 0;
    shell->walk(
        [&](Node& n)
        {
            dots += n.name() == "GoldDot" ? 1 : 0;
            return true;
        });
    EXPECT_EQ(dots, 1); // made once, then only shown or hidden
}

TEST_F(ShellScreens, TheSmallButtonsOpenTheirScreensOverTheTitle)
{
    start({"title"});
    // The Yard button stays hidden until a part is found. The shell is already up here, so it
    // needs the sync() to notice.
    root.state.discover_upgrade("cable");
    shell->sync();
    const std::array<std::pair<const char*, const char*>, 3> cases = {
        {{"Map", "map"}, {"Yard", "yard"}, {"Settings", "settings"}}};
    for (const auto& [button, screen] : cases)
    {
        SCOPED_TRACE(button);
        tap_on(*find<Button>(*shell, button));
        EXPECT_EQ(root.screens.names(), (std::vector<std::string>{"title", screen}));
        shell->close();
        frames(20); // the sheet slides away before the start screen takes taps again
    }
}

TEST_F(ShellScreens, PlayFromTheTitleFadesItOutAndATapDuringTheFadeFallsThrough)
{
    start({"title"});
    tap_on(*find<Button>(*shell, "Play"));
    EXPECT_EQ(root.calls, (std::vector<std::string>{"press_play", "begin_flight"}));
    EXPECT_TRUE(root.screens.is_empty());
    Control* title = shell->panel(Shell::TITLE);
    EXPECT_EQ(shell->fading(), title);
    // The stack is already empty, yet the panel stays visible until its fade ends. Its buttons
    // must ignore the finger meanwhile, or a second tap would press Play again instead of reaching
    // the game.
    EXPECT_TRUE(title->is_visible());
    EXPECT_EQ(find<Button>(*title, "Play")->mouse_filter(), Control::MouseFilter::IGNORE);
    frames(12);
    EXPECT_GT(title->modulate().a, 0.2F);
    EXPECT_LT(title->modulate().a, 0.8F);
    frames(20);
    EXPECT_EQ(shell->fading(), nullptr);
    EXPECT_FALSE(title->is_visible());
    // Once hidden, the panel gets its full alpha and its buttons' mouse filter back, so the next
    // showing doesn't start from a faded panel that can't be tapped.
    EXPECT_FLOAT_EQ(title->modulate().a, 1.0F);
    EXPECT_EQ(find<Button>(*title, "Play")->mouse_filter(), Control::MouseFilter::STOP);
}

TEST_F(ShellScreens, TheTitleBackOnTopMidFadeStopsTheFadeOutAndFadesIn)
{
    start({"title"});
    tap_on(*find<Button>(*shell, "Play"));
    frames(10);
    // The panel comes back 10 frames into its fade out. The running fade has to be dropped here
    // and the buttons made to take taps again at once, not when the fade would have ended.
    shell->open("title");
    Control* title = shell->panel(Shell::TITLE);
    EXPECT_EQ(shell->fading(), nullptr);
    EXPECT_EQ(find<Button>(*title, "Play")->mouse_filter(), Control::MouseFilter::STOP);
    // Longer than the whole fade out, so a fade that was left running would have hidden the panel
    // by now.
    frames(40);
    EXPECT_TRUE(title->is_visible());
    EXPECT_FLOAT_EQ(title->modulate().a, 1.0F);
}

TEST_F(ShellScreens, PlayOnANewCareerOpensTheIntroAndItsSkipOrAPressOnItReachesTheRoot)
{
    // Without this Play goes straight to the flight, as in the tests above.
    root.state.intro_seen = false;
    start({"title"});
    tap_on(*find<Button>(*shell, "Play"));
    EXPECT_EQ(root.screens.names(), (std::vector<std::string>{"title", "intro"}));
    frames(2);
    EXPECT_EQ(find<Label>(*shell, "IntroLine")->text(), root.intro_text);
    EXPECT_FLOAT_EQ(find<Label>(*shell, "IntroLine")->modulate().a, 0.5F);
    EXPECT_EQ(shell->panel(Shell::TITLE)->is_visible(), false);
    tap_on(*find<Button>(*shell, "IntroSkip"));
    // Counted rather than compared as a list, because the calls made by Play are still in it.
    EXPECT_EQ(std::count(root.calls.begin(), root.calls.end(), "skip_intro"), 1);
    EXPECT_TRUE(root.screens.is_empty());

    // A press anywhere on the panel skips too, once for one touch.
    root.calls.clear();
    root.screens.push("title");
    root.screens.push("intro");
    shell->sync();
    // Well above the intro line, which starts at y 870, and far from the Skip button at y 1985, so
    // only the panel itself can take the touch.
    tap({540.0F, 400.0F});
    // One touch is a press and a release. The exact list shows that only one of them skips.
    EXPECT_EQ(root.calls, (std::vector<std::string>{"skip_intro", "begin_flight"}));
    EXPECT_TRUE(root.screens.is_empty());
}

// [SECTION] The star row

TEST_F(ShellScreens, StarPointsAreTenCornersFromStraightUpAtRAndTheInnerShare)
{
    const glm::vec2 c{100.0F, 50.0F};
    const std::vector<glm::vec2> p = Shell::star_points(c, 82.0F);
    ASSERT_EQ(p.size(), 10U);
    EXPECT_NEAR(p[0].x, 100.0F, 1e-4F);
    EXPECT_NEAR(p[0].y, 50.0F - 82.0F, 1e-4F);
    for (std::size_t k = 0; k < p.size(); ++k)
    {
        SCOPED_TRACE(k);
        const float r = glm::length(p[k] - c);
        // Even corners are the tips at 82, odd ones the notches at 0.42 of that, which is 34.44.
        EXPECT_NEAR(r, k % 2 == 0 ? 82.0F : 0.42F * 82.0F, 1e-3F);
        // The corners are 36 degrees apart from -90, which is straight up because y grows
        // downwards. Corner 5 is at 90 degrees, the notch straight below the centre.
        const double want = (-90.0 + 36.0 * static_cast<double>(k)) * 3.14159265358979323846 / 180.0;
        const double got = std::atan2(static_cast<double>(p[k].y - c.y), static_cast<double>(p[k].x - c.x));
        // atan2 stays within half a turn either way while `want` runs on to 234 degrees at corner
        // 9, where atan2 gives -126. The remainder takes out that full turn before the two are
        // compared.
        EXPECT_NEAR(std::remainder(got - want, 2.0 * 3.14159265358979323846), 0.0, 1e-4);
    }
}

TEST_F(ShellScreens, TheStarRowCentresThreeStarsGapApartAtHalfItsHeight)
{
    Shell::StarRow row(2);
    row.set_size({1000.0F, Shell::StarRow::HEIGHT});
    EXPECT_EQ(row.stars, 2);
    EXPECT_EQ(row.custom_minimum_size().y, Shell::StarRow::HEIGHT);
    // In a row 1000 wide the middle star is at 500 and its neighbours 210 to either side. The 95
    // is half of HEIGHT.
    EXPECT_EQ(row.centre(0), glm::vec2(290.0F, 95.0F));
    EXPECT_EQ(row.centre(1), glm::vec2(500.0F, 95.0F));
    EXPECT_EQ(row.centre(2), glm::vec2(710.0F, 95.0F));
}

// [SECTION] Characters

TEST_F(ShellScreens, EveryCharacterThePanelsThePauseSheetAndTheCardsShowIsInTheFourFaces)
{
    std::vector<std::string> texts;
    // Adds to the same list on every call, so one check at the end covers all the screens.
    const auto collect = [&texts](Node& from) { test::collect_texts(from, texts); };
    ASSERT_TRUE(root.state.discover_upgrade("cable"));
    start({"title"});
    collect(*shell);
    const ResultWords records[] = {
        {"JOB 12 DOWN", false, 3, 1082, 4, "MILL ROW  ·  4 SWINGS, TARGET 5", "RIVAL CREW: 7 SWINGS"},
        {"BURIED", true, 0, 0, 9, "ON THE CRANE  ·  9 SWINGS, TARGET 5", ""},
    };
    for (const std::string_view screen : {std::string_view("pause"), std::string_view("result")})
    {
        for (const ResultWords& r : records)
        {
            // Set before the screen is opened, as the card is made from it. The win brings a news
            // caption, and the loss has no news, so its card shows the detail line with the middle
            // dot.
            root.result = r;
            root.screens.clear();
            shell->sync();
            frames(20);
            shell->open(std::string(screen));
            frames(10);
            collect(*shell->sheet_for(std::string(screen)));
        }
    }
    // The panel shows only the line of the moment, so the intro's lines are taken from their
    // source instead.
    for (const std::string_view line : Main::INTRO_LINES)
    {
        texts.emplace_back(line);
    }
    // The start screen has been read at one job only. This builds the same wording for the first
    // 40, so that the letters of their clients' names are checked too.
    for (std::int64_t job = 1; job <= 40; ++job)
    {
        texts.push_back(
            format_text("Job %lld, %s", static_cast<long long>(job), Job::describe(job).client.c_str()));
    }
    const int middle_dots = test::expect_in_the_four_faces(texts);
    EXPECT_GT(middle_dots, 0); // the loss card's wanted line
}

} // namespace
} // namespace razebrook
