// Word wrapping, line limits and ellipsis cuts over a font's advances.
#include "engine/ui/text_layout.h"

#include "engine/draw/font.h"

#include <algorithm>

namespace razebrook
{

namespace
{

// Breaks text into lines of positioned glyphs using the font's advances. layout_text() splits at
// newlines, wrap_paragraph() wraps each piece at spaces, and only then are surplus lines dropped
// and overlong ones cut with an ellipsis. Each line's width is kept equal to the sum of its glyph
// advances, because wrapping, trimming and cutting all decide by it.
constexpr char32_t ELLIPSIS = U'\u2026';

void push(LaidLine& line, char32_t c, float advance)
{
    // The width so far is the new glyph's x position.
    line.glyphs.push_back(RunGlyph{c, glm::vec2(line.width, 0.0F), advance});
    line.width += advance;
}

// Drops trailing spaces from a finished line so that its width is what shows.
void trim_end(LaidLine& line)
{
    while (!line.glyphs.empty() && line.glyphs.back().codepoint == U' ')
    {
        line.width -= line.glyphs.back().advance;
        line.glyphs.pop_back();
    }
}

void wrap_paragraph(const Font& font, const std::u32string& para, int size, float wrap,
                    std::vector<LaidLine>& out)
{
    LaidLine line;
    std::size_t i = 0;
    const float space = font.advance(U' ', size);
    while (i < para.size())
    {
        if (para[i] == U' ')
        {
            // A space that would overflow is dropped rather than carried to the next line.
            if (!(wrap > 0.0F && line.width + space > wrap))
            {
                push(line, U' ', space);
            }
            ++i;
            continue;
        }
        std::size_t end = i;
        float word = 0.0F;
        while (end < para.size() && para[end] != U' ')
        {
            word += font.advance(para[end], size);
            ++end;
        }
        // A word that does not fit moves down whole: at wrap 100, a line at 60 breaks before a
        // word of 50. A line without width is not broken, which would only add an empty one.
        if (wrap > 0.0F && line.width > 0.0F && line.width + word > wrap)
        {
            trim_end(line);
            out.push_back(std::move(line));
            line = LaidLine{};
        }
        for (std::size_t k = i; k < end; ++k)
        {
            const float adv = font.advance(para[k], size);
            // Only a word wider than a whole line is split between letters. The width check lets a
            // line take at least one letter, even one wider than the wrap.
            if (wrap > 0.0F && word > wrap && line.width > 0.0F && line.width + adv > wrap)
            {
                out.push_back(std::move(line));
                line = LaidLine{};
            }
            push(line, para[k], adv);
        }
        i = end;
    }
    trim_end(line);
    // Pushed even when empty, so a blank paragraph keeps its line.
    out.push_back(std::move(line));
}

// Cuts letters off the end until the line and an ellipsis fit `width`.
void cut_with_ellipsis(const Font& font, LaidLine& line, int size, float width)
{
    const char32_t mark = font.has_char(ELLIPSIS) ? ELLIPSIS : U'.';
    // Without the ellipsis character three full stops stand in, and their joint width is reserved.
    const float mark_w = font.advance(mark, size) * (mark == U'.' ? 3.0F : 1.0F);
    // Spaces before the mark go too, so that it follows a letter directly. If even the mark is too
    // wide, the line ends up as the mark alone.
    while (!line.glyphs.empty() && (line.width + mark_w > width || line.glyphs.back().codepoint == U' '))
    {
        line.width -= line.glyphs.back().advance;
        line.glyphs.pop_back();
    }
    for (int k = 0; k < (mark == U'.' ? 3 : 1); ++k)
    {
        push(line, mark, font.advance(mark, size));
    }
}

} // namespace

float TextLayout::width() const
{
    float w = 0.0F;
    for (const LaidLine& l : lines)
    {
        w = std::max(w, l.width);
    }
    return w;
}

TextLayout layout_text(const Font* font, std::string_view utf8, const TextLayoutOptions& options)
{
    TextLayout out;
    if (font == nullptr)
    {
        out.lines.emplace_back();
        out.total_lines = 1;
        return out;
    }
    const Font::Metrics m = font->metrics(options.size_px);
    out.ascent = m.ascent;
    out.descent = m.descent;
    out.line_height = m.ascent + m.descent;
    std::u32string para;
    const std::u32string chars = utf8_decode(utf8);
    // Runs one past the end to flush the last paragraph, so empty text gives one line and "a\n"
    // gives two.
    for (std::size_t i = 0; i <= chars.size(); ++i)
    {
        if (i == chars.size() || chars[i] == U'\n')
        {
            wrap_paragraph(*font, para, options.size_px, options.wrap_width_px, out.lines);
            para.clear();
        }
        else if (chars[i] != U'\r')
        {
            para.push_back(chars[i]);
        }
    }
    // Counted before the limit is applied, so it reports how many lines the whole text needs.
    out.total_lines = static_cast<int>(out.lines.size());
    bool dropped = false;
    if (options.max_lines >= 0 && out.total_lines > options.max_lines)
    {
        out.lines.resize(static_cast<std::size_t>(std::max(options.max_lines, 0)));
        dropped = true;
    }
    if (options.ellipsis && !out.lines.empty())
    {
        const float limit =
            options.ellipsis_width_px > 0.0F ? options.ellipsis_width_px : options.wrap_width_px;
        LaidLine& last = out.lines.back();
        if (dropped || (limit > 0.0F && last.width > limit))
        {
            // Dropped lines call for a mark even if the last kept line fits. With no limit, its
            // own width serves as one, so letters make way for the mark.
            cut_with_ellipsis(*font, last, options.size_px, limit > 0.0F ? limit : last.width);
            out.cut = true;
        }
        // Lines above the last that are too wide (no wrapping) are cut too.
        for (std::size_t i = 0; i + 1 < out.lines.size(); ++i)
        {
            if (limit > 0.0F && out.lines[i].width > limit)
            {
                cut_with_ellipsis(*font, out.lines[i], options.size_px, limit);
                out.cut = true;
            }
        }
    }
    return out;
}

float text_width(const Font* font, std::string_view utf8, int size_px)
{
    TextLayoutOptions o;
    o.size_px = size_px;
    // For text with newlines this is the widest line, and trailing spaces do not count.
    return layout_text(font, utf8, o).width();
}

} // namespace razebrook
