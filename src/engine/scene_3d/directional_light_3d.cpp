// Sun node to light description.
#include "engine/scene_3d/directional_light_3d.h"

namespace razebrook
{

// Packs the node's sun settings into a DirectionalLight, with the direction taken from the world
// transform.
DirectionalLight DirectionalLight3D::light() const
{
    DirectionalLight l;
    const glm::vec3 forward = -global_transform().basis[2];
    // The basis carries scale, so the axis is normalized; a zero-length axis cannot be and becomes
    // straight down.
    l.direction = glm::length(forward) > 0.0F ? glm::normalize(forward) : glm::vec3(0, -1, 0);
    l.color = color;
    l.energy = energy;
    l.shadow = shadow_enabled;
    l.shadow_splits = shadow_splits;
    l.shadow_max_distance_m = shadow_max_distance_m;
    l.shadow_split_1 = shadow_split_1;
    l.shadow_bias = shadow_bias;
    return l;
}

} // namespace razebrook
