// A 3D camera: a pose (its node transform), a vertical field of view and clip planes.
// One camera per viewport is current.
#pragma once

#include "engine/scene_3d/node_3d.h"

#include <cstdint>

namespace razebrook
{

class Camera3D : public Node3D
{
  public:
    Camera3D() : Node3D("Camera3D") {}
    explicit Camera3D(std::string name) : Node3D(std::move(name)) {}

    // Field of view in degrees, measured across the axis chosen by `set_keep_width`.
    void set_fov_deg(float fov) { _fov_deg = fov; }
    [[nodiscard]] float fov_deg() const { return _fov_deg; }
    // true: the field of view spans the width (portrait phones keep the width fixed).
    void set_keep_width(bool keep_width) { _keep_width = keep_width; }
    [[nodiscard]] bool keep_width() const { return _keep_width; }
    void set_near(float near_m) { _near = near_m; }
    void set_far(float far_m) { _far = far_m; }
    [[nodiscard]] float near_plane() const { return _near; }
    [[nodiscard]] float far_plane() const { return _far; }
    // Render layers this camera sees; a draw must share one of them.
    void set_cull_mask(std::uint32_t mask) { _cull_mask = mask; }
    [[nodiscard]] std::uint32_t cull_mask() const { return _cull_mask; }

    // Makes this the camera its viewport draws with.
    void make_current();
    [[nodiscard]] bool is_current() const;
    // The projection for a view of `aspect` (width / height).
    [[nodiscard]] glm::mat4 projection(float aspect) const;

  protected:
    void on_enter_tree() override;

  private:
    float _fov_deg = 58.0F;
    bool _keep_width = true;
    float _near = 0.05F;
    float _far = 600.0F;
    std::uint32_t _cull_mask = 0xFFFFFFFFU;
    bool _wants_current = false;
};

} // namespace razebrook
