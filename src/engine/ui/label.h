// A text label: font, size, colour and outline from its theme; word wrapping, a limit on the lines shown, an
// ellipsis where text is cut, alignment inside its rectangle and optional clipping. Its text box and line
// figures are readable without drawing, for layout and the screen checker.
#pragma once

#include "engine/ui/control.h"
#include "engine/ui/text_layout.h"

#include <memory>
#include <optional>
#include <string>

namespace razebrook
{

class Label : public Control
{
  public:
    enum class HAlign
    {
        LEFT,
        CENTER,
        RIGHT,
    };
    enum class VAlign
    {
        TOP,
        CENTER,
        BOTTOM,
    };

    explicit Label(std::string name = "Label", std::string text = "");

    void set_text(std::string text) { _text = std::move(text); }
    [[nodiscard]] const std::string& text() const { return _text; }
    // Wraps at word boundaries to the label's width; the label then has no least width of its own.
    void set_autowrap(bool wrap) { _autowrap = wrap; }
    [[nodiscard]] bool autowrap() const { return _autowrap; }
    // Cuts text that does not fit (too wide, or lines beyond the limit) with an ellipsis.
    void set_ellipsis(bool ellipsis) { _ellipsis = ellipsis; }
    [[nodiscard]] bool ellipsis() const { return _ellipsis; }
    // At most this many lines shown (-1: all).
    void set_max_lines_visible(int lines) { _max_lines = lines; }
    [[nodiscard]] int max_lines_visible() const { return _max_lines; }
    // Text wider than the label is clipped, and the label asks for no width of its own.
    void set_clip_text(bool clip) { _clip_text = clip; }
    [[nodiscard]] bool clip_text() const { return _clip_text; }
    void set_horizontal_alignment(HAlign a) { _h_align = a; }
    [[nodiscard]] HAlign horizontal_alignment() const { return _h_align; }
    void set_vertical_alignment(VAlign a) { _v_align = a; }
    [[nodiscard]] VAlign vertical_alignment() const { return _v_align; }

    // Convenience setters of the theme overrides labels use.
    void set_font_size(int px) { add_theme_font_size_override("font_size", px); }
    void set_font_color(glm::vec4 color) { add_theme_color_override("font_color", color); }
    void set_outline(int px, glm::vec4 color);
    [[nodiscard]] int font_size() const { return theme_font_size(); }
    [[nodiscard]] glm::vec4 font_color() const { return theme_color("font_color"); }
    [[nodiscard]] int outline_size() const { return static_cast<int>(theme_constant("outline_size")); }

    // Lines of the text at the label's current width (before the line limit), and the ones shown.
    [[nodiscard]] int line_count() const;
    [[nodiscard]] int visible_line_count() const;
    // Font line height at the label's size plus the theme's "line_spacing".
    [[nodiscard]] float line_height() const;
    // The text as drawn, at the label's current width.
    [[nodiscard]] TextLayout layout() const;
    // Where the drawn text sits inside the label, in local coordinates.
    [[nodiscard]] Rect2 text_rect() const;

    [[nodiscard]] std::string theme_type() const override { return "Label"; }
    [[nodiscard]] glm::vec2 minimum_size() const override;
    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return !_text.empty(); }

  private:
    [[nodiscard]] TextLayout layout_at(float width) const;

    // The last layout and what it was made from: layout runs at every input event and frame, and
    // measuring text is the costly part of it.
    struct LayoutKey
    {
        std::string text;
        const Font* font = nullptr;
        TextLayoutOptions options;

        bool operator==(const LayoutKey& other) const
        {
            return text == other.text && font == other.font && options.size_px == other.options.size_px &&
                   options.wrap_width_px == other.options.wrap_width_px &&
                   options.max_lines == other.options.max_lines &&
                   options.ellipsis == other.options.ellipsis &&
                   options.ellipsis_width_px == other.options.ellipsis_width_px;
        }
    };
    mutable std::optional<LayoutKey> _cached_key;
    mutable TextLayout _cached;
    mutable std::shared_ptr<const Font> _cached_font;

    std::string _text;
    bool _autowrap = false;
    bool _ellipsis = false;
    int _max_lines = -1;
    bool _clip_text = false;
    HAlign _h_align = HAlign::LEFT;
    VAlign _v_align = VAlign::TOP;
};

} // namespace razebrook
