// The two lights a scene may have: one directional light (the sun) with a split shadow map, and one point
// light. Colours are linear; directions are unit vectors in world space.
#pragma once

#include <glm/glm.hpp>

namespace razebrook
{

struct DirectionalLight
{
    // Where the light travels (from the sun toward the ground).
    glm::vec3 direction{0.0F, -1.0F, 0.0F};
    glm::vec3 color{1.0F};
    float energy = 1.0F;
    bool shadow = false;
    // 1 or 2 parallel splits of the camera's range, each a square of the shadow map.
    int shadow_splits = 2;
    float shadow_max_distance_m = 100.0F;
    // Where the first split ends, as a share of the distance.
    float shadow_split_1 = 0.2F;
    float shadow_bias = 0.03F;

    bool operator==(const DirectionalLight&) const = default;
};

struct PointLight
{
    glm::vec3 position{0.0F};
    glm::vec3 color{1.0F};
    float energy = 1.0F;
    float range_m = 5.0F;
    // Fall-off exponent of (1 - d / range).
    float attenuation = 1.0F;

    bool operator==(const PointLight&) const = default;
};

} // namespace razebrook
