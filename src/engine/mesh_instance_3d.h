// A node that draws one mesh at its place, with an optional material that replaces every surface's own.
#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/visual_instance_3d.h"

#include <memory>

namespace razebrook
{

class MeshInstance3D : public VisualInstance3D
{
  public:
    MeshInstance3D() : VisualInstance3D("MeshInstance3D") {}
    explicit MeshInstance3D(std::string name, std::shared_ptr<Mesh> mesh = nullptr,
                            std::shared_ptr<Material> material = nullptr)
        : VisualInstance3D(std::move(name)), _mesh(std::move(mesh)), _material(std::move(material))
    {
    }

    void set_mesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    [[nodiscard]] const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void set_material_override(std::shared_ptr<Material> material) { _material = std::move(material); }
    [[nodiscard]] const std::shared_ptr<Material>& material_override() const { return _material; }
    void set_cast_shadow(bool cast) { _cast_shadow = cast; }
    [[nodiscard]] bool cast_shadow() const { return _cast_shadow; }
    // Render layers; the camera's cull mask must share one.
    void set_layers(std::uint32_t layers) { _layers = layers; }
    [[nodiscard]] std::uint32_t layers() const { return _layers; }

    [[nodiscard]] std::int64_t draw_calls() const override;
    [[nodiscard]] std::int64_t primitive_count() const override;

  private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    bool _cast_shadow = true;
    std::uint32_t _layers = 1;
};

// Gives every mesh node at or below `root` the material override (nullptr clears it).
void set_material_override_below(Node& root, const std::shared_ptr<Material>& material);

} // namespace razebrook
