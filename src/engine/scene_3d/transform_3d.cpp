// Look-at construction for cameras and lights.
#include "engine/scene_3d/transform_3d.h"

#include <cmath>

namespace razebrook
{

Transform3D Transform3D::looking_at(glm::vec3 eye, glm::vec3 target, glm::vec3 up)
{
    glm::vec3 forward = target - eye;
    if (glm::length(forward) < 1e-6F)
    {
        return Transform3D{glm::mat3(1.0F), eye};
    }
    forward = glm::normalize(forward);
    glm::vec3 right = glm::cross(forward, up);
    if (glm::length(right) < 1e-6F)
    {
        // Looking straight along `up`: any right-hand axis will do.
        right = glm::cross(forward, std::abs(forward.x) < 0.9F ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1));
    }
    right = glm::normalize(right);
    const glm::vec3 true_up = glm::cross(right, forward);
    return Transform3D{glm::mat3(right, true_up, -forward), eye};
}

} // namespace razebrook
