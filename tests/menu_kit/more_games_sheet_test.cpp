// The other-games sheet: its cards and icons, the store links through the opener, drags that scroll and
// taps that open, icons from every kind of path, and packages that may not go into an address.
#include "engine/draw/texture.h"
#include "engine/ui/texture_rect.h"
#include "kit_fixture.h"
#include "menu_kit/drag_scroll.h"
#include "menu_kit/more_games_sheet.h"

#include <sys/stat.h>

namespace razebrook
{
namespace
{

// Opens the other-games sheet, taps and drags its cards, and checks which addresses it tries to
// open. open_games fills a sheet with numbered games, records each address the opener is given in
// opened and each package signalled in reported, then lays the sheet out so the cards have places
// to touch. Tests send input and compare the two lists. A test that opens a second sheet first
// closes the old one and runs a frame. Icon loading is tried directly on files in the user folder.
class MoreGamesSheets : public test::KitFixture
{
  protected:
    MoreGamesSheets()
    {
        // Sheets open and close without sliding by default, so taps can follow at once. The test
        // about sliding turns this off for itself.
        Sheet::set_instant(true);
        Image icon(256, 256);
        icon.fill(glm::vec4(0.2F, 0.6F, 0.9F, 1.0F));
        EXPECT_EQ(icon.save_png((user / "icon.png").string()), ImageStatus::OK);
    }

    // Ids count from 1 while cards count from 0, so card 1 is game 2 and card 4 is game 5.
    std::vector<GameEntry> games(int n)
    {
        std::vector<GameEntry> list;
        for (int i = 0; i < n; ++i)
        {
            const std::string id = std::to_string(i + 1);
            list.push_back(GameEntry{"game_" + id, "Game " + id, "A pitch for game " + id + ".",
                                     "com.example.game" + id, "user://icon.png", "0123456789ab"});
        }
        return list;
    }
    MoreGamesSheet* open_games(int n, bool accept_app_links = true)
    {
        auto made = std::make_unique<MoreGamesSheet>();
        made->games = games(n);
        // The opener has to be set and the signal connected before open() takes ownership of the
        // sheet.
        made->opener = [this, accept_app_links](const std::string& address)
        {
            opened.push_back(address);
            // With accept_app_links false, an address starting with the app link is refused and
            // any other accepted, which stands for a device without the store app.
            return accept_app_links || !address.starts_with(MoreGamesSheet::STORE_APP_LINK);
        };
        made->keep(made->game_opened.connect([this](const std::string& p) { reported.push_back(p); }));
        MoreGamesSheet* sheet = open(std::move(made));
        layout();
        layout();
        return sheet;
    }
    Button* card(MoreGamesSheet& sheet, int i)
    {
        // The cast is unchecked, so the list may hold nothing but card buttons and i must be below
        // its child count.
        return static_cast<Button*>(sheet.list->child(std::size_t(i)));
    }

    std::vector<std::string> opened;
    std::vector<std::string> reported;
};

TEST_F(MoreGamesSheets, ShowsOneCardPerGameWithItsNamePitchAndIconAndNoPrimary)
{
    MoreGamesSheet* sheet = open_games(2);
    EXPECT_EQ(sheet->screen, "more");
    EXPECT_TRUE(sheet->tall);
    EXPECT_EQ(sheet->body()->get_node_as<Label>("Title")->text(), "More games");
    EXPECT_TRUE(DragScroll::attached(sheet->scroll));
    ASSERT_EQ(sheet->list->child_count(), 2U);
    for (int i = 0; i < 2; ++i)
    {
        Button* c = card(*sheet, i);
        SCOPED_TRACE(c->name());
        EXPECT_EQ(c->name(), "Game" + std::to_string(i + 1));
        EXPECT_GE(c->size().y, 135.0F);
        EXPECT_GE(c->size().y, MoreGamesSheet::CARD_PX);
        EXPECT_FALSE(c->is_in_group("menu_primary"));
        EXPECT_EQ(find<Label>(*c, "Name")->text(), "Game " + std::to_string(i + 1));
        EXPECT_EQ(find<Label>(*c, "Line")->text(), "A pitch for game " + std::to_string(i + 1) + ".");
        EXPECT_TRUE(find<Label>(*c, "Line")->is_visible());
        auto* icon = find<TextureRect>(*c, "Icon");
        ASSERT_NE(icon->texture(), nullptr);
        EXPECT_GE(icon->size().x, 96.0F);
        EXPECT_LE(icon->size().x, 128.0F);
        EXPECT_GE(icon->size().y, MoreGamesSheet::ICON_PX);
        // Only the icon's top left corner is tested against the card; the size limits above cover
        // the rest in part.
        EXPECT_TRUE(c->global_rect().has_point(icon->global_rect().position));
    }
    EXPECT_EQ(find<Button>(*sheet, "Primary"), nullptr);
    // No slug names the card "Game"; no pitch hides the line.
    Sheet::close_all();
    // Gives the closed sheet a frame to go before another one is opened.
    frames(1);
    auto made = std::make_unique<MoreGamesSheet>();
    made->games = {GameEntry{"", "Nameless", "", "com.example.x", "", ""}};
    MoreGamesSheet* bare = open(std::move(made));
    EXPECT_EQ(card(*bare, 0)->name(), "Game");
    EXPECT_FALSE(find<Label>(*card(*bare, 0), "Line")->is_visible());
    // With no icon path the picture control is still there but has no texture, so code using it
    // must allow for null.
    EXPECT_EQ(find<TextureRect>(*card(*bare, 0), "Icon")->texture(), nullptr);
}

TEST_F(MoreGamesSheets, ACardOpensTheStoreAppOrElseTheStoresWebPage)
{
    const std::string app = MoreGamesSheet::STORE_APP_LINK;
    const std::string web = MoreGamesSheet::STORE_WEB_LINK;
    MoreGamesSheet* sheet = open_games(2);
    tap_on(*card(*sheet, 1));
    // Exactly one address: once the app link is accepted, the web page must not be tried.
    EXPECT_EQ(opened, std::vector<std::string>{app + "com.example.game2"});
    EXPECT_EQ(reported, std::vector<std::string>{"com.example.game2"});
    Sheet::close_all();
    frames(1);
    // Both lists belong to the fixture and keep growing, so they are emptied before the second
    // round.
    opened.clear();
    reported.clear();
    sheet = open_games(2, false);
    tap_on(*card(*sheet, 1));
    EXPECT_EQ(opened, (std::vector<std::string>{app + "com.example.game2", web + "com.example.game2"}));
    // Two addresses were tried, but the game is reported once, by its package and not by an
    // address.
    EXPECT_EQ(reported, std::vector<std::string>{"com.example.game2"});
    EXPECT_TRUE(sheet->is_top()); // the sheet stays for the player's return
}

TEST_F(MoreGamesSheets, APackageThatIsEmptyOrNoPlainIdOpensNothing)
{
    MoreGamesSheet* sheet = open_games(1);
    // Each of these is empty or has a character outside a plain id: a space, & and =, slashes, or
    // a letter beyond ASCII. Dots, digits and underscores are fine, as the last check shows.
    for (const char* package : {"", "com.example game", "x&y=1", "../../evil", "com.example/path", "é"})
    {
        SCOPED_TRACE(package);
        sheet->open_store(package);
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(MoreGamesSheet::plain_package("com.example.my_game2"));
}

TEST_F(MoreGamesSheets, ADragFromACardScrollsAndOpensNothingWhileAWobblyTapOpensOnce)
{
    MoreGamesSheet* sheet = open_games(12);
    // The drag below covers 300 px, so the list needs more room than that or the scroll would stop
    // at its end.
    ASSERT_GT(sheet->scroll->max_scroll_vertical(), 300);
    const glm::vec2 from = centre_of(*card(*sheet, 1));
    send(InputEvent::touch(0, from, true));
    glm::vec2 last = from;
    // Six steps of 50 px upwards, each event carrying its new position and the change since the
    // last one.
    for (int step = 1; step <= 6; ++step)
    {
        const glm::vec2 p = from - glm::vec2(0.0F, 50.0F * static_cast<float>(step));
        send(InputEvent::drag(0, p, p - last));
        last = p;
    }
    send(InputEvent::touch(0, last, false));
    // Of the 300 px dragged only 250 are required, leaving room for movement used up before the
    // drag counts as a scroll.
    EXPECT_GE(sheet->scroll->scroll_vertical(), 250);
    EXPECT_TRUE(opened.empty());

    // The centre is taken after the scroll, because the cards have moved.
    const glm::vec2 at = centre_of(*card(*sheet, 4));
    send(InputEvent::touch(0, at, true));
    send(InputEvent::drag(0, at + glm::vec2(3.0F, 2.0F), glm::vec2(3.0F, 2.0F)));
    // The finger ends (6, 5) from where it began, under 8 px in all, so this still counts as a tap
    // and must open exactly one address.
    send(InputEvent::drag(0, at + glm::vec2(6.0F, 5.0F), glm::vec2(3.0F, 3.0F)));
    send(InputEvent::touch(0, at + glm::vec2(6.0F, 5.0F), false));
    EXPECT_EQ(opened,
              std::vector<std::string>{std::string(MoreGamesSheet::STORE_APP_LINK) + "com.example.game5"});
}

TEST_F(MoreGamesSheets, ACardTappedWhileTheSheetSlidesAwayOpensNothing)
{
    Sheet::set_instant(false);
    MoreGamesSheet* sheet = open_games(2);
    // Lets the opening slide run before the close button is tapped.
    frames(20);
    tap_on(*sheet->close_button());
    // No frames run between the two taps, so this one reaches the card while the sheet is closing
    // but not yet gone.
    tap_on(*card(*sheet, 0));
    frames(20);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Sheet::any_open());
}

TEST_F(MoreGamesSheets, IconsLoadFromImageFilesAndNothingElse)
{
    // Three things with an image's name that aren't images: plain text, a folder, and a pipe
    // without a writer, which would block a loader that simply opened it.
    ASSERT_EQ(Files::write_text("user://not_an_image.png", "hello"), FileStatus::OK);
    ASSERT_EQ(Files::make_dirs("user://folder.png"), FileStatus::OK);
    ASSERT_EQ(::mkfifo((user / "pipe.png").c_str(), 0600), 0);
    struct Case
    {
        const char* path;
        bool loads;
    };
    const Case cases[] = {
        {"user://icon.png", true},          {"", false},
        {"user://missing.png", false},      {"user://not_an_image.png", false},
        {"user://folder.png", false},       {"user://pipe.png", false},
        {"user://../../etc/passwd", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::shared_ptr<Texture> t = MoreGamesSheet::icon_texture(c.path);
        EXPECT_EQ(t != nullptr, c.loads);
        if (t)
        {
            EXPECT_EQ(t->image().width(), 256);
        }
    }
    EXPECT_NE(MoreGamesSheet::icon_texture((user / "icon.png").string()), nullptr);
}

} // namespace
} // namespace razebrook
