// Lines of text laid out with a font at a pixel size: breaks at line feeds, optional word wrapping at a width
// (a word wider than the width breaks between letters), a limit on the lines kept and an ellipsis where text
// is cut. The same measure serves drawing, minimum sizes and the screen checker.
#pragma once

#include "engine/draw/draw_list.h"

#include <string_view>
#include <vector>

namespace razebrook
{

class Font;

struct TextLayoutOptions
{
    int size_px = 16;
    float wrap_width_px = 0.0F; // 0: no wrapping
    int max_lines = -1;         // -1: every line
    // Cut the last kept line with an ellipsis where lines were dropped or a line is wider than this
    // (0: only for dropped lines).
    bool ellipsis = false;
    float ellipsis_width_px = 0.0F;
};

struct LaidLine
{
    std::vector<RunGlyph> glyphs; // pens from the line's left end on the baseline
    float width = 0.0F;
};

struct TextLayout
{
    std::vector<LaidLine> lines; // the lines kept
    int total_lines = 0;         // before `max_lines`
    float ascent = 0.0F;
    float descent = 0.0F;
    float line_height = 0.0F; // ascent + descent
    bool cut = false;         // an ellipsis was put in

    [[nodiscard]] float width() const;
};

// A null font lays out nothing (every line empty).
[[nodiscard]] TextLayout layout_text(const Font* font, std::string_view utf8,
                                     const TextLayoutOptions& options);
// Width of `utf8` on one line (the widest line when it holds line feeds).
[[nodiscard]] float text_width(const Font* font, std::string_view utf8, int size_px);

} // namespace razebrook
