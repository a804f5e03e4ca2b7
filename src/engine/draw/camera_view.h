// What a viewport sees through its current camera: the view and projection, the lens position and range,
// the cull mask, and the world-to-screen query that matches the drawn picture.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

namespace razebrook
{

class CameraView
{
  public:
    CameraView() = default;
    // A perspective lens at `camera_to_world` (looking down its -z). With `keep_width` the field of view
    // (degrees) spans the width of a `size` pixel picture, else its height.
    static CameraView perspective(const glm::mat4& camera_to_world, float fov_deg, bool keep_width,
                                  float near_m, float far_m, glm::ivec2 size);

    [[nodiscard]] const glm::mat4& view() const { return _view; }
    [[nodiscard]] const glm::mat4& projection() const { return _projection; }
    [[nodiscard]] glm::mat4 view_projection() const { return _projection * _view; }
    [[nodiscard]] const glm::mat4& camera_to_world() const { return _camera_to_world; }
    [[nodiscard]] glm::vec3 position() const { return glm::vec3(_camera_to_world[3]); }
    [[nodiscard]] float near_plane() const { return _near; }
    [[nodiscard]] float far_plane() const { return _far; }
    [[nodiscard]] glm::ivec2 size() const { return _size; }
    // Vertical field of view, radians.
    [[nodiscard]] float fov_y() const { return _fov_y; }
    [[nodiscard]] float aspect() const;

    // Pixel of a world point (y down, origin at the top-left corner), or none behind the lens.
    [[nodiscard]] std::optional<glm::vec2> world_to_screen(glm::vec3 point) const;
    // The six planes (inward normals, xyz and distance) of the view volume.
    [[nodiscard]] std::array<glm::vec4, 6> frustum_planes() const;

    // Layers a draw must share with the camera to be seen.
    std::uint32_t cull_mask = 0xFFFFFFFFU;

  private:
    glm::mat4 _camera_to_world{1.0F};
    glm::mat4 _view{1.0F};
    glm::mat4 _projection{1.0F};
    float _near = 0.05F;
    float _far = 100.0F;
    float _fov_y = 1.0F;
    glm::ivec2 _size{1, 1};
};

// The planes of a view-projection matrix (inward normals, normalised).
[[nodiscard]] std::array<glm::vec4, 6> planes_of(const glm::mat4& view_projection);
// Whether a sphere touches the volume bounded by `planes`.
[[nodiscard]] bool sphere_in_planes(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, float radius);

} // namespace razebrook
