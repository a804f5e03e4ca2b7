// A node that draws an instanced layer (MultiMesh) in its own frame: instance transforms are local to it.
#pragma once

#include "engine/draw/multimesh.h"
#include "engine/scene_3d/geometry_instance_3d.h"

#include <memory>

namespace razebrook
{

class MultiMeshInstance3D : public GeometryInstance3D
{
  public:
    MultiMeshInstance3D() : GeometryInstance3D("MultiMeshInstance3D") {}
    explicit MultiMeshInstance3D(std::string name, std::shared_ptr<MultiMesh> multimesh = nullptr,
                                 std::shared_ptr<Material> material = nullptr)
        : GeometryInstance3D(std::move(name), std::move(material)), _multimesh(std::move(multimesh))
    {
    }

    void set_multimesh(std::shared_ptr<MultiMesh> multimesh) { _multimesh = std::move(multimesh); }
    [[nodiscard]] const std::shared_ptr<MultiMesh>& multimesh() const { return _multimesh; }

    // Before culling: one draw per surface with any visible instance, every visible instance's triangles.
    [[nodiscard]] std::int64_t draw_calls() const override;
    [[nodiscard]] std::int64_t primitive_count() const override;

  private:
    std::shared_ptr<MultiMesh> _multimesh;
};

} // namespace razebrook
