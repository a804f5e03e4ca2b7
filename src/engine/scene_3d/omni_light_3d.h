// A point light at its node's place with colour, energy and range.
#pragma once

#include "engine/draw/lights.h"
#include "engine/scene_3d/node_3d.h"

namespace razebrook
{

class OmniLight3D : public Node3D
{
  public:
    OmniLight3D() : Node3D("OmniLight3D") {}
    explicit OmniLight3D(std::string name) : Node3D(std::move(name)) {}

    glm::vec3 color{1.0F};
    float energy = 1.0F;
    float range_m = 5.0F;
    float attenuation = 1.0F;

    [[nodiscard]] PointLight light() const
    {
        return PointLight{global_position(), color, energy, range_m, attenuation};
    }
};

} // namespace razebrook
