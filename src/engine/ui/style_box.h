// A style box as plain data: how a control's background is painted (fill, border, per-corner radii, expand
// margins) and how far its content sits inside (content margins). Copyable and compared by value.
#pragma once

#include "engine/draw/draw_list.h"

namespace razebrook
{

struct StyleBox
{
    // EMPTY draws nothing but still has content margins; FLAT draws a filled, bordered, rounded rectangle.
    enum class Kind
    {
        EMPTY,
        FLAT,
    };

    Kind kind = Kind::FLAT;
    glm::vec4 bg_color{0.6F, 0.6F, 0.6F, 1.0F};
    bool draw_center = true;
    Sides border_width;
    glm::vec4 border_color{0.8F, 0.8F, 0.8F, 1.0F};
    Corners corner_radius;
    int corner_detail = 8;
    Sides content_margin;
    Sides expand_margin;
    bool anti_aliased = true;

    bool operator==(const StyleBox&) const = default;

    [[nodiscard]] static StyleBox empty()
    {
        StyleBox s;
        s.kind = Kind::EMPTY;
        return s;
    }
    [[nodiscard]] static StyleBox flat(glm::vec4 fill)
    {
        StyleBox s;
        s.bg_color = fill;
        return s;
    }

    [[nodiscard]] bool is_flat() const { return kind == Kind::FLAT; }
    // Whether the centre is painted opaque enough to count as the backdrop of text over it.
    [[nodiscard]] bool fills_center(float min_alpha) const
    {
        return is_flat() && draw_center && bg_color.a >= min_alpha;
    }
    // The least size a control with this box has: its content margins.
    [[nodiscard]] glm::vec2 minimum_size() const
    {
        return glm::vec2(content_margin.left + content_margin.right,
                         content_margin.top + content_margin.bottom);
    }
    // Appends the box over the rectangle; nothing for an empty box or one with nothing visible.
    void draw(DrawList& list, glm::vec2 position, glm::vec2 size) const;
};

} // namespace razebrook
