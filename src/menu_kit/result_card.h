// The end-of-run card: a win (a hero picture, figures that count up, Next, Home and one optional button of
// the game's own) or a loss (a reason line, Retry and Home). A tap anywhere on a win card first finishes the
// count, then goes on; every answer goes out once.
#pragma once

#include "menu_kit/menu_words.h"
#include "menu_kit/sheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace razebrook
{

class Texture;

class ResultCard : public Sheet
{
  public:
    static constexpr double COUNT_S = 0.8;
    static constexpr float HERO_PX = 420.0F;                         // the hero's least height
    static constexpr float FIGURE_GAP_PX = 4.0F * MenuTheme::GAP_PX; // between figure cells

    // The win card's picture: an image shown scaled to fit, a control of the game's, or none.
    using Hero = std::variant<std::monostate, std::shared_ptr<const Texture>, std::unique_ptr<Control>>;
    // A figure: its caption and the whole number it counts up to.
    using Figure = std::pair<std::string, std::int64_t>;

    ResultCard();

    // Opens as every sheet does; once the slide up is over (at once when sheets are instant) the count
    // starts.
    void open(Done done = {}) override;
    using Sheet::open;
    // The primary button and a tap on a win card: finishes a running count, or else emits `next_pressed`
    // (a win) or `retry_pressed` (a loss) and closes. Nothing while closing.
    void advance();
    // Home, the cancel action and the back request: emits `home_pressed` and closes, also mid-count.
    void back() override;
    [[nodiscard]] bool is_counting() const { return _counting; }
    // Stops the count with every figure at its full value.
    void finish_count();

    bool won = true;
    std::string why; // the loss card's reason line
    Hero hero;
    std::vector<Figure> numbers;
    std::string extra_words; // the win card's extra button; none when empty
    Words words = {{"next", "Next"}, {"retry", "Retry"}, {"home", "Home"}};
    Button* primary_button = nullptr; // Next or Retry, a child of the content column

    Signal<> next_pressed;
    Signal<> retry_pressed;
    Signal<> home_pressed;
    Signal<> extra_pressed;

    // The text of a figure `share` of the way up: the nearest whole number, halves away from zero.
    [[nodiscard]] static std::string figure_text(std::int64_t value, double share);

  protected:
    void build_content(VBoxContainer& column) override;
    void gui_input(InputEvent& event) override;

  private:
    void start_count();
    void show_figures(double share);
    void press_extra();

    std::vector<Label*> _figures;
    std::shared_ptr<Tween> _count;
    bool _counting = false;
};

} // namespace razebrook
