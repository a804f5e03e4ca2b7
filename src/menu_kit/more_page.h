// The kit's More page: one scrolling list of rows in a fixed order, the version line at its foot and, in a
// test build, the build notes under it. The kit serves some rows itself (privacy options through the ads
// node's callables, text pages, the other games, the privacy page, a confirmation before erasing) and
// reports every row to the game by `row_pressed`.
#pragma once

#include "engine/ui/scroll_container.h"
#include "menu_kit/menu_words.h"
#include "menu_kit/more_games.h"
#include "menu_kit/more_games_sheet.h"
#include "menu_kit/sheet.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace razebrook
{

class MorePage : public Sheet
{
  public:
    // The rows the kit knows, in their fixed order.
    static constexpr std::array<const char*, 7> ORDER = {
        "privacy_options", "save_slots", "erase", "more_games", "whats_new", "credits", "privacy_policy"};

    MorePage();

    // The ids of the rows the page shows, in order.
    [[nodiscard]] std::vector<std::string> shown_rows() const;
    // Opens the other-games sheet over the page, as its row does.
    void open_more_games();
    // A row's words, or its id when it has none.
    [[nodiscard]] std::string row_label(const std::string& id) const;

    std::vector<std::string> rows; // the game's choice, any order; unknown ids are the game's own rows
    Words row_words = {
        {"privacy_options", "Privacy options"}, {"save_slots", "Save slots"}, {"erase", "Erase progress"},
        {"more_games", "More games"},           {"whats_new", "What's new"},  {"credits", "Credits"},
        {"privacy_policy", "Privacy policy"}};
    Words row_values; // words at the right of a row
    // The ads node as far as the page goes: whether privacy options are required (asked when the rows
    // are listed) and showing them. Unset: no privacy-options row.
    std::function<bool()> privacy_required;
    std::function<void()> show_privacy;
    std::string version_line;
    std::vector<std::string> build_notes; // the build notes' lines when the page is made
    std::string whats_new_text;
    std::string credits_text;
    std::string privacy_url;
    std::string erase_question = "Erase all progress? This cannot be undone.";
    std::vector<GameEntry> games = MoreGames::GAMES;
    bool web = false; // a web export: no More games row
    Words words = {{"title", "More"}, {"erase", "Erase"}, {"keep", "Keep"}};
    // Opens the privacy page and, handed on, the other games' store pages; the system's by default.
    MoreGamesSheet::Opener opener;
    ScrollContainer* scroll = nullptr; // made at the build
    VBoxContainer* list = nullptr;

    // After the kit's own step for the row; for "erase" only after the confirmation's yes.
    Signal<std::string> row_pressed;

  protected:
    void build_content(VBoxContainer& column) override;

  private:
    void fill_list();
    void press(const std::string& id);
    void open_text(const std::string& id, const std::string& text);
    void ask_erase();
};

} // namespace razebrook
