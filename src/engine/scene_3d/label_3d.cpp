// 3D text node counters.
#include "engine/scene_3d/label_3d.h"

namespace razebrook
{

// Supplies the text's counters: one draw however many surfaces its mesh has, zero without any.
std::int64_t Label3D::draw_calls() const
{
    return _text->mesh() && !_text->mesh()->surfaces().empty() ? 1 : 0;
}

std::int64_t Label3D::primitive_count() const { return _text->mesh() ? _text->mesh()->triangle_count() : 0; }

} // namespace razebrook
