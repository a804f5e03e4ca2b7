// Label measuring and drawing.
#include "engine/ui/label.h"

#include "engine/draw/font.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// Measures, places and draws a label's text, with one private layout step behind all of it. That
// step resolves font, size and margins from the theme, lays the text out for a given width and
// keeps the last result, so minimum size, line counts, text box and drawing agree on the same
// lines. Setters only store values; the next call that needs a layout picks them up.
Label::Label(std::string name, std::string text) : Control(std::move(name)), _text(std::move(text))
{
    // Controls start as STOP, so without this a label lying over a button would take its pointer
    // events.
    set_mouse_filter(MouseFilter::IGNORE);
}

void Label::set_outline(int px, glm::vec4 color)
{
    add_theme_constant_override("outline_size", static_cast<float>(px));
    add_theme_color_override("font_outline_color", color);
}

// The key holds the resolved font, size and limits, so a change of text, theme or width misses the
// cache by itself and no setter has to clear it.
TextLayout Label::layout_at(float width) const
{
    const std::shared_ptr<const Font> font = theme_font();
    const StyleBox style = theme_style("normal");
    TextLayoutOptions o;
    o.size_px = font_size();
    const float inner = std::max(width - style.minimum_size().x, 0.0F);
    o.wrap_width_px = _autowrap && inner > 0.0F ? inner : 0.0F;
    o.max_lines = _max_lines;
    o.ellipsis = _ellipsis;
    o.ellipsis_width_px = _ellipsis && inner > 0.0F ? inner : 0.0F;
    LayoutKey key{_text, font.get(), o};
    if (_cached_key && *_cached_key == key)
    {
        return _cached;
    }
    _cached = layout_text(font.get(), _text, o);
    _cached_key = std::move(key);
    // Without this reference a new font could be allocated at a freed font's address and match the
    // old key.
    _cached_font = font; // keeps the font the key points at alive
    return _cached;
}

TextLayout Label::layout() const { return layout_at(size().x); }

int Label::line_count() const { return layout().total_lines; }

int Label::visible_line_count() const { return static_cast<int>(layout().lines.size()); }

float Label::line_height() const
{
    const std::shared_ptr<const Font> font = theme_font();
    if (!font)
    {
        return 0.0F;
    }
    const Font::Metrics m = font->metrics(font_size());
    return m.ascent + m.descent + theme_constant("line_spacing");
}

glm::vec2 Label::minimum_size() const
{
    const StyleBox style = theme_style("normal");
    const TextLayout t = layout_at(size().x);
    const float spacing = theme_constant("line_spacing");
    const auto lines = static_cast<float>(t.lines.size());
    // Spacing goes between lines only: 3 lines of height 20 with spacing 4 give 3 * 24 - 4 = 68.
    const float height = lines * (t.line_height + spacing) - (lines > 0.0F ? spacing : 0.0F);
    // Wrapped, clipped or cut text asks for no width: it fits whatever it is given.
    const float width = (_autowrap || _clip_text || _ellipsis) ? 0.0F : std::ceil(t.width());
    return glm::vec2(width, std::ceil(height)) + style.minimum_size();
}

Rect2 Label::text_rect() const
{
    const StyleBox style = theme_style("normal");
    const TextLayout t = layout();
    const float spacing = theme_constant("line_spacing");
    const auto lines = static_cast<float>(t.lines.size());
    const glm::vec2 inner_pos(style.content_margin.left, style.content_margin.top);
    const glm::vec2 inner = glm::max(size() - style.minimum_size(), glm::vec2(0.0F));
    // Height is capped to the inner area, so vertical alignment never moves text above the top
    // margin. Width is capped only when wrapping: unwrapped text 140 wide in an inner width of 100
    // shifts by -20 when centred and overhangs both sides equally.
    const glm::vec2 box(
        std::min(t.width(), _autowrap ? inner.x : t.width()),
        std::min(inner.y, lines * (t.line_height + spacing) - (lines > 0.0F ? spacing : 0.0F)));
    glm::vec2 at = inner_pos;
    if (_h_align == HAlign::CENTER)
    {
        at.x += (inner.x - box.x) * 0.5F;
    }
    else if (_h_align == HAlign::RIGHT)
    {
        at.x += inner.x - box.x;
    }
    if (_v_align == VAlign::CENTER)
    {
        at.y += (inner.y - box.y) * 0.5F;
    }
    else if (_v_align == VAlign::BOTTOM)
    {
        at.y += inner.y - box.y;
    }
    return Rect2{at, box};
}

void Label::draw(DrawList& list)
{
    theme_style("normal").draw(list, glm::vec2(0.0F), size());
    const std::shared_ptr<const Font> font = theme_font();
    if (!font || _text.empty())
    {
        return;
    }
    const TextLayout t = layout();
    const Rect2 box = text_rect();
    const StyleBox style = theme_style("normal");
    const float inner_w = std::max(size().x - style.minimum_size().x, 0.0F);
    const float spacing = theme_constant("line_spacing");
    if (_clip_text)
    {
        // The early return above comes before this push, so it stays paired with the pop after the
        // loop.
        list.push_clip(glm::vec2(0.0F), size());
    }
    float y = box.position.y + t.ascent;
    for (const LaidLine& line : t.lines)
    {
        // Lines are aligned one by one by their own width; only the vertical start comes from the
        // text box.
        float x = style.content_margin.left;
        if (_h_align == HAlign::CENTER)
        {
            x += (inner_w - line.width) * 0.5F;
        }
        else if (_h_align == HAlign::RIGHT)
        {
            x += inner_w - line.width;
        }
        DrawGlyphRun run;
        run.font = font;
        run.size_px = font_size();
        run.outline_px = outline_size();
        // Rounds just the drawn origin; y itself keeps its fraction, so rounding errors don't add
        // up over many lines.
        run.origin = glm::vec2(std::round(x), std::round(y));
        run.color = font_color();
        run.outline_color = theme_color("font_outline_color");
        run.glyphs = line.glyphs;
        list.add(std::move(run));
        y += t.line_height + spacing;
    }
    if (_clip_text)
    {
        list.pop_clip();
    }
}

} // namespace razebrook
