// The title sign's drawing: shadow, chains, plate, hazard bands, outline, spaced title words and bolts,
// all turned about the hanging point.
#include "game/title_art.h"

#include "engine/draw/draw_list.h"
#include "engine/draw/font.h"
#include "game/ui_theme.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

namespace
{

// Draws the hanging sign from a clock that process advances, using geometry that is worked out
// once per width and font. build_for caches the clipped stripes and the glyph runs in the
// unrotated frame, and draw puts them under one rotation about the pivot, so the swing itself
// costs no rebuild. draw must call build_for before it reads those caches. Later shapes cover
// earlier ones, so the order of calls in draw decides what lies on top.
glm::vec4 lightened(glm::vec4 c, float share)
{
    return glm::vec4(glm::vec3(c) + (glm::vec3(1.0F) - glm::vec3(c)) * share, c.a);
}

// One edge of Sutherland-Hodgman: keeps the side of the line where `inside` holds.
template <typename Inside, typename Cross>
std::vector<glm::vec2> clip_edge(const std::vector<glm::vec2>& in, Inside inside, Cross cross)
{
    // Walks the closed loop of edges: a corner on the kept side stays, and an edge with its ends
    // on different sides adds its crossing point. A single corner poking out is thus replaced by
    // two points. Empty input gives empty output, since the loop never runs.
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const glm::vec2 a = in[i];
        const glm::vec2 b = in[(i + 1) % in.size()];
        const bool a_in = inside(a);
        const bool b_in = inside(b);
        if (a_in)
        {
            out.push_back(a);
        }
        if (a_in != b_in)
        {
            out.push_back(cross(a, b));
        }
    }
    return out;
}

} // namespace

TitleArt::TitleArt(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::IGNORE); }

double TitleArt::swing_at(double t) { return std::sin(SWING_RATE * t) * SWING_RAD; }

Rect2 TitleArt::plate(float width)
{
    // A 1080 px wide control gives x = 540 - 420 = 120, so the plate spans x 120 to 960 and y 70
    // to 510. Below 840 px x turns negative and the plate overhangs both sides equally.
    return Rect2{{width / 2.0F - PLATE_SIZE.x / 2.0F, PLATE_TOP_PX}, PLATE_SIZE};
}

Rect2 TitleArt::top_band(const Rect2& p)
{
    return Rect2{{p.position.x + BAND_INSET_PX, p.position.y + BAND_INSET_PX},
                 {p.size.x - 2.0F * BAND_INSET_PX, BAND_HEIGHT_PX}};
}

Rect2 TitleArt::bottom_band(const Rect2& p)
{
    // Measured up from the plate's foot: with the plate ending at y 510 the band starts at 510 -
    // 18 - 50 = 442 and ends at 492.
    return Rect2{{p.position.x + BAND_INSET_PX, p.end().y - BAND_INSET_PX - BAND_HEIGHT_PX},
                 {p.size.x - 2.0F * BAND_INSET_PX, BAND_HEIGHT_PX}};
}

std::vector<glm::vec2> TitleArt::clip_to(const std::vector<glm::vec2>& polygon, const Rect2& r)
{
    const float x0 = r.position.x;
    const float y0 = r.position.y;
    const float x1 = r.end().x;
    const float y1 = r.end().y;
    // The divisions here and in at_y cannot meet a zero: clip_edge asks for a crossing only when
    // one end is inside the line and the other outside, so the two coordinates differ.
    const auto at_x = [](float x)
    {
        return [x](glm::vec2 a, glm::vec2 b)
        { return glm::vec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)); };
    };
    const auto at_y = [](float y)
    {
        return [y](glm::vec2 a, glm::vec2 b)
        { return glm::vec2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y); };
    };
    // Each pass clips what the one before it left, so the result lies inside all four sides.
    std::vector<glm::vec2> out = polygon;
    out = clip_edge(
        out, [x0](glm::vec2 p) { return p.x >= x0; }, at_x(x0));
    out = clip_edge(
        out, [x1](glm::vec2 p) { return p.x <= x1; }, at_x(x1));
    out = clip_edge(
        out, [y0](glm::vec2 p) { return p.y >= y0; }, at_y(y0));
    out = clip_edge(
        out, [y1](glm::vec2 p) { return p.y <= y1; }, at_y(y1));
    // Fewer than three points enclose no area; the empty result tells stripes to drop the piece.
    return out.size() >= 3 ? out : std::vector<glm::vec2>{};
}

std::vector<std::vector<glm::vec2>> TitleArt::stripes(const Rect2& band)
{
    std::vector<std::vector<glm::vec2>> out;
    const float h = band.size.y;
    const float top = band.position.y;
    const float bottom = band.end().y;
    // Starts one band height to the left because each stripe leans right by that much. For a band
    // from x 138 to 942 and 50 px high, the first stripe has its foot at 88 to 116, outside the
    // band, but its top at 138 to 166; what clipping leaves of it fills the top left corner, which
    // would otherwise stay bare.
    for (float x = band.position.x - h; x < band.end().x; x += STRIPE_EVERY_PX)
    {
        // Lower edge on the bottom, upper edge one height to the right on the top: a 45 degree slant.
        std::vector<glm::vec2> clipped = clip_to(
            {{x, bottom}, {x + STRIPE_WIDTH_PX, bottom}, {x + STRIPE_WIDTH_PX + h, top}, {x + h, top}}, band);
        if (!clipped.empty())
        {
            out.push_back(std::move(clipped));
        }
    }
    return out;
}

void TitleArt::on_ready()
{
    if (!_font)
    {
        _font = UiTheme::display();
    }
}

void TitleArt::process(double dt)
{
    if (!is_visible_in_tree())
    {
        return; // the swing's clock stands while the sign is hidden
    }
    _t += dt;
    queue_redraw();
}

void TitleArt::build_for(float width)
{
    // _built_width starts empty, so the first call builds. After that a resize or another font
    // object triggers the rebuild; the swing angle plays no part.
    if (_built_width == width && _built_font == _font.get())
    {
        return;
    }
    _built_width = width;
    _built_font = _font.get();
    const Rect2 p = plate(width);
    _band_stripes = {stripes(top_band(p)), stripes(bottom_band(p))};
    _word_runs.clear();
    const float centre_x = width / 2.0F;
    // Without a font spaced_run gives nothing, so _word_runs may be empty and draw then simply
    // adds no words.
    const auto keep = [this](std::optional<DrawGlyphRun> run)
    {
        if (run)
        {
            _word_runs.push_back(std::move(*run));
        }
    };
    keep(spaced_run(FIRST_WORD, {centre_x, p.position.y + FIRST_BASELINE_PX}, FIRST_SIZE_PX,
                    FIRST_SPACING_PX));
    keep(spaced_run(SECOND_WORD, {centre_x, p.position.y + SECOND_BASELINE_PX}, SECOND_SIZE_PX,
                    SECOND_SPACING_PX));
}

void TitleArt::draw_band(DrawList& list, const Rect2& band,
                         const std::vector<std::vector<glm::vec2>>& band_stripes) const
{
    list.rect(band.position, band.size, UiTheme::PLANT);
    for (const std::vector<glm::vec2>& stripe : band_stripes)
    {
        list.polygon(stripe, INK);
    }
}

void TitleArt::draw_chain(DrawList& list, glm::vec2 a, glm::vec2 b) const
{
    const glm::vec2 span = b - a;
    const float distance = glm::length(span);
    // Whole links only, their spacing stretched to fill the chain. The sign's chains span 30 px
    // across and 364 px down, about 365.2 px, which gives 14 links some 26.1 px apart. The floor
    // of one link keeps the division by n below valid for a very short chain.
    const int n = std::max(1, static_cast<int>(std::floor(distance / LINK_PX)));
    // A chain of no length has no direction; pointing it down avoids dividing by zero.
    const glm::vec2 along = distance > 0.0F ? span / distance : glm::vec2(0.0F, 1.0F);
    const glm::vec2 across(-along.y, along.x);
    for (int i = 0; i < n; ++i)
    {
        // Links sit at the middle of their equal shares: with 14 links the first centre is at 1/28
        // of the span and the last at 27/28.
        const glm::vec2 c = a + span * ((static_cast<float>(i) + 0.5F) / static_cast<float>(n));
        if (i % 2 == 0)
        {
            list.rect(c - glm::vec2(LINK_SQUARE_PX / 2.0F), glm::vec2(LINK_SQUARE_PX), LINK_SQUARE);
            list.line(c - along * (LINK_ALONG_PX / 2.0F), c + along * (LINK_ALONG_PX / 2.0F), LINK_ALONG,
                      LINK_LINE_PX);
        }
        else
        {
            list.line(c - across * (LINK_ACROSS_PX / 2.0F), c + across * (LINK_ACROSS_PX / 2.0F), LINK_ACROSS,
                      LINK_LINE_PX);
        }
    }
}

std::optional<DrawGlyphRun> TitleArt::spaced_run(std::string_view text, glm::vec2 centre_baseline,
                                                 int size_px, float spacing_px) const
{
    if (!_font)
    {
        return std::nullopt;
    }
    const std::u32string points = utf8_decode(text);
    if (points.empty())
    {
        return std::nullopt;
    }
    std::vector<float> widths;
    float total = 0.0F;
    for (char32_t c : points)
    {
        widths.push_back(_font->advance(c, size_px));
        total += widths.back();
    }
    // Gaps count only between letters: six letters at 40 px add 200 px. The early return for empty
    // text also keeps this unsigned subtraction from wrapping.
    total += spacing_px * static_cast<float>(points.size() - 1);
    DrawGlyphRun run;
    run.font = _font;
    run.size_px = size_px;
    run.origin = {centre_baseline.x - total / 2.0F, centre_baseline.y};
    run.color = INK;
    float x = 0.0F;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // The last glyph's advance also carries a gap that the centred total leaves out. No glyph
        // follows it, so the word stays centred.
        run.glyphs.push_back(RunGlyph{points[i], {x, 0.0F}, widths[i] + spacing_px});
        x += widths[i] + spacing_px;
    }
    return run;
}

void TitleArt::draw(DrawList& list)
{
    // Covers a draw that comes before on_ready, or a face that came back null. While the font
    // stays null the sign is drawn without its words.
    if (!_font)
    {
        _font = UiTheme::display();
    }
    const float w = size().x;
    const glm::vec2 pivot(w / 2.0F, -PIVOT_ABOVE_PX);
    // With motion at 0 the sign hangs straight, although its clock keeps running.
    const auto angle = static_cast<float>(swing_at(_t) * motion);
    const Rect2 p = plate(w);
    build_for(w);

    // The shadow shares the sign's angle and pivot, so the two swing together. Its transform is
    // popped before the sign's is pushed, which keeps the offset to the shadow alone.
    list.push_transform(Transform2D{SHADOW_OFFSET, angle, pivot, glm::vec2(1.0F)});
    list.rect(p.position, p.size, SHADOW);
    list.pop_transform();

    list.push_transform(Transform2D::rotation_about(angle, pivot));
    // The chains end 34 px below the plate's top edge, and the plate drawn after them hides those
    // ends, so they seem to run behind it.
    const float chain_foot_y = p.position.y + CHAIN_FOOT_DROP_PX;
    draw_chain(list, {pivot.x - CHAIN_TOP_SIDE_PX, pivot.y}, {pivot.x - CHAIN_FOOT_SIDE_PX, chain_foot_y});
    draw_chain(list, {pivot.x + CHAIN_TOP_SIDE_PX, pivot.y}, {pivot.x + CHAIN_FOOT_SIDE_PX, chain_foot_y});
    list.rect(p.position, p.size, UiTheme::PLANT);
    draw_band(list, top_band(p), _band_stripes[0]);
    draw_band(list, bottom_band(p), _band_stripes[1]);
    list.rect_outline(p.position, p.size, INK, OUTLINE_PX);
    for (const DrawGlyphRun& run : _word_runs)
    {
        list.add(run);
    }
    const glm::vec4 shine = lightened(UiTheme::PLANT, BOLT_SHINE_LIGHTEN);
    for (const float bx : {p.position.x + BOLT_INSET_PX, p.end().x - BOLT_INSET_PX})
    {
        for (const float by : {p.position.y + BOLT_INSET_PX, p.end().y - BOLT_INSET_PX})
        {
            list.circle({bx, by}, BOLT_RADIUS_PX, INK);
            list.circle({bx - BOLT_SHINE_SHIFT_PX, by - BOLT_SHINE_SHIFT_PX}, BOLT_SHINE_RADIUS_PX, shine);
        }
    }
    list.pop_transform();
}

} // namespace razebrook
