// An axis-aligned box given by its least corner and its size, in metres.
#pragma once

#include <glm/glm.hpp>

namespace razebrook
{

struct Aabb
{
    glm::vec3 position{0.0F};
    glm::vec3 size{0.0F};

    bool operator==(const Aabb&) const = default;

    [[nodiscard]] glm::vec3 end() const { return position + size; }
    [[nodiscard]] glm::vec3 center() const { return position + size * 0.5F; }
    [[nodiscard]] bool is_empty() const { return size.x <= 0.0F && size.y <= 0.0F && size.z <= 0.0F; }
    // The smallest box holding both.
    [[nodiscard]] Aabb merged(const Aabb& other) const
    {
        const glm::vec3 lo = glm::min(position, other.position);
        const glm::vec3 hi = glm::max(end(), other.end());
        return Aabb{lo, hi - lo};
    }
    // The box around this one's eight corners moved by `m`.
    [[nodiscard]] Aabb transformed(const glm::mat4& m) const
    {
        glm::vec3 lo(1e30F);
        glm::vec3 hi(-1e30F);
        for (int i = 0; i < 8; ++i)
        {
            const glm::vec3 corner =
                position + size * glm::vec3((i & 1) != 0 ? 1.0F : 0.0F, (i & 2) != 0 ? 1.0F : 0.0F,
                                            (i & 4) != 0 ? 1.0F : 0.0F);
            const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0F));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return Aabb{lo, hi - lo};
    }
};

} // namespace razebrook
