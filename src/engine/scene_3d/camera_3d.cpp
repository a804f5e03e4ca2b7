// Current-camera bookkeeping and the perspective projection.
#include "engine/scene_3d/camera_3d.h"

#include "engine/tree/viewport.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace razebrook
{

void Camera3D::make_current()
{
    _wants_current = true;
    if (Viewport* vp = viewport())
    {
        vp->set_current_camera(this);
    }
}

bool Camera3D::is_current() const
{
    const Viewport* vp = viewport();
    return vp != nullptr && vp->current_camera() == this;
}

void Camera3D::on_enter_tree()
{
    Viewport* vp = viewport();
    if (vp != nullptr && (_wants_current || vp->current_camera() == nullptr))
    {
        vp->set_current_camera(this);
    }
}

glm::mat4 Camera3D::projection(float aspect) const
{
    const float safe_aspect = aspect > 0.0F ? aspect : 1.0F;
    const float half = glm::radians(_fov_deg) * 0.5F;
    float fovy = glm::radians(_fov_deg);
    if (_keep_width)
    {
        fovy = 2.0F * std::atan(std::tan(half) / safe_aspect);
    }
    return glm::perspective(fovy, safe_aspect, _near, _far);
}

} // namespace razebrook
