// An axis-aligned box in scene metres, given by its least corner and its size: the building's, the fall's
// and the houses' boxes that the camera frames and keeps clear of.
#pragma once

#include <glm/glm.hpp>

namespace razebrook
{

struct SceneBox
{
    glm::dvec3 position{0.0};
    glm::dvec3 size{0.0};

    bool operator==(const SceneBox&) const = default;

    [[nodiscard]] glm::dvec3 end() const { return position + size; }
    [[nodiscard]] glm::dvec3 center() const { return position + size * 0.5; }
    // A box of zero size (the empty box) stands for no box at all.
    [[nodiscard]] bool is_empty() const { return size == glm::dvec3(0.0); }
    // The smallest box holding both.
    [[nodiscard]] SceneBox merged(const SceneBox& other) const
    {
        const glm::dvec3 lo = glm::min(position, other.position);
        const glm::dvec3 hi = glm::max(end(), other.end());
        return SceneBox{lo, hi - lo};
    }
    [[nodiscard]] bool contains(glm::dvec3 p, double grow = 0.0) const
    {
        const glm::dvec3 hi = end();
        return p.x >= position.x - grow && p.x <= hi.x + grow && p.y >= position.y - grow &&
               p.y <= hi.y + grow && p.z >= position.z - grow && p.z <= hi.z + grow;
    }
};

} // namespace razebrook
