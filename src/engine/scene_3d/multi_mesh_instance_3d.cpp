// Instanced layer node counters.
#include "engine/scene_3d/multi_mesh_instance_3d.h"

namespace razebrook
{

// Counts the cost of an instanced layer: draws depend on surfaces alone, triangles also on visible
// instances.
std::int64_t MultiMeshInstance3D::draw_calls() const
{
    if (!_multimesh || !_multimesh->mesh() || _multimesh->visible_count() == 0)
    {
        return 0;
    }
    return static_cast<std::int64_t>(_multimesh->mesh()->surfaces().size());
}

std::int64_t MultiMeshInstance3D::primitive_count() const
{
    if (!_multimesh || !_multimesh->mesh())
    {
        return 0;
    }
    // A 200-triangle mesh with 30 visible instances counts 6000; with none visible it counts 0.
    return _multimesh->mesh()->triangle_count() * _multimesh->visible_count();
}

} // namespace razebrook
