// A node placed in 3D: a local basis, origin and non-uniform scale, a world transform computed on the CPU
// from the chain of 3D parents, and visibility.
#pragma once

#include "engine/scene_3d/transform_3d.h"
#include "engine/tree/node.h"

namespace razebrook
{

class Node3D : public Node
{
  public:
    Node3D() : Node("Node3D") {}
    explicit Node3D(std::string name) : Node(std::move(name)) {}

    void set_position(glm::vec3 position) { _origin = position; }
    [[nodiscard]] glm::vec3 position() const { return _origin; }
    // The rotation part of the local transform; it should be orthonormal (scale is kept apart).
    void set_basis(const glm::mat3& rotation) { _basis = rotation; }
    [[nodiscard]] const glm::mat3& basis() const { return _basis; }
    void set_scale(glm::vec3 scale) { _scale = scale; }
    [[nodiscard]] glm::vec3 scale() const { return _scale; }
    // The local transform: rotation times scale, then the origin.
    [[nodiscard]] Transform3D transform() const;
    // Splits `t` into rotation, scale (its basis columns' lengths) and origin.
    void set_transform(const Transform3D& t);
    // The transform to world space through every 3D ancestor up to the viewport.
    [[nodiscard]] Transform3D global_transform() const;
    void set_global_transform(const Transform3D& t);
    [[nodiscard]] glm::vec3 global_position() const { return global_transform().origin; }
    // Turns the node at its position so that -Z looks at `target`.
    void look_at(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));

    void set_visible(bool visible) { _visible = visible; }
    [[nodiscard]] bool is_visible() const { return _visible; }
    // Visible itself and through every 3D ancestor.
    [[nodiscard]] bool is_visible_in_tree() const;

  private:
    [[nodiscard]] const Node3D* parent_3d() const;

    glm::mat3 _basis{1.0F};
    glm::vec3 _scale{1.0F};
    glm::vec3 _origin{0.0F};
    bool _visible = true;
};

} // namespace razebrook
