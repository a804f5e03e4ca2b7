// A 3D affine transform: a basis (rotation with scale folded in) and an origin. Column vectors, as glm.
#pragma once

#include <glm/glm.hpp>

namespace razebrook
{

struct Transform3D
{
    glm::mat3 basis{1.0F};
    glm::vec3 origin{0.0F};

    bool operator==(const Transform3D&) const = default;

    // This transform applied after `inner` (inner's points first go through inner, then through this).
    [[nodiscard]] Transform3D operator*(const Transform3D& inner) const
    {
        return Transform3D{basis * inner.basis, basis * inner.origin + origin};
    }
    [[nodiscard]] glm::vec3 xform(glm::vec3 point) const { return basis * point + origin; }
    [[nodiscard]] Transform3D inverse() const
    {
        const glm::mat3 inv = glm::inverse(basis);
        return Transform3D{inv, -(inv * origin)};
    }
    [[nodiscard]] glm::mat4 to_mat4() const
    {
        glm::mat4 m(basis);
        m[3] = glm::vec4(origin, 1.0F);
        return m;
    }
    // A pose at `eye` whose -Z axis looks at `target`, with `up` kept as near vertical as it can be.
    [[nodiscard]] static Transform3D looking_at(glm::vec3 eye, glm::vec3 target, glm::vec3 up);
};

} // namespace razebrook
