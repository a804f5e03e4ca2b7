// Current-camera bookkeeping, the viewport's side of it included, and the perspective projection.
#include "engine/scene_3d/camera_3d.h"

#include "engine/tree/viewport.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace razebrook
{

// Keeps one current camera per viewport, stored as a handle in Viewport, and builds the
// perspective matrix. A camera takes the slot through make_current or when it enters the tree. A
// claim made with no viewport above is remembered in _wants_current and honoured on entry. Reading
// the slot through current_camera also refills it when the stored camera no longer fits, so even
// is_current can change it.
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
        // Turns the horizontal angle into the vertical one glm::perspective takes. With 90 degrees
        // and an aspect of 0.5, tan(45) / 0.5 = 2, so fovy is 2 * atan(2), about 126.9 degrees.
        fovy = 2.0F * std::atan(std::tan(half) / safe_aspect);
    }
    return glm::perspective(fovy, safe_aspect, _near, _far);
}

// [SECTION] The viewport's current camera

Camera3D* Viewport::current_camera() const
{
    Camera3D* cam = _camera.get();
    // The two tree states must match, so a detached viewport can keep a detached camera.
    if (cam != nullptr && cam->is_inside_tree() == is_inside_tree() && owns(cam))
    {
        return cam;
    }
    // The current camera left: the first camera of this world takes over.
    Camera3D* found = nullptr;
    const_cast<Viewport*>(this)->walk(
        [&](Node& n)
        {
            if (&n != this && n.is_viewport())
            {
                // Returning true only moves on: walk still enters the nested viewport's children,
                // and owns(c) decides whether a camera found there counts.
                return true;
            }
            if (auto* c = dynamic_cast<Camera3D*>(&n); c != nullptr && owns(c))
            {
                found = c;
                return false;
            }
            return true;
        });
    _camera = NodeHandle<Camera3D>(found);
    return found;
}

void Viewport::set_current_camera(Camera3D* camera) { _camera = NodeHandle<Camera3D>(camera); }

} // namespace razebrook
