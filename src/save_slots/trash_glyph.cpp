// The bin's three strokes.
#include "save_slots/trash_glyph.h"

#include "engine/draw/draw_list.h"

#include <algorithm>

namespace razebrook
{

// Ignores the mouse, so a press on the drawing is left for the control it lies on.
TrashGlyph::TrashGlyph(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::IGNORE); }

float TrashGlyph::unit_px() const { return SIZE_SHARE * std::min(size().x, size().y); }

// In a box of 100 by 80, w is 0.34 * 80 = 27.2 and a tenth of it is 2.72, so the 4 px floor holds;
// the share takes over once w passes 40.
float TrashGlyph::width_px() const { return std::max(MIN_WIDTH_PX, WIDTH_SHARE * unit_px()); }

void TrashGlyph::draw(DrawList& list)
{
    const glm::vec2 c = size() * 0.5F;
    const float w = unit_px();
    const float width = width_px();
    const auto at = [c, w](float x, float y) { return c + glm::vec2(x * w, y * w); };
    list.line(at(-0.7F, -0.55F), at(0.7F, -0.55F), color, width, true); // lid
    list.line(at(-0.2F, -0.75F), at(0.2F, -0.75F), color, width, true); // handle
    list.polyline({at(-0.5F, -0.4F), at(-0.4F, 0.8F), at(0.4F, 0.8F), at(0.5F, -0.4F)}, color, width, false,
                  true); // body
}

} // namespace razebrook
