// The shell's side of the kit's sheets: which sheet each name gets, its words and fields, and which of the
// root's operations its signals reach; and the star row of a won result card.
#include "engine/draw/draw_list.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "game/menu_look.h"
#include "game/root_port.h"
#include "game/shell.h"
#include "game/ui_theme.h"
#include "menu_kit/pause_sheet.h"
#include "menu_kit/result_card.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace razebrook
{

namespace
{
// The whole text lower-cased, then its first letter upper-cased: "JOB 1 DOWN" reads "Job 1 down".
std::string sentence_case(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!text.empty())
    {
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    }
    return text;
}
} // namespace

// [SECTION] The pause sheet

std::unique_ptr<Sheet> Shell::_make_pause()
{
    auto sheet = std::make_unique<PauseSheet>();
    sheet->look = look;
    sheet->has_restart = true;
    // The game stops through its screen stack, not by pausing the tree.
    sheet->pauses_tree = false;
    sheet->words["restart"] = "Restart job";
    // The kit closes every sheet before either signal, so "pause" has already left the stack.
    NodeHandle<Shell> self(this);
    sheet->keep(sheet->restart_pressed.connect(
        [self]
        {
            if (Shell* shell = self.get())
            {
                shell->_game.abandon_site();
                shell->start_play();
            }
        }));
    sheet->keep(sheet->home_pressed.connect(
        [self]
        {
            if (Shell* shell = self.get())
            {
                shell->_game.abandon_site();
                shell->_game.screens.clear();
                shell->_game.screens.push(std::string(TITLE));
                shell->sync();
            }
        }));
    return sheet;
}

// [SECTION] The result card

std::unique_ptr<Sheet> Shell::_make_result()
{
    const ResultWords r = _game.result_info();
    auto card = std::make_unique<ResultCard>();
    card->look = MenuLook::make(RESULT_SCRIM_ALPHA);
    card->won = !r.lost;
    card->title_words = sentence_case(r.verdict.empty() ? std::string(NO_VERDICT) : r.verdict);
    card->words["next"] = "Next job";
    const std::string news = r.news.empty() ? std::string() : sentence_case(r.news);
    if (card->won)
    {
        auto stars = std::make_unique<StarRow>(static_cast<int>(std::clamp<std::int64_t>(r.stars, 0, 3)));
        stars->set_name("Stars");
        card->hero = std::unique_ptr<Control>(std::move(stars));
        card->numbers = {{"Paid", r.pay}, {"Swings", r.swings}};
    }
    else
    {
        card->why = news.empty() ? r.wanted : news;
    }
    const std::shared_ptr<MechProgress>& progress = _game.state.progress;
    const bool found = progress && progress->found_count() > 0;
    card->extra_words = found ? "Yard" : "Ledger";

    NodeHandle<Shell> self(this);
    const auto dismiss = [self](bool home)
    {
        return [self, home]
        {
            if (Shell* shell = self.get())
            {
                shell->_game.dismiss_result(home);
            }
        };
    };
    card->keep(card->next_pressed.connect(dismiss(false)));
    card->keep(card->retry_pressed.connect(dismiss(false)));
    card->keep(card->home_pressed.connect(dismiss(true)));
    // The card's name stays under the sheet this opens; when that one closes, a fresh card counts again.
    card->keep(card->extra_pressed.connect(
        [self, to = std::string(found ? YARD : LEDGER)]
        {
            if (Shell* shell = self.get())
            {
                shell->open(to);
            }
        }));

    if (card->won && !news.empty())
    {
        VBoxContainer* column = card->body();
        auto caption = card->look->caption(news);
        caption->set_name("News");
        caption->set_horizontal_alignment(Label::HAlign::CENTER);
        caption->set_autowrap(true);
        const std::size_t above =
            card->primary_button != nullptr ? card->primary_button->index_in_parent() : column->child_count();
        column->add_child(std::move(caption), above);
    }
    return card;
}

// [SECTION] The star row

Shell::StarRow::StarRow(int stars_shown) : Control("StarRow"), stars(stars_shown)
{
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size({0.0F, HEIGHT});
}

glm::vec2 Shell::StarRow::centre(int i) const
{
    return {size().x / 2.0F + static_cast<float>(i - 1) * GAP, HEIGHT / 2.0F};
}

std::vector<glm::vec2> Shell::star_points(glm::vec2 c, float r)
{
    constexpr int CORNERS = 10;
    constexpr double STEP_DEG = 36.0;
    std::vector<glm::vec2> points;
    points.reserve(CORNERS);
    for (int k = 0; k < CORNERS; ++k)
    {
        const double a = (-90.0 + STEP_DEG * k) * std::numbers::pi / 180.0;
        const double radius = static_cast<double>(k % 2 == 0 ? r : StarRow::INNER_SHARE * r);
        points.emplace_back(c.x + static_cast<float>(radius * std::cos(a)),
                            c.y + static_cast<float>(radius * std::sin(a)));
    }
    return points;
}

void Shell::StarRow::draw(DrawList& list)
{
    for (int i = 0; i < 3; ++i)
    {
        std::vector<glm::vec2> corners = star_points(centre(i), RADIUS);
        std::vector<glm::vec2> outline = corners;
        outline.push_back(corners.front());
        if (i < stars)
        {
            list.polygon(std::move(corners), UiTheme::AMBER, true);
            list.polyline(std::move(outline), {0.0F, 0.0F, 0.0F, EARNED_EDGE_ALPHA}, EARNED_EDGE_PX, false,
                          true);
        }
        else
        {
            list.polyline(std::move(outline), UiTheme::DIM, OPEN_EDGE_PX, false, true);
        }
    }
}

} // namespace razebrook
