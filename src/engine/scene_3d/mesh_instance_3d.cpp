// Mesh node counters and the subtree material override.
#include "engine/scene_3d/mesh_instance_3d.h"

namespace razebrook
{

// Counts one draw per surface plus the mesh's triangles, both zero without a mesh, and applies a
// material override through a subtree.
std::int64_t MeshInstance3D::draw_calls() const
{
    return _mesh ? static_cast<std::int64_t>(_mesh->surfaces().size()) : 0;
}

std::int64_t MeshInstance3D::primitive_count() const { return _mesh ? _mesh->triangle_count() : 0; }

void set_material_override_below(Node& root, const std::shared_ptr<Material>& material)
{
    if (auto* mesh = dynamic_cast<MeshInstance3D*>(&root))
    {
        mesh->set_material_override(material);
    }
    for (std::size_t i = 0; i < root.child_count(); ++i)
    {
        // Every child is entered, whatever its type, so meshes below plain nodes or other meshes
        // are reached.
        set_material_override_below(*root.child(i), material);
    }
}

} // namespace razebrook
