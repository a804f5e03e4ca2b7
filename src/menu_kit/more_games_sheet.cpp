// The other games' cards, their icons and the store links.
#include "menu_kit/more_games_sheet.h"

#include "engine/draw/texture.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/ui/texture_rect.h"
#include "menu_kit/menu_words.h"
#include "menu_kit/sheet_lists.h"

#include <algorithm>
#include <cctype>

namespace razebrook
{

// Turns `games` into a scrolling list of cards and sends a pressed card's package to the store.
// The build makes the scroll area and the row list first, then one card per entry, each with an
// icon, a name and a pitch. A press goes through open_store, which checks the package, tries the
// app link, falls back to the web link and then emits `game_opened`. `games` is read during the
// build, `opener` only at a press.
MoreGamesSheet::MoreGamesSheet()
{
    set_name("MoreGamesSheet");
    tall = true;
    screen = "more";
    title_words = "More games";
    opener = [](const std::string& address) { return Os::open_link(address); };
}

bool MoreGamesSheet::plain_package(const std::string& package)
{
    // The package is appended to a link unescaped, so characters such as '&', '#' or '/' must not
    // pass: "com.a&x=1" fails at the '&'. An id of 256 characters still passes.
    return !package.empty() && package.size() <= 256 &&
           std::all_of(package.begin(), package.end(),
                       [](char c)
                       { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_'; });
}

void MoreGamesSheet::open_store(const std::string& package)
{
    if (package.empty())
    {
        return;
    }
    if (!plain_package(package))
    {
        Log::error("More games: a card's package is no plain package id, so no store page opens for it.");
        return;
    }
    if (!opener)
    {
        Log::error("More games: the sheet has no link opener, so no store page opens.");
    }
    else if (!opener(STORE_APP_LINK + package))
    {
        (void)opener(STORE_WEB_LINK + package);
    }
    // Also reached when both links were refused or no opener is set: the signal reports the
    // player's choice, not that a page opened.
    game_opened.emit(package);
}

std::shared_ptr<Texture> MoreGamesSheet::icon_texture(const std::string& path)
{
    if (path.empty())
    {
        return nullptr;
    }
    // Read through the file layer, so a folder or a pipe at the path is refused rather than waited on.
    const TextRead read = Files::read_text(path, ICON_CAP_BYTES);
    // A failed read leaves the card without a picture; the card itself is still built and can be
    // pressed.
    if (!read.ok())
    {
        return nullptr;
    }
    Image image;
    if (Image::decode(reinterpret_cast<const std::uint8_t*>(read.text.data()), read.text.size(), image) !=
            ImageStatus::OK ||
        image.is_empty())
    {
        return nullptr;
    }
    std::shared_ptr<Texture> texture = Texture::from_image(std::move(image));
    texture->repeat = false;
    return texture;
}

void MoreGamesSheet::build_content(VBoxContainer& column)
{
    scroll = add_drag_scroll(column, true);
    list = add_rows(*scroll);
    for (const GameEntry& game : games)
    {
        add_card(game);
    }
}

void MoreGamesSheet::add_card(const GameEntry& game)
{
    Button* card = list->add_child(look->card(CARD_PX));
    card->set_name(capitalized_name(game.slug, "Game"));
    // The handler keeps its own copy, since it runs long after the reference to the entry has
    // ended.
    const std::string package = game.package;
    keep(card->pressed.connect(
        [this, package]
        {
            if (!_closing)
            {
                open_store(package);
            }
        }));

    auto* row = card->add_child(std::make_unique<HBoxContainer>("Row"));
    row->set_anchors_preset(Preset::FULL_RECT);
    // The right offset is negative because it counts from the card's right edge: both sides end up
    // 32 px inside.
    row->set_offsets(CARD_INSET_PX, 0.0F, -CARD_INSET_PX, 0.0F);
    row->set_mouse_filter(MouseFilter::IGNORE);
    row->set_separation(MenuTheme::GAP_PX);

    auto* icon = row->add_child(std::make_unique<TextureRect>("Icon"));
    icon->set_texture(icon_texture(game.icon));
    icon->set_stretch(TextureRect::Stretch::KEEP_ASPECT_CENTERED);
    // With the texture's own size ignored, the minimum size alone sets the slot: 112 x 112 px
    // whatever the file's dimensions.
    icon->set_ignore_texture_size(true);
    icon->set_custom_minimum_size({ICON_PX, ICON_PX});
    icon->set_v_size_flags(SIZE_SHRINK_CENTER);
    icon->set_mouse_filter(MouseFilter::IGNORE);

    auto* words = row->add_child(std::make_unique<VBoxContainer>("Words"));
    words->set_h_size_flags(SIZE_EXPAND_FILL);
    words->set_v_size_flags(SIZE_SHRINK_CENTER);
    words->set_mouse_filter(MouseFilter::IGNORE);
    Label* name = words->add_child(look->label(game.name, MenuTheme::BODY_PX, look->text));
    name->set_name("Name");
    name->set_ellipsis(true);
    name->set_max_lines_visible(1);
    Label* pitch = words->add_child(look->caption(game.line));
    pitch->set_name("Line");
    pitch->set_autowrap(true);
    pitch->set_max_lines_visible(2);
    pitch->set_ellipsis(true);
    pitch->set_visible(!game.line.empty());
}

} // namespace razebrook
