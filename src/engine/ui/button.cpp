// Button sizing and painting.
#include "engine/ui/button.h"

#include "engine/draw/font.h"
#include "engine/draw/texture.h"
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// Measures and paints a button from its text, icon and theme styles. draw paints the style box of
// the current state, has draw_content centre icon and text as one block inside the margins, and
// puts the focus style on top. Sizing and painting share text_layout, which lays the text out
// again only when the text, font or size differs from what it last used.
Button::Button(std::string name, std::string text) : BaseButton(std::move(name)), _text(std::move(text)) {}

StyleBox Button::current_style() const
{
    switch (draw_state())
    {
    case DrawState::DISABLED:
        return theme_style("disabled");
    case DrawState::PRESSED:
    case DrawState::HOVER_PRESSED:
        return theme_style("pressed");
    case DrawState::HOVER:
        return theme_style("hover");
    case DrawState::NORMAL:
        break;
    }
    return theme_style("normal");
}

glm::vec4 Button::current_font_color() const
{
    switch (draw_state())
    {
    case DrawState::DISABLED:
        return theme_color("font_disabled_color");
    case DrawState::HOVER_PRESSED:
        return theme_color("font_hover_pressed_color");
    case DrawState::PRESSED:
        return theme_color("font_pressed_color");
    case DrawState::HOVER:
        return theme_color("font_hover_color");
    case DrawState::NORMAL:
        break;
    }
    // Focus changes the ink in the normal state alone, as the other states have returned by now.
    return has_focus() ? theme_color("font_focus_color") : theme_color("font_color");
}

// Returns a reference to the cached member, so a call made after the text, font or size changes
// overwrites what an earlier caller still refers to.
const TextLayout& Button::text_layout() const
{
    const std::shared_ptr<const Font> font = theme_font();
    const int size = font_size();
    // The cache owns a share of its font, so the address cannot be reused by another font and
    // match by accident.
    if (_cached_size != size || _cached_font != font || _cached_text != _text)
    {
        TextLayoutOptions o;
        o.size_px = size;
        _cached_layout = font && !_text.empty() ? layout_text(font.get(), _text, o) : TextLayout{};
        _cached_size = size;
        _cached_font = font;
        _cached_text = _text;
    }
    return _cached_layout;
}

float Button::text_width() const { return text_layout().width(); }

glm::vec2 Button::icon_size() const
{
    if (!_icon)
    {
        return glm::vec2(0.0F);
    }
    return glm::vec2(static_cast<float>(_icon->image().width()), static_cast<float>(_icon->image().height()));
}

glm::vec2 Button::minimum_size() const
{
    // Measured with the normal style in every state, so hovering or pressing does not change the
    // size asked for.
    const StyleBox normal = theme_style("normal");
    glm::vec2 content(0.0F);
    if (!_text.empty())
    {
        const std::shared_ptr<const Font> font = theme_font();
        if (font)
        {
            const Font::Metrics m = font->metrics(font_size());
            content = glm::vec2(_clip_text ? 0.0F : std::ceil(text_width()), std::ceil(m.ascent + m.descent));
        }
    }
    const glm::vec2 icon = icon_size();
    if (icon.x > 0.0F)
    {
        // An icon 16 wide, a gap of 4 and a text of 42 ask for 62; without text the gap is dropped
        // and the icon asks for 16.
        content.x += icon.x + (_text.empty() ? 0.0F : theme_constant("h_separation"));
        content.y = std::max(content.y, icon.y);
    }
    return content + normal.minimum_size();
}

void Button::draw_content(DrawList& list, const Rect2& area) const
{
    const glm::vec2 icon = icon_size();
    const std::shared_ptr<const Font> font = theme_font();
    const float sep = _text.empty() || icon.x <= 0.0F ? 0.0F : theme_constant("h_separation");
    const TextLayout& t = text_layout();
    const float text_w = t.width();
    const float total = icon.x + sep + text_w;
    // In an area 100 wide, 60 of content starts 20 in. Content wider than the area starts at its
    // left edge and runs over on the right.
    float x = area.position.x + std::max((area.size.x - total) * 0.5F, 0.0F);
    if (icon.x > 0.0F)
    {
        DrawTexture tex;
        tex.texture = _icon;
        tex.position = glm::vec2(std::round(x), std::round(area.position.y + (area.size.y - icon.y) * 0.5F));
        tex.size = icon;
        list.add(std::move(tex));
        x += icon.x + sep;
    }
    if (t.lines.empty() || !font)
    {
        return;
    }
    // The clip covers the whole button, margins included, rather than `area`. The early return
    // above comes before the push, so push and pop stay paired.
    if (_clip_text)
    {
        list.push_clip(glm::vec2(0.0F), size());
    }
    const float block = static_cast<float>(t.lines.size()) * t.line_height;
    // y is the baseline of the first line: an area 40 high with one line of height 20 and ascent
    // 15 gives 10 + 15 = 25 below its top.
    float y = area.position.y + (area.size.y - block) * 0.5F + t.ascent;
    for (const LaidLine& line : t.lines)
    {
        DrawGlyphRun run;
        run.font = font;
        run.size_px = font_size();
        run.outline_px = static_cast<int>(theme_constant("outline_size"));
        run.origin = glm::vec2(std::round(x + (text_w - line.width) * 0.5F), std::round(y));
        run.color = current_font_color();
        run.outline_color = theme_color("font_outline_color");
        run.glyphs = line.glyphs;
        list.add(std::move(run));
        y += t.line_height;
    }
    if (_clip_text)
    {
        list.pop_clip();
    }
}

void Button::draw(DrawList& list)
{
    const StyleBox box = current_style();
    box.draw(list, glm::vec2(0.0F), size());
    const Sides& m = box.content_margin;
    draw_content(list, Rect2{{m.left, m.top}, glm::max(size() - box.minimum_size(), glm::vec2(0.0F))});
    if (has_focus())
    {
        // The focus ring is its own style, usually drawn outside the button by its expand margins.
        theme_style("focus").draw(list, glm::vec2(0.0F), size());
    }
}

} // namespace razebrook
