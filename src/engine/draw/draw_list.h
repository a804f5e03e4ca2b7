// A 2D draw list as plain data: the shapes, images and glyph runs a canvas item draws, in order, with clip
// and transform brackets. Built on the CPU with no GL context, compared and read back by tests and the
// screen checker, executed by the renderer. Colours are sRGB with straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <variant>
#include <vector>

namespace razebrook
{

class Texture;
class Font;

// Four values, one per side of a rectangle (border widths, margins).
struct Sides
{
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;

    bool operator==(const Sides&) const = default;

    [[nodiscard]] static Sides all(float v) { return Sides{v, v, v, v}; }
    [[nodiscard]] bool is_zero() const
    {
        return left == 0.0F && top == 0.0F && right == 0.0F && bottom == 0.0F;
    }
};

// Four radii, one per corner of a rectangle, clockwise from the top-left.
struct Corners
{
    float top_left = 0.0F;
    float top_right = 0.0F;
    float bottom_right = 0.0F;
    float bottom_left = 0.0F;

    bool operator==(const Corners&) const = default;

    [[nodiscard]] static Corners all(float r) { return Corners{r, r, r, r}; }
    [[nodiscard]] bool is_zero() const
    {
        return top_left == 0.0F && top_right == 0.0F && bottom_right == 0.0F && bottom_left == 0.0F;
    }
};

// A rotation and scale about a pivot, then a move: p' = translation + pivot + R(rotation) * S * (p - pivot).
struct Transform2D
{
    glm::vec2 translation{0.0F};
    float rotation_rad = 0.0F;
    glm::vec2 pivot{0.0F};
    glm::vec2 scale{1.0F};

    bool operator==(const Transform2D&) const = default;

    [[nodiscard]] static Transform2D rotation_about(float rotation_rad, glm::vec2 pivot)
    {
        return Transform2D{glm::vec2(0.0F), rotation_rad, pivot, glm::vec2(1.0F)};
    }
    [[nodiscard]] static Transform2D moved(glm::vec2 by)
    {
        return Transform2D{by, 0.0F, glm::vec2(0.0F), glm::vec2(1.0F)};
    }
    // As a 3x3 affine matrix (column-major, glm's convention) acting on (x, y, 1).
    [[nodiscard]] glm::mat3 matrix() const;
    [[nodiscard]] glm::vec2 apply(glm::vec2 p) const;
};

// A rectangle with per-corner radii, an optional fill and a border. The shape drawn is the rectangle grown by
// `expand` on each side (a focus ring drawn outside its control); the border lies inside that shape.
struct DrawRect
{
    glm::vec2 position{0.0F};
    glm::vec2 size{0.0F};
    glm::vec4 fill{0.0F}; // alpha 0: no fill
    Corners radius;
    Sides border; // widths
    glm::vec4 border_color{0.0F};
    Sides expand;
    int corner_segments = 8; // per rounded corner
    bool anti_aliased = true;

    bool operator==(const DrawRect&) const = default;

    // The shape's top-left corner and size after the expand margins.
    [[nodiscard]] glm::vec2 drawn_position() const { return position - glm::vec2(expand.left, expand.top); }
    [[nodiscard]] glm::vec2 drawn_size() const
    {
        return size + glm::vec2(expand.left + expand.right, expand.top + expand.bottom);
    }
    // Radii shrunk in proportion where two corners of one side would overlap.
    [[nodiscard]] Corners fitted_radius() const;
};

// A filled disc.
struct DrawCircle
{
    glm::vec2 center{0.0F};
    float radius = 0.0F;
    glm::vec4 color{1.0F};
    int segments = 32;
    bool anti_aliased = true;

    bool operator==(const DrawCircle&) const = default;
};

// A stroked arc of `width` centred on `radius`, from `start_rad` to `end_rad` (y down, so positive angles
// turn clockwise on screen). A full turn is a ring.
struct DrawArc
{
    glm::vec2 center{0.0F};
    float radius = 0.0F;
    float start_rad = 0.0F;
    float end_rad = 0.0F;
    float width = 1.0F;
    glm::vec4 color{1.0F};
    int segments = 32;
    bool anti_aliased = true;

    bool operator==(const DrawArc&) const = default;

    [[nodiscard]] bool is_ring() const;
};

// A filled simple polygon (convex or not), one colour for all or one per point, optionally textured.
struct DrawPolygon
{
    std::vector<glm::vec2> points;
    std::vector<glm::vec4> colors; // one for all, or one per point
    std::vector<glm::vec2> uvs;    // empty, or one per point
    std::shared_ptr<const Texture> texture;
    bool anti_aliased = false;

    bool operator==(const DrawPolygon&) const = default;

    [[nodiscard]] glm::vec4 color_at(std::size_t i) const;
};

// A stroked line through the points, `width` pixels wide; `closed` joins the last point to the first.
struct DrawPolyline
{
    std::vector<glm::vec2> points;
    glm::vec4 color{1.0F};
    float width = 1.0F;
    bool closed = false;
    bool anti_aliased = false;

    bool operator==(const DrawPolyline&) const = default;
};

// A texture drawn over a rectangle, from the region `uv0`..`uv1` of it, tinted by `modulate`.
struct DrawTexture
{
    std::shared_ptr<const Texture> texture;
    glm::vec2 position{0.0F};
    glm::vec2 size{0.0F};
    glm::vec2 uv0{0.0F};
    glm::vec2 uv1{1.0F};
    glm::vec4 modulate{1.0F};

    bool operator==(const DrawTexture&) const = default;
};

// One character of a glyph run: its pen position relative to the run's origin (on the baseline) and the
// advance to the next.
struct RunGlyph
{
    char32_t codepoint = 0;
    glm::vec2 pen{0.0F};
    float advance = 0.0F;

    bool operator==(const RunGlyph&) const = default;
};

// Text drawn from a font's glyph atlas: the outline (when `outline_px` > 0) under the fill.
struct DrawGlyphRun
{
    std::shared_ptr<const Font> font;
    int size_px = 16;
    int outline_px = 0;
    glm::vec2 origin{0.0F}; // the first line's baseline start
    glm::vec4 color{1.0F};
    glm::vec4 outline_color{0.0F, 0.0F, 0.0F, 1.0F};
    std::vector<RunGlyph> glyphs;

    bool operator==(const DrawGlyphRun&) const = default;

    // Sum of the advances.
    [[nodiscard]] float width() const;
};

// Limits what follows, up to the matching pop, to a rectangle given in the coordinates current at the push
// (its axis-aligned bound after the transform); nested clips intersect.
struct DrawClipPush
{
    glm::vec2 position{0.0F};
    glm::vec2 size{0.0F};

    bool operator==(const DrawClipPush&) const = default;
};

struct DrawClipPop
{
    bool operator==(const DrawClipPop&) const = default;
};

// Applies a transform to what follows, up to the matching pop, after the ones already pushed.
struct DrawTransformPush
{
    Transform2D transform;

    bool operator==(const DrawTransformPush&) const = default;
};

struct DrawTransformPop
{
    bool operator==(const DrawTransformPop&) const = default;
};

using DrawCommand =
    std::variant<DrawRect, DrawCircle, DrawArc, DrawPolygon, DrawPolyline, DrawTexture, DrawGlyphRun,
                 DrawClipPush, DrawClipPop, DrawTransformPush, DrawTransformPop>;

// The list itself: commands in drawing order, appended by the builders below. Pops without a push are
// dropped with a log line; `close()` adds the pops a list left open so brackets always match.
class DrawList
{
  public:
    static constexpr float FULL_TURN_RAD = 6.283185307179586F;

    // Two lists are equal when they draw the same commands.
    bool operator==(const DrawList& other) const { return _commands == other._commands; }

    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return _commands; }
    [[nodiscard]] std::size_t size() const { return _commands.size(); }
    [[nodiscard]] bool empty() const { return _commands.empty(); }
    void clear();

    void add(DrawCommand command);

    void rect(glm::vec2 position, glm::vec2 size, glm::vec4 fill);
    void rect_outline(glm::vec2 position, glm::vec2 size, glm::vec4 color, float width);
    void circle(glm::vec2 center, float radius, glm::vec4 color, int segments = 32, bool anti_aliased = true);
    void arc(glm::vec2 center, float radius, float start_rad, float end_rad, float width, glm::vec4 color,
             int segments = 32, bool anti_aliased = true);
    void ring(glm::vec2 center, float radius, float width, glm::vec4 color, int segments = 32,
              bool anti_aliased = true);
    void polygon(std::vector<glm::vec2> points, glm::vec4 color, bool anti_aliased = false);
    void polyline(std::vector<glm::vec2> points, glm::vec4 color, float width, bool closed = false,
                  bool anti_aliased = false);
    void line(glm::vec2 from, glm::vec2 to, glm::vec4 color, float width, bool anti_aliased = false);
    void texture(std::shared_ptr<const Texture> texture, glm::vec2 position, glm::vec2 size,
                 glm::vec4 modulate = glm::vec4(1.0F));

    void push_clip(glm::vec2 position, glm::vec2 size);
    void pop_clip();
    void push_transform(const Transform2D& transform);
    void pop_transform();
    // Adds the pops of clips and transforms still open, innermost first.
    void close();
    [[nodiscard]] int open_clips() const { return _open_clips; }
    [[nodiscard]] int open_transforms() const { return _open_transforms; }

    // Appends another list's commands (its brackets closed) after this one's.
    void append(const DrawList& other);

    // Colours of everything appended after this are multiplied by `modulate` (nested pushes multiply).
    void push_modulate(glm::vec4 modulate);
    void pop_modulate();
    [[nodiscard]] glm::vec4 modulate() const
    {
        return _modulate.empty() ? glm::vec4(1.0F) : _modulate.back();
    }

    // Commands of one kind, in order, for tests and checkers.
    template <typename T> [[nodiscard]] std::vector<const T*> all_of() const
    {
        std::vector<const T*> out;
        for (const DrawCommand& c : _commands)
        {
            if (const T* p = std::get_if<T>(&c))
            {
                out.push_back(p);
            }
        }
        return out;
    }

  private:
    void apply_modulate(DrawCommand& command) const;

    std::vector<DrawCommand> _commands;
    std::vector<int> _brackets; // 0: clip, 1: transform, innermost last
    int _open_clips = 0;
    int _open_transforms = 0;
    std::vector<glm::vec4> _modulate;
};

} // namespace razebrook
