// A node that draws one mesh at its place, with an optional material that replaces every surface's own.
#pragma once

#include "engine/draw/mesh.h"
#include "engine/scene_3d/geometry_instance_3d.h"

#include <memory>

namespace razebrook
{

class MeshInstance3D : public GeometryInstance3D
{
  public:
    MeshInstance3D() : GeometryInstance3D("MeshInstance3D") {}
    explicit MeshInstance3D(std::string name, std::shared_ptr<Mesh> mesh = nullptr,
                            std::shared_ptr<Material> material = nullptr)
        : GeometryInstance3D(std::move(name), std::move(material)), _mesh(std::move(mesh))
    {
    }

    void set_mesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    [[nodiscard]] const std::shared_ptr<Mesh>& mesh() const { return _mesh; }

    [[nodiscard]] std::int64_t draw_calls() const override;
    [[nodiscard]] std::int64_t primitive_count() const override;

  private:
    std::shared_ptr<Mesh> _mesh;
};

// Gives every mesh node at or below `root` the material override (nullptr clears it).
void set_material_override_below(Node& root, const std::shared_ptr<Material>& material);

} // namespace razebrook
