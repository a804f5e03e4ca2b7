// The maker's other games as cards in a scrolling tall sheet; a card opens the game's store page, in the
// store app when that opens, else on the store's web site.
#pragma once

#include "engine/ui/scroll_container.h"
#include "menu_kit/more_games.h"
#include "menu_kit/sheet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{

class Texture;

class MoreGamesSheet : public Sheet
{
  public:
    static constexpr float CARD_PX = 240.0F;
    static constexpr float ICON_PX = 112.0F;
    static constexpr float CARD_INSET_PX = 32.0F;
    // The store's two address forms for a package: the store app's details link, and its web page.
    static constexpr const char* STORE_APP_LINK = "market://details?id=";
    static constexpr const char* STORE_WEB_LINK = "https://play.google.com/store/apps/details?id=";
    // An icon file larger than this is not read.
    static constexpr std::size_t ICON_CAP_BYTES = std::size_t{4} << 20U;

    // Opens an address and answers whether that worked.
    using Opener = std::function<bool(const std::string&)>;

    MoreGamesSheet();

    // Nothing for an empty package or one that is no plain package id. Otherwise the store app's link,
    // then the web page when that was refused; `game_opened` either way.
    void open_store(const std::string& package);
    // The icon at a path (project, user or host), or nullptr when there is none or it is no image.
    [[nodiscard]] static std::shared_ptr<Texture> icon_texture(const std::string& path);
    // Letters, digits, '.' and '_': what may go into a store address.
    [[nodiscard]] static bool plain_package(const std::string& package);

    std::vector<GameEntry> games;
    Opener opener;                     // the system's link opener by default
    ScrollContainer* scroll = nullptr; // made at the build
    VBoxContainer* list = nullptr;

    Signal<std::string> game_opened;

  protected:
    void build_content(VBoxContainer& column) override;

  private:
    void add_card(const GameEntry& game);
};

} // namespace razebrook
