// The result card's content, its count and its taps.
#include "menu_kit/result_card.h"

#include "engine/tree/scene_tree.h"
#include "engine/ui/texture_rect.h"

#include <cmath>
#include <limits>

namespace razebrook
{

// Shows the outcome of a round and counts its figures up from zero. The build stores the figure
// labels in `_figures`, in the order of `numbers`; once the sheet has opened, start_count runs a
// tween that rewrites them through show_figures. While `_counting` is set, advance() only finishes
// the count, and the next call gives the answer. `won` and the other content fields must be set
// before the build, which picks the controls from them.
ResultCard::ResultCard()
{
    set_name("ResultCard");
    has_close = false;
    screen = "results";
}

void ResultCard::build_content(VBoxContainer& column)
{
    // A tap anywhere outside the buttons reaches the card.
    _panel->set_mouse_filter(MouseFilter::IGNORE);
    if (!won && !why.empty())
    {
        auto* reason = column.add_child(look->label(why, MenuTheme::BODY_PX, look->text));
        reason->set_name("Why");
        reason->set_autowrap(true);
    }
    if (won)
    {
        // A null texture fails this test and the next one too, as the variant then holds no
        // control, so the card simply has no picture.
        if (auto* texture = std::get_if<std::shared_ptr<const Texture>>(&hero);
            texture != nullptr && *texture)
        {
            auto* picture = column.add_child(std::make_unique<TextureRect>("Hero"));
            picture->set_texture(*texture);
            picture->set_stretch(TextureRect::Stretch::KEEP_ASPECT_CENTERED);
            picture->set_ignore_texture_size(true);
            picture->set_custom_minimum_size({0.0F, HERO_PX});
            picture->set_mouse_filter(MouseFilter::IGNORE);
        }
        else if (auto* control = std::get_if<std::unique_ptr<Control>>(&hero); control != nullptr && *control)
        {
            // Ownership moves from `hero` into the column, leaving a null pointer behind: a given
            // control serves one build.
            Control* given = column.add_child(std::move(*control));
            given->set_mouse_filter(MouseFilter::IGNORE);
        }
        if (!numbers.empty())
        {
            auto* row = column.add_child(std::make_unique<HBoxContainer>("Figures"));
            row->set_alignment(BoxContainer::Alignment::CENTER);
            row->set_separation(FIGURE_GAP_PX);
            for (std::size_t i = 0; i < numbers.size(); ++i)
            {
                auto* cell = row->add_child(std::make_unique<VBoxContainer>("Cell" + std::to_string(i + 1)));
                // The "0" is a placeholder until the count starts. TITLE_PX is also the size from
                // which labels take the display font.
                Label* figure = cell->add_child(look->label("0", MenuTheme::TITLE_PX, look->text));
                figure->set_name("Figure");
                figure->set_horizontal_alignment(Label::HAlign::CENTER);
                auto* caption = cell->add_child(look->caption(numbers[i].first));
                caption->set_name("Caption");
                caption->set_horizontal_alignment(Label::HAlign::CENTER);
                _figures.push_back(figure);
            }
        }
    }
    primary_button = column.add_child(look->primary(word_of(words, won ? "next" : "retry")));
    primary_button->set_name(won ? "Next" : "Retry");
    keep(primary_button->pressed.connect([this] { advance(); }));

    auto* row = column.add_child(std::make_unique<HBoxContainer>("Buttons"));
    row->set_alignment(BoxContainer::Alignment::CENTER);
    row->set_separation(MenuTheme::GAP_PX);
    Button* home = row->add_child(look->small(word_of(words, "home")));
    home->set_name("Home");
    keep(home->pressed.connect([this] { back(); }));
    if (won && !extra_words.empty())
    {
        Button* extra = row->add_child(look->small(extra_words));
        extra->set_name("Extra");
        keep(extra->pressed.connect([this] { press_extra(); }));
    }
}

void ResultCard::open(Done done)
{
    NodeHandle<ResultCard> self(this);
    Sheet::open(
        [self, done = std::move(done)]
        {
            // The count starts before the caller's `done` runs, and the handle covers a card that
            // is gone by then.
            if (ResultCard* card = self.get())
            {
                card->start_count();
            }
            if (done)
            {
                done();
            }
        });
}

// [SECTION] The count

std::string ResultCard::figure_text(std::int64_t value, double share)
{
    // Written as a negation so that a NaN share also takes the exact path.
    if (!(share < 1.0))
    {
        return std::to_string(value); // exact, also beyond a double's whole numbers
    }
    // Rounded, not cut: 250 at a share of 0.5 shows 125, and 5 at 0.5 shows 3, since std::round
    // takes halves away from zero.
    const double shown = std::round(static_cast<double>(value) * std::max(share, 0.0));
    // Under 2^63 in size, so the conversion is exact and defined.
    constexpr double LIMIT = 9.2e18;
    return std::to_string(static_cast<std::int64_t>(std::clamp(shown, -LIMIT, LIMIT)));
}

void ResultCard::show_figures(double share)
{
    // Bounded by both sizes because `numbers` is public and may have changed since the labels were
    // made.
    for (std::size_t i = 0; i < _figures.size() && i < numbers.size(); ++i)
    {
        _figures[i]->set_text(figure_text(numbers[i].second, share));
    }
}

void ResultCard::start_count()
{
    // With no figures `_counting` stays false, so the first tap on such a card already answers.
    if (_figures.empty() || _closing)
    {
        return;
    }
    _counting = true;
    show_figures(0.0);
    if (tree() == nullptr)
    {
        finish_count(); // nothing drives a count outside the tree
        return;
    }
    // An earlier tween would go on writing to the same labels.
    if (_count)
    {
        _count->kill();
    }
    _count = tree()->create_tween(this);
    // The easing runs fast and then slows: halfway through COUNT_S the share is 1 - 0.5³ = 0.875,
    // so 200 already shows 175.
    _count
        ->tween_value(0.0, 1.0, COUNT_S, Tween::Ease::OUT_CUBIC,
                      [this](double share) { show_figures(share); })
        .tween_callback(
            [this]
            {
                _counting = false;
                _count.reset();
            });
}

void ResultCard::finish_count()
{
    if (_count)
    {
        _count->kill();
        _count.reset();
    }
    // The killed tween never reaches its end, so the exact values are written here and the flag
    // its callback would have cleared is cleared below.
    show_figures(1.0);
    _counting = false;
}

// [SECTION] Answers

void ResultCard::advance()
{
    if (_closing)
    {
        return;
    }
    // This holds for the primary button as well as for a tap on the card: an impatient press
    // completes the figures instead of skipping past them.
    if (_counting)
    {
        finish_count();
        return;
    }
    answer(won ? next_pressed : retry_pressed);
}

void ResultCard::back() { answer(home_pressed); }

// A double tap on the extra button would send the player to the game's page twice: it answers once.
void ResultCard::press_extra() { answer(extra_pressed); }

// Only a won card takes taps outside its buttons; after a loss the player has to press Retry.
// Acting on the press and not the release makes one tap one step.
void ResultCard::gui_input(InputEvent& event)
{
    // Touches reach the card as emulated mouse presses; taking the touch too would count each tap twice.
    if (!won || event.kind != InputKind::MOUSE_BUTTON || !event.pressed)
    {
        return;
    }
    event.handled = true;
    advance();
}

} // namespace razebrook
