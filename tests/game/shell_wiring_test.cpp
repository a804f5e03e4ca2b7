// The shell's wiring of the settings sheet, the More page and the game's own sheets over a recording root:
// which values they start from, which root operations their signals reach, when the career is saved, and
// that every screen name is drawn and every character shown is in the game's faces.
#include "ads_kit/recording_ads.h"
#include "engine/draw/font.h"
#include "engine/platform/log.h"
#include "engine/ui/label.h"
#include "face_check.h"
#include "game/build_stamp.h"
#include "game/ledger_sheet.h"
#include "game/map_sheet.h"
#include "game/menu_look.h"
#include "game/shell.h"
#include "game/ui_theme.h"
#include "game/yard_sheet.h"
#include "menu_kit/kit_fixture.h"
#include "menu_kit/more_page.h"
#include "menu_kit/settings_sheet.h"
#include "shell_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

class ShellWiring : public test::ShellFixture
{
  protected:
    // Starts with the title showing unless told otherwise; an empty list leaves no screen open, as
    // during play.
    Shell* start(std::vector<std::string> screens = {"title"})
    {
        return ShellFixture::start(std::move(screens));
    }
    // Opens a screen by name and gives it twenty frames before looking it up. The result is null
    // if the sheet is missing or of another type, so callers check it before use.
    template <typename T> T* opened(const std::string& name)
    {
        shell->open(name);
        frames(20);
        return dynamic_cast<T*>(shell->sheet_for(name));
    }
    // The More page as the settings sheet's row makes it, opened over the settings sheet.
    MorePage* more_over(SettingsSheet& settings)
    {
        tap_on(*find<Button>(settings, "More"));
        frames(20);
        MorePage* page = nullptr;
        for (Sheet* s : Sheet::stack())
        {
            // The last MorePage in the stack wins, and the result stays null if the tap opened
            // none.
            page = dynamic_cast<MorePage*>(s) != nullptr ? dynamic_cast<MorePage*>(s) : page;
        }
        return page;
    }
    // Adds the node under the tree's root by name rather than handing it to the shell. Tests do
    // this after start(), so the shell has to notice a node that arrives late.
    void ads_ready(bool privacy_required)
    {
        auto ads = std::make_unique<RecordingAds>();
        ads->set_name("Ads");
        ads->privacy_required = privacy_required;
        recorded_ads = tree.root()->add_child(std::move(ads));
        frames(1);
    }
    // The tree owns the node and this only points at it, so it has to go back to null when the
    // node is removed.
    RecordingAds* recorded_ads = nullptr;
};

// [SECTION] Settings

TEST_F(ShellWiring, TheSettingsSheetStartsFromTheCareerAndTheTierInForce)
{
    // The values differ from each other and are set before the sheet opens, so a crossed pair,
    // such as music showing the effects level of 0.6, would fail.
    root.state.music_volume = 0.3;
    root.state.sfx_volume = 0.6;
    root.state.haptics = false;
    root.state.reduced_motion = true;
    root.visuals_tier = "medium";
    start();
    auto* settings = opened<SettingsSheet>("settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->saves);
    // The sheet has its own keys: sfx_volume appears as sound, haptics as vibration and
    // reduced_motion as calm_motion.
    EXPECT_EQ(settings->values,
              (nlohmann::ordered_json{
                  {"music", 0.3}, {"sound", 0.6}, {"vibration", false}, {"calm_motion", true}}));
    EXPECT_EQ(settings->graphics_choices, (std::vector<std::string>{"Low", "Medium", "High"}));
    // The root keeps the tier in lower case, "medium", and the sheet shows it as one of its
    // capitalised choices.
    EXPECT_EQ(settings->graphics_value, "Medium");
    EXPECT_EQ(settings->look, shell->look);
}

TEST_F(ShellWiring, EachChangeReachesItsRootOperation)
{
    struct Case
    {
        const char* key;
        nlohmann::json value;
        std::vector<std::string> calls;
    };
    // One sound level drives two buses, SFX and then UI, so that row expects two calls in that
    // order. Graphics names reach the root in lower case however they were written, as HIGH shows.
    const Case cases[] = {
        {"music", 0.25, {"choose_bus_volume(Music, 0.25)"}},
        {"sound", 0.5, {"choose_bus_volume(SFX, 0.50)", "choose_bus_volume(UI, 0.50)"}},
        {"vibration", false, {"choose_haptics(off)"}},
        {"calm_motion", true, {"choose_reduced_motion(on)"}},
        {"graphics", "Low", {"choose_visuals(low)"}},
        {"graphics", "HIGH", {"choose_visuals(high)"}},
        {"music", "loud", {}}, // no level: nothing reaches the root
    };
    start();
    auto* settings = opened<SettingsSheet>("settings");
    ASSERT_NE(settings, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
        // The root's record grows with each call, so it is emptied to leave just this case's calls
        // for the comparison.
        root.calls.clear();
        // The signal is sent directly, without touching a row, so odd values such as "loud" can be
        // tried too.
        settings->changed.emit(c.key, c.value);
        EXPECT_EQ(root.calls, c.calls);
    }
    EXPECT_EQ(root.saves, 0); // levels save when the sheet closes; the other rows are saved by the root
}

TEST_F(ShellWiring, TheGraphicsRowStepsTheTierThroughTheRoot)
{
    start();
    auto* settings = opened<SettingsSheet>("settings");
    Button* graphics = find<Button>(*settings, "Graphics");
    ASSERT_NE(graphics, nullptr);
    root.visuals_tier = "high";
    tap_on(*graphics);
    ASSERT_FALSE(root.calls.empty());
    // Only the start of the call is compared, so the test doesn't fix which tier follows high.
    EXPECT_EQ(root.calls.back().rfind("choose_visuals(", 0), 0U);
    EXPECT_NE(root.calls.back(), "choose_visuals(High)"); // always lower-cased
}

TEST_F(ShellWiring, ClosingTheSettingsSavesOnceFromTheTitleAndOverThePauseSheet)
{
    start();
    auto* settings = opened<SettingsSheet>("settings");
    ASSERT_NE(settings, nullptr);
    tap_on(*settings->close_button());
    frames(20);
    EXPECT_EQ(root.saves, 1);
    EXPECT_EQ(root.screens.names(), std::vector<std::string>{"title"});

    root.screens.clear();
    // The stack was changed behind the shell's back, so sync() has to bring what is drawn into
    // line with it before the pause sheet opens.
    shell->sync();
    frames(20);
    // The first half already counted one save; starting again from zero shows that this close adds
    // exactly one.
    root.saves = 0;
    Sheet* pause = opened<Sheet>("pause");
    ASSERT_NE(pause, nullptr);
    tap_on(*find<Button>(*pause, "Settings"));
    frames(20);
    auto* over = dynamic_cast<SettingsSheet*>(Sheet::top());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->values["music"], root.state.music_volume);
    tap_on(*over->close_button());
    frames(20);
    EXPECT_EQ(root.saves, 1);
    // Closing takes away the settings alone, and the pause sheet under it stays open.
    EXPECT_EQ(root.screens.names(), std::vector<std::string>{"pause"});
}

// [SECTION] The More page

TEST_F(ShellWiring, TheMorePageListsItsRowsInOrderWithPrivacyOnlyWhileTheAdsNodeAsks)
{
    struct Case
    {
        const char* name;
        bool ads;
        bool required;
        bool privacy_row;
    };
    const Case cases[] = {
        {"no ads node", false, false, false},
        {"not required", true, false, false},
        {"required", true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.ads)
        {
            ads_ready(c.required);
        }
        root.screens.clear();
        // The shell is started once, in the first case, and the later cases reuse it with a fresh
        // stack.
        if (shell == nullptr)
        {
            start();
        }
        root.screens.push("title");
        shell->sync();
        auto* settings = opened<SettingsSheet>("settings");
        ASSERT_NE(settings, nullptr);
        MorePage* more = more_over(*settings);
        ASSERT_NE(more, nullptr);
        // The kit adds its More games row while it has games to list.
        std::vector<std::string> want = {"save_slots", "erase", "whats_new", "credits", "privacy_policy"};
        // This insert has to come before the privacy one. Position 2 now falls between erase and
        // whats_new; with privacy_options already in front it would fall between save_slots and
        // erase.
        if (!MoreGames::GAMES.empty())
        {
            want.insert(want.begin() + 2, "more_games");
        }
        if (c.privacy_row)
        {
            want.insert(want.begin(), "privacy_options");
        }
        EXPECT_EQ(more->shown_rows(), want);
        EXPECT_EQ(more->row_label("erase"), "New career");
        EXPECT_EQ(more->version_line, BuildStamp::line());
        EXPECT_EQ(more->look, shell->look);
        EXPECT_EQ(more->whats_new_text, Shell::notes_text());
        EXPECT_EQ(more->credits_text, Shell::credits_text());
        EXPECT_EQ(more->privacy_url, Shell::PRIVACY_URL);
        if (c.privacy_row)
        {
            tap_on(*find<Button>(*more, "PrivacyOptions"));
            EXPECT_EQ(recorded_ads->count("show_privacy_options"), 1U);
        }
        // The page is built anew in each case, so it has to close before the ads node changes.
        Sheet::close_all();
        frames(5);
        if (recorded_ads != nullptr)
        {
            // remove_child() hands the node back and reset() destroys it. Left in the tree, it
            // would still be there when the next case adds its own.
            recorded_ads->parent()->remove_child(recorded_ads).reset();
            recorded_ads = nullptr;
        }
    }
}

TEST_F(ShellWiring, NewCareerReachesTheRootOnlyAfterTheYesAndSaveSlotsOpensThePicker)
{
    start();
    auto* settings = opened<SettingsSheet>("settings");
    MorePage* more = more_over(*settings);
    ASSERT_NE(more, nullptr);
    tap_on(*find<Button>(*more, "Erase"));
    frames(20);
    // The first tap just asks the question; nothing may reach the root before the yes.
    EXPECT_TRUE(root.calls.empty());
    Sheet* confirm = Sheet::top();
    ASSERT_NE(confirm, nullptr);
    Button* yes = find<Button>(*confirm, "Yes");
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->text(), MenuLook::Caps::upper("Erase and start over")); // the shell shows it in capitals
    tap_on(*yes);
    frames(20);
    EXPECT_EQ(root.calls, std::vector<std::string>{"erase_progress"});

    root.calls.clear();
    // The old pointer is compared by address with the top sheet and used only if they match, so a
    // page that had been destroyed would not be touched. It also shows that the erase leaves the
    // More page on top.
    more = Sheet::top() == more ? more : nullptr;
    ASSERT_NE(more, nullptr);
    tap_on(*find<Button>(*more, "SaveSlots"));
    EXPECT_EQ(root.calls, std::vector<std::string>{"open_slots"});
}

TEST_F(ShellWiring, AShotOfTheMorePageWaitsForTheAdsNodeAtMostFiveFrames)
{
    start({});
    shell->open_more_for_a_shot();
    EXPECT_FALSE(Sheet::any_open()); // it returns at once
    // With no ads node the page holds back for the whole wait: still nothing one frame short of
    // it, then open on the next.
    frames(Shell::SHOT_WAIT_FRAMES - 1);
    EXPECT_FALSE(Sheet::any_open());
    frames(1);
    ASSERT_NE(dynamic_cast<MorePage*>(Sheet::top()), nullptr);
    Sheet::close_all();
    frames(2);

    ads_ready(false);
    // With the node present one frame is enough. The argument true also puts the More games sheet
    // on top of the page.
    shell->open_more_for_a_shot(true);
    frames(1);
    const std::vector<Sheet*> open = Sheet::stack();
    ASSERT_EQ(open.size(), 2U);
    // The stack runs from the bottom up, so the page is at 0 and the sheet over it at 1.
    EXPECT_NE(dynamic_cast<MorePage*>(open[0]), nullptr);
    EXPECT_NE(dynamic_cast<MoreGamesSheet*>(open[1]), nullptr);
}

// [SECTION] The game's own sheets

TEST_F(ShellWiring, TheGamesSheetsAreBuiltForTheirNamesWithTheirLooks)
{
    start();
    auto* yard = opened<YardSheet>("yard");
    ASSERT_NE(yard, nullptr);
    // The yard has a look of its own whose scrim is fully clear, so the scene behind isn't dimmed.
    // The map and the ledger use the shell's look.
    EXPECT_EQ(yard->look->scrim.a, 0.0F);
    shell->close();
    frames(20);
    auto* map = opened<MapSheet>("map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->look, shell->look);
    tap_on(*map->ledger_button);
    frames(20);
    EXPECT_EQ(root.screens.names(), (std::vector<std::string>{"title", "map", "ledger"}));
    auto* ledger = dynamic_cast<LedgerSheet*>(shell->sheet_for("ledger"));
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->look, shell->look);
    tap_on(*ledger->close_button());
    frames(20);
    EXPECT_EQ(root.screens.names(), (std::vector<std::string>{"title", "map"}));
    // Getting the same pointer back shows that the map stayed alive under the ledger and was not
    // rebuilt.
    EXPECT_EQ(shell->sheet_for("map"), map);
}

TEST_F(ShellWiring, PlayOnTheRailYardAfterSixStarsPutsCareerAndYardAtJobEight)
{
    // Three stars on each of two jobs make the six that open the second district, which is rows[1]
    // below.
    root.state.job_stars = {3, 3};
    start();
    auto* map = opened<MapSheet>("map");
    ASSERT_NE(map, nullptr);
    // Play closes the map, which may destroy it, so a handle is held that can tell whether the
    // sheet is still alive.
    const NodeHandle<Sheet> held(map);
    tap_on(*map->rows[1]);
    tap_on(*map->play_button);
    frames(20);
    EXPECT_EQ(root.state.job, 8);
    EXPECT_EQ(root.yard->job, 8);
    // The order matters: the job is chosen before play is pressed, and the flight begins last.
    EXPECT_EQ(root.calls, (std::vector<std::string>{"choose_job(8)", "press_play", "begin_flight"}));
    EXPECT_TRUE(root.screens.is_empty());
    // Either outcome will do, destroyed or merely hidden. The alive() test comes first so that a
    // dead sheet is never followed.
    EXPECT_FALSE(held.alive() && held->is_visible_in_tree());
}

TEST_F(ShellWiring, PlayOnAShutDistrictDoesNothingAndTheMapStaysOpen)
{
    start();
    auto* map = opened<MapSheet>("map");
    ASSERT_NE(map, nullptr);
    // The handler is called directly, past the map's own buttons, so the refusal has to come from
    // the shell itself.
    shell->_on_map_play(1);
    shell->_on_map_play(7);
    frames(5);
    EXPECT_TRUE(root.calls.empty());
    EXPECT_EQ(root.state.job, 1);
    EXPECT_EQ(root.screens.names(), (std::vector<std::string>{"title", "map"}));
    EXPECT_EQ(shell->sheet_for("map"), map);
}

TEST_F(ShellWiring, TheYardsNextLineIsOfferedOnlyWhileItShows)
{
    start();
    // With no yard sheet open the text is empty; once it is open the shell passes on the sheet's
    // own line.
    EXPECT_EQ(shell->yard_next_text(), "");
    (void)root.state.discover_upgrade("cable");
    auto* yard = opened<YardSheet>("yard");
    ASSERT_NE(yard, nullptr);
    EXPECT_FALSE(shell->yard_next_text().empty());
    EXPECT_EQ(shell->yard_next_text(), yard->next_route_text());
}

// [SECTION] Every screen

TEST_F(ShellWiring, EveryScreenNameIsDrawnOverTheTitleAndOverPlay)
{
    (void)root.state.discover_upgrade("cable");
    start({});
    for (const std::vector<std::string>& under :
         {std::vector<std::string>{"title"}, std::vector<std::string>{}})
    {
        // Eight names over two backgrounds make sixteen openings, each from a stack that is
        // cleared and built again.
        for (const std::string_view name : {Shell::TITLE, Shell::INTRO, Shell::RESULT, Shell::PAUSE,
                                            Shell::SETTINGS, Shell::YARD, Shell::LEDGER, Shell::MAP})
        {
            SCOPED_TRACE(std::string(name) + (under.empty() ? " over play" : " over the title"));
            root.screens.clear();
            for (const std::string& s : under)
            {
                root.screens.push(s);
            }
            shell->sync();
            frames(20);
            shell->open(std::string(name));
            frames(20);
            // Screens are drawn in two ways: names in PANELS have a panel in the shell, and the
            // rest have a sheet found by name. Each kind needs its own check.
            const bool panel =
                std::find(Shell::PANELS.begin(), Shell::PANELS.end(), name) != Shell::PANELS.end();
            if (panel)
            {
                EXPECT_TRUE(shell->panel(name)->is_visible());
            }
            else
            {
                ASSERT_NE(shell->sheet_for(std::string(name)), nullptr);
                EXPECT_TRUE(shell->sheet_for(std::string(name))->is_visible_in_tree());
            }
        }
    }
    // Counted once after the loops, so a single such log line from any of the openings fails the
    // test.
    EXPECT_EQ(logged("paused behind nothing"), 0);
}

TEST_F(ShellWiring, EveryCharacterTheGamesSheetsShowIsInTheFourFaces)
{
    // Everything is unlocked before the shell starts, so the yard can show the text of every
    // entry.
    for (const MechProgress::EntryPtr& e : root.state.progress->entries())
    {
        e->state = MechProgress::STATE_UNLOCKED;
    }
    // The pay runs from thousands to millions to bring out the commas. Given 3 rows and a count of
    // 5, ledger_lines() also adds its line for the 2 earlier buildings.
    root.state.ledger = {{1, 1082}, {12, 48'000}, {36, 1'250'000}};
    root.state.sites_cleared = 5;
    start();
    std::vector<std::string> texts;
    const auto collect = [&texts](Node& from) { test::collect_texts(from, texts); };
    for (const char* name : {"yard", "map", "ledger", "settings"})
    {
        root.screens.clear();
        root.screens.push("title");
        shell->sync();
        frames(20);
        Sheet* sheet = opened<Sheet>(name);
        ASSERT_NE(sheet, nullptr) << name;
        collect(*sheet);
        if (auto* yard = dynamic_cast<YardSheet*>(sheet))
        {
            for (const MechProgress::EntryPtr& e : root.state.progress->entries())
            {
                // The yard's text depends on the selected entry, so each one is selected in turn
                // and the sheet read again.
                yard->select(e->id);
                collect(*yard);
            }
        }
        if (auto* settings = dynamic_cast<SettingsSheet*>(sheet))
        {
            MorePage* more = more_over(*settings);
            ASSERT_NE(more, nullptr);
            collect(*more);
            // These three are held by the page and shown on sheets that this test doesn't open, so
            // they are added by hand.
            texts.push_back(more->whats_new_text);
            texts.push_back(more->credits_text);
            texts.push_back(more->erase_question);
        }
    }
    // All the texts are checked together. The middle dots that come back prove that the ledger's
    // entries were really collected, since an empty list would pass the face check unnoticed.
    const int middle_dots = test::expect_in_the_four_faces(texts);
    EXPECT_GT(middle_dots, 0); // the ledger's entries
}

} // namespace
} // namespace razebrook
