// The More page: which rows it shows and in what order, what each row does (privacy options, erasing after
// a yes, text pages, other games, the privacy page, the game's own rows), its foot and build notes, and
// late presses while it slides away.
#include "kit_fixture.h"
#include "menu_kit/build_notes.h"
#include "menu_kit/confirm_sheet.h"
#include "menu_kit/drag_scroll.h"
#include "menu_kit/more_games_sheet.h"
#include "menu_kit/more_page.h"
#include "menu_kit/text_page.h"

#include <functional>
#include <optional>

namespace razebrook
{
namespace
{

// The two ids differ so that the store test can tell which game was opened. Tests that need fewer
// games cut the vector with resize, which keeps the front: a size of 1 leaves tide_pool.
std::vector<GameEntry> two_games()
{
    return {GameEntry{"tide_pool", "Tide Pool", "Sort the shells.", "com.example.tidepool", "", ""},
            GameEntry{"kiln", "Kiln", "Fire the pots.", "com.example.kiln", "", ""}};
}

// Records what a page does to the outside: ids it reports, addresses it opens and calls to the ads
// options. GoogleTest builds a new fixture for each test, so these records start empty and then
// add up within one test, also across several pages. The destructor drops the feature overrides so
// that a web feature set in one test does not reach the next.
class MorePages : public test::KitFixture
{
  protected:
    // Runs before the test body, so a test that needs the real slide turns it back on itself
    // before opening a page.
    MorePages() { Sheet::set_instant(true); }
    ~MorePages() override { Os::clear_feature_overrides(); }

    // The opener and the signal are wired first and setup runs last before opening, so setup sees
    // a complete page and may replace anything. Ownership moves into open, and the returned
    // pointer is a plain view: once the sheets are closed, take a new one from another call.
    MorePage* open_page(const std::function<void(MorePage&)>& setup = {})
    {
        auto made = std::make_unique<MorePage>();
        // Answers true as if the address had been opened, so tests can read the address and
        // nothing leaves the process.
        made->opener = [this](const std::string& address)
        {
            opened.push_back(address);
            return true;
        };
        made->keep(made->row_pressed.connect([this](const std::string& id) { pressed.push_back(id); }));
        if (setup)
        {
            setup(*made);
        }
        MorePage* page = open(std::move(made));
        layout();
        layout(); // wrapped notes take their height at the second pass
        return page;
    }
    // The privacy callables of an ads node that answers `required`.
    void ads(MorePage& page, bool required)
    {
        // Captured by value, because the page holds this callable after the function and its
        // parameter are gone.
        page.privacy_required = [required] { return required; };
        page.show_privacy = [this] { ++privacy_shown; };
    }
    // Searches the row list alone, so the X is never found here. The name is the node's, not the
    // row id: WhatsNew for whats_new.
    Button* row(MorePage& page, const std::string& name) { return find<Button>(*page.list, name); }

    std::vector<std::string> pressed;
    std::vector<std::string> opened;
    int privacy_shown = 0;
};

// The order asked for in rows does not matter for the built-in ids, which have fixed places. Ids
// the page does not know keep their own order and land after more_games and before whats_new.
// Duplicates collapse to their first mention.
TEST_F(MorePages, ShowsTheWantedRowsInTheirFixedPlacesWithTheGamesOwnAboveWhatsNew)
{
    struct Case
    {
        const char* name;
        // Three states matter: true and false both install the callables with that answer, while
        // an empty optional leaves them unset.
        std::optional<bool> privacy; // none: no callables
        std::size_t games;
        bool web;
        std::vector<std::string> rows;
        std::vector<std::string> shown;
    };
    // Two rows can come without being asked for. In the first case privacy_options is shown though
    // rows leaves it out, because the ads side requires it; in the second, more_games is shown
    // because there are games and the page is not on the web. Asking for either by id does not
    // bring it when its condition fails. In the last case zeta is listed twice and around alpha,
    // and comes out once, ahead of alpha.
    const Case cases[] = {
        {"privacy required, no games",
         true,
         0,
         false,
         {"privacy_policy", "credits", "erase", "whats_new", "journal"},
         {"privacy_options", "erase", "journal", "whats_new", "credits", "privacy_policy"}},
        {"two games on a phone",
         std::nullopt,
         2,
         false,
         {"erase", "journal", "whats_new", "credits", "privacy_policy"},
         {"erase", "more_games", "journal", "whats_new", "credits", "privacy_policy"}},
        {"two games on the web", std::nullopt, 2, true, {"erase", "credits"}, {"erase", "credits"}},
        {"the games row asked for with no games", std::nullopt, 0, false, {"more_games", "erase"}, {"erase"}},
        {"duplicates",
         std::nullopt,
         0,
         false,
         {"erase", "credits", "erase", "credits"},
         {"erase", "credits"}},
        {"the privacy row asked for with no callables",
         std::nullopt,
         0,
         false,
         {"privacy_options", "credits"},
         {"credits"}},
        {"privacy not required", false, 0, false, {"privacy_options", "credits"}, {"credits"}},
        {"the game's own rows keep their order",
         true,
         1,
         false,
         {"zeta", "privacy_policy", "save_slots", "alpha", "zeta"},
         {"privacy_options", "save_slots", "more_games", "zeta", "alpha", "privacy_policy"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The page is never opened here: shown_rows works from the fields alone, so each case
        // needs nothing but a fresh object.
        MorePage page;
        if (c.privacy)
        {
            ads(page, *c.privacy);
        }
        page.games = two_games();
        // Starts from two games and cuts down: 0 empties the list, 1 keeps the first, 2 changes
        // nothing.
        page.games.resize(c.games);
        page.web = c.web;
        page.rows = c.rows;
        EXPECT_EQ(page.shown_rows(), c.shown);
    }
    // Showing options without a way to ask whether they are needed brings no row either.
    MorePage half;
    // privacy_required stays unset on this page, so the row must stay away without the missing
    // callable being called.
    half.show_privacy = [] {};
    half.rows = {"credits"};
    EXPECT_EQ(half.shown_rows(), std::vector<std::string>{"credits"});
}

// Joins each node name with its visible words, so one comparison covers naming, wording and order.
// A known id has its own words, as in "What's new"; the unknown id journal is shown as it is,
// while its node name is still capitalised. MoreGames appears because of the games, not because of
// rows.
TEST_F(MorePages, ItsRowsAreNamedFromTheirIdsAndTheFootIsTheVersionLineAlone)
{
    MorePage* page = open_page(
        [](MorePage& p)
        {
            p.rows = {"save_slots", "whats_new", "journal"};
            p.games = two_games();
            // Keyed by row id. A row with no entry still has its Value label, but hidden, which is
            // why the WhatsNew check below asks for visibility and not for a null pointer.
            p.row_values = {{"save_slots", "Slot 2"}};
            p.version_line = "v0.1.0 | abc1234 | debug";
        });
    EXPECT_EQ(page->screen, "more");
    EXPECT_TRUE(page->tall);
    EXPECT_TRUE(DragScroll::attached(page->scroll));
    std::vector<std::string> names;
    for (Button* b : buttons(*page->list))
    {
        names.push_back(b->name() + ":" + find<Label>(*b, "Name")->text());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SaveSlots:Save slots", "MoreGames:More games",
                                               "Journal:journal", "WhatsNew:What's new"}));
    EXPECT_EQ(find<Label>(*row(*page, "SaveSlots"), "Value")->text(), "Slot 2");
    EXPECT_FALSE(find<Label>(*row(*page, "WhatsNew"), "Value")->is_visible());
    // The foot is the last child here because the page has no build notes; with notes, they follow
    // it.
    auto* foot = dynamic_cast<Label*>(page->list->child(page->list->child_count() - 1));
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->name(), "Version");
    EXPECT_EQ(foot->text(), "v0.1.0 | abc1234 | debug");
    EXPECT_TRUE(foot->is_in_group("menu_caption"));
    EXPECT_TRUE(foot->is_in_group("menu_version"));
    // The version line is one short text, yet it must be as tall as a control.
    EXPECT_GE(foot->size().y, MenuTheme::CONTROL_PX);
    EXPECT_EQ(foot->horizontal_alignment(), Label::HAlign::CENTER);
    // No row is the main action of this page, so the whole tree under it must be free of the
    // primary group, not just the list.
    int primaries = 0;
    page->walk(
        [&primaries](Node& n)
        {
            primaries += n.is_in_group("menu_primary") ? 1 : 0;
            return true;
        });
    EXPECT_EQ(primaries, 0);
}

// Checks the values a page has straight after construction, before any test sets them.
TEST_F(MorePages, MadeOutsideATestBuildOnTheDesktopItHasNoNotesNoGamesAndIsNoWebExport)
{
    MorePage page;
    EXPECT_TRUE(page.build_notes.empty());
    // Together with the next check this shows two things: the page takes its list from GAMES, and
    // that list is empty.
    EXPECT_EQ(page.games, MoreGames::GAMES);
    EXPECT_TRUE(MoreGames::GAMES.empty());
    EXPECT_FALSE(page.web);
    Os::set_feature("web", true);
    // web is a field filled when a page is made, so the override shows on a new page. The
    // fixture's destructor removes it again.
    EXPECT_TRUE(MorePage().web);
}

// Goes through the question twice on one page. The no comes first: it must leave pressed empty, or
// the check for an empty list in the second round would fail too.
TEST_F(MorePages, ErasingAsksFirstAndReportsOnlyTheYes)
{
    MorePage* page = open_page([](MorePage& p) { p.rows = {"erase"}; });
    for (const bool yes : {false, true})
    {
        SCOPED_TRACE(yes ? "yes" : "keep");
        tap_on(*row(*page, "Erase"));
        auto* confirm = dynamic_cast<ConfirmSheet*>(Sheet::top());
        ASSERT_NE(confirm, nullptr);
        // The row has been tapped but nothing is reported while the question stands; a game that
        // erases on this signal would otherwise lose the progress before the answer.
        EXPECT_TRUE(pressed.empty());
        EXPECT_EQ(confirm->look, page->look);
        EXPECT_EQ(find<Label>(*confirm, "Question")->text(), "Erase all progress? This cannot be undone.");
        EXPECT_EQ(find<Button>(*confirm, "Yes")->text(), "Erase");
        EXPECT_EQ(find<Button>(*confirm, "No")->text(), "Keep");
        // The page hides under the question and must be back on top, and visible, after either
        // answer.
        EXPECT_FALSE(page->is_visible());
        tap_on(*find<Button>(*confirm, yes ? "Yes" : "No"));
        EXPECT_EQ(pressed, yes ? std::vector<std::string>{"erase"} : std::vector<std::string>{});
        EXPECT_TRUE(page->is_top());
        EXPECT_TRUE(page->is_visible_in_tree());
        frames(1);
    }
}

// Both rows report their press, whether or not there is text to show. Since pressed is never
// cleared, the last check expects both ids in tap order.
TEST_F(MorePages, WhatsNewAndCreditsOpenTheirTextAndTheXComesBack)
{
    MorePage* page = open_page(
        [](MorePage& p)
        {
            p.rows = {"whats_new", "credits"};
            p.whats_new_text = "Cranes now lean into the wind.";
        });
    tap_on(*row(*page, "WhatsNew"));
    auto* text = dynamic_cast<TextPage*>(Sheet::top());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->words_label->text(), "Cranes now lean into the wind.");
    EXPECT_EQ(text->body()->get_node_as<Label>("Title")->text(), "What's new");
    EXPECT_EQ(text->look, page->look);
    // The More page stays open beneath the text page but is hidden, so one visible sheet is
    // expected and not two.
    EXPECT_EQ(visible_sheets(), 1);
    EXPECT_EQ(pressed, std::vector<std::string>{"whats_new"});
    tap_on(*text->close_button());
    frames(1);
    EXPECT_TRUE(page->is_top());
    EXPECT_TRUE(page->is_visible_in_tree());
    // No credits text: the row opens nothing but is still reported.
    tap_on(*row(*page, "Credits"));
    EXPECT_TRUE(page->is_top());
    EXPECT_EQ(pressed, (std::vector<std::string>{"whats_new", "credits"}));
}

// Each row acts on the page without opening a sheet over it, so all three can be tapped in a row
// and the page is still on top.
TEST_F(MorePages, ThePrivacyRowsAndTheGamesOwnRowDoTheirStepThenReport)
{
    MorePage* page = open_page(
        [this](MorePage& p)
        {
            ads(p, true);
            p.rows = {"privacy_policy", "journal"};
            p.privacy_url = "https://example.com/privacy";
        });
    // This row exists because ads answered that options are required; rows does not name it.
    tap_on(*row(*page, "PrivacyOptions"));
    EXPECT_EQ(privacy_shown, 1);
    tap_on(*row(*page, "PrivacyPolicy"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
    tap_on(*row(*page, "Journal"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"privacy_options", "privacy_policy", "journal"}));
    EXPECT_TRUE(page->is_top());
    // The first page is gone after this, so page is given a new value before it is used again.
    Sheet::close_all();
    frames(1);
    // Without an address the privacy row opens nothing.
    page = open_page([](MorePage& p) { p.rows = {"privacy_policy"}; });
    tap_on(*row(*page, "PrivacyPolicy"));
    // opened still holds the address from the first page, so a count of 1 means this tap added
    // nothing.
    EXPECT_EQ(opened.size(), 1U);
}

// Covers both ways in: the row, which also reports more_games, and a direct call of
// open_more_games after the sheet has been closed.
TEST_F(MorePages, MoreGamesOpensTheCardsAsTheOnlyVisibleSheetWithThePagesLook)
{
    MorePage* page = open_page([](MorePage& p) { p.games = two_games(); });
    tap_on(*row(*page, "MoreGames"));
    auto* games = dynamic_cast<MoreGamesSheet*>(Sheet::top());
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(visible_sheets(), 1);
    EXPECT_EQ(games->body()->get_node_as<Label>("Title")->text(), "More games");
    EXPECT_EQ(games->look, page->look);
    EXPECT_EQ(games->list->child_count(), 2U);
    EXPECT_EQ(pressed, std::vector<std::string>{"more_games"});
    // The page's opener goes with it.
    games->open_store("com.example.kiln");
    EXPECT_EQ(opened,
              std::vector<std::string>{std::string(MoreGamesSheet::STORE_APP_LINK) + "com.example.kiln"});
    tap_on(*games->close_button());
    frames(1);
    EXPECT_TRUE(page->is_top());
    page->open_more_games();
    EXPECT_NE(dynamic_cast<MoreGamesSheet*>(Sheet::top()), nullptr);
}

// Rows are still in the tree during the slide down and can be hit, so the page itself has to turn
// the presses away. The four rows cover the different actions: a question, a text page, a plain
// report and the games sheet.
TEST_F(MorePages, NoRowActsOnceThePageIsSlidingAway)
{
    // The fixture makes sheets instant, which would leave no slide to press into.
    Sheet::set_instant(false);
    MorePage* page = open_page(
        [](MorePage& p)
        {
            p.rows = {"erase", "whats_new", "journal"};
            p.whats_new_text = "New";
            p.games = two_games();
        });
    // Lets the slide up finish, so that the taps below meet a page that is leaving and not one
    // that is still arriving.
    frames(20);
    tap_on(*page->close_button());
    for (const char* name : {"Erase", "WhatsNew", "Journal", "MoreGames"})
    {
        tap_on(*row(*page, name));
    }
    frames(20);
    EXPECT_TRUE(pressed.empty());
    // An empty stack also shows that no row opened a new sheet while the page was leaving.
    EXPECT_FALSE(Sheet::any_open());
}

// Opens the same page without and with notes and compares the row positions, then checks each note
// in order below the foot, and last that scrolling reaches the end.
TEST_F(MorePages, FourteenBuildNotesFollowTheFootWithHeadingsInTheBodyInkAndMoveNoRow)
{
    std::string long_note = "The crane's cab now shows the wind";
    // Twelve repeats of 38 characters after the first 34 make a note of 490 characters, enough to
    // wrap past two lines.
    for (int i = 0; i < 12; ++i)
    {
        long_note += " and the swing count and the lot lines";
    }
    const BuildNotes::Constants stamp = {
        {"BUILT_AT", "Oct 10, 2:41 PM"},
        {"TRY_THIS",
         {"Play job 3", "Open the yard", "Lean a tower", "Skip the intro", "Erase and start over"}},
        {"CHANGES_SINCE", "the build you last had"},
        {"CHANGES", {"Dust", "Rain", long_note, "Sounds", "Cards", "Ledger"}},
    };
    const std::vector<std::string> notes = BuildNotes::lines(stamp, true);
    // Five things to try and six changes make eleven items; two headings and one further line
    // bring the list to fourteen.
    ASSERT_EQ(notes.size(), 14U);
    const auto setup = [](MorePage& p)
    {
        p.rows = {"save_slots", "erase", "whats_new", "credits", "privacy_policy", "journal"};
        p.version_line = "v0.1.0 | abc1234 | debug";
        // Drops whatever notes the page was made with, so the bare page has none in any build.
        p.build_notes.clear();
    };
    MorePage* bare = open_page(setup);
    std::vector<float> rows_without;
    for (Button* b : buttons(*bare->list))
    {
        // Copies the plain numbers, since the bare page and its buttons are closed before the
        // comparison.
        rows_without.push_back(b->global_rect().position.y);
    }
    Sheet::close_all();
    frames(1);

    MorePage* page = open_page(
        [&](MorePage& p)
        {
            // Has to come before the notes are set, because setup clears them.
            setup(p);
            p.build_notes = notes;
        });
    std::vector<float> rows_with;
    for (Button* b : buttons(*page->list))
    {
        rows_with.push_back(b->global_rect().position.y);
    }
    // Compared exactly: the notes are added after the rows, so they have no reason to shift them
    // even by a fraction.
    EXPECT_EQ(rows_with, rows_without);
    const std::size_t foot = page->list->find_child("Version")->index_in_parent();
    // The foot's index plus one is the number of children up to and including it; the rest must be
    // the notes and nothing more.
    ASSERT_EQ(page->list->child_count(), foot + 1 + notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        auto* note = dynamic_cast<Label*>(page->list->child(foot + 1 + i));
        ASSERT_NE(note, nullptr);
        SCOPED_TRACE(notes[i]);
        EXPECT_EQ(note->name(), "BuildNote" + std::to_string(i + 1));
        EXPECT_EQ(note->text(), notes[i]);
        EXPECT_TRUE(note->is_in_group("menu_version"));
        EXPECT_TRUE(note->is_in_group("menu_build_notes"));
        // Headings take the text ink and items the muted one. The second heading is matched by its
        // start because more words may follow.
        const bool heading = notes[i] == "Try this:" || notes[i].starts_with("New in this build");
        EXPECT_EQ(note->font_color(), heading ? page->look->text : page->look->muted);
        // Items carry a dash in front, so the long note has to be looked for with it.
        if (notes[i] == "- " + long_note)
        {
            EXPECT_GT(note->line_count(), 2);
            // Equal counts mean no line is cut off. The height check then allows one pixel less
            // than lines times line height.
            EXPECT_EQ(note->visible_line_count(), note->line_count());
            EXPECT_GE(note->size().y, static_cast<float>(note->line_count()) * note->line_height() - 1.0F);
        }
    }
    // The list scrolls down to the last note.
    page->scroll->set_scroll_vertical(1 << 20);
    layout();
    const Rect2 view = page->scroll->global_rect();
    const Rect2 last = static_cast<Control*>(page->list->child(page->list->child_count() - 1))->global_rect();
    // Shows that the list really was longer than the view; without this, the two checks on the
    // last note could pass with no scrolling.
    EXPECT_GT(page->scroll->scroll_vertical(), 0);
    EXPECT_LE(last.end().y, view.end().y + 0.5F);
    EXPECT_GE(last.position.y, view.position.y);
}

} // namespace
} // namespace razebrook
