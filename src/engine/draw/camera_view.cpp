// Perspective lenses, frustum planes and the world-to-screen projection.
#include "engine/draw/camera_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace razebrook
{

// Builds a camera's matrices once from its lens settings, then answers queries from them.
// `perspective` clamps the near and far range, the angle and the size before using them;
// `world_to_screen` takes a point through view, projection and pixel size. `frustum_planes` hands
// the combined matrix to `planes_of`, whose unit-length normals let `sphere_in_planes` compare
// distances with a radius.
CameraView CameraView::perspective(const glm::mat4& camera_to_world, float fov_deg, bool keep_width,
                                   float near_m, float far_m, glm::ivec2 size)
{
    CameraView v;
    v._camera_to_world = camera_to_world;
    v._view = glm::inverse(camera_to_world);
    v._near = std::max(near_m, 1e-4F);
    v._far = std::max(far_m, v._near * 2.0F);
    v._size = glm::max(size, glm::ivec2(1));
    const float aspect = static_cast<float>(v._size.x) / static_cast<float>(v._size.y);
    const float half = std::tan(glm::radians(std::clamp(fov_deg, 1.0F, 179.0F)) * 0.5F);
    // glm expects the height angle, so a width angle is converted: 90 degrees at an aspect of 2
    // gives 2 * atan(1 / 2), about 53 degrees.
    v._fov_y = keep_width ? 2.0F * std::atan(half / aspect) : 2.0F * std::atan(half);
    v._projection = glm::perspective(v._fov_y, aspect, v._near, v._far);
    return v;
}

float CameraView::aspect() const
{
    return static_cast<float>(_size.x) / static_cast<float>(std::max(_size.y, 1));
}

std::optional<glm::vec2> CameraView::world_to_screen(glm::vec3 point) const
{
    const glm::vec4 eye = _view * glm::vec4(point, 1.0F);
    // The camera looks down -z, so points at or behind the lens are stopped before the divide by
    // w.
    if (eye.z >= -1e-3F)
    {
        return std::nullopt;
    }
    const glm::vec4 clip = _projection * eye;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x * 0.5F + 0.5F) * static_cast<float>(_size.x),
                     (0.5F - ndc.y * 0.5F) * static_cast<float>(_size.y));
}

std::array<glm::vec4, 6> CameraView::frustum_planes() const { return planes_of(view_projection()); }

std::array<glm::vec4, 6> planes_of(const glm::mat4& m)
{
    // glm stores columns, so each row is gathered across them; a clip bound such as x >= -w
    // becomes the plane r3 + r0.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes)
    {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0F)
        {
            p /= len;
        }
    }
    return planes;
}

bool sphere_in_planes(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, float radius)
{
    for (const glm::vec4& p : planes)
    {
        // One plane with the sphere wholly outside settles it; a sphere that just touches the
        // plane is kept.
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
        {
            return false;
        }
    }
    return true;
}

} // namespace razebrook
