// An axis-aligned rectangle in canvas pixels (y grows downward).
#pragma once

#include <algorithm>
#include <glm/glm.hpp>

namespace razebrook
{

struct Rect2
{
    glm::vec2 position{0.0F};
    glm::vec2 size{0.0F};

    bool operator==(const Rect2&) const = default;

    [[nodiscard]] glm::vec2 end() const { return position + size; }
    [[nodiscard]] glm::vec2 center() const { return position + size * 0.5F; }
    // Left and top edges inside, right and bottom edges outside.
    [[nodiscard]] bool has_point(glm::vec2 p) const
    {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    [[nodiscard]] float area() const { return std::max(size.x, 0.0F) * std::max(size.y, 0.0F); }
};

} // namespace razebrook
