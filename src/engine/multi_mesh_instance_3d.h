// A node that draws an instanced layer (MultiMesh) in its own frame: instance transforms are local to it.
#pragma once

#include "engine/render/material.h"
#include "engine/render/multimesh.h"
#include "engine/visual_instance_3d.h"

#include <memory>

namespace razebrook
{

class MultiMeshInstance3D : public VisualInstance3D
{
  public:
    MultiMeshInstance3D() : VisualInstance3D("MultiMeshInstance3D") {}
    explicit MultiMeshInstance3D(std::string name, std::shared_ptr<MultiMesh> multimesh = nullptr,
                                 std::shared_ptr<Material> material = nullptr)
        : VisualInstance3D(std::move(name)), _multimesh(std::move(multimesh)), _material(std::move(material))
    {
    }

    void set_multimesh(std::shared_ptr<MultiMesh> multimesh) { _multimesh = std::move(multimesh); }
    [[nodiscard]] const std::shared_ptr<MultiMesh>& multimesh() const { return _multimesh; }
    void set_material_override(std::shared_ptr<Material> material) { _material = std::move(material); }
    [[nodiscard]] const std::shared_ptr<Material>& material_override() const { return _material; }
    void set_cast_shadow(bool cast) { _cast_shadow = cast; }
    [[nodiscard]] bool cast_shadow() const { return _cast_shadow; }
    void set_layers(std::uint32_t layers) { _layers = layers; }
    [[nodiscard]] std::uint32_t layers() const { return _layers; }

    // Before culling: one draw per surface with any visible instance, every visible instance's triangles.
    [[nodiscard]] std::int64_t draw_calls() const override;
    [[nodiscard]] std::int64_t primitive_count() const override;

  private:
    std::shared_ptr<MultiMesh> _multimesh;
    std::shared_ptr<Material> _material;
    bool _cast_shadow = true;
    std::uint32_t _layers = 1;
};

} // namespace razebrook
