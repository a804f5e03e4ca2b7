// The sun: a directional light shining along its node's -Z axis, with colour, energy and a split shadow map.
#pragma once

#include "engine/draw/lights.h"
#include "engine/scene_3d/node_3d.h"

namespace razebrook
{

class DirectionalLight3D : public Node3D
{
  public:
    DirectionalLight3D() : Node3D("DirectionalLight3D") {}
    explicit DirectionalLight3D(std::string name) : Node3D(std::move(name)) {}

    glm::vec3 color{1.0F};
    float energy = 1.0F;
    bool shadow_enabled = false;
    int shadow_splits = 2;
    float shadow_max_distance_m = 100.0F;
    float shadow_split_1 = 0.2F;
    float shadow_bias = 0.03F;

    // The light as the renderer takes it, pointing where the node's -Z points in the world.
    [[nodiscard]] DirectionalLight light() const;
};

} // namespace razebrook
