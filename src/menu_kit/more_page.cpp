// The More page's rows, their order and what the kit does for each.
#include "menu_kit/more_page.h"

#include "engine/platform/os.h"
#include "menu_kit/build_notes.h"
#include "menu_kit/confirm_sheet.h"
#include "menu_kit/sheet_lists.h"
#include "menu_kit/text_page.h"

#include <algorithm>

namespace razebrook
{

namespace
{

// A known id sorts at its place; any other half a place above What's new, so the game's rows sit there.
double place_of(const std::string& id)
{
    double whats_new = 0.0;
    for (std::size_t i = 0; i < MorePage::ORDER.size(); ++i)
    {
        if (id == MorePage::ORDER[i])
        {
            return static_cast<double>(i);
        }
        if (std::string_view(MorePage::ORDER[i]) == "whats_new")
        {
            whats_new = static_cast<double>(i);
        }
    }
    // Worked: "whats_new" has index 4, so an unknown id gets 3.5 and lands after "more_games" (3).
    // Finding that index by name keeps the rule when ORDER changes.
    return whats_new - 0.5;
}

} // namespace

std::string MorePage::row_label(const std::string& id) const
{
    // An entry with empty words counts as missing too, so a game's own row without words shows its
    // raw id.
    const std::string words_of_row = word_of(row_words, id);
    return words_of_row.empty() ? id : words_of_row;
}

MorePage::MorePage()
{
    set_name("MorePage");
    tall = true;
    screen = "more";
    // Taken once here: a later change to the "title" entry does not reach `title_words`, so a
    // maker who wants another title sets that field as well.
    title_words = word_of(words, "title");
    build_notes = BuildNotes::lines();
    web = Os::has_feature("web");
    opener = [](const std::string& address) { return Os::open_link(address); };
}

std::vector<std::string> MorePage::shown_rows() const
{
    std::vector<std::string> shown;
    // Both callables must be set before the question is asked, since calling an empty
    // std::function throws. The row therefore never appears without something to show.
    if (privacy_required && show_privacy && privacy_required())
    {
        shown.emplace_back("privacy_options");
    }
    for (const std::string& id : rows)
    {
        // The privacy row comes from the ads node only, the games row from the games list only.
        if (id == "privacy_options" || id == "more_games" ||
            std::find(shown.begin(), shown.end(), id) != shown.end())
        {
            // A repeated id is dropped as well, so each id gives one row, at its first place in
            // `rows`.
            continue;
        }
        shown.push_back(id);
    }
    if (!web && !games.empty())
    {
        shown.emplace_back("more_games");
    }
    // Stability matters because all unknown ids share one place and must keep the game's order.
    // Rows "credits", "stats", "erase", "boxes" get 5, 3.5, 2 and 3.5, and come out as "erase",
    // "stats", "boxes", "credits".
    std::stable_sort(shown.begin(), shown.end(),
                     [](const std::string& a, const std::string& b) { return place_of(a) < place_of(b); });
    return shown;
}

void MorePage::build_content(VBoxContainer& column)
{
    scroll = add_drag_scroll(column, true);
    list = add_rows(*scroll);
    fill_list();
}

void MorePage::fill_list()
{
    while (list->child_count() > 0)
    {
        // remove_child hands the child back as an owning pointer, and the reset destroys it at
        // once. Taking the last child each time lets the count fall to zero, so a refill starts
        // from an empty list.
        list->remove_child(list->child(list->child_count() - 1)).reset();
    }
    for (const std::string& id : shown_rows())
    {
        Button* row = list->add_child(look->row_button(row_label(id), word_of(row_values, id)));
        row->set_name(capitalized_name(id));
        // The id is captured by copy: the vector it comes from is gone once the list is filled.
        keep(row->pressed.connect([this, id] { press(id); }));
    }
    if (!version_line.empty())
    {
        Label* foot = list->add_child(look->caption(version_line));
        foot->set_name("Version");
        foot->add_to_group("menu_version");
        foot->set_horizontal_alignment(Label::HAlign::CENTER);
        foot->set_custom_minimum_size({0.0F, MenuTheme::CONTROL_PX});
    }
    for (std::size_t i = 0; i < build_notes.size(); ++i)
    {
        Label* note = list->add_child(look->caption(build_notes[i]));
        note->set_name("BuildNote" + std::to_string(i + 1));
        note->add_to_group("menu_version");
        note->add_to_group("menu_build_notes");
        note->set_autowrap(true);
        note->set_h_size_flags(SIZE_FILL);
        if (BuildNotes::is_heading(build_notes[i]))
        {
            note->set_font_color(look->text);
        }
    }
}

void MorePage::open_more_games()
{
    // Checked here as well as in press(), because this method is public and can be called without
    // a row.
    if (_closing)
    {
        return;
    }
    auto sheet = std::make_unique<MoreGamesSheet>();
    sheet->look = look;
    sheet->title_words = row_label("more_games");
    sheet->games = games;
    sheet->opener = opener;
    open_over(std::move(sheet));
}

void MorePage::open_text(const std::string& id, const std::string& text)
{
    // No page opens for an empty text, yet press() still reports the row, so the game can answer
    // it itself.
    if (text.empty())
    {
        return;
    }
    auto page = std::make_unique<TextPage>();
    page->look = look;
    page->title_words = row_label(id);
    page->text = text;
    open_over(std::move(page));
}

void MorePage::ask_erase()
{
    auto confirm = std::make_unique<ConfirmSheet>();
    confirm->look = look;
    confirm->question = erase_question;
    confirm->yes_words = word_of(words, "erase");
    confirm->no_words = word_of(words, "keep");
    // The connection is kept by the confirmation, not by this page, so the handler reaches the
    // page through a handle that yields null once the page is gone.
    NodeHandle<MorePage> self(this);
    confirm->keep(confirm->confirmed.connect(
        [self]
        {
            if (MorePage* page = self.get())
            {
                page->row_pressed.emit("erase");
            }
        }));
    open_over(std::move(confirm));
}

void MorePage::press(const std::string& id)
{
    if (_closing)
    {
        return; // a late tap while the page slides away
    }
    if (id == "erase")
    {
        ask_erase(); // reported only after the yes
        return;
    }
    if (id == "privacy_options")
    {
        if (show_privacy)
        {
            show_privacy();
        }
    }
    else if (id == "whats_new")
    {
        open_text(id, whats_new_text);
    }
    else if (id == "credits")
    {
        open_text(id, credits_text);
    }
    else if (id == "more_games")
    {
        open_more_games();
    }
    else if (id == "privacy_policy")
    {
        if (!privacy_url.empty() && opener)
        {
            (void)opener(privacy_url);
        }
    }
    // Ids without a branch above, such as "save_slots" and the game's own rows, do nothing here
    // but emit. A kit step that found nothing to open still ends in the signal.
    row_pressed.emit(id);
}

} // namespace razebrook
