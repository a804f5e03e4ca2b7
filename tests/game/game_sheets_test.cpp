// The game's own sheets over a recording root: the yard shop's rows, description, Buy states and rack
// picking through the live camera, the district map's rows, and the ledger's list; and their text helpers.
#include "engine/scene_3d/camera_3d.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/game_sheets.h"
#include "game/ledger_sheet.h"
#include "game/map_sheet.h"
#include "game/menu_look.h"
#include "game/operator_camera.h"
#include "game/yard_lot.h"
#include "game/yard_sheet.h"
#include "menu_kit/kit_fixture.h"
#include "recording_root.h"
#include "sim/tuning.h"
#include "sim/util.h"
#include "sim/yard_shelf.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

// [SECTION] Text helpers

TEST(GameSheetsWords, TitleCaseCapitalisesEveryWord)
{
    // Underscores and the humps of camel case become word breaks, yet a run of capitals stays one
    // word: "OLD" gives "Old", not "O L D".
    const std::pair<const char*, const char*> cases[] = {
        {"OLD MILL ROW", "Old Mill Row"}, {"THE RAIL YARD", "The Rail Yard"}, {"the docks", "The Docks"},
        {"old_mill_row", "Old Mill Row"}, {"oldMillRow", "Old Mill Row"},     {"", ""},
    };
    for (const auto& [in, out] : cases)
    {
        EXPECT_EQ(GameSheets::title_case(in), out) << in;
    }
    for (std::size_t d = 0; d < Tuning::DISTRICT_NAMES.size(); ++d)
    {
        const std::string shown = GameSheets::title_case(Tuning::DISTRICT_NAMES[d]);
        // The cast keeps a negative char out of isupper, which is undefined for it. front() also
        // needs each name to come out non-empty.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(shown.front())) != 0) << shown;
    }
}

TEST(GameSheetsWords, APartsNameLosesItsArticleAndStartsWithACapital)
{
    // The stored name is pinned first so the next line shows the whole change: "a longer cable"
    // loses "a " and then has its first letter raised.
    EXPECT_EQ(SaveState::text_of(SaveState::NAMES, "cable"), "a longer cable");
    EXPECT_EQ(GameSheets::part_name("cable"), "Longer cable");
    const SaveState fresh;
    for (const MechProgress::EntryPtr& e : fresh.progress->entries())
    {
        const std::string name = GameSheets::part_name(e->id);
        // rfind with position 0 can match only at the start, so this refuses a leading article and
        // leaves one inside the name alone.
        EXPECT_NE(name.rfind("A ", 0), 0U) << name;
        EXPECT_NE(name.rfind("An ", 0), 0U) << name;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name.front())) != 0) << name;
    }
    // An id with no name falls back to the id itself with its first letter raised. The underscores
    // stay, unlike in title_case.
    EXPECT_EQ(GameSheets::part_name("no_such_part"), "No_such_part");
}

// [SECTION] The sheets

class GameSheetsOpen : public test::KitFixture
{
  protected:
    GameSheetsOpen()
    {
        // The tree owns the lot; root.yard_lot only borrows it. The fixture keeps its own pointer
        // so that a test can clear the root's and put it back.
        lot = tree.root()->add_child(std::make_unique<YardLot>());
        root.yard_lot = lot;
        look = MenuLook::make();
    }

    // The first `found` parts of the catalogue unlocked at rung 0.
    void find_first(std::size_t found)
    {
        // Parts are taken in catalogue order, and found must not exceed the catalogue's size
        // because the index is unchecked. The entries are shared, so writing through e changes the
        // career itself.
        for (std::size_t i = 0; i < found; ++i)
        {
            const MechProgress::EntryPtr& e = root.state.progress->entries()[i];
            e->state = MechProgress::STATE_UNLOCKED;
            e->level = 0;
        }
    }
    // Opens a sheet over the recording root and returns a borrowed pointer, good only until the
    // sheet closes. The look is set before the sheet is handed over, and the twenty frames let the
    // opening settle before a test measures or taps.
    template <typename T> T* open_sheet(float scrim_alpha = 0.8F)
    {
        auto sheet = std::make_unique<T>(root);
        sheet->look = MenuLook::make(scrim_alpha);
        T* open = this->open(std::move(sheet));
        frames(20);
        return open;
    }
    static std::vector<std::string> row_names(const YardSheet& yard)
    {
        std::vector<std::string> names;
        // Every child is listed, in order, so a row left behind by a rebuild would show up as an
        // extra name.
        for (std::size_t i = 0; i < yard.rows_box->child_count(); ++i)
        {
            names.push_back(yard.rows_box->child(i)->name());
        }
        return names;
    }
    // The ring is read from the button's normal style: a left border of any width above 0 counts
    // as ringed.
    static bool ringed(const Button& b) { return b.theme_style("normal").border_width.left > 0.0F; }

    test::RecordingRoot root;
    YardLot* lot = nullptr;
    std::shared_ptr<MenuTheme> look;
};

TEST_F(GameSheetsOpen, WithEveryPartFoundTheYardListsThreeRowsAndBackClosesIt)
{
    // Nine parts are found, yet three rows are expected: the shelf shows a part of what is
    // unlocked, and the first row starts out chosen.
    find_first(9);
    auto* yard = open_sheet<YardSheet>(0.0F);
    EXPECT_EQ(yard->screen, "shop");
    EXPECT_EQ(yard->title_words, "Yard");
    EXPECT_FALSE(yard->tall);
    const std::vector<std::string> want = {"Part_cable", "Part_ball", "Part_counterweight"};
    EXPECT_EQ(row_names(*yard), want);
    EXPECT_EQ(yard->selected, "cable");
    EXPECT_FALSE(yard->next_label->is_visible());
    EXPECT_EQ(yard->next_route_text(), "");
    // The handle is taken before back(), because the sheet is freed on closing and the raw pointer
    // could not be asked afterwards.
    const NodeHandle<Sheet> held(yard);
    yard->back();
    frames(20);
    EXPECT_FALSE(held.alive());
}

TEST_F(GameSheetsOpen, ARowShowsItsPartsRungsAndItsRingFollowsTheChoice)
{
    find_first(2);
    root.state.progress->get_entry("ball")->level = 1;
    auto* yard = open_sheet<YardSheet>();
    auto* ball = find<Button>(*yard, "Part_ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(find<Label>(*ball, "Value")->text(),
              "1/" + std::to_string(root.state.progress->get_entry("ball")->max_level));
    EXPECT_TRUE(ringed(*find<Button>(*yard, "Part_cable")));
    EXPECT_FALSE(ringed(*ball));
    tap_on(*ball);
    frames(2);
    EXPECT_EQ(yard->selected, "ball");
    // The rows were made again: one row per part, never a second of a name.
    EXPECT_EQ(row_names(*yard), (std::vector<std::string>{"Part_cable", "Part_ball"}));
    // Both rows are looked up again by name, since ball points at a button from before the rows
    // were remade.
    EXPECT_TRUE(ringed(*find<Button>(*yard, "Part_ball")));
    EXPECT_FALSE(ringed(*find<Button>(*yard, "Part_cable")));
    EXPECT_NE(yard->hint_label->text().find("\nNow: "), std::string::npos);
}

TEST_F(GameSheetsOpen, BuyIsOnlyEnabledWhileTheRungIsAffordableAndOnePressRaisesItOnce)
{
    find_first(1);
    root.state.salvage = 0;
    auto* yard = open_sheet<YardSheet>();
    ASSERT_EQ(yard->selected, "cable");
    EXPECT_TRUE(yard->buy->is_disabled());
    tap_on(*yard->buy);
    EXPECT_EQ(root.state.progress->get_entry("cable")->level, 0);

    // The salvage is set to exactly the price, so the edge itself must be enough to buy. The sheet
    // does not watch the career, hence the refresh() after changing it from outside.
    root.state.salvage = root.state.upgrade_price("cable");
    yard->refresh();
    EXPECT_FALSE(yard->buy->is_disabled());
    EXPECT_EQ(yard->buy->text(), "Upgrade " + SimUtil::fmt(static_cast<double>(root.state.salvage)));
    tap_on(*yard->buy);
    frames(2);
    EXPECT_EQ(root.state.progress->get_entry("cable")->level, 1);
    // The single entry also shows that the earlier tap on the disabled button never reached the
    // root.
    EXPECT_EQ(root.calls, std::vector<std::string>{"buy_upgrade(cable)"});
    EXPECT_TRUE(yard->buy->is_disabled()); // the salvage went on the rung
}

TEST_F(GameSheetsOpen, TheBuyButtonSaysWhatTheChosenPartAllows)
{
    struct Case
    {
        const char* name;
        std::function<void(SaveState&)> career;
        std::string select;
        std::string words; // "" for the price's words
        bool enabled;
    };
    const Case cases[] = {
        {"empty shelf", [](SaveState&) {}, "", "Close", true},
        {"cab braced for its price",
         [](SaveState& s)
         {
             (void)s.discover_upgrade("cab");
             s.salvage = s.upgrade_price("cab");
         },
         "cab", "Brace", true},
        {"not affordable",
         [](SaveState& s)
         {
             (void)s.discover_upgrade("ball");
             s.salvage = 0;
         },
         "ball", "Upgrade", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The career is replaced inside the same root before the sheet opens, so no case inherits
        // the parts or salvage of the one before.
        root.state = SaveState();
        c.career(root.state);
        auto* yard = open_sheet<YardSheet>();
        EXPECT_EQ(yard->selected, c.select);
        // Only the leading words are compared: for "Upgrade" that is the first seven characters,
        // and the price after them is left free.
        EXPECT_EQ(yard->buy->text().substr(0, c.words.size()), c.words);
        EXPECT_EQ(yard->buy->is_disabled(), !c.enabled);
        // The empty shelf must be closed by its own button, which is what that case tests; the
        // others are closed directly so that the next case starts with no sheet open.
        if (c.select.empty())
        {
            EXPECT_EQ(yard->hint_label->text(), YardSheet::EMPTY_HINT);
            const NodeHandle<Sheet> held(yard);
            tap_on(*yard->buy);
            frames(20);
            EXPECT_FALSE(held.alive()); // Close closes the sheet as its X does
        }
        else
        {
            yard->close();
            frames(20);
        }
    }
}

TEST_F(GameSheetsOpen, AnEarnedRungIsNeverSoldAndSaysHowItIsEarned)
{
    // The counterweight's top rung is paid by the pillars challenge.
    (void)root.state.discover_upgrade("counterweight");
    const MechProgress::EntryPtr e = root.state.progress->get_entry("counterweight");
    // Climbs until the next rung is an earned one, so the test does not fix its number. The bound
    // on max_level ends the loop even if no rung is earned, and the assertion after it then stops
    // the test.
    while (!root.state.next_rung_is_earned("counterweight") && e->level < e->max_level)
    {
        ++e->level;
    }
    ASSERT_TRUE(root.state.next_rung_is_earned("counterweight"));
    // Far more than enough, so a lack of salvage cannot be why the button is disabled.
    root.state.salvage = 1'000'000;
    auto* yard = open_sheet<YardSheet>();
    ASSERT_EQ(yard->selected, "counterweight");
    EXPECT_EQ(yard->buy->text(), "Earned");
    EXPECT_TRUE(yard->buy->is_disabled());
    EXPECT_EQ(yard->hint_label->text().rfind("Earned, not bought:\nBreak 25 pillars", 0), 0U);
}

TEST_F(GameSheetsOpen, TheCaptionsCarryTheSalvageTheChallengesAndTheNextFind)
{
    // One part found leaves others to find, which the caption for the next find needs.
    find_first(1);
    root.state.salvage = 12'345;
    auto* yard = open_sheet<YardSheet>();
    EXPECT_EQ(yard->salvage_label->text(), "Salvage " + SimUtil::fmt(12'345.0));
    const std::string challenges = yard->challenge_label->text();
    EXPECT_EQ(challenges.rfind("Challenges\n", 0), 0U);
    EXPECT_NE(challenges.find("Break 25 pillars  0/25"), std::string::npos);
    EXPECT_TRUE(yard->next_label->is_visible());
    const MechProgress::EntryPtr next = YardShelf::silhouette(*root.state.progress);
    ASSERT_NE(next, nullptr);
    // The expected caption is built from the route table with its first letter raised, in a copy
    // so that the table's text is left alone.
    std::string route(SaveState::text_of(SaveState::ROUTES, next->id));
    route[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(route[0])));
    EXPECT_EQ(yard->next_route_text(), route);
    EXPECT_EQ(yard->next_label->text(), route);
    EXPECT_GE(root.restocks, 1);
}

// Taps above the sheet pick the rack drawn under them through the live camera, at either window scale.
TEST_F(GameSheetsOpen, ATapOnARackChoosesItsPartAtEitherWindowScale)
{
    // The camera and canvas_of share this one pose. Were they to differ, the taps worked out below
    // would land beside the racks that the sheet looks for.
    const CameraPose pose = YardLot::pose();
    auto* cam = tree.root()->add_child(std::make_unique<Camera3D>("Camera"));
    cam->set_keep_width(true);
    cam->set_fov_deg(static_cast<float>(pose.fov));
    cam->set_transform(OperatorCamera::transform(pose.eye, pose.focus));
    cam->make_current();
    const auto canvas_of = [&](glm::dvec3 p)
    { return OperatorCamera::project(OperatorCamera::transform(pose.eye, pose.focus), pose.fov, p); };

    for (const float scale : {0.5F, 1.0F})
    {
        SCOPED_TRACE(scale);
        // The canvas stays 1080 by 2340 while the window shrinks to 540 by 1170 at half scale.
        // Canvas points must therefore go through from_canvas before being sent: (20, 2200)
        // becomes (10, 1100) in the smaller window.
        tree.root()->set_size({static_cast<int>(1080 * scale), static_cast<int>(2340 * scale)});
        tree.root()->set_content_scale({1080.0F, 2340.0F});
        root.state = SaveState();
        find_first(4);
        auto* yard = open_sheet<YardSheet>(0.0F);
        const std::vector<MechProgress::EntryPtr> shelf = YardShelf::rows(*root.state.progress);
        // Four parts are found but three are shelved; the assertion guards the indices 0 to 2 used
        // below.
        ASSERT_EQ(shelf.size(), 3U);
        const auto press = [&](InputEvent e) { send(e); };
        // Rack 0 comes last because its part is already chosen when the sheet opens, so tapping it
        // first would prove nothing. Ending on it also sets up the checks that follow, which aim
        // at rack 1.
        for (const std::size_t i : {std::size_t{1}, std::size_t{2}, std::size_t{0}})
        {
            const glm::vec2 at =
                tree.root()->from_canvas(glm::vec2(canvas_of(YardLot::RACK_AT[i] + glm::dvec3(0, 1, 0))));
            press(InputEvent::touch(0, at, true));
            press(InputEvent::touch(0, at, false));
            EXPECT_EQ(yard->selected, shelf[i]->id) << i;
        }
        // On the cards below: nothing.
        press(InputEvent::touch(0, tree.root()->from_canvas({20.0F, 2200.0F}), true));
        press(InputEvent::touch(0, tree.root()->from_canvas({20.0F, 2200.0F}), false));
        EXPECT_EQ(yard->selected, shelf[0]->id);
        // A mouse press made up from a touch is the touch's twin: it picks nothing of its own.
        InputEvent twin = InputEvent::mouse_button(
            MouseButton::LEFT,
            tree.root()->from_canvas(glm::vec2(canvas_of(YardLot::RACK_AT[1] + glm::dvec3(0, 1, 0)))), true);
        // The press lands on rack 1 while rack 0's part is chosen, so a wrongly accepted twin
        // would change the selection.
        twin.emulated = true;
        press(twin);
        EXPECT_EQ(yard->selected, shelf[0]->id);
        // A real click does.
        InputEvent click = twin;
        // The same event with only this flag cleared, so the flag alone decides whether rack 1 is
        // picked.
        click.emulated = false;
        press(click);
        EXPECT_EQ(yard->selected, shelf[1]->id);
        yard->close();
        frames(20);
    }
}

TEST_F(GameSheetsOpen, WithoutALotOrACameraATapSelectsNothingAndTheRowsStillWork)
{
    find_first(3);
    // The lot still stands in the tree; only the root's pointer to it is cleared. The first tap
    // thus meets no lot, and the second a lot with no current camera.
    root.yard_lot = nullptr;
    auto* yard = open_sheet<YardSheet>();
    tap({540.0F, 400.0F});
    EXPECT_EQ(yard->selected, "cable");
    root.yard_lot = lot;
    tap({540.0F, 400.0F}); // a lot but no camera
    EXPECT_EQ(yard->selected, "cable");
    tap_on(*find<Button>(*yard, "Part_ball"));
    EXPECT_EQ(yard->selected, "ball");
}

TEST_F(GameSheetsOpen, TheMapOfJobOneOpensTheFirstDistrictAndNamesWhatOpensTheSecond)
{
    auto* map = open_sheet<MapSheet>();
    EXPECT_EQ(map->screen, "map");
    EXPECT_EQ(map->title_words, "Map");
    EXPECT_EQ(map->total_label->text(), "0 stars");
    EXPECT_EQ(map->selected, 0);
    // Only the nearest shut district names its price in stars; those beyond it read "Sealed". Once
    // the second opens, the third names its own, as the next test shows.
    const char* const values[] = {"0/21", "6 stars to open", "Sealed", "Sealed", "Sealed"};
    for (std::size_t d = 0; d < 5; ++d)
    {
        SCOPED_TRACE(d);
        Button* row = map->rows[d];
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name(), "District" + std::to_string(d));
        EXPECT_EQ(row->is_disabled(), d > 0);
        EXPECT_EQ(find<Label>(*row, "Value")->text(), values[d]);
        EXPECT_EQ(ringed(*row), d == 0);
    }
    EXPECT_EQ(find<Label>(*map->rows[0], "Name")->text(), "Old Mill Row");
    EXPECT_EQ(find<Label>(*map->rows[1], "Name")->text(), "The Rail Yard");
    EXPECT_GE(map->play_button->custom_minimum_size().y, GameSheets::PRIMARY_PX);
}

TEST_F(GameSheetsOpen, AfterSixStarsTheRailYardOpensAndItsRowTakesTheRing)
{
    // Two jobs at three stars each make 6, exactly the price of the second district, so reaching
    // the figure is enough.
    root.state.job_stars = {3, 3};
    root.state.job = 3;
    auto* map = open_sheet<MapSheet>();
    EXPECT_EQ(map->total_label->text(), "6 stars");
    EXPECT_FALSE(map->rows[1]->is_disabled());
    EXPECT_EQ(find<Label>(*map->rows[1], "Value")->text(), "0/21");
    EXPECT_EQ(find<Label>(*map->rows[2], "Value")->text(), "20 stars to open");
    // No district is numbered -1, so a signal that was not sent cannot be taken for district 0.
    int played = -1;
    map->keep(map->play_pressed.connect([&](int d) { played = d; }));
    tap_on(*map->rows[1]);
    EXPECT_EQ(map->selected, 1);
    EXPECT_TRUE(ringed(*map->rows[1]));
    EXPECT_FALSE(ringed(*map->rows[0]));
    tap_on(*map->play_button);
    EXPECT_EQ(played, 1);
}

TEST_F(GameSheetsOpen, TheMapStartsOnTheCareersDistrictOrTheNearestOpenOneBelow)
{
    // Job and stars are separate: job 9 belongs to district 1, but with no stars that is shut and
    // the choice falls to 0. After six stars the same job selects 1.
    root.state.job = 9; // the Rail Yard, still shut
    auto* map = open_sheet<MapSheet>();
    EXPECT_EQ(map->selected, 0);
    map->close();
    frames(20);
    root.state.job_stars = {3, 3};
    map = open_sheet<MapSheet>();
    EXPECT_EQ(map->selected, 1);
}

TEST_F(GameSheetsOpen, FortyBuildingsOverflowTheLedgerWhichOpensOnTheNewestAndScrollsByDrag)
{
    for (int i = 0; i < 40; ++i)
    {
        root.state.ledger.push_back({i + 1, 1000 + i});
    }
    root.state.sites_cleared = 40;
    // Each gesture gets a newly opened ledger, because the drag leaves the list away from its end.
    for (const bool mouse : {false, true})
    {
        SCOPED_TRACE(mouse ? "mouse" : "touch");
        auto* ledger = open_sheet<LedgerSheet>();
        EXPECT_TRUE(ledger->tall);
        EXPECT_EQ(ledger->screen, "ledger");
        EXPECT_EQ(ledger->total_label->text(), "40 BUILDINGS BROUGHT DOWN");
        EXPECT_EQ(ledger->list->child_count(), 40U);
        // The scroll range depends on the laid-out sizes, so layout comes before it is measured.
        layout();
        // The drag below covers 300 px. A shorter range could stop the list at its top before it
        // had moved far enough for the last check.
        ASSERT_GT(ledger->scroll->max_scroll_vertical(), 300);
        EXPECT_EQ(ledger->scroll->scroll_vertical(), ledger->scroll->max_scroll_vertical());
        const int from = ledger->scroll->scroll_vertical();
        // A row from the later part of the list, since the ledger opens at its end and the press
        // has to land on something in view.
        const glm::vec2 at = centre_of(*static_cast<Control*>(ledger->list->child(30)));
        if (mouse)
        {
            send(InputEvent::mouse_button(MouseButton::LEFT, at, true));
            for (int step = 1; step <= 10; ++step)
            {
                send(InputEvent::mouse_motion(at + glm::vec2(0.0F, 30.0F * static_cast<float>(step)),
                                              {0.0F, 30.0F}, 1U));
            }
            send(InputEvent::mouse_button(MouseButton::LEFT, at + glm::vec2(0.0F, 300.0F), false));
        }
        else
        {
            send(InputEvent::touch(0, at, true));
            // Ten steps of 30 px pull the pointer down by 300 in all, which moves the list back
            // toward the older buildings and so lowers the scroll value.
            for (int step = 1; step <= 10; ++step)
            {
                send(InputEvent::drag(0, at + glm::vec2(0.0F, 30.0F * static_cast<float>(step)),
                                      {0.0F, 30.0F}));
            }
            send(InputEvent::touch(0, at + glm::vec2(0.0F, 300.0F), false));
        }
        // At least 250 of the 300 px must reach the list, which allows up to 50 to be lost along
        // the way.
        EXPECT_LE(ledger->scroll->scroll_vertical(), from - 250);
        ledger->close();
        frames(20);
    }
}

TEST_F(GameSheetsOpen, ALedgerFreedBeforeItsScrollSkipsIt)
{
    root.state.ledger = {{1, 500}};
    root.state.sites_cleared = 1;
    // Opened by hand because open_sheet runs twenty frames, in which the deferred scroll would
    // already have happened.
    auto sheet = std::make_unique<LedgerSheet>(root);
    sheet->look = look;
    Sheet* open = Sheet::open(std::move(sheet), *layer);
    // remove_child hands ownership back, and reset() destroys the sheet at once, without the usual
    // close().
    open->parent()->remove_child(open).reset(); // freed within the frame it was built in
    frames(3);                                  // the deferred scroll finds nothing and does nothing
    // Freeing the sheet must also take it off the stack of open sheets, even though it was not
    // closed.
    EXPECT_FALSE(Sheet::any_open());
}

} // namespace
} // namespace razebrook
