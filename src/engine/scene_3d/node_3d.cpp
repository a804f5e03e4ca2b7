// World transforms and visibility of 3D nodes, computed from the parent chain on demand.
#include "engine/scene_3d/node_3d.h"

#include "engine/tree/viewport.h"

namespace razebrook
{

// Keeps rotation, scale and origin apart and derives local and world transforms from them. Nothing
// is cached: world transforms and visibility climb parent_3d on each call, so an ancestor's change
// shows at once and the cost grows with depth.
Transform3D Node3D::transform() const
{
    glm::mat3 scaled = _basis;
    scaled[0] *= _scale.x;
    scaled[1] *= _scale.y;
    scaled[2] *= _scale.z;
    return Transform3D{scaled, _origin};
}

void Node3D::set_transform(const Transform3D& t)
{
    // Lengths are never negative, so a mirrored basis keeps its mirroring in _basis, not in
    // _scale.
    _scale = glm::vec3(glm::length(t.basis[0]), glm::length(t.basis[1]), glm::length(t.basis[2]));
    glm::mat3 rotation = t.basis;
    for (int i = 0; i < 3; ++i)
    {
        const float len = _scale[i];
        // A zero column cannot be divided by its length; it takes the identity axis while its
        // scale stays 0.
        rotation[i] = len > 0.0F ? rotation[i] / len : glm::vec3(i == 0, i == 1, i == 2);
    }
    _basis = rotation;
    _origin = t.origin;
}

const Node3D* Node3D::parent_3d() const
{
    const Node* p = parent();
    // The chain also ends at a parent that is not a Node3D, so a plain Node in between cuts off
    // both transform and visibility.
    if (p == nullptr || dynamic_cast<const Viewport*>(p) != nullptr)
    {
        return nullptr;
    }
    return dynamic_cast<const Node3D*>(p);
}

Transform3D Node3D::global_transform() const
{
    Transform3D world = transform();
    for (const Node3D* p = parent_3d(); p != nullptr; p = p->parent_3d())
    {
        // The parent goes on the left because points pass through the child's transform first.
        world = p->transform() * world;
    }
    return world;
}

void Node3D::set_global_transform(const Transform3D& t)
{
    const Node3D* p = parent_3d();
    // Solves parent * local = t. With an unrotated, unscaled parent at x = 10 and t at x = 12, the
    // local x becomes 2.
    set_transform(p == nullptr ? t : p->global_transform().inverse() * t);
}

void Node3D::look_at(glm::vec3 target, glm::vec3 up)
{
    const Transform3D world = global_transform();
    Transform3D pose = Transform3D::looking_at(world.origin, target, up);
    // looking_at returns unit axes, so the world scale is put back before the pose is stored.
    pose.basis[0] *= glm::length(world.basis[0]);
    pose.basis[1] *= glm::length(world.basis[1]);
    pose.basis[2] *= glm::length(world.basis[2]);
    set_global_transform(pose);
}

bool Node3D::is_visible_in_tree() const
{
    for (const Node3D* n = this; n != nullptr; n = n->parent_3d())
    {
        if (!n->_visible)
        {
            return false;
        }
    }
    return true;
}

} // namespace razebrook
