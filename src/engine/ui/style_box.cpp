// Painting a style box into a draw list.
#include "engine/ui/style_box.h"

namespace razebrook
{

// Turns the style into a single DrawRect, or appends nothing when neither centre nor border would
// show. Content margins play no part here.
void StyleBox::draw(DrawList& list, glm::vec2 position, glm::vec2 size) const
{
    if (kind == Kind::EMPTY)
    {
        return;
    }
    const bool fill = draw_center && bg_color.a > 0.0F;
    const bool border = !border_width.is_zero() && border_color.a > 0.0F;
    if (!fill && !border)
    {
        return;
    }
    DrawRect r;
    r.position = position;
    r.size = size;
    // A border without a visible centre is still drawn, with a fully transparent fill.
    r.fill = fill ? bg_color : glm::vec4(0.0F);
    r.radius = corner_radius;
    r.border = border ? border_width : Sides{};
    r.border_color = border ? border_color : glm::vec4(0.0F);
    r.expand = expand_margin;
    r.corner_segments = corner_detail;
    r.anti_aliased = anti_aliased;
    list.add(r);
}

} // namespace razebrook
