// Builders of the 2D draw list; the shapes stay as data until the renderer tessellates them.
#include "engine/draw/draw_list.h"

#include "engine/platform/log.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

namespace
{

// Records 2D shapes as commands in order, with clips and transforms as nested push and pop pairs.
// The shape builders fill in a command and hand it to `add`, which notes an opening bracket,
// multiplies in the current modulate and stores the command. `_brackets` holds the kinds still
// open, innermost last, and `_open_clips` and `_open_transforms` count them, so the three must
// change together. `close` ends whatever is still open; the modulate stack is separate and adds no
// commands.
constexpr int CLIP_BRACKET = 0;
constexpr int TRANSFORM_BRACKET = 1;

} // namespace

// Scales, then rotates about the pivot, then moves: p goes to R*S*(p - pivot) + pivot +
// translation. With pivot (10, 0), scale 2 and no rotation or move, t.x is 10 - 20 = -10, so x =
// 10 stays put and x = 11 lands on 12.
glm::mat3 Transform2D::matrix() const
{
    const float c = std::cos(rotation_rad);
    const float s = std::sin(rotation_rad);
    // Columns of [R*S | t + pivot - R*S*pivot].
    const glm::vec2 col0(c * scale.x, s * scale.x);
    const glm::vec2 col1(-s * scale.y, c * scale.y);
    const glm::vec2 t = translation + pivot - (col0 * pivot.x + col1 * pivot.y);
    return glm::mat3(glm::vec3(col0, 0.0F), glm::vec3(col1, 0.0F), glm::vec3(t, 1.0F));
}

glm::vec2 Transform2D::apply(glm::vec2 p) const
{
    const glm::vec3 r = matrix() * glm::vec3(p, 1.0F);
    return glm::vec2(r.x, r.y);
}

// One factor shrinks all four radii, which keeps their proportions. For a drawn size of 100 by 40
// with radii of 30, the 60 along each short side exceeds 40, so k is 2/3 and each radius becomes
// 20.
Corners DrawRect::fitted_radius() const
{
    const glm::vec2 s = drawn_size();
    Corners r{std::max(radius.top_left, 0.0F), std::max(radius.top_right, 0.0F),
              std::max(radius.bottom_right, 0.0F), std::max(radius.bottom_left, 0.0F)};
    float k = 1.0F;
    const auto limit = [&k](float a, float b, float length)
    {
        if (a + b > length && a + b > 0.0F)
        {
            k = std::min(k, std::max(length, 0.0F) / (a + b));
        }
    };
    limit(r.top_left, r.top_right, s.x);
    limit(r.bottom_left, r.bottom_right, s.x);
    limit(r.top_left, r.bottom_left, s.y);
    limit(r.top_right, r.bottom_right, s.y);
    return Corners{r.top_left * k, r.top_right * k, r.bottom_right * k, r.bottom_left * k};
}

// The tolerance lets a full turn computed in floats count as a ring, and the absolute value
// accepts either direction.
bool DrawArc::is_ring() const { return std::abs(end_rad - start_rad) >= DrawList::FULL_TURN_RAD - 1e-5F; }

glm::vec4 DrawPolygon::color_at(std::size_t i) const
{
    if (colors.empty())
    {
        return glm::vec4(1.0F);
    }
    // A color count that does not match the points falls back to the first color for the whole
    // polygon.
    return colors.size() == points.size() ? colors[i] : colors.front();
}

float DrawGlyphRun::width() const
{
    float w = 0.0F;
    for (const RunGlyph& g : glyphs)
    {
        w += g.advance;
    }
    return w;
}

// Open brackets are forgotten without writing their pops, and the modulates go too, so nothing
// carries over into the next recording.
void DrawList::clear()
{
    _commands.clear();
    _brackets.clear();
    _open_clips = 0;
    _open_transforms = 0;
    _modulate.clear();
}

void DrawList::apply_modulate(DrawCommand& command) const
{
    if (_modulate.empty())
    {
        return;
    }
    const glm::vec4 m = _modulate.back();
    std::visit(
        [&m](auto& c)
        {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, DrawRect>)
            {
                c.fill *= m;
                c.border_color *= m;
            }
            else if constexpr (std::is_same_v<T, DrawCircle> || std::is_same_v<T, DrawArc> ||
                               std::is_same_v<T, DrawPolyline>)
            {
                c.color *= m;
            }
            else if constexpr (std::is_same_v<T, DrawPolygon>)
            {
                // No colors means white in `color_at`; the tint needs a white entry to multiply.
                if (c.colors.empty())
                {
                    c.colors.push_back(glm::vec4(1.0F));
                }
                for (glm::vec4& col : c.colors)
                {
                    col *= m;
                }
            }
            else if constexpr (std::is_same_v<T, DrawTexture>)
            {
                c.modulate *= m;
            }
            else if constexpr (std::is_same_v<T, DrawGlyphRun>)
            {
                c.color *= m;
                c.outline_color *= m;
            }
        },
        command);
}

void DrawList::add(DrawCommand command)
{
    // Pops go through their own methods, which check them against the innermost bracket and store
    // the command themselves.
    if (std::holds_alternative<DrawClipPop>(command))
    {
        pop_clip();
        return;
    }
    if (std::holds_alternative<DrawTransformPop>(command))
    {
        pop_transform();
        return;
    }
    if (std::holds_alternative<DrawClipPush>(command))
    {
        _brackets.push_back(CLIP_BRACKET);
        ++_open_clips;
    }
    else if (std::holds_alternative<DrawTransformPush>(command))
    {
        _brackets.push_back(TRANSFORM_BRACKET);
        ++_open_transforms;
    }
    apply_modulate(command);
    _commands.push_back(std::move(command));
}

void DrawList::rect(glm::vec2 position, glm::vec2 size, glm::vec4 fill)
{
    DrawRect r;
    r.position = position;
    r.size = size;
    r.fill = fill;
    r.anti_aliased = false;
    add(r);
}

void DrawList::rect_outline(glm::vec2 position, glm::vec2 size, glm::vec4 color, float width)
{
    DrawRect r;
    r.position = position;
    r.size = size;
    r.border = Sides::all(width);
    r.border_color = color;
    r.anti_aliased = false;
    add(r);
}

void DrawList::circle(glm::vec2 center, float radius, glm::vec4 color, int segments, bool anti_aliased)
{
    add(DrawCircle{center, radius, color, std::max(segments, 3), anti_aliased});
}

void DrawList::arc(glm::vec2 center, float radius, float start_rad, float end_rad, float width,
                   glm::vec4 color, int segments, bool anti_aliased)
{
    add(DrawArc{center, radius, start_rad, end_rad, width, color, std::max(segments, 1), anti_aliased});
}

void DrawList::ring(glm::vec2 center, float radius, float width, glm::vec4 color, int segments,
                    bool anti_aliased)
{
    // A ring is an arc over a full turn; it needs 3 segments to enclose an area, where an open arc
    // manages with 1.
    arc(center, radius, 0.0F, FULL_TURN_RAD, width, color, std::max(segments, 3), anti_aliased);
}

void DrawList::polygon(std::vector<glm::vec2> points, glm::vec4 color, bool anti_aliased)
{
    DrawPolygon p;
    p.points = std::move(points);
    p.colors = {color};
    p.anti_aliased = anti_aliased;
    add(std::move(p));
}

void DrawList::polyline(std::vector<glm::vec2> points, glm::vec4 color, float width, bool closed,
                        bool anti_aliased)
{
    add(DrawPolyline{std::move(points), color, width, closed, anti_aliased});
}

void DrawList::line(glm::vec2 from, glm::vec2 to, glm::vec4 color, float width, bool anti_aliased)
{
    polyline({from, to}, color, width, false, anti_aliased);
}

void DrawList::texture(std::shared_ptr<const Texture> texture, glm::vec2 position, glm::vec2 size,
                       glm::vec4 modulate)
{
    DrawTexture t;
    t.texture = std::move(texture);
    t.position = position;
    t.size = size;
    t.modulate = modulate;
    add(std::move(t));
}

void DrawList::push_clip(glm::vec2 position, glm::vec2 size) { add(DrawClipPush{position, size}); }

void DrawList::pop_clip()
{
    // Only the innermost bracket may be popped: after a clip push and then a transform push, a
    // clip pop that comes before the transform pop is dropped.
    if (_brackets.empty() || _brackets.back() != CLIP_BRACKET)
    {
        Log::error("DrawList: a clip pop without its push is dropped.");
        return;
    }
    _brackets.pop_back();
    --_open_clips;
    _commands.emplace_back(DrawClipPop{});
}

void DrawList::push_transform(const Transform2D& transform) { add(DrawTransformPush{transform}); }

void DrawList::pop_transform()
{
    if (_brackets.empty() || _brackets.back() != TRANSFORM_BRACKET)
    {
        Log::error("DrawList: a transform pop without its push is dropped.");
        return;
    }
    _brackets.pop_back();
    --_open_transforms;
    _commands.emplace_back(DrawTransformPop{});
}

// Works from the innermost bracket outwards; the pop matches the kind on top, so each round
// removes one and the loop ends.
void DrawList::close()
{
    while (!_brackets.empty())
    {
        if (_brackets.back() == CLIP_BRACKET)
        {
            pop_clip();
        }
        else
        {
            pop_transform();
        }
    }
}

// Replays through `add`, so this list's modulate multiplies colors that already carry `other`'s
// own, and the pushes land on top of this list's brackets.
void DrawList::append(const DrawList& other)
{
    for (const DrawCommand& c : other._commands)
    {
        add(c);
    }
    // Close only what `other` opened, keeping this list's own open brackets.
    const int opened = other._open_clips + other._open_transforms;
    // What `other` left open sits on top: if this list has 1 open and `other` left 2, two pops
    // leave the 1.
    for (int i = 0; i < opened; ++i)
    {
        if (_brackets.back() == CLIP_BRACKET)
        {
            pop_clip();
        }
        else
        {
            pop_transform();
        }
    }
}

// Stores the product with the current modulate, so `apply_modulate` reads just the last entry and
// a pop brings the outer one back.
void DrawList::push_modulate(glm::vec4 modulate) { _modulate.push_back(this->modulate() * modulate); }

void DrawList::pop_modulate()
{
    if (_modulate.empty())
    {
        Log::error("DrawList: a modulate pop without its push is dropped.");
        return;
    }
    _modulate.pop_back();
}

} // namespace razebrook
