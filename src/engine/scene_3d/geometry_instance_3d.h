// Base of the nodes that draw meshes (one mesh, or an instanced layer): the material that replaces every
// surface's own, whether they cast shadows, and the render layers they sit on.
#pragma once

#include "engine/draw/material.h"
#include "engine/scene_3d/visual_instance_3d.h"

#include <cstdint>
#include <memory>

namespace razebrook
{

class GeometryInstance3D : public VisualInstance3D
{
  public:
    explicit GeometryInstance3D(std::string name, std::shared_ptr<Material> material = nullptr)
        : VisualInstance3D(std::move(name)), _material(std::move(material))
    {
    }

    void set_material_override(std::shared_ptr<Material> material) { _material = std::move(material); }
    [[nodiscard]] const std::shared_ptr<Material>& material_override() const { return _material; }
    void set_cast_shadow(bool cast) { _cast_shadow = cast; }
    [[nodiscard]] bool cast_shadow() const { return _cast_shadow; }
    // Render layers; the camera's cull mask must share one.
    void set_layers(std::uint32_t layers) { _layers = layers; }
    [[nodiscard]] std::uint32_t layers() const { return _layers; }

  private:
    std::shared_ptr<Material> _material;
    bool _cast_shadow = true;
    std::uint32_t _layers = 1;
};

} // namespace razebrook
