// A button with text and an optional icon, painted by per-state style boxes ("normal", "hover", "pressed",
// "disabled", with "focus" drawn over them while focused) and per-state ink colours.
#pragma once

#include "engine/ui/base_button.h"
#include "engine/ui/text_layout.h"

#include <memory>
#include <string>

namespace razebrook
{

class Font;
class Texture;

class Button : public BaseButton
{
  public:
    explicit Button(std::string name = "Button", std::string text = "");

    void set_text(std::string text) { _text = std::move(text); }
    [[nodiscard]] const std::string& text() const { return _text; }
    void set_icon(std::shared_ptr<const Texture> icon) { _icon = std::move(icon); }
    [[nodiscard]] const std::shared_ptr<const Texture>& icon() const { return _icon; }
    // Text wider than the button is clipped, and the button asks for no width for it.
    void set_clip_text(bool clip) { _clip_text = clip; }
    [[nodiscard]] bool clip_text() const { return _clip_text; }

    // The style of a draw state's name: "normal", "hover", "pressed", "disabled" or "focus".
    [[nodiscard]] StyleBox style(const std::string& state) const { return theme_style(state); }
    // The style box and ink for the current state.
    [[nodiscard]] StyleBox current_style() const;
    [[nodiscard]] glm::vec4 current_font_color() const;
    [[nodiscard]] int font_size() const { return theme_font_size(); }
    // The width the text needs on one line in the button's font.
    [[nodiscard]] float text_width() const;
    [[nodiscard]] glm::vec2 icon_size() const;

    [[nodiscard]] std::string theme_type() const override { return "Button"; }
    [[nodiscard]] glm::vec2 minimum_size() const override;
    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return true; }

  protected:
    // Draws the text and icon inside `area` (local coordinates).
    void draw_content(DrawList& list, const Rect2& area) const;

  private:
    // The text on one line in the button's font, kept until the text, font or size changes.
    [[nodiscard]] const TextLayout& text_layout() const;

    std::string _text;
    mutable std::string _cached_text;
    mutable std::shared_ptr<const Font> _cached_font;
    mutable int _cached_size = -1;
    mutable TextLayout _cached_layout;
    std::shared_ptr<const Texture> _icon;
    bool _clip_text = false;
};

} // namespace razebrook
