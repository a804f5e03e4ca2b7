// Hit rectangle and keyboard focus of a control; the viewport runs the dispatch.
#include "engine/control.h"

#include "engine/viewport.h"

namespace razebrook
{

bool Control::has_point(glm::vec2 local) const { return Rect2{glm::vec2(0.0F), _size}.has_point(local); }

void Control::grab_focus()
{
    Viewport* vp = viewport();
    if (vp == nullptr || !_focusable)
    {
        return;
    }
    vp->set_focus_owner(this);
}

void Control::release_focus()
{
    Viewport* vp = viewport();
    if (vp != nullptr && vp->focus_owner() == this)
    {
        vp->set_focus_owner(nullptr);
    }
}

bool Control::has_focus() const
{
    const Viewport* vp = viewport();
    return vp != nullptr && vp->focus_owner() == this;
}

} // namespace razebrook
